/*
 * Plain value types that describe themselves to a visitor: each has a static campos that passes
 * its fields one by one to `v`, so one field list serves whatever visitor is given, such as the
 * reader that fills messages from XML. A derived type's campos first calls its base's with the
 * same `s`, then lists its own fields in ordinal name order, capitals before small letters. A
 * field that is declared but not listed in campos still compiles and is compared by ==, but a
 * visitor does not see it. Composition goes through list fields, whose items are visited by their
 * own campos.
 */
#pragma once
#include "services/ApisulSmpEsquema.h"

// The SMP model of the risk-management service (namespace ApisulLog.Integracao.Modelo): the SMP,
// its drivers, vehicles, trackers, stops with their cargos, coordinates and documents, the trip
// plans, the cargo types.
namespace kavro::services {

// Common base without fields. Types that derive from it still call its campos, so a field added
// here and listed there would reach them all, read in this type's namespace and not in theirs.
struct BaseModeloIntegracao {
    KAVRO_SMP_TIPO(BaseModeloIntegracao, kSmpNsModelo);
    // The parameters are unnamed because there is nothing to visit; the template has to exist for
    // the calls in the derived types to compile.
    template <class S, class V>
    static void campos(S&, V&) {}
    bool operator==(const BaseModeloIntegracao&) const = default;
};

// Stands alone, without the common base, and is also used by the stops of the pre-SMP model.
// Latitude and longitude are read independently, so one can be set without the other.
struct Coordenada {
    KAVRO_SMP_TIPO(Coordenada, kSmpNsModelo);
    CampoDouble Latitude;
    CampoDouble Longitude;
    template <class S, class V>
    static void campos(S& s, V& v) {
        KAVRO_SMP_CAMPO(Latitude);
        KAVRO_SMP_CAMPO(Longitude);
    }
    // Compares the doubles exactly, with no tolerance: two positions that differ in the last digit
    // are unequal, and a NaN is unequal even to its own copy.
    bool operator==(const Coordenada&) const = default;
};

// Used in two places, the list of a vehicle and the list of the SMP itself; a change here affects
// both.
struct RastreadorModeloIntegracao : BaseModeloIntegracao {
    KAVRO_SMP_TIPO(RastreadorModeloIntegracao, kSmpNsModelo);
    CampoTexto EmitenteCNPJ;
    CampoBool EquipamentoMovel;
    CampoInt IdFabricante;
    CampoInt IdRastreador;
    // Read as an unsigned byte, so the range is 0 to 255; 256 or a negative number fails the whole
    // message.
    CampoByte IdTipoComunicacao;
    CampoTexto Numero;
    template <class S, class V>
    static void campos(S& s, V& v) {
        // This campos hides the inherited one, so the base has to be called by name. `s` keeps its
        // full derived type on the way up.
        BaseModeloIntegracao::campos(s, v);
        KAVRO_SMP_CAMPO(EmitenteCNPJ);
        KAVRO_SMP_CAMPO(EquipamentoMovel);
        KAVRO_SMP_CAMPO(IdFabricante);
        KAVRO_SMP_CAMPO(IdRastreador);
        KAVRO_SMP_CAMPO(IdTipoComunicacao);
        KAVRO_SMP_CAMPO(Numero);
    }
    bool operator==(const RastreadorModeloIntegracao&) const = default;
};

// Shared by the SMP and the trip plan, which both hold a list of these.
struct MotoristaModeloIntegracao : BaseModeloIntegracao {
    KAVRO_SMP_TIPO(MotoristaModeloIntegracao, kSmpNsModelo);
    CampoBool Ativo;
    CampoDataHora DataInclusao;
    CampoInt IdMotorista;
    CampoInt IdPais;
    // A short here, while a stop document's IdTipoDocumentoSMP is a byte: the two ranges differ
    // and so do the fields.
    CampoShort IdTipoDocumento;
    CampoShort IdTipoMotorista;
    CampoTexto Nome;
    // Kept as text, so leading zeros survive: 00123 stays 00123, where a number would turn it into
    // 123.
    CampoTexto NumeroDocumento;
    CampoTexto Sobrenome;
    template <class S, class V>
    static void campos(S& s, V& v) {
        BaseModeloIntegracao::campos(s, v);
        KAVRO_SMP_CAMPO(Ativo);
        KAVRO_SMP_CAMPO(DataInclusao);
        KAVRO_SMP_CAMPO(IdMotorista);
        KAVRO_SMP_CAMPO(IdPais);
        KAVRO_SMP_CAMPO(IdTipoDocumento);
        KAVRO_SMP_CAMPO(IdTipoMotorista);
        KAVRO_SMP_CAMPO(Nome);
        KAVRO_SMP_CAMPO(NumeroDocumento);
        KAVRO_SMP_CAMPO(Sobrenome);
    }
    bool operator==(const MotoristaModeloIntegracao&) const = default;
};

// Used by the SMP, the trip plan and the loading update. The pre-SMP model has a separate vehicle
// type, so a field added here does not appear there.
struct VeiculoModeloIntegracao : BaseModeloIntegracao {
    KAVRO_SMP_TIPO(VeiculoModeloIntegracao, kSmpNsModelo);
    CampoTexto ANTT;
    CampoInt Altura;
    // A short holds up to 32767, enough for a four-digit year.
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
    CampoByte IdTipoFaturamento;
    CampoInt IdVeiculo;
    CampoInt Largura;
    CampoTexto Marca;
    CampoTexto Modelo;
    CampoTexto Observacao;
    CampoTexto Placa;
    CampoInt Profundidade;
    // The one nested list of a vehicle. Reading an SMP therefore goes through three message types:
    // the SMP, its vehicles and their trackers.
    CampoLista<RastreadorModeloIntegracao> Rastreadores;
    CampoTexto Renavam;
    CampoTexto TipoVeiculo;
    CampoShort VelocidadeMedia;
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
        KAVRO_SMP_CAMPO(IdVeiculo);
        KAVRO_SMP_CAMPO(Largura);
        KAVRO_SMP_CAMPO(Marca);
        KAVRO_SMP_CAMPO(Modelo);
        KAVRO_SMP_CAMPO(Observacao);
        KAVRO_SMP_CAMPO(Placa);
        KAVRO_SMP_CAMPO(Profundidade);
        KAVRO_SMP_CAMPO(Rastreadores);
        KAVRO_SMP_CAMPO(Renavam);
        KAVRO_SMP_CAMPO(TipoVeiculo);
        KAVRO_SMP_CAMPO(VelocidadeMedia);
    }
    bool operator==(const VeiculoModeloIntegracao&) const = default;
};

// A cargo of a stop, held by the Cargas list of SMPPontoModeloIntegracao.
struct SMPPontoCargaModeloIntegracao : BaseModeloIntegracao {
    KAVRO_SMP_TIPO(SMPPontoCargaModeloIntegracao, kSmpNsModelo);
    CampoTexto CNPJRemetente;
    CampoInt IdEmitente;
    CampoInt IdProjeto;
    // Same width as the stop's field of this name. Narrowing only one to an int would make it
    // refuse a value such as 3000000000 that the other accepts.
    CampoLong IdSMPPonto;
    CampoInt IdTipoCarga;
    CampoTexto Projeto;
    CampoTexto TipoCarga;
    // Read through XsDecimal and not as a double, which cannot hold an amount such as 0.10
    // exactly.
    CampoDecimal ValorCarga;
    template <class S, class V>
    static void campos(S& s, V& v) {
        BaseModeloIntegracao::campos(s, v);
        KAVRO_SMP_CAMPO(CNPJRemetente);
        KAVRO_SMP_CAMPO(IdEmitente);
        KAVRO_SMP_CAMPO(IdProjeto);
        KAVRO_SMP_CAMPO(IdSMPPonto);
        KAVRO_SMP_CAMPO(IdTipoCarga);
        KAVRO_SMP_CAMPO(Projeto);
        KAVRO_SMP_CAMPO(TipoCarga);
        KAVRO_SMP_CAMPO(ValorCarga);
    }
    bool operator==(const SMPPontoCargaModeloIntegracao&) const = default;
};

// A stop's document; it may hold further documents of its own type, to any depth.
struct SMPPontoDocumentoSMPModeloIntegracao : BaseModeloIntegracao {
    KAVRO_SMP_TIPO(SMPPontoDocumentoSMPModeloIntegracao, kSmpNsModelo);
    CampoTexto Documento;
    CampoByte IdTipoDocumentoSMP;
    // The type is still incomplete at this point, so the list must be able to hold items of an
    // incomplete type, as std::vector can; a direct member of its own type would not compile. The
    // reader calls itself for each level and ends at a document whose list is missing, nil or
    // without matching items.
    CampoLista<SMPPontoDocumentoSMPModeloIntegracao> ListDocumentoSMP;
    CampoDecimal Valor;
    template <class S, class V>
    static void campos(S& s, V& v) {
        BaseModeloIntegracao::campos(s, v);
        KAVRO_SMP_CAMPO(Documento);
        KAVRO_SMP_CAMPO(IdTipoDocumentoSMP);
        KAVRO_SMP_CAMPO(ListDocumentoSMP);
        KAVRO_SMP_CAMPO(Valor);
    }
    bool operator==(const SMPPontoDocumentoSMPModeloIntegracao&) const = default;
};

// The stop shared by the SMP, the trip plan and the loading update, and the base of the
// rescheduled stop. A field added here reaches all four through campos.
struct SMPPontoModeloIntegracao : BaseModeloIntegracao {
    KAVRO_SMP_TIPO(SMPPontoModeloIntegracao, kSmpNsModelo);
    CampoTexto Apelido;
    CampoTexto ApelidoRota;
    CampoTexto CEP;
    CampoTexto CNPJ;
    CampoLista<SMPPontoCargaModeloIntegracao> Cargas;
    CampoTexto Cidade;
    // Needs an int: IBGE city codes have seven digits, and one such as 3550308 is far beyond a
    // short.
    CampoInt CodigoIBGECidade;
    CampoLista<Coordenada> Coordenadas;
    CampoLista<SMPPontoDocumentoSMPModeloIntegracao> Documentos;
    CampoTexto Endereco;
    CampoTexto Estado;
    CampoInt IdPontoGeografico;
    // Distinct from IdPontoGeografico, which is an int; this one is a long and can exceed the int
    // range.
    CampoLong IdSMPPonto;
    CampoByte IdTipoPontoSMP;
    CampoTexto Identificador;
    // The end stands before the start because the fields follow name order, not time. No check
    // here makes the start come first.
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
        KAVRO_SMP_CAMPO(Documentos);
        KAVRO_SMP_CAMPO(Endereco);
        KAVRO_SMP_CAMPO(Estado);
        KAVRO_SMP_CAMPO(IdPontoGeografico);
        KAVRO_SMP_CAMPO(IdSMPPonto);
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
    bool operator==(const SMPPontoModeloIntegracao&) const = default;
};

// A stop of a rescheduled SMP: a stop with its state.
struct SMPPontoReprogramacaoModeloIntegracao : SMPPontoModeloIntegracao {
    // The type needs its own names. Without this line it would inherit the kTipo and kNamespace of
    // the plain stop, and a list of rescheduled stops would look for items under the plain stop's
    // name.
    KAVRO_SMP_TIPO(SMPPontoReprogramacaoModeloIntegracao, kSmpNsModelo);
    // A number, unlike the Status of an SMP, which is text.
    CampoInt StatusPonto;
    template <class S, class V>
    static void campos(S& s, V& v) {
        // Visits the common base and the fields of the plain stop before StatusPonto. Without this
        // call the stop would be read with StatusPonto alone and no error would tell.
        SMPPontoModeloIntegracao::campos(s, v);
        KAVRO_SMP_CAMPO(StatusPonto);
    }
    bool operator==(const SMPPontoReprogramacaoModeloIntegracao&) const = default;
};

// The full SMP, the root of the deepest tree in the model: stops hold cargos, coordinates and
// documents, and vehicles hold trackers. RetornoBuscaSMP carries one of these.
struct SMPModeloIntegracao : BaseModeloIntegracao {
    KAVRO_SMP_TIPO(SMPModeloIntegracao, kSmpNsModelo);
    CampoShort AnoSMP;
    CampoTexto CNPJEmbarcador;
    CampoTexto CNPJTransportadora;
    CampoDataHora DataInicioViagem;
    CampoTexto DocumentoControle;
    CampoInt IdEmitenteEmbarcador;
    CampoInt IdEmitenteTransportadora;
    CampoInt IdRota;
    // A long, while NumeroSMP is an int; the two are separate fields and need separate variables
    // of the right width.
    CampoLong IdSMP;
    CampoShort IdTipoOperacao;
    CampoTexto Manifesto;
    CampoLista<MotoristaModeloIntegracao> Motoristas;
    CampoTexto NomeRota;
    CampoTexto NomeSolicitante;
    CampoInt NumeroSMP;
    CampoTexto Observacao;
    // Holds plain stops. The reader matches the exact item name, so rescheduled stops in this list
    // would be skipped, not read as their base type.
    CampoLista<SMPPontoModeloIntegracao> Pontos;
    CampoLista<RastreadorModeloIntegracao> Rastreadores;
    CampoTexto Status;
    CampoLista<VeiculoModeloIntegracao> Veiculos;
    template <class S, class V>
    static void campos(S& s, V& v) {
        BaseModeloIntegracao::campos(s, v);
        KAVRO_SMP_CAMPO(AnoSMP);
        KAVRO_SMP_CAMPO(CNPJEmbarcador);
        KAVRO_SMP_CAMPO(CNPJTransportadora);
        KAVRO_SMP_CAMPO(DataInicioViagem);
        KAVRO_SMP_CAMPO(DocumentoControle);
        KAVRO_SMP_CAMPO(IdEmitenteEmbarcador);
        KAVRO_SMP_CAMPO(IdEmitenteTransportadora);
        KAVRO_SMP_CAMPO(IdRota);
        KAVRO_SMP_CAMPO(IdSMP);
        KAVRO_SMP_CAMPO(IdTipoOperacao);
        KAVRO_SMP_CAMPO(Manifesto);
        KAVRO_SMP_CAMPO(Motoristas);
        KAVRO_SMP_CAMPO(NomeRota);
        KAVRO_SMP_CAMPO(NomeSolicitante);
        KAVRO_SMP_CAMPO(NumeroSMP);
        KAVRO_SMP_CAMPO(Observacao);
        KAVRO_SMP_CAMPO(Pontos);
        KAVRO_SMP_CAMPO(Rastreadores);
        KAVRO_SMP_CAMPO(Status);
        KAVRO_SMP_CAMPO(Veiculos);
    }
    bool operator==(const SMPModeloIntegracao&) const = default;
};

// Has no base, so campos starts directly with its own fields. One reply carries a list of these
// and another a single one.
struct TipoCargaModeloIntegracao {
    KAVRO_SMP_TIPO(TipoCargaModeloIntegracao, kSmpNsModelo);
    CampoInt IdTipoCarga;
    CampoTexto TipoCarga;
    template <class S, class V>
    static void campos(S& s, V& v) {
        KAVRO_SMP_CAMPO(IdTipoCarga);
        KAVRO_SMP_CAMPO(TipoCarga);
    }
    bool operator==(const TipoCargaModeloIntegracao&) const = default;
};

// A point of interest of a trip plan. All its fields are text, so beyond the XML itself no value
// in it can be refused.
struct SMPPlanoViagemPontoInteresseModeloIntegracao {
    KAVRO_SMP_TIPO(SMPPlanoViagemPontoInteresseModeloIntegracao, kSmpNsModelo);
    CampoTexto Cidade;
    CampoTexto Endereco;
    CampoTexto Identificador;
    CampoTexto Tipo;
    CampoTexto UF;
    template <class S, class V>
    static void campos(S& s, V& v) {
        KAVRO_SMP_CAMPO(Cidade);
        KAVRO_SMP_CAMPO(Endereco);
        KAVRO_SMP_CAMPO(Identificador);
        KAVRO_SMP_CAMPO(Tipo);
        KAVRO_SMP_CAMPO(UF);
    }
    bool operator==(const SMPPlanoViagemPontoInteresseModeloIntegracao&) const = default;
};

// The trip plan does not derive from the common base, although the drivers, stops and vehicles in
// its lists do; those items bring the base call with them.
struct SMPPlanoViagemModeloIntegracao {
    KAVRO_SMP_TIPO(SMPPlanoViagemModeloIntegracao, kSmpNsModelo);
    CampoShort AnoSMP;
    CampoTexto DescricaoRota;
    CampoTexto DocumentoControle;
    CampoTexto Embarcador;
    CampoTexto LocalizacaoDestino;
    CampoTexto LocalizacaoOrigem;
    CampoLista<MotoristaModeloIntegracao> Motoristas;
    CampoInt NumeroSMP;
    // The XML name is the field's name, and here it is ObservacaoSMP, not Observacao as in
    // SMPModeloIntegracao. Renaming it to match would leave the field unset without an error.
    CampoTexto ObservacaoSMP;
    CampoTexto OrientacoesGerais;
    CampoLista<SMPPontoModeloIntegracao> Pontos;
    // A different item type from Pontos; the two lists are told apart by both the field name and
    // the item name.
    CampoLista<SMPPlanoViagemPontoInteresseModeloIntegracao> PontosInteresse;
    CampoDataHora PrevisaoChegada;
    CampoDataHora PrevisaoInicio;
    CampoTexto TipoOperacao;
    CampoTexto Transportador;
    CampoLista<VeiculoModeloIntegracao> Veiculos;
    template <class S, class V>
    static void campos(S& s, V& v) {
        KAVRO_SMP_CAMPO(AnoSMP);
        KAVRO_SMP_CAMPO(DescricaoRota);
        KAVRO_SMP_CAMPO(DocumentoControle);
        KAVRO_SMP_CAMPO(Embarcador);
        KAVRO_SMP_CAMPO(LocalizacaoDestino);
        KAVRO_SMP_CAMPO(LocalizacaoOrigem);
        KAVRO_SMP_CAMPO(Motoristas);
        KAVRO_SMP_CAMPO(NumeroSMP);
        KAVRO_SMP_CAMPO(ObservacaoSMP);
        KAVRO_SMP_CAMPO(OrientacoesGerais);
        KAVRO_SMP_CAMPO(Pontos);
        KAVRO_SMP_CAMPO(PontosInteresse);
        KAVRO_SMP_CAMPO(PrevisaoChegada);
        KAVRO_SMP_CAMPO(PrevisaoInicio);
        KAVRO_SMP_CAMPO(TipoOperacao);
        KAVRO_SMP_CAMPO(Transportador);
        KAVRO_SMP_CAMPO(Veiculos);
    }
    bool operator==(const SMPPlanoViagemModeloIntegracao&) const = default;
};

// Despite its name it belongs to this model and namespace: its stops and vehicles are the ones
// above, not the PreSMP types of the pre-SMP model, and must not be swapped for them.
struct PreSMPCarregamentoModeloIntegracao : BaseModeloIntegracao {
    KAVRO_SMP_TIPO(PreSMPCarregamentoModeloIntegracao, kSmpNsModelo);
    CampoShort AnoSMP;
    CampoTexto CNPJEmbarcador;
    CampoTexto CNPJTransportadora;
    CampoDataHora DataInicioCarregamento;
    CampoTexto DocumentoControle;
    CampoShort IdTipoOperacao;
    CampoInt NumeroSMP;
    CampoLista<SMPPontoModeloIntegracao> Pontos;
    CampoLista<VeiculoModeloIntegracao> Veiculos;
    template <class S, class V>
    static void campos(S& s, V& v) {
        BaseModeloIntegracao::campos(s, v);
        KAVRO_SMP_CAMPO(AnoSMP);
        KAVRO_SMP_CAMPO(CNPJEmbarcador);
        KAVRO_SMP_CAMPO(CNPJTransportadora);
        KAVRO_SMP_CAMPO(DataInicioCarregamento);
        KAVRO_SMP_CAMPO(DocumentoControle);
        KAVRO_SMP_CAMPO(IdTipoOperacao);
        KAVRO_SMP_CAMPO(NumeroSMP);
        KAVRO_SMP_CAMPO(Pontos);
        KAVRO_SMP_CAMPO(Veiculos);
    }
    bool operator==(const PreSMPCarregamentoModeloIntegracao&) const = default;
};

// The reschedule names an SMP by year and number and has no IdSMP field.
struct ReprogramaSMPModeloIntegracao : BaseModeloIntegracao {
    KAVRO_SMP_TIPO(ReprogramaSMPModeloIntegracao, kSmpNsModelo);
    CampoShort AnoSMP;
    CampoTexto NomeRota;
    CampoInt NumeroSMP;
    // The only list of the model with rescheduled stops. Assigning such a stop to a plain one
    // compiles but cuts off StatusPonto, as the types are plain values.
    CampoLista<SMPPontoReprogramacaoModeloIntegracao> Pontos;
    template <class S, class V>
    static void campos(S& s, V& v) {
        BaseModeloIntegracao::campos(s, v);
        KAVRO_SMP_CAMPO(AnoSMP);
        KAVRO_SMP_CAMPO(NomeRota);
        KAVRO_SMP_CAMPO(NumeroSMP);
        KAVRO_SMP_CAMPO(Pontos);
    }
    bool operator==(const ReprogramaSMPModeloIntegracao&) const = default;
};

// A flat summary for lists of SMPs: one Placa and one Frota as text in place of the vehicle list.
// It has NumeroSMP but neither AnoSMP nor IdSMP, so code that needs those must get them elsewhere.
struct SMPResumidaModeloIntegracao {
    KAVRO_SMP_TIPO(SMPResumidaModeloIntegracao, kSmpNsModelo);
    CampoTexto CNPJTransportadora;
    CampoDataHora DataInicioViagem;
    CampoTexto DocumentoControle;
    CampoTexto Frota;
    CampoInt NumeroSMP;
    CampoTexto Placa;
    CampoTexto Status;
    template <class S, class V>
    static void campos(S& s, V& v) {
        KAVRO_SMP_CAMPO(CNPJTransportadora);
        KAVRO_SMP_CAMPO(DataInicioViagem);
        KAVRO_SMP_CAMPO(DocumentoControle);
        KAVRO_SMP_CAMPO(Frota);
        KAVRO_SMP_CAMPO(NumeroSMP);
        KAVRO_SMP_CAMPO(Placa);
        KAVRO_SMP_CAMPO(Status);
    }
    bool operator==(const SMPResumidaModeloIntegracao&) const = default;
};

}  // namespace kavro::services
