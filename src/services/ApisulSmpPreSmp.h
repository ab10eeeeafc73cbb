/*
 * Parallel set of message types for the pre-SMP, with the same campos pattern as the SMP model but
 * in the namespace kSmpNsPreSmp. PreSMPModeloIntegracao is the root and holds drivers, stops,
 * trackers and vehicles; stops in turn hold cargos and coordinates. The types repeat many fields
 * of their SMP counterparts and share no declarations with them except the empty base and
 * Coordenada, so a change to a common field has to be made in both models.
 */
#pragma once
#include "services/ApisulSmpModelo.h"

// The pre-SMP model of the risk-management service (namespace
// ApisulLog.Negocio.Integracao.Modelo.REST.PreSMP).
namespace kavro::services {

// Narrower than MotoristaModeloIntegracao: it has no Ativo, DataInclusao, IdMotorista or IdPais,
// so copying from that type loses them.
struct PreSMPMotoristaModeloIntegracao : BaseModeloIntegracao {
    // The namespace is part of the match: a driver item in the SMP model's namespace has familiar
    // fields but is skipped when a list of this type is read.
    KAVRO_SMP_TIPO(PreSMPMotoristaModeloIntegracao, kSmpNsPreSmp);
    CampoShort IdTipoDocumento;
    CampoShort IdTipoMotorista;
    CampoTexto Nome;
    CampoTexto NumeroDocumento;
    CampoTexto Sobrenome;
    template <class S, class V>
    static void campos(S& s, V& v) {
        // The base lists no fields today. A field added to it would be looked up in kSmpNsModelo,
        // the base's namespace, even inside this type.
        BaseModeloIntegracao::campos(s, v);
        KAVRO_SMP_CAMPO(IdTipoDocumento);
        KAVRO_SMP_CAMPO(IdTipoMotorista);
        KAVRO_SMP_CAMPO(Nome);
        KAVRO_SMP_CAMPO(NumeroDocumento);
        KAVRO_SMP_CAMPO(Sobrenome);
    }
    bool operator==(const PreSMPMotoristaModeloIntegracao&) const = default;
};

// Has the fields of VeiculoModeloIntegracao except IdVeiculo, Rastreadores and VelocidadeMedia.
// With no tracker list here, trackers hang from the pre-SMP itself.
struct PreSMPVeiculoModeloIntegracao : BaseModeloIntegracao {
    KAVRO_SMP_TIPO(PreSMPVeiculoModeloIntegracao, kSmpNsPreSmp);
    CampoTexto ANTT;
    CampoInt Altura;
    CampoShort AnoFabricacao;
    CampoShort AnoModelo;
    CampoBool Autonomo;
    CampoInt Capacidade;
    CampoTexto Chassi;
    CampoBool Emblemado;
    CampoTexto EmitenteCNPJ;
    CampoTexto Frota;
    CampoShort IdCor;
    CampoShort IdPerfil;
    CampoShort IdTipoClassificacao;
    CampoShort IdTipoCombustivel;
    // An unsigned byte among shorts: 300 would fit the neighbouring IdTipoCombustivel but is
    // refused here.
    CampoByte IdTipoFaturamento;
    CampoInt Largura;
    CampoTexto Marca;
    CampoTexto Modelo;
    CampoTexto Observacao;
    CampoTexto Placa;
    CampoInt Profundidade;
    CampoTexto Renavam;
    CampoTexto TipoVeiculo;
    template <class S, class V>
    static void campos(S& s, V& v) {
        BaseModeloIntegracao::campos(s, v);
        KAVRO_SMP_CAMPO(ANTT);
        KAVRO_SMP_CAMPO(Altura);
        KAVRO_SMP_CAMPO(AnoFabricacao);
        KAVRO_SMP_CAMPO(AnoModelo);
        KAVRO_SMP_CAMPO(Autonomo);
        KAVRO_SMP_CAMPO(Capacidade);
        KAVRO_SMP_CAMPO(Chassi);
        KAVRO_SMP_CAMPO(Emblemado);
        KAVRO_SMP_CAMPO(EmitenteCNPJ);
        KAVRO_SMP_CAMPO(Frota);
        KAVRO_SMP_CAMPO(IdCor);
        KAVRO_SMP_CAMPO(IdPerfil);
        KAVRO_SMP_CAMPO(IdTipoClassificacao);
        KAVRO_SMP_CAMPO(IdTipoCombustivel);
        KAVRO_SMP_CAMPO(IdTipoFaturamento);
        KAVRO_SMP_CAMPO(Largura);
        KAVRO_SMP_CAMPO(Marca);
        KAVRO_SMP_CAMPO(Modelo);
        KAVRO_SMP_CAMPO(Observacao);
        KAVRO_SMP_CAMPO(Placa);
        KAVRO_SMP_CAMPO(Profundidade);
        KAVRO_SMP_CAMPO(Renavam);
        KAVRO_SMP_CAMPO(TipoVeiculo);
    }
    bool operator==(const PreSMPVeiculoModeloIntegracao&) const = default;
};

// Names the sender, project and cargo type by text only; the numeric ids of
// SMPPontoCargaModeloIntegracao have no field here.
struct PreSMPPontoCargaModeloIntegracao : BaseModeloIntegracao {
    KAVRO_SMP_TIPO(PreSMPPontoCargaModeloIntegracao, kSmpNsPreSmp);
    CampoTexto CNPJRemetente;
    CampoTexto Projeto;
    CampoTexto TipoCarga;
    // A decimal as in the SMP model, so an amount passes between the two without going through a
    // binary fraction.
    CampoDecimal ValorCarga;
    template <class S, class V>
    static void campos(S& s, V& v) {
        BaseModeloIntegracao::campos(s, v);
        KAVRO_SMP_CAMPO(CNPJRemetente);
        KAVRO_SMP_CAMPO(Projeto);
        KAVRO_SMP_CAMPO(TipoCarga);
        KAVRO_SMP_CAMPO(ValorCarga);
    }
    bool operator==(const PreSMPPontoCargaModeloIntegracao&) const = default;
};

// The tracker without IdRastreador; the other fields match RastreadorModeloIntegracao in name and
// type.
struct PreSMPRastreadorModeloIntegracao : BaseModeloIntegracao {
    KAVRO_SMP_TIPO(PreSMPRastreadorModeloIntegracao, kSmpNsPreSmp);
    CampoTexto EmitenteCNPJ;
    CampoBool EquipamentoMovel;
    CampoInt IdFabricante;
    CampoByte IdTipoComunicacao;
    CampoTexto Numero;
    template <class S, class V>
    static void campos(S& s, V& v) {
        BaseModeloIntegracao::campos(s, v);
        KAVRO_SMP_CAMPO(EmitenteCNPJ);
        KAVRO_SMP_CAMPO(EquipamentoMovel);
        KAVRO_SMP_CAMPO(IdFabricante);
        KAVRO_SMP_CAMPO(IdTipoComunicacao);
        KAVRO_SMP_CAMPO(Numero);
    }
    bool operator==(const PreSMPRastreadorModeloIntegracao&) const = default;
};

// A stop without Documentos, IdPontoGeografico and IdSMPPonto, which leaves this model without a
// type that contains itself: its nesting has a fixed depth.
struct PreSMPPontoModeloIntegracao : BaseModeloIntegracao {
    KAVRO_SMP_TIPO(PreSMPPontoModeloIntegracao, kSmpNsPreSmp);
    CampoTexto Apelido;
    CampoTexto ApelidoRota;
    CampoTexto CEP;
    CampoTexto CNPJ;
    CampoLista<PreSMPPontoCargaModeloIntegracao> Cargas;
    CampoTexto Cidade;
    CampoInt CodigoIBGECidade;
    // Mixes two namespaces. The Coordenadas element is in the pre-SMP namespace, while its
    // Coordenada items and their Latitude and Longitude are in kSmpNsModelo, since the item type
    // comes from the SMP model. Items qualified with the pre-SMP namespace would be skipped.
    CampoLista<Coordenada> Coordenadas;
    CampoTexto Endereco;
    CampoTexto Estado;
    CampoByte IdTipoPontoSMP;
    CampoTexto Identificador;
    // Final precedes Inicial by name order, as in the SMP model; set them by name, since by
    // position they are easily swapped.
    CampoDataHora JanelaFinal;
    CampoDataHora JanelaInicial;
    CampoTexto NomeRota;
    CampoTexto Pais;
    CampoDataHora PrevisaoChegada;
    CampoInt Raio;
    CampoTexto Telefone;
    CampoInt TempoPermanencia;
    template <class S, class V>
    static void campos(S& s, V& v) {
        BaseModeloIntegracao::campos(s, v);
        KAVRO_SMP_CAMPO(Apelido);
        KAVRO_SMP_CAMPO(ApelidoRota);
        KAVRO_SMP_CAMPO(CEP);
        KAVRO_SMP_CAMPO(CNPJ);
        KAVRO_SMP_CAMPO(Cargas);
        KAVRO_SMP_CAMPO(Cidade);
        KAVRO_SMP_CAMPO(CodigoIBGECidade);
        KAVRO_SMP_CAMPO(Coordenadas);
        KAVRO_SMP_CAMPO(Endereco);
        KAVRO_SMP_CAMPO(Estado);
        KAVRO_SMP_CAMPO(IdTipoPontoSMP);
        KAVRO_SMP_CAMPO(Identificador);
        KAVRO_SMP_CAMPO(JanelaFinal);
        KAVRO_SMP_CAMPO(JanelaInicial);
        KAVRO_SMP_CAMPO(NomeRota);
        KAVRO_SMP_CAMPO(Pais);
        KAVRO_SMP_CAMPO(PrevisaoChegada);
        KAVRO_SMP_CAMPO(Raio);
        KAVRO_SMP_CAMPO(Telefone);
        KAVRO_SMP_CAMPO(TempoPermanencia);
    }
    bool operator==(const PreSMPPontoModeloIntegracao&) const = default;
};

// The root of the model. It has no AnoSMP, IdSMP or NumeroSMP; the year and number come back in
// RetornoInserePreSMP. Status and the numeric issuer and route ids of SMPModeloIntegracao are
// missing too.
struct PreSMPModeloIntegracao : BaseModeloIntegracao {
    KAVRO_SMP_TIPO(PreSMPModeloIntegracao, kSmpNsPreSmp);
    CampoTexto CNPJEmbarcador;
    CampoTexto CNPJTransportadora;
    CampoDataHora DataInicioViagem;
    CampoTexto DocumentoControle;
    CampoShort IdTipoOperacao;
    CampoLista<PreSMPMotoristaModeloIntegracao> Motoristas;
    CampoTexto NomeRota;
    CampoTexto Observacao;
    CampoLista<PreSMPPontoModeloIntegracao> Pontos;
    // The only place for trackers in this model. Nothing here links a tracker to a particular
    // vehicle.
    CampoLista<PreSMPRastreadorModeloIntegracao> Rastreadores;
    CampoLista<PreSMPVeiculoModeloIntegracao> Veiculos;
    template <class S, class V>
    static void campos(S& s, V& v) {
        BaseModeloIntegracao::campos(s, v);
        KAVRO_SMP_CAMPO(CNPJEmbarcador);
        KAVRO_SMP_CAMPO(CNPJTransportadora);
        KAVRO_SMP_CAMPO(DataInicioViagem);
        KAVRO_SMP_CAMPO(DocumentoControle);
        KAVRO_SMP_CAMPO(IdTipoOperacao);
        KAVRO_SMP_CAMPO(Motoristas);
        KAVRO_SMP_CAMPO(NomeRota);
        KAVRO_SMP_CAMPO(Observacao);
        KAVRO_SMP_CAMPO(Pontos);
        KAVRO_SMP_CAMPO(Rastreadores);
        KAVRO_SMP_CAMPO(Veiculos);
    }
    bool operator==(const PreSMPModeloIntegracao&) const = default;
};

}  // namespace kavro::services
