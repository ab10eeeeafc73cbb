#pragma once
#include "services/ApisulSmpValores.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

// What every message type of the risk-management service shares: the namespaces of its XML
// types, the kinds of field, and the declaration of a type's XML name and fields.
namespace kavro::services {

inline constexpr const char* kSmpNsTempuri = "http://tempuri.org/";
inline constexpr const char* kSmpNsModelo = "http://schemas.datacontract.org/2004/07/ApisulLog.Integracao.Modelo";
inline constexpr const char* kSmpNsChamada = "http://schemas.datacontract.org/2004/07/ApisulLog.Integracao.Modelo.Chamada";
inline constexpr const char* kSmpNsRetorno = "http://schemas.datacontract.org/2004/07/ApisulLog.Integracao.Modelo.Retorno";
inline constexpr const char* kSmpNsModeloRetorno = "http://schemas.datacontract.org/2004/07/ApisulLog.Modelo.Retorno";
inline constexpr const char* kSmpNsFiltro = "http://schemas.datacontract.org/2004/07/ApisulLog.Modelo.Filtro.SMPPlanoViagem";
inline constexpr const char* kSmpNsPreSmp =
    "http://schemas.datacontract.org/2004/07/ApisulLog.Negocio.Integracao.Modelo.REST.PreSMP";
inline constexpr const char* kSmpNsNegocioRetorno =
    "http://schemas.datacontract.org/2004/07/ApisulLog.Negocio.Integracao.Modelo.Retorno";

// Every field is optional: set means present and written; never set means left out of a
// request. A reply's missing or nil element leaves its field unset (read it with value_or for
// the empty value: 0, false, empty text, no object, empty list).
using CampoTexto = std::optional<QString>;      // xs:string
using CampoBool = std::optional<bool>;          // xs:boolean
using CampoShort = std::optional<qint16>;       // xs:short
using CampoInt = std::optional<qint32>;         // xs:int
using CampoLong = std::optional<qint64>;        // xs:long
using CampoByte = std::optional<quint8>;        // xs:unsignedByte
using CampoDouble = std::optional<double>;      // xs:double
using CampoDecimal = std::optional<XsDecimal>;  // xs:decimal
using CampoDataHora = std::optional<QDateTime>; // xs:dateTime
// A list: one element named after the field, one element per item named after the item's type
// in the item type's namespace. The message owns its items.
template <class T>
using CampoLista = std::optional<std::vector<T>>;
// A nested message, owned by the one that holds it.
template <class T>
using CampoObjeto = std::optional<T>;

}  // namespace kavro::services

// A type's XML name and namespace (the namespace of the fields it declares).
#define KAVRO_SMP_TIPO(nome, ns)                 \
    static constexpr const char* kTipo = #nome;  \
    static constexpr const char* kNamespace = ns

// One field in the order of the type's field list, qualified with the declaring type's namespace.
// Used inside `template <class S, class V> static void campos(S& s, V& v)`, which visits the
// base type's fields first.
#define KAVRO_SMP_CAMPO(campo) v(kNamespace, #campo, s.campo)
