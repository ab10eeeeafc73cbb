/*
 * Defines request messages as plain structs of optional fields. Each struct lists its fields once
 * in campos, and a visitor walks that list to produce the XML, so the order inside campos is the
 * order of the elements. A field declared but not listed there would never be sent.
 */
#pragma once
#include "services/ApisulSmpEsquema.h"

// The request types of the risk-management service's look-up, cancel and finish operations
// (namespace ApisulLog.Integracao.Modelo.Chamada) and the trip-plan filter item.
namespace kavro::services {

struct BuscaSMPModeloIntegracao {
    KAVRO_SMP_TIPO(BuscaSMPModeloIntegracao, kSmpNsChamada);
    CampoShort AnoSMP;
    CampoLong IdSMP;
    CampoInt NumeroSMP;
    // S is deduced from the message, so the same list serves a const message being written. With
    // AnoSMP 2024, NumeroSMP 15 and IdSMP unset, the writer emits AnoSMP and then NumeroSMP.
    template <class S, class V>
    static void campos(S& s, V& v) {
        KAVRO_SMP_CAMPO(AnoSMP);
        KAVRO_SMP_CAMPO(IdSMP);
        KAVRO_SMP_CAMPO(NumeroSMP);
    }
    // Compares the optionals, so an unset field is not equal to one set to 0.
    bool operator==(const BuscaSMPModeloIntegracao&) const = default;
};

struct CancelaSMPModeloIntegracao {
    KAVRO_SMP_TIPO(CancelaSMPModeloIntegracao, kSmpNsChamada);
    CampoShort AnoSMP;
    CampoInt NumeroSMP;
    template <class S, class V>
    static void campos(S& s, V& v) {
        KAVRO_SMP_CAMPO(AnoSMP);
        KAVRO_SMP_CAMPO(NumeroSMP);
    }
    bool operator==(const CancelaSMPModeloIntegracao&) const = default;
};

struct FinalizaSMPModeloIntegracao {
    KAVRO_SMP_TIPO(FinalizaSMPModeloIntegracao, kSmpNsChamada);
    CampoShort AnoSMP;
    CampoInt NumeroSMP;
    template <class S, class V>
    static void campos(S& s, V& v) {
        KAVRO_SMP_CAMPO(AnoSMP);
        KAVRO_SMP_CAMPO(NumeroSMP);
    }
    bool operator==(const FinalizaSMPModeloIntegracao&) const = default;
};

struct BuscaTiposCargaModeloIntegracao {
    KAVRO_SMP_TIPO(BuscaTiposCargaModeloIntegracao, kSmpNsChamada);
    CampoTexto TipoCarga;
    template <class S, class V>
    static void campos(S& s, V& v) {
        KAVRO_SMP_CAMPO(TipoCarga);
    }
    bool operator==(const BuscaTiposCargaModeloIntegracao&) const = default;
};

// Same field as BuscaTiposCargaModeloIntegracao, but a separate type, so a request for one
// operation cannot be passed to the other.
struct BuscaTipoCargaModeloIntegracao {
    KAVRO_SMP_TIPO(BuscaTipoCargaModeloIntegracao, kSmpNsChamada);
    CampoTexto TipoCarga;
    template <class S, class V>
    static void campos(S& s, V& v) {
        KAVRO_SMP_CAMPO(TipoCarga);
    }
    bool operator==(const BuscaTipoCargaModeloIntegracao&) const = default;
};

struct FiltroBuscaSMPPlanoViagem {
    KAVRO_SMP_TIPO(FiltroBuscaSMPPlanoViagem, kSmpNsFiltro);
    CampoShort AnoSMP;
    CampoInt NumeroSMP;
    template <class S, class V>
    static void campos(S& s, V& v) {
        KAVRO_SMP_CAMPO(AnoSMP);
        KAVRO_SMP_CAMPO(NumeroSMP);
    }
    bool operator==(const FiltroBuscaSMPPlanoViagem&) const = default;
};

// Two filters give one BuscaSMPPlanoViagem element in this type's namespace, holding two
// FiltroBuscaSMPPlanoViagem elements in the filter's own namespace.
struct BuscaSMPPlanoViagemModeloIntegracao {
    KAVRO_SMP_TIPO(BuscaSMPPlanoViagemModeloIntegracao, kSmpNsChamada);
    CampoLista<FiltroBuscaSMPPlanoViagem> BuscaSMPPlanoViagem;
    template <class S, class V>
    static void campos(S& s, V& v) {
        KAVRO_SMP_CAMPO(BuscaSMPPlanoViagem);
    }
    bool operator==(const BuscaSMPPlanoViagemModeloIntegracao&) const = default;
};

}  // namespace kavro::services
