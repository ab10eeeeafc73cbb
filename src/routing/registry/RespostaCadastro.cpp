/*
 * Turns the registry's raw XML reply into one record and a result code by searching the text for
 * exact tags. avaliaRespostaCadastro is the entry that decides: it refuses a DTD, then an error
 * text, then a reply without cStat, and only then branches on the status. Status 111 goes through
 * leCadastro and its first block, 112 walks the blocks until one is chosen, and other statuses
 * carry back just status and reason. Both block readers share leEndereco, which needs the state
 * already in the record. Nothing is kept between calls except constant tables built on first use.
 */
#include "routing/registry/RespostaCadastro.h"

#include <QHash>

namespace kavro::routing {

namespace {

// Compares against '0' to '9' instead of using isDigit, which also accepts digits of other
// scripts. "12.345-678" gives "12345678"; text without digits gives an empty string.
QString soDigitos(const QString& texto) {
    QString digitos;
    for (QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digitos += c;
    return digitos;
}

// The Latin-1 named entities, in code order from U+00A0.
const char* const kEntidadesLatin1[] = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
    "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",
    "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave",
    "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",
    "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",
    "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute",
    "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave",
    "iacute", "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};

// Filled on the first call and then shared. Keys keep their case, since "Agrave" and "agrave" are
// different characters.
const QHash<QString, char32_t>& entidadesNomeadas() {
    static const QHash<QString, char32_t> tabela = [] {
        QHash<QString, char32_t> t;
        t.insert("amp", U'&');
        t.insert("lt", U'<');
        t.insert("gt", U'>');
        t.insert("quot", U'"');
        t.insert("apos", U'\'');
        // Each name's code comes from its position in the array: "nbsp" gets 0xA0, "eacute", 73
        // places later, gets 0xE9, and "yuml", the last, gets 0xFF. Adding, dropping or moving a
        // name would shift the code of those after it.
        char32_t codigo = 0xA0;
        for (const char* nome : kEntidadesLatin1) t.insert(QString::fromLatin1(nome), codigo++);
        return t;
    }();
    return tabela;
}

// The character a numeric reference names, 0 when it names none the text may hold.
char32_t referenciaNumerica(const QString& corpo) {
    bool ok = false;
    uint valor = 0;
    // "x41" is read as hexadecimal. A lone "x" is too short for this branch and is turned down by
    // the decimal one.
    if (corpo.size() > 1 && (corpo[0] == QLatin1Char('x') || corpo[0] == QLatin1Char('X'))) {
        const QString hex = corpo.mid(1);
        // The characters are checked by hand because toUInt would also take a sign, surrounding
        // blanks or a "0x" prefix.
        for (QChar c : hex)
            if (!c.isDigit() && !QStringLiteral("abcdefABCDEF").contains(c)) return 0;
        valor = hex.toUInt(&ok, 16);
    } else {
        for (QChar c : corpo)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return 0;
        valor = corpo.toUInt(&ok, 10);
    }
    // An empty body or a number too large for uint leaves ok false. Surrogate codes are halves of
    // a pair, not characters, so they are rejected too.
    if (!ok || valor > 0x10FFFF || (valor >= 0xD800 && valor <= 0xDFFF)) return 0;
    // Tab and line feed fall here as well: "&#10;" remains those five characters. Since U+0000 is
    // also excluded, 0 can stand for "no character" without ambiguity.
    if (valor < 0x20 || (valor >= 0x7F && valor < 0xA0)) return 0;  // control characters stay written
    return static_cast<char32_t>(valor);
}

// The address rules shared by the first block and the blocks of a several-registrations answer.
void leEndereco(const QString& texto, TXMLCadastro& c, const ConsultasApoioCadastro& apoio) {
    // The caller must have set c.UF before this call, because the look-up by municipality code
    // below passes it on.
    c.Endereco = decodificaEntidades(GetValueTag("xLgr", texto));
    const QString complemento = decodificaEntidades(GetValueTag("xCpl", texto));
    if (!complemento.isEmpty()) c.Endereco += ", " + complemento;
    c.Numero = GetValueTag("nro", texto);
    c.Bairro = decodificaEntidades(GetValueTag("xBairro", texto));
    c.Cidade = FindString("<xMun>", texto) ? decodificaEntidades(GetValueTag("xMun", texto)) : QString();
    // The city's name has priority; the code is consulted only when the name is missing, empty or
    // just "-".
    if ((c.Cidade.isEmpty() || c.Cidade == "-") && FindString("<cMun>", texto)) {
        const QString codigo = GetValueTag("cMun", texto).trimmed();
        // At most nine digits, so the code fits a 32-bit integer. A code that fails the test, or
        // an unset look-up, leaves the city empty, which also clears a "-".
        bool numerico = !codigo.isEmpty() && codigo.size() <= 9;
        for (QChar ch : codigo) numerico = numerico && ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
        c.Cidade = numerico && apoio.cidadePorCodigoIbge ? apoio.cidadePorCodigoIbge(codigo, c.UF) : QString();
    }
}

void lePrimeiroBloco(const QString& infCad, TXMLCadastro& c, const ConsultasApoioCadastro& apoio) {
    c.SituacaoCadastro = GetValueTag("cSit", infCad);
    c.Nome = decodificaEntidades(GetValueTag("xNome", infCad));
    c.Fantasia = decodificaEntidades(GetValueTag("xFant", infCad));
    c.CNPJ = GetValueTag("CNPJ", infCad);
    c.IE = GetValueTag("IE", infCad);
    c.UF = GetValueTag("UF", infCad);
    // Kept as bare digits here; avaliaRespostaCadastro adds the hyphen afterwards.
    c.CEP = soDigitos(GetValueTag("CEP", infCad));
    c.RegimeApuracao = GetValueTag("xRegApur", infCad);
    c.CNAE = GetValueTag("CNAE", infCad);
    leEndereco(infCad, c, apoio);
}

// Builds the record for replies with no registration to report: the untouched fields keep their
// defaults, so no half-read data leaks into the result.
TXMLCadastro semResposta(const QString& xml, const QString& situacao, const QString& motivo) {
    TXMLCadastro c;
    c.XML = xml;
    c.SituacaoRetorno = situacao;
    c.MotivoRetorno = motivo;
    return c;
}

// A several-registrations answer: the first enabled block, or the block of the customer's own
// state registration, else the last block read.
AvaliacaoCadastro avaliaVariosCadastros(const QString& xml, const TXMLCadastro& lido, const QString& cnpjConsultado,
                                        const ConsultasApoioCadastro& apoio) {
    AvaliacaoCadastro a;
    // Of `lido` only the status and reason are used; the blocks supply the rest.
    a.cadastro = semResposta(xml, lido.SituacaoRetorno, lido.MotivoRetorno);
    TXMLCadastro& c = a.cadastro;
    const QString abre = "<infCad>", fecha = "</infCad>";
    // The customer's registration is fetched at most once, and only after a block that is not
    // enabled, so a reply whose first block is enabled costs no look-up.
    QString ieCliente;
    bool ieLida = false;
    bool algumBloco = false;
    qsizetype pos = 0;
    while (true) {
        const qsizetype inicio = xml.indexOf(abre, pos);
        if (inicio < 0) break;
        const qsizetype fim = xml.indexOf(fecha, inicio + abre.size());
        // An opening tag without its closing tag ends the walk; the complete blocks before it
        // still count.
        if (fim < 0) break;
        const QString bloco = xml.mid(inicio, fim + fecha.size() - inicio);
        algumBloco = true;
        c.SituacaoCadastro = GetValueTag("cSit", bloco);
        c.Nome = decodificaEntidades(GetValueTag("xNome", bloco));
        c.Fantasia = decodificaEntidades(GetValueTag("xFant", bloco));
        c.CNPJ = GetValueTag("CNPJ", bloco);
        c.IE = GetValueTag("IE", bloco);
        c.RegimeApuracao = GetValueTag("xRegApur", bloco);
        c.CNAE = GetValueTag("CNAE", bloco);
        c.UF = GetValueTag("UF", bloco);
        if (FindString("<ender>", bloco)) {
            leEndereco(bloco, c, apoio);
            c.CEP = cepComHifen(GetValueTag("CEP", bloco));
        }
        // Overwritten for each block, so after the loop it describes the block that stopped the
        // walk or the last one read. With three blocks of cSit "0" and registrations 111, 222 and
        // 333, a customer holding 222 stops at the second; a customer holding none of them ends
        // with the third.
        a.resultado = c.SituacaoCadastro == "1" ? kContribuinteHabilitado : kContribuinteNaoHabilitado;
        // An enabled block wins at once, whatever its registration number.
        if (a.resultado == kContribuinteHabilitado) break;
        if (!ieLida) {
            ieCliente = apoio.inscricaoEstadualCliente ? apoio.inscricaoEstadualCliente(cnpjConsultado) : QString();
            ieLida = true;
        }
        // A customer without a registration matches no block (an empty IE is no registration).
        if (!ieCliente.isEmpty() && c.IE == ieCliente) break;
        pos = fim + fecha.size();
    }
    if (!algumBloco) return {kConsultaSemResposta, semResposta(xml, lido.SituacaoRetorno, kMotivoSemInfCad)};
    // Only the chosen block's cSit matters here: an earlier block without one counted as not
    // enabled and was passed over.
    if (c.SituacaoCadastro.isEmpty())
        return {kConsultaSemResposta, semResposta(xml, lido.SituacaoRetorno, kMotivoSemCSit)};
    return a;
}

}  // namespace

bool FindString(const QString& sSubString, const QString& sString) {
    return sString.contains(sSubString, Qt::CaseSensitive);
}

QString GetValueTag(const QString& sTag, const QString& sXML) {
    const QString abre = "<" + sTag + ">";
    const QString fecha = "</" + sTag + ">";
    // Both tags are searched from the start of the text. In "<IE>123</IE>" the value starts at 4
    // and the closing tag is at 7, so three characters are taken. Callers get an empty string for
    // an absent tag and for an empty one alike.
    const qsizetype inicio = sXML.indexOf(abre);
    const qsizetype fim = sXML.indexOf(fecha);
    if (inicio < 0 || fim < 0) return QString();
    const qsizetype valor = inicio + abre.size();
    if (fim < valor) return QString();
    return sXML.mid(valor, fim - valor);
}

QString decodificaEntidades(const QString& texto) {
    if (!texto.contains(QLatin1Char('&'))) return texto;
    QString saida;
    saida.reserve(texto.size());
    const qsizetype n = texto.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = texto[i];
        if (c != QLatin1Char('&')) {
            saida += c;
            ++i;
            continue;
        }
        // The longest name or number is short: look for ";" a few characters ahead only.
        const qsizetype fim = texto.indexOf(QLatin1Char(';'), i + 1);
        // At most eleven characters may stand between "&" and ";", enough for the six-letter names
        // and for "#x10FFFF". Otherwise the "&" is ordinary text.
        if (fim < 0 || fim - i > 12 || fim == i + 1) {
            saida += c;
            ++i;
            continue;
        }
        const QString corpo = texto.mid(i + 1, fim - i - 1);
        char32_t codigo = 0;
        if (corpo.startsWith(QLatin1Char('#'))) codigo = referenciaNumerica(corpo.mid(1));
        else codigo = entidadesNomeadas().value(corpo, 0);
        // Only the "&" is copied and the scan resumes right after it, so a reference hidden in the
        // rejected stretch is still found: "&x&amp;" becomes "&x&".
        if (codigo == 0) {
            saida += c;
            ++i;
            continue;
        }
        // A code above 0xFFFF becomes two QChars, which a plain QChar could not hold.
        saida += QString::fromUcs4(&codigo, 1);
        i = fim + 1;
    }
    return saida;
}

QString cepComHifen(const QString& cep) {
    if (cep.size() < 6) return cep;
    return cep.left(5) + "-" + cep.mid(5);
}

const QStringList& ufsBrasileiras() {
    static const QStringList ufs = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                                    "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};
    return ufs;
}

// The comparison is exact, so "sp" or " SP" is not valid.
bool ufValida(const QString& uf) { return ufsBrasileiras().contains(uf, Qt::CaseSensitive); }

bool cnpjValido(const QString& cnpj) {
    // Punctuation is accepted at any position, since only the digits are judged afterwards. The
    // test against 128 shuts out digits of other scripts, which isDigit accepts.
    for (QChar c : cnpj)
        if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('.') && c != QLatin1Char('/') && c != QLatin1Char('-'))
            return false;
    const QString d = soDigitos(cnpj);
    if (d.size() != 14) return false;
    if (d.count(d[0]) == d.size()) return false;  // "00000000000000" and the like pass the sums only
    // Computes the check digit for the first `quantos` digits. The weights are aligned at their
    // end: 12 digits start at the weight 5, 13 digits at the 6. For 112223330001 the sum is 102,
    // the remainder 3 and the digit 8; with that 8 appended the sum is 120, the remainder 10 and
    // the digit 1.
    auto digito = [&d](int quantos) {
        static const int pesos[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
        const int* peso = pesos + (13 - quantos);
        int soma = 0;
        for (int k = 0; k < quantos; ++k) soma += (d[k].unicode() - '0') * peso[k];
        const int resto = soma % 11;
        // Remainders 0 and 1 would give 11 and 10, which are not single digits, so they map to 0.
        return resto < 2 ? 0 : 11 - resto;
    };
    return digito(12) == d[12].unicode() - '0' && digito(13) == d[13].unicode() - '0';
}

QString motivoDocumentoInvalido(const QString& cnpj, const QString& uf) {
    // The CNPJ is judged first, so when both are wrong only its message is returned.
    if (!cnpjValido(cnpj)) return "CNPJ inválido: são necessários 14 dígitos com os dígitos verificadores corretos.";
    if (!ufValida(uf)) return "UF inválida: informe a sigla de um dos 27 estados.";
    return QString();
}

TXMLCadastro leCadastro(const QString& xml, const ConsultasApoioCadastro& apoio) {
    TXMLCadastro c;
    c.XML = xml;
    c.SituacaoRetorno = GetValueTag("cStat", xml);
    c.MotivoRetorno = GetValueTag("xMotivo", xml);
    // Without a complete infCad block the text passed is empty and so are the fields read from it;
    // avaliaRespostaCadastro notices this by the empty SituacaoCadastro.
    lePrimeiroBloco(GetValueTag("infCad", xml), c, apoio);
    return c;
}

bool respostaComExcecao(const QString& xml) {
    // Both searches are needed: they respect case, and "EspdManNFeException" does not contain
    // "EXCEPTION" in capitals.
    return FindString("EXCEPTION", xml) || FindString("EspdManNFeException", xml);
}

QString motivoDaExcecao(const QString& xml) {
    QString motivo = xml;
    // The longer word must go first. The next removal ignores case and would otherwise cut its
    // ending and leave "EspdManNFe" in the message. "EXCEPTION|EspdManNFeException;Falha" gives
    // "Falha".
    motivo.remove("EspdManNFeException", Qt::CaseInsensitive);
    motivo.remove("EXCEPTION", Qt::CaseInsensitive);
    motivo.remove(QLatin1Char('|'));
    motivo.remove(QLatin1Char(';'));
    return motivo.trimmed();
}

bool respostaComDtd(const QString& xml) {
    return xml.contains("<!DOCTYPE", Qt::CaseInsensitive) || xml.contains("<!ENTITY", Qt::CaseInsensitive);
}

AvaliacaoCadastro avaliaRespostaCadastro(const QString& xml, const QString& cnpjConsultado,
                                         const ConsultasApoioCadastro& apoio) {
    // Tested before any tag is read, so nothing from a refused reply but its raw XML reaches the
    // record.
    if (respostaComDtd(xml)) return {kConsultaSemResposta, semResposta(xml, QString(), kMotivoComDtd)};
    if (respostaComExcecao(xml)) {
        const QString motivo = motivoDaExcecao(xml);
        return {kConsultaSemResposta, semResposta(xml, QString(), motivo.isEmpty() ? kMotivoExcecaoVazia : motivo)};
    }
    const QString situacao = GetValueTag("cStat", xml);
    if (situacao.isEmpty()) return {kConsultaSemResposta, semResposta(xml, QString(), kMotivoSemCStat)};
    const QString motivo = GetValueTag("xMotivo", xml);
    if (situacao == "111") {
        AvaliacaoCadastro a;
        a.cadastro = leCadastro(xml, apoio);
        if (a.cadastro.SituacaoCadastro.isEmpty())
            return {kConsultaSemResposta, semResposta(xml, situacao, kMotivoSemCSit)};
        // leCadastro left digits only, so "01310100" becomes "01310-100" here.
        a.cadastro.CEP = cepComHifen(a.cadastro.CEP);
        a.resultado = a.cadastro.SituacaoCadastro == "1" ? kContribuinteHabilitado : kContribuinteNaoHabilitado;
        return a;
    }
    if (situacao == "112") return avaliaVariosCadastros(xml, semResposta(xml, situacao, motivo), cnpjConsultado, apoio);
    return {kOutraSituacao, semResposta(xml, situacao, motivo)};
}

}  // namespace kavro::routing
