#pragma once
#include "routing/registry/CadastroContribuinte.h"

#include <QString>
#include <QStringList>
#include <functional>

// Reading the tax registry's XML reply: plain tag search, as the registry's answers are read
// everywhere in the suite, plus the rules that turn a reply into a query result. Pure functions
// (the two database look-ups they may need are passed in), so every reply can be checked without
// a server or a database.
namespace kavro::routing {

// True when `sSubString` occurs in `sString` (case-sensitive).
bool FindString(const QString& sSubString, const QString& sString);

// The text between the first "<sTag>" and the first "</sTag>" of `sXML`; empty when either is
// missing or the closing tag comes first. Only the exact opening form matches: a tag written
// with attributes or a namespace prefix is not found.
QString GetValueTag(const QString& sTag, const QString& sXML);

// HTML entities decoded in one pass ("&amp;lt;" reads "&lt;"): the XML ones, the Latin-1 named
// ones and numeric references. A reference that names no character, or a control character,
// stays as written.
QString decodificaEntidades(const QString& texto);

// "-" before the sixth character of a postal code that has one ("12345678" reads "12345-678").
QString cepComHifen(const QString& cep);

// The 27 state codes the registry answers for.
const QStringList& ufsBrasileiras();
bool ufValida(const QString& uf);

// A CNPJ made of digits (with the usual ". / -" punctuation at most) holding 14 digits whose two
// check digits are right.
bool cnpjValido(const QString& cnpj);

// Why a CNPJ and state cannot be asked; empty when they can.
QString motivoDocumentoInvalido(const QString& cnpj, const QString& uf);

// The database look-ups the rules may need: the city of an IBGE municipality code in a state,
// and the state registration (digits) of the suite's customer with this CNPJ.
struct ConsultasApoioCadastro {
    std::function<QString(const QString& codigoMunicipio, const QString& uf)> cidadePorCodigoIbge;
    std::function<QString(const QString& cnpj)> inscricaoEstadualCliente;
};

// The first infCad block's data and the reply's status, as one record (no result rules).
TXMLCadastro leCadastro(const QString& xml, const ConsultasApoioCadastro& apoio);

// A reply turned into a result: 0 enabled, 1 not enabled, -1 another registry status, 9 no
// usable answer (an error text, a DTD, no cStat, a 111 without cSit, a 112 without a complete
// infCad block or without the chosen block's cSit). `cadastro` is what the query reports; with
// 9 and -1 only XML, SituacaoRetorno and MotivoRetorno are filled.
struct AvaliacaoCadastro {
    int resultado = kConsultaSemResposta;
    TXMLCadastro cadastro;
};
AvaliacaoCadastro avaliaRespostaCadastro(const QString& xml, const QString& cnpjConsultado,
                                         const ConsultasApoioCadastro& apoio);

// Whether a reply is the document manager's error text instead of a registry answer, and the
// reason read from it (the words "EXCEPTION" and "EspdManNFeException", "|" and ";" removed).
bool respostaComExcecao(const QString& xml);
QString motivoDaExcecao(const QString& xml);

// Whether a reply declares a document type (a DTD may define entities: such replies are refused).
bool respostaComDtd(const QString& xml);

// Reasons of the answers that carry none of their own.
inline constexpr const char* kMotivoSemParametros = "Parametros NFE não configurado para a empresa";
inline constexpr const char* kMotivoSemCStat = "O retorno da consulta cadastral não trouxe a situação (cStat).";
inline constexpr const char* kMotivoSemCSit =
    "O retorno da consulta cadastral não trouxe a situação do contribuinte (cSit).";
inline constexpr const char* kMotivoSemInfCad =
    "O retorno da consulta cadastral não trouxe um cadastro completo (infCad).";
inline constexpr const char* kMotivoComDtd =
    "O retorno da consulta cadastral foi recusado: contém uma declaração de tipo de documento (DTD).";
inline constexpr const char* kMotivoExcecaoVazia = "O serviço de consulta cadastral informou um erro sem descrição.";

}  // namespace kavro::routing
