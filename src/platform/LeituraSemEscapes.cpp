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

// The reading being made: characters copied one for one, and escapes, each with the marks that
// tie what it gave back to where it started. Written straight into a buffer as long as the
// source (a reading is never longer): megabytes are read a character at a time.
class Montagem {
public:
    explicit Montagem(const QString& fonte)
        : m_fonte(fonte.constData()), m_texto(fonte.size(), Qt::Uninitialized), m_escrita(m_texto.data()) {}

    void copia(qsizetype i) { *m_escrita++ = m_fonte[i]; }

    // The escape that ends at `fim` in the source read as one UTF-16 unit.
    void unidade(qsizetype fim, char16_t valor) {
        *m_escrita++ = QChar(valor);
        fecha(fim);
    }

    // The escape at [inicio, fim) read as a character, which may take two units: both point to
    // the escape's start.
    void ponto(qsizetype inicio, qsizetype fim, char32_t valor) {
        if (!QChar::requiresSurrogates(valor)) return unidade(fim, static_cast<char16_t>(valor));
        *m_escrita++ = QChar(QChar::highSurrogate(valor));
        m_marcos.push_back({tamanho(), inicio});
        *m_escrita++ = QChar(QChar::lowSurrogate(valor));
        fecha(fim);
    }

    bool mudou() const { return m_mudou; }
    QString texto() && {
        m_texto.truncate(tamanho());
        return std::move(m_texto);
    }
    std::vector<LeituraSemEscapes::Marco> marcos() && { return std::move(m_marcos); }

private:
    qsizetype tamanho() const { return m_escrita - m_texto.constData(); }

    // After an escape the reading goes on one for one from its end: a mark, unless the escape was
    // as long as what it gave.
    void fecha(qsizetype fim) {
        m_mudou = true;
        const qsizetype aqui = tamanho();
        const qsizetype linear = m_marcos.empty() ? aqui : m_marcos.back().anterior + (aqui - m_marcos.back().aqui);
        if (linear != fim) m_marcos.push_back({aqui, fim});
    }

    const QChar* m_fonte;
    QString m_texto;
    QChar* m_escrita;
    std::vector<LeituraSemEscapes::Marco> m_marcos;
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
    for (qsizetype i = 0; i < s.size();) {
        if (s.at(i) == u'\\' && i + 1 < s.size()) {
            const char16_t c = s.at(i + 1).unicode();
            if (c == u'u') {
                // A character beyond the basic plane comes as two of these, one unit each.
                const int valor = hexEm(s, i + 2, 4);
                if (valor >= 0) {
                    m.unidade(i + 6, static_cast<char16_t>(valor));
                    i += 6;
                    continue;
                }
            } else if (const char16_t curto = escapeCurtoJson(c)) {
                m.unidade(i + 2, curto);
                i += 2;
                continue;
            }
        }
        m.copia(i++);
    }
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

void desfazPercentual(const QString& s, Montagem& m) {
    for (qsizetype i = 0; i < s.size();) {
        const QChar c = s.at(i);
        if (c == u'+') {
            m.unidade(i + 1, u' ');
            ++i;
            continue;
        }
        if (c == u'%') {
            const int byte = hexEm(s, i + 1, 2);
            if (byte >= 0x80) {
                if (const auto utf8 = caractereUtf8(s, i, byte)) {
                    m.ponto(i, utf8->fim, utf8->ponto);
                    i = utf8->fim;
                    continue;
                }
            }
            // ASCII, or a byte of no UTF-8 character: a form written in Latin-1.
            if (byte >= 0) {
                m.unidade(i + 3, static_cast<char16_t>(byte));
                i += 3;
                continue;
            }
        }
        m.copia(i++);
    }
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
    for (qsizetype i = 0; i < s.size();) {
        if (s.at(i) == u'&') {
            if (const auto referencia = referenciaXml(s, i)) {
                m.ponto(i, referencia->fim, referencia->ponto);
                i = referencia->fim;
                continue;
            }
        }
        m.copia(i++);
    }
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

std::optional<LeituraSemEscapes> LeituraSemEscapes::desfaz(Escape escape) const {
    if (!temInicioDeEscape(m_texto, escape)) return std::nullopt;
    Montagem m(m_texto);
    switch (escape) {
    case Escape::Json: desfazJson(m_texto, m); break;
    case Escape::Percentual: desfazPercentual(m_texto, m); break;
    case Escape::Xml: desfazXml(m_texto, m); break;
    }
    if (!m.mudou()) return std::nullopt;
    return LeituraSemEscapes(std::move(m).texto(), std::move(m).marcos(), this);
}

qsizetype LeituraSemEscapes::origem(qsizetype posicao) const {
    qsizetype anterior = posicao;
    // The last mark at or before the position rules it.
    auto marco = std::upper_bound(m_marcos.cbegin(), m_marcos.cend(), posicao,
                                  [](qsizetype p, const Marco& m) { return p < m.aqui; });
    if (marco != m_marcos.cbegin()) {
        --marco;
        anterior = marco->anterior + (posicao - marco->aqui);
    }
    return m_anterior ? m_anterior->origem(anterior) : anterior;
}

}  // namespace kavro::platform
