/*
 * Reply types built in layers: RetornoModelo carries the outcome and the errors,
 * RetornoMensagemModelo adds warnings and success messages, and each operation's reply derives
 * from one of the two and adds its data. campos runs from the base down, and each layer's fields
 * are read in the namespace of the type that declares them, so one reply element mixes namespaces.
 * Code that handles only the outcome can take a reference to RetornoModelo and serve every
 * operation.
 */
#pragma once
#include "services/ApisulSmpModelo.h"

// The replies of the risk-management service: the base replies and the message item (namespace
// ApisulLog.Modelo.Retorno), each operation's reply (ApisulLog.Integracao.Modelo.Retorno) and the
// pre-SMP insert's (ApisulLog.Negocio.Integracao.Modelo.Retorno). The service reports its own
// refusals here: TransacaoOk false with the MensagensErro items.
namespace kavro::services {

// The item of all three message lists; which list holds it tells an error from a warning or a
// success, as the item itself has no field for that.
struct RetornoMensagem {
    KAVRO_SMP_TIPO(RetornoMensagem, kSmpNsModeloRetorno);
    CampoInt Codigo;
    CampoTexto Mensagem;
    template <class S, class V>
    static void campos(S& s, V& v) {
        KAVRO_SMP_CAMPO(Codigo);
        KAVRO_SMP_CAMPO(Mensagem);
    }
    bool operator==(const RetornoMensagem&) const = default;
};

struct RetornoModelo {
    KAVRO_SMP_TIPO(RetornoModelo, kSmpNsModeloRetorno);
    // Unset when the element is missing or nil, so look for the list before going through its
    // items.
    CampoLista<RetornoMensagem> MensagensErro;
    // An optional, so there are three states: true, false and not sent. Testing the field itself
    // tells only that a value came, which also holds for a received false; read the value inside
    // for the outcome.
    CampoBool TransacaoOk;
    template <class S, class V>
    static void campos(S& s, V& v) {
        KAVRO_SMP_CAMPO(MensagensErro);
        KAVRO_SMP_CAMPO(TransacaoOk);
    }
    bool operator==(const RetornoModelo&) const = default;
};

// Base of the replies to inserts, the loading update and the reschedule; searches, cancel and
// finish derive from RetornoModelo directly and have no warning list.
struct RetornoMensagemModelo : RetornoModelo {
    KAVRO_SMP_TIPO(RetornoMensagemModelo, kSmpNsModeloRetorno);
    CampoLista<RetornoMensagem> MensagensAviso;
    CampoLista<RetornoMensagem> MensagensSucesso;
    template <class S, class V>
    static void campos(S& s, V& v) {
        RetornoModelo::campos(s, v);
        KAVRO_SMP_CAMPO(MensagensAviso);
        KAVRO_SMP_CAMPO(MensagensSucesso);
    }
    bool operator==(const RetornoMensagemModelo&) const = default;
};

// Identifies the new SMP in two ways, by IdSMP and by year with number.
struct RetornoInsereSMP : RetornoMensagemModelo {
    KAVRO_SMP_TIPO(RetornoInsereSMP, kSmpNsRetorno);
    CampoShort AnoSMP;
    CampoLong IdSMP;
    CampoInt NumeroSMP;
    template <class S, class V>
    static void campos(S& s, V& v) {
        // Brings in both base layers, since RetornoMensagemModelo::campos calls
        // RetornoModelo::campos in turn. Without it TransacaoOk would stay unset and a success
        // would look unconfirmed.
        RetornoMensagemModelo::campos(s, v);
        KAVRO_SMP_CAMPO(AnoSMP);
        KAVRO_SMP_CAMPO(IdSMP);
        KAVRO_SMP_CAMPO(NumeroSMP);
    }
    bool operator==(const RetornoInsereSMP&) const = default;
};

struct RetornoBuscaSMP : RetornoModelo {
    KAVRO_SMP_TIPO(RetornoBuscaSMP, kSmpNsRetorno);
    // One object, not a list: the child named SMP is itself the message. It stays unset when
    // missing or nil, for instance when a search returns only errors, so check it before use.
    CampoObjeto<SMPModeloIntegracao> SMP;
    template <class S, class V>
    static void campos(S& s, V& v) {
        RetornoModelo::campos(s, v);
        KAVRO_SMP_CAMPO(SMP);
    }
    bool operator==(const RetornoBuscaSMP&) const = default;
};

struct RetornoBuscaListaSMP : RetornoModelo {
    KAVRO_SMP_TIPO(RetornoBuscaListaSMP, kSmpNsRetorno);
    // Summaries only; the full SMP with its stops comes in RetornoBuscaSMP.
    CampoLista<SMPResumidaModeloIntegracao> ListaResumidaSMPs;
    template <class S, class V>
    static void campos(S& s, V& v) {
        RetornoModelo::campos(s, v);
        KAVRO_SMP_CAMPO(ListaResumidaSMPs);
    }
    bool operator==(const RetornoBuscaListaSMP&) const = default;
};

struct RetornoCancelaSMP : RetornoModelo {
    KAVRO_SMP_TIPO(RetornoCancelaSMP, kSmpNsRetorno);
    // Separate from TransacaoOk and able to differ from it; either can also be missing from the
    // reply.
    CampoBool SMPCancelada;
    template <class S, class V>
    static void campos(S& s, V& v) {
        RetornoModelo::campos(s, v);
        KAVRO_SMP_CAMPO(SMPCancelada);
    }
    bool operator==(const RetornoCancelaSMP&) const = default;
};

// Adds no fields, yet is a type of its own, so that it has its own name and namespace and its own
// instantiation of readSmpReply.
struct RetornoInserePontoSMP : RetornoMensagemModelo {
    KAVRO_SMP_TIPO(RetornoInserePontoSMP, kSmpNsRetorno);
    template <class S, class V>
    static void campos(S& s, V& v) {
        RetornoMensagemModelo::campos(s, v);
    }
    bool operator==(const RetornoInserePontoSMP&) const = default;
};

struct RetornoFinalizaSMP : RetornoModelo {
    KAVRO_SMP_TIPO(RetornoFinalizaSMP, kSmpNsRetorno);
    // The counterpart of SMPCancelada for the finish operation, with the same three states.
    CampoBool SMPFinalizada;
    template <class S, class V>
    static void campos(S& s, V& v) {
        RetornoModelo::campos(s, v);
        KAVRO_SMP_CAMPO(SMPFinalizada);
    }
    bool operator==(const RetornoFinalizaSMP&) const = default;
};

struct RetornoBuscaTiposCarga : RetornoModelo {
    KAVRO_SMP_TIPO(RetornoBuscaTiposCarga, kSmpNsRetorno);
    // A list of cargo types, while RetornoBuscaTipoCarga below carries a single one under the name
    // TipoCarga; the names differ by little, but the shapes do not mix.
    CampoLista<TipoCargaModeloIntegracao> TiposCarga;
    template <class S, class V>
    static void campos(S& s, V& v) {
        RetornoModelo::campos(s, v);
        KAVRO_SMP_CAMPO(TiposCarga);
    }
    bool operator==(const RetornoBuscaTiposCarga&) const = default;
};

struct RetornoBuscaTipoCarga : RetornoModelo {
    KAVRO_SMP_TIPO(RetornoBuscaTipoCarga, kSmpNsRetorno);
    // The name recurs one level down: TipoCarga here is the object, and the TipoCarga inside it is
    // a text.
    CampoObjeto<TipoCargaModeloIntegracao> TipoCarga;
    template <class S, class V>
    static void campos(S& s, V& v) {
        RetornoModelo::campos(s, v);
        KAVRO_SMP_CAMPO(TipoCarga);
    }
    bool operator==(const RetornoBuscaTipoCarga&) const = default;
};

struct RetornoBuscaSMPPlanoViagem : RetornoModelo {
    KAVRO_SMP_TIPO(RetornoBuscaSMPPlanoViagem, kSmpNsRetorno);
    // Each item is a whole trip plan with its own drivers, stops and vehicles, so this can be a
    // large reply.
    CampoLista<SMPPlanoViagemModeloIntegracao> ListaSMPPlanoViagem;
    template <class S, class V>
    static void campos(S& s, V& v) {
        RetornoModelo::campos(s, v);
        KAVRO_SMP_CAMPO(ListaSMPPlanoViagem);
    }
    bool operator==(const RetornoBuscaSMPPlanoViagem&) const = default;
};

// Like the insert's reply but without IdSMP: the result is known by year and number alone.
struct RetornoAtualizaPreSMPCarregamento : RetornoMensagemModelo {
    KAVRO_SMP_TIPO(RetornoAtualizaPreSMPCarregamento, kSmpNsRetorno);
    CampoShort AnoSMP;
    CampoInt NumeroSMP;
    template <class S, class V>
    static void campos(S& s, V& v) {
        RetornoMensagemModelo::campos(s, v);
        KAVRO_SMP_CAMPO(AnoSMP);
        KAVRO_SMP_CAMPO(NumeroSMP);
    }
    bool operator==(const RetornoAtualizaPreSMPCarregamento&) const = default;
};

// The same fields as RetornoInsereSMP, kept as a separate type, so a field added to one does not
// appear in the other.
struct RetornoReprogramaSMP : RetornoMensagemModelo {
    KAVRO_SMP_TIPO(RetornoReprogramaSMP, kSmpNsRetorno);
    CampoShort AnoSMP;
    CampoLong IdSMP;
    CampoInt NumeroSMP;
    template <class S, class V>
    static void campos(S& s, V& v) {
        RetornoMensagemModelo::campos(s, v);
        KAVRO_SMP_CAMPO(AnoSMP);
        KAVRO_SMP_CAMPO(IdSMP);
        KAVRO_SMP_CAMPO(NumeroSMP);
    }
    bool operator==(const RetornoReprogramaSMP&) const = default;
};

// The one reply whose own fields are in kSmpNsNegocioRetorno. Its messages and TransacaoOk still
// come from the bases in kSmpNsModeloRetorno, so changing the namespace here moves only AnoSMP and
// NumeroSMP.
struct RetornoInserePreSMP : RetornoMensagemModelo {
    KAVRO_SMP_TIPO(RetornoInserePreSMP, kSmpNsNegocioRetorno);
    CampoShort AnoSMP;
    CampoInt NumeroSMP;
    template <class S, class V>
    static void campos(S& s, V& v) {
        RetornoMensagemModelo::campos(s, v);
        KAVRO_SMP_CAMPO(AnoSMP);
        KAVRO_SMP_CAMPO(NumeroSMP);
    }
    bool operator==(const RetornoInserePreSMP&) const = default;
};

}  // namespace kavro::services
