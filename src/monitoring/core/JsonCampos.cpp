#include "monitoring/core/JsonCampos.h"

#include <QByteArray>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace kavro::monitoring {

namespace {

// Deeper nesting than this is no reply of a real service; such a text is read as no object, so a
// hostile reply cannot exhaust the stack.
constexpr int kProfundidadeMaxima = 200;

// One parsed value: scalars keep their text (strings unescaped, numbers as written); objects keep
// their pairs in the order of the text; arrays keep their elements.
struct Valor {
    enum class Tipo { Objeto, Lista, Escalar };
    Tipo tipo = Tipo::Escalar;
    CampoJson::Tipo escalar = CampoJson::Tipo::Literal;  // a scalar's kind
    QString texto;
    std::vector<QString> nomes;  // an object's names, in step with `itens`
    std::vector<Valor> itens;    // an object's values or an array's elements
};

// Every character outside ASCII becomes "?" (a surrogate pair is one character).
QByteArray paraAscii(const QString& texto) {
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c.isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate()) ++i;
        bytes.append(c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '?');
    }
    return bytes;
}

// A strict reader of JSON text; any fault makes the whole text unreadable.
class Leitor {
public:
    explicit Leitor(std::string_view texto) : m_texto(texto) {}

    std::optional<Valor> documento() {
        Valor valor;
        pulaBrancos();
        if (!le(valor, 0)) return std::nullopt;
        pulaBrancos();
        if (m_pos != m_texto.size()) return std::nullopt;
        return valor;
    }

private:
    bool fim() const { return m_pos >= m_texto.size(); }
    char atual() const { return m_texto[m_pos]; }

    void pulaBrancos() {
        while (!fim() && (atual() == ' ' || atual() == '\t' || atual() == '\n' || atual() == '\r')) ++m_pos;
    }

    bool literal(std::string_view palavra) {
        if (m_texto.substr(m_pos, palavra.size()) != palavra) return false;
        m_pos += palavra.size();
        return true;
    }

    bool le(Valor& valor, int profundidade) {
        if (fim()) return false;
        switch (atual()) {
        case '{': return leObjeto(valor, profundidade + 1);
        case '[': return leLista(valor, profundidade + 1);
        case '"': valor.escalar = CampoJson::Tipo::Texto; return leTexto(valor.texto);
        case 't': valor.texto = QStringLiteral("true"); return literal("true");
        case 'f': valor.texto = QStringLiteral("false"); return literal("false");
        case 'n': valor.texto = QStringLiteral("null"); return literal("null");
        default: valor.escalar = CampoJson::Tipo::Numero; return leNumero(valor.texto);
        }
    }

    bool leObjeto(Valor& valor, int profundidade) {
        if (profundidade > kProfundidadeMaxima) return false;
        valor.tipo = Valor::Tipo::Objeto;
        ++m_pos;
        pulaBrancos();
        if (!fim() && atual() == '}') { ++m_pos; return true; }
        while (true) {
            pulaBrancos();
            QString nome;
            if (fim() || atual() != '"' || !leTexto(nome)) return false;
            pulaBrancos();
            if (fim() || atual() != ':') return false;
            ++m_pos;
            pulaBrancos();
            Valor item;
            if (!le(item, profundidade)) return false;
            valor.nomes.push_back(std::move(nome));
            valor.itens.push_back(std::move(item));
            pulaBrancos();
            if (fim()) return false;
            if (atual() == '}') { ++m_pos; return true; }
            if (atual() != ',') return false;
            ++m_pos;
        }
    }

    bool leLista(Valor& valor, int profundidade) {
        if (profundidade > kProfundidadeMaxima) return false;
        valor.tipo = Valor::Tipo::Lista;
        ++m_pos;
        pulaBrancos();
        if (!fim() && atual() == ']') { ++m_pos; return true; }
        while (true) {
            pulaBrancos();
            Valor item;
            if (!le(item, profundidade)) return false;
            valor.itens.push_back(std::move(item));
            pulaBrancos();
            if (fim()) return false;
            if (atual() == ']') { ++m_pos; return true; }
            if (atual() != ',') return false;
            ++m_pos;
        }
    }

    bool digitos() {
        const size_t inicio = m_pos;
        while (!fim() && atual() >= '0' && atual() <= '9') ++m_pos;
        return m_pos > inicio;
    }

    // A number is kept exactly as written ("1.50" stays "1.50").
    bool leNumero(QString& texto) {
        const size_t inicio = m_pos;
        if (!fim() && atual() == '-') ++m_pos;
        if (fim()) return false;
        if (atual() == '0') ++m_pos;
        else if (!digitos()) return false;
        if (!fim() && atual() == '.') {
            ++m_pos;
            if (!digitos()) return false;
        }
        if (!fim() && (atual() == 'e' || atual() == 'E')) {
            ++m_pos;
            if (!fim() && (atual() == '+' || atual() == '-')) ++m_pos;
            if (!digitos()) return false;
        }
        texto = QString::fromLatin1(m_texto.data() + inicio, static_cast<qsizetype>(m_pos - inicio));
        return true;
    }

    bool leHexa(char16_t& codigo) {
        if (m_texto.size() - m_pos < 4) return false;
        codigo = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = m_texto[m_pos++];
            int digito;
            if (c >= '0' && c <= '9') digito = c - '0';
            else if (c >= 'a' && c <= 'f') digito = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') digito = c - 'A' + 10;
            else return false;
            codigo = static_cast<char16_t>(codigo * 16 + digito);
        }
        return true;
    }

    // A quoted string, unescaped. Raw control characters inside are taken as they come.
    bool leTexto(QString& texto) {
        ++m_pos;
        texto.clear();
        while (!fim()) {
            const char c = m_texto[m_pos++];
            if (c == '"') return true;
            if (c != '\\') { texto.append(QChar::fromLatin1(c)); continue; }
            if (fim()) return false;
            const char escape = m_texto[m_pos++];
            switch (escape) {
            case '"': texto.append('"'); break;
            case '\\': texto.append('\\'); break;
            case '/': texto.append('/'); break;
            case 'b': texto.append('\b'); break;
            case 'f': texto.append('\f'); break;
            case 'n': texto.append('\n'); break;
            case 'r': texto.append('\r'); break;
            case 't': texto.append('\t'); break;
            case 'u': {
                char16_t codigo;
                if (!leHexa(codigo)) return false;
                texto.append(QChar(codigo));
                break;
            }
            default: return false;
            }
        }
        return false;
    }

    std::string_view m_texto;
    size_t m_pos = 0;
};

bool letraIgual(QChar a, QChar b) {
    auto dobra = [](char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; };
    return dobra(a.unicode()) == dobra(b.unicode());
}

// The name trimmed of blanks and control characters, compared ignoring the case of a-z only.
bool nomeConfere(const QString& nome, const QString& chave) {
    qsizetype inicio = 0, fimNome = nome.size();
    while (inicio < fimNome && nome.at(inicio).unicode() <= ' ') ++inicio;
    while (fimNome > inicio && nome.at(fimNome - 1).unicode() <= ' ') --fimNome;
    if (fimNome - inicio != chave.size()) return false;
    for (qsizetype i = 0; i < chave.size(); ++i)
        if (!letraIgual(nome.at(inicio + i), chave.at(i))) return false;
    return true;
}

// Depth-first over the pairs in their order. A match stops its own object; an empty match lets
// the enclosing objects go on. Arrays count by their first element when it is an object; any
// other array is passed over. `composto`, when given, is set when the search goes through a pair
// of the key's name holding an object or a list.
const Valor* buscaCampoJson(const Valor& objeto, const QString& chave, bool* composto) {
    const Valor* resultado = nullptr;
    for (size_t i = 0; i < objeto.itens.size(); ++i) {
        const Valor& valor = objeto.itens[i];
        if (composto != nullptr && valor.tipo != Valor::Tipo::Escalar && nomeConfere(objeto.nomes[i], chave))
            *composto = true;
        // An empty match inside is remembered (its kind tells an explicit "") while the search goes on.
        if (valor.tipo == Valor::Tipo::Objeto) {
            if (const Valor* achado = buscaCampoJson(valor, chave, composto)) resultado = achado;
        } else if (valor.tipo == Valor::Tipo::Lista) {
            if (!valor.itens.empty() && valor.itens.front().tipo == Valor::Tipo::Objeto)
                if (const Valor* achado = buscaCampoJson(valor.itens.front(), chave, composto)) resultado = achado;
        } else if (nomeConfere(objeto.nomes[i], chave)) {
            return &valor;
        }
        if (resultado != nullptr && !resultado->texto.isEmpty()) break;
    }
    return resultado;
}

CampoJson campoDaResposta(const QString& json, const QString& chave, bool acusaComposto) {
    try {
        const QByteArray ascii = paraAscii(json);
        Leitor leitor(std::string_view(ascii.constData(), static_cast<size_t>(ascii.size())));
        const std::optional<Valor> documento = leitor.documento();
        if (!documento || documento->tipo != Valor::Tipo::Objeto) return {};
        bool composto = false;
        const Valor* achado = buscaCampoJson(*documento, chave, acusaComposto ? &composto : nullptr);
        if (achado != nullptr && !achado->texto.isEmpty()) return {achado->texto, achado->escalar};
        if (composto) return {QString(), CampoJson::Tipo::Composto};
        if (achado == nullptr) return {};
        return {achado->texto, achado->escalar};
    } catch (...) {
        // Out of memory on a huge reply is still "nothing found" for the caller.
        return {};
    }
}

}  // namespace

CampoJson campoJson(const QString& json, const QString& chave) { return campoDaResposta(json, chave, false); }

CampoJson campoJsonEscalar(const QString& json, const QString& chave) { return campoDaResposta(json, chave, true); }

QString getCamposJsonString(const QString& json, const QString& chave) { return campoJson(json, chave).texto; }

}  // namespace kavro::monitoring
