#include "platform/LeituraSemEscapes.h"

#include <algorithm>
#include <utility>

namespace kavro::platform {

namespace {

// A character and where the escape that gave it ends.
struct Lido {
    char32_t ponto = 0;
    qsizetype fim = 0;
};

int valorHex(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

// The value of the `digitos` hex digits (either case) at `inicio`; -1 when they are not there.
int hexEm(const QString& s, qsizetype inicio, int digitos) {
    if (inicio + digitos > s.size()) return -1;
    int valor = 0;
    for (int k = 0; k < digitos; ++k) {
        const int d = valorHex(s.at(inicio + k));
        if (d < 0) return -1;
        valor = valor * 16 + d;
    }
    return valor;
}

// The reading being made, from the source's start on: stretches copied one for one and escapes,
// with the map of where each piece came from. Written straight into a buffer as long as the
// source (a reading is never longer): megabytes are read a stretch at a time.
class Montagem {
public:
    // Into `espaco`'s memory when it is large enough and no other text shares it.
    Montagem(const QString& fonte, QString espaco)
        : m_fonte(fonte), m_texto(std::move(espaco)), m_origens(fonte.size()) {
        if (m_texto.isDetached() && m_texto.capacity() >= fonte.size())
            m_texto.resize(fonte.size());
        else
            m_texto = QString(fonte.size(), Qt::Uninitialized);
        m_escrita = m_texto.data();
    }

    // How far the source has been read.
    qsizetype lido() const { return m_lido; }

    // The source's characters up to `fim` copied as they are.
    void copiaAte(qsizetype fim) {
        const qsizetype n = fim - m_lido;
        if (n <= 0) return;
        std::copy_n(m_fonte.constData() + m_lido, n, m_escrita);
        m_escrita += n;
        m_origens.copiados(n);
        m_lido = fim;
    }

    // The escape of `comprimento` characters where the source has been read up to, read as
    // `valor` (two units beyond the basic plane).
    void escape(qsizetype comprimento, char32_t valor) {
        int unidades = 1;
        if (QChar::requiresSurrogates(valor)) {
            *m_escrita++ = QChar(QChar::highSurrogate(valor));
            *m_escrita++ = QChar(QChar::lowSurrogate(valor));
            unidades = 2;
        } else {
            *m_escrita++ = QChar(static_cast<char16_t>(valor));
        }
        m_origens.escape(comprimento, unidades);
        m_lido += comprimento;
        m_mudou = true;
    }

    bool mudou() const { return m_mudou; }

    // The reading and its map, once the whole source has been read.
    QString texto() && {
        m_texto.truncate(m_escrita - m_texto.constData());
        return std::move(m_texto);
    }
    MapaDeOrigens origens() && {
        m_origens.fecha();
        return std::move(m_origens);
    }

private:
    const QString& m_fonte;
    QString m_texto;
    QChar* m_escrita = nullptr;
    MapaDeOrigens m_origens;
    qsizetype m_lido = 0;
    bool m_mudou = false;
};

char16_t escapeCurtoJson(char16_t c) {
    switch (c) {
    case u'"': return u'"';
    case u'\\': return u'\\';
    case u'/': return u'/';
    case u'b': return u'\b';
    case u'f': return u'\f';
    case u'n': return u'\n';
    case u'r': return u'\r';
    case u't': return u'\t';
    default: return 0;
    }
}

void desfazJson(const QString& s, Montagem& m) {
    for (qsizetype i = s.indexOf(u'\\'); i >= 0; i = s.indexOf(u'\\', i)) {
        m.copiaAte(i);
        if (i + 1 < s.size()) {
            const char16_t c = s.at(i + 1).unicode();
            if (c == u'u') {
                // A character beyond the basic plane comes as two of these, one unit each.
                const int valor = hexEm(s, i + 2, 4);
                if (valor >= 0) {
                    m.escape(6, static_cast<char32_t>(valor));
                    i += 6;
                    continue;
                }
            } else if (const char16_t curto = escapeCurtoJson(c)) {
                m.escape(2, curto);
                i += 2;
                continue;
            }
        }
        ++i;  // a backslash that escapes nothing is copied with what follows it
    }
    m.copiaAte(s.size());
}

// The UTF-8 character whose percent-escaped bytes start at `i` (its first byte `primeiro`
// already read); nullopt when the bytes form none.
std::optional<Lido> caractereUtf8(const QString& s, qsizetype i, int primeiro) {
    int seguintes = 0;
    char32_t ponto = 0, minimo = 0;
    if (primeiro >= 0xC2 && primeiro <= 0xDF) {
        seguintes = 1, ponto = primeiro & 0x1F, minimo = 0x80;
    } else if (primeiro >= 0xE0 && primeiro <= 0xEF) {
        seguintes = 2, ponto = primeiro & 0x0F, minimo = 0x800;
    } else if (primeiro >= 0xF0 && primeiro <= 0xF4) {
        seguintes = 3, ponto = primeiro & 0x07, minimo = 0x10000;
    } else {
        return std::nullopt;
    }
    qsizetype fim = i + 3;
    for (int k = 0; k < seguintes; ++k, fim += 3) {
        if (fim >= s.size() || s.at(fim) != u'%') return std::nullopt;
        const int byte = hexEm(s, fim + 1, 2);
        if (byte < 0x80 || byte > 0xBF) return std::nullopt;
        ponto = (ponto << 6) | static_cast<char32_t>(byte & 0x3F);
    }
    if (ponto < minimo || ponto > 0x10FFFF || (ponto >= 0xD800 && ponto <= 0xDFFF)) return std::nullopt;
    return Lido{ponto, fim};
}

// The first "%" or "+" at or after `i`; the text's end when there is none.
qsizetype inicioPercentual(const QString& s, qsizetype i) {
    const char16_t* const texto = reinterpret_cast<const char16_t*>(s.constData());
    while (i < s.size() && texto[i] != u'%' && texto[i] != u'+') ++i;
    return i;
}

void desfazPercentual(const QString& s, Montagem& m) {
    for (qsizetype i = inicioPercentual(s, 0); i < s.size(); i = inicioPercentual(s, i)) {
        m.copiaAte(i);
        if (s.at(i) == u'+') {
            m.escape(1, u' ');
            ++i;
            continue;
        }
        const int byte = hexEm(s, i + 1, 2);
        if (byte >= 0x80) {
            if (const auto utf8 = caractereUtf8(s, i, byte)) {
                m.escape(utf8->fim - i, utf8->ponto);
                i = utf8->fim;
                continue;
            }
        }
        // ASCII, or a byte of no UTF-8 character: a form written in Latin-1.
        if (byte >= 0) {
            m.escape(3, static_cast<char32_t>(byte));
            i += 3;
            continue;
        }
        ++i;  // a "%" that escapes nothing is copied with what follows it
    }
    m.copiaAte(s.size());
}

// The character of a numeric reference's digits ("#225", "#xE1"); nullopt for no character.
std::optional<char32_t> referenciaNumerica(QStringView digitos) {
    int base = 10;
    if (digitos.startsWith(u'x') || digitos.startsWith(u'X')) {
        base = 16;
        digitos = digitos.mid(1);
    }
    if (digitos.isEmpty()) return std::nullopt;
    char32_t ponto = 0;
    for (QChar c : digitos) {
        const int d = valorHex(c);
        if (d < 0 || d >= base) return std::nullopt;
        ponto = ponto * base + static_cast<char32_t>(d);
        if (ponto > 0x10FFFF) return std::nullopt;
    }
    if (ponto == 0 || (ponto >= 0xD800 && ponto <= 0xDFFF)) return std::nullopt;
    return ponto;
}

// The reference starting with the "&" at `i`; nullopt when there is none.
std::optional<Lido> referenciaXml(const QString& s, qsizetype i) {
    // The longest one is "&#x10FFFF;" or, zero-padded, a few characters more: a ";" further away
    // ends no reference, and looking no further keeps the reading linear.
    constexpr qsizetype kMaisLonga = 12;
    qsizetype fim = i + 1;
    while (fim < s.size() && fim - i < kMaisLonga && s.at(fim) != u';') ++fim;
    if (fim >= s.size() || s.at(fim) != u';') return std::nullopt;
    const QStringView nome = QStringView(s).mid(i + 1, fim - i - 1);
    static const std::pair<const char16_t*, char16_t> nomeados[] = {
        {u"amp", u'&'}, {u"lt", u'<'}, {u"gt", u'>'}, {u"quot", u'"'}, {u"apos", u'\''}};
    for (const auto& [palavra, caractere] : nomeados)
        if (nome == QStringView(palavra)) return Lido{caractere, fim + 1};
    if (!nome.startsWith(u'#')) return std::nullopt;
    const auto ponto = referenciaNumerica(nome.mid(1));
    if (!ponto) return std::nullopt;
    return Lido{*ponto, fim + 1};
}

void desfazXml(const QString& s, Montagem& m) {
    for (qsizetype i = s.indexOf(u'&'); i >= 0; i = s.indexOf(u'&', i)) {
        m.copiaAte(i);
        if (const auto referencia = referenciaXml(s, i)) {
            m.escape(referencia->fim - i, referencia->ponto);
            i = referencia->fim;
            continue;
        }
        ++i;  // an "&" that starts no reference is copied with what follows it
    }
    m.copiaAte(s.size());
}

// Whether the text holds what starts an escape of the kind (a quick look before a reading).
bool temInicioDeEscape(const QString& s, Escape escape) {
    switch (escape) {
    case Escape::Json: return s.contains(u'\\');
    case Escape::Percentual: return s.contains(u'%') || s.contains(u'+');
    case Escape::Xml: return s.contains(u'&');
    }
    return false;
}

}  // namespace

std::optional<LeituraSemEscapes> LeituraSemEscapes::desfaz(Escape escape, QString& espaco) const {
    if (!temInicioDeEscape(m_texto, escape)) return std::nullopt;
    Montagem m(m_texto, std::move(espaco));
    switch (escape) {
    case Escape::Json: desfazJson(m_texto, m); break;
    case Escape::Percentual: desfazPercentual(m_texto, m); break;
    case Escape::Xml: desfazXml(m_texto, m); break;
    }
    const bool mudou = m.mudou();
    QString texto = std::move(m).texto();
    if (!mudou) {
        espaco = std::move(texto);
        return std::nullopt;
    }
    return LeituraSemEscapes(std::move(texto), std::move(m).origens(), this);
}

qsizetype LeituraSemEscapes::origem(qsizetype posicao) const {
    if (!m_anterior) return posicao;
    return m_anterior->origem(m_origens.origem(posicao));
}

LeituraSemEscapes::Trecho LeituraSemEscapes::trecho(qsizetype posicao, qsizetype alcance) const {
    if (!m_anterior) return {posicao, std::min(m_texto.size(), posicao + alcance)};
    const qsizetype aqui = m_origens.origem(posicao);
    const Trecho antes = m_anterior->trecho(aqui, alcance);
    // This reading is looked at no further than the one before goes on one for one.
    return {antes.noTexto, m_origens.umParaUmAte(posicao, aqui, antes.umParaUmAte - aqui)};
}

}  // namespace kavro::platform
