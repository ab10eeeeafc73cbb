#pragma once
#include "services/ApisulSmpChamadas.h"
#include "services/ApisulSmpModelo.h"
#include "services/ApisulSmpPreSmp.h"
#include "services/ApisulSmpRetornos.h"

// Every message type of the risk-management service, for code that handles them all alike (the
// writers and readers are built once per type).
#define KAVRO_SMP_TIPOS(X)                           \
    X(BaseModeloIntegracao)                          \
    X(Coordenada)                                    \
    X(RastreadorModeloIntegracao)                    \
    X(MotoristaModeloIntegracao)                     \
    X(VeiculoModeloIntegracao)                       \
    X(SMPPontoCargaModeloIntegracao)                 \
    X(SMPPontoDocumentoSMPModeloIntegracao)          \
    X(SMPPontoModeloIntegracao)                      \
    X(SMPPontoReprogramacaoModeloIntegracao)         \
    X(SMPModeloIntegracao)                           \
    X(TipoCargaModeloIntegracao)                     \
    X(SMPPlanoViagemPontoInteresseModeloIntegracao)  \
    X(SMPPlanoViagemModeloIntegracao)                \
    X(PreSMPCarregamentoModeloIntegracao)            \
    X(ReprogramaSMPModeloIntegracao)                 \
    X(SMPResumidaModeloIntegracao)                   \
    X(BuscaSMPModeloIntegracao)                      \
    X(CancelaSMPModeloIntegracao)                    \
    X(FinalizaSMPModeloIntegracao)                   \
    X(BuscaTiposCargaModeloIntegracao)               \
    X(BuscaTipoCargaModeloIntegracao)                \
    X(FiltroBuscaSMPPlanoViagem)                     \
    X(BuscaSMPPlanoViagemModeloIntegracao)           \
    X(PreSMPMotoristaModeloIntegracao)               \
    X(PreSMPVeiculoModeloIntegracao)                 \
    X(PreSMPPontoCargaModeloIntegracao)              \
    X(PreSMPRastreadorModeloIntegracao)              \
    X(PreSMPPontoModeloIntegracao)                   \
    X(PreSMPModeloIntegracao)                        \
    X(RetornoMensagem)                               \
    X(RetornoModelo)                                 \
    X(RetornoMensagemModelo)                         \
    X(RetornoInsereSMP)                              \
    X(RetornoBuscaSMP)                               \
    X(RetornoBuscaListaSMP)                          \
    X(RetornoCancelaSMP)                             \
    X(RetornoInserePontoSMP)                         \
    X(RetornoFinalizaSMP)                            \
    X(RetornoBuscaTiposCarga)                        \
    X(RetornoBuscaTipoCarga)                         \
    X(RetornoBuscaSMPPlanoViagem)                    \
    X(RetornoAtualizaPreSMPCarregamento)             \
    X(RetornoReprogramaSMP)                          \
    X(RetornoInserePreSMP)
