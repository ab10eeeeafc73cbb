/*
 * Builds the fixed-width text records of the Pathfind files, each from one row of an export query.
 * A line function creates a Registro and chains one call per field; each call appends its
 * characters, so the order of calls is the layout and a field's position is the sum of the widths
 * before it. Texts are cut to their width, while numbers are checked first and throw with the
 * row's description rather than lose digits. The records carry no line break.
 */
#include "routing/export/LayoutsPathfind.h"

#include "frame/StringProcedures.h"
#include "platform/QueryRows.h"
#include "routing/export/FixedWidth.h"

namespace kavro::routing {

using namespace Qt::StringLiterals;

namespace {
// Shared by enderecoPathfind and the address field of the customer record, so the shortened
// address is not cut again in the ordinary case.
constexpr int kLarguraEndereco = 50;

// One record being built from one row: texts and numbers formatted field by field, straight
// into the record's text. These run for every row of tens of thousands, so a field is found by
// its position among the query's (upper-case) names, and the row's description for an error
// message is only built when a number does not fit.
using Descricao = QString (*)(const platform::QueryRows&, int linha);

// Append-only: nothing already written is moved or corrected. It keeps a reference to the query's
// rows, which must outlive it. The description is a plain function pointer, so the lambdas given
// for it cannot capture anything.
class Registro {
public:
    Registro(const platform::QueryRows& consulta, int linha, Descricao dono, int largura)
        : m_consulta(consulta), m_linha(linha), m_dono(dono) {
        // Only a capacity. The real length comes from the fields, so a changed field width must
        // also be carried into this figure and into the lengths given in the header.
        m_texto.reserve(largura);
    }

    // An owned copy, for values that are transformed or kept while other fields are read; vista
    // would not survive that.
    QString valor(const char* campo) const { return m_consulta.text(m_linha, coluna(campo)); }
    // The field's text, valid until the next field is read.
    QStringView vista(const char* campo) const { return m_consulta.textView(m_linha, coluna(campo)); }
    // Appended as it is, without padding or cutting: the literal's own length is its width.
    Registro& fixo(QLatin1StringView texto) { m_texto += texto; return *this; }
    Registro& brancos(int largura) { m_texto.resize(m_texto.size() + largura, u' '); return *this; }
    Registro& zeros(int largura) { m_texto.resize(m_texto.size() + largura, u'0'); return *this; }
    Registro& texto(const char* campo, int largura) { return textoLivre(vista(campo), largura); }
    Registro& textoLivre(QStringView texto, int largura) {
        acrescentaCampo(m_texto, texto, u'A', largura);
        return *this;
    }
    // The cleaned text is a temporary that lives until the end of this statement, long enough for
    // acrescentaCampo to copy it into the record.
    Registro& textoLimpo(const char* campo, int largura) { return textoLivre(frame::RemoveAcentos(valor(campo), 1), largura); }
    // A code held as text ('A') that must not be cut.
    Registro& codigo(const char* campo, int largura, QStringView texto) {
        // Checked like a number but aligned like a text: "123" in 15 characters is followed by 12
        // blanks, where numero would put 12 zeros in front.
        acrescentaCampo(m_texto, numero(campo, texto, largura), u'A', largura);
        return *this;
    }
    Registro& codigo(const char* campo, int largura) { return codigo(campo, largura, vista(campo)); }
    Registro& numero(const char* campo, int largura) {
        // In 5 characters "123" becomes "00123", and "12.500" gives up one idle zero to become
        // "12.50".
        acrescentaCampo(m_texto, numero(campo, vista(campo), largura), u'N', largura);
        return *this;
    }
    const QString& resultado() const { return m_texto; }

private:
    // The names are compared with the literal directly, which avoids building a QString for every
    // field of every row. A name not found goes to fieldIndex, which decides what happens then.
    int coluna(const char* campo) const {
        const qsizetype c = m_consulta.fieldNames().indexOf(QLatin1StringView(campo));
        return c >= 0 ? int(c) : m_consulta.fieldIndex(QString::fromLatin1(campo));
    }
    // The number as its field takes it; a number with a sign or too long stops the record.
    QStringView numero(const char* campo, QStringView texto, int largura) const {
        ProblemaNumero problema;
        const QStringView ajustado = numeroParaCampo(texto, largura, problema);
        if (problema == ProblemaNumero::Nenhum) return ajustado;
        // The field's text is copied before the owner's description reads other fields.
        const QString copia = texto.toString();
        // Called only for its exception: it repeats the check that has just failed, this time with
        // the field and the row's owner for the message.
        ajustaNumero(copia, largura, QString::fromLatin1(campo), m_dono(m_consulta, m_linha));  // throws its error
        return ajustado;
    }

    const platform::QueryRows& m_consulta;
    int m_linha;
    Descricao m_dono;
    QString m_texto;
};

// Used by the descriptions in error messages, where a null value simply leaves the name blank.
QString texto(const platform::QueryRows& consulta, int linha, const QString& campo) {
    const QVariant v = consulta.value(linha, campo);
    return v.isNull() ? QString() : v.toString();
}
}  // namespace

QString enderecoPathfind(const QString& rua, const QString& numero) {
    QString a = frame::RemoveAcentos(rua, 1).trimmed();
    const QString n = frame::RemoveAcentos(numero, 1).trimmed();
    // The number is kept and the street gives way: with the number "1200", a street of 60
    // characters is cut to 45, which makes 50 with the comma. qMax matters for very long numbers,
    // because left() with a negative count would return the whole street.
    if (a.size() + 1 + n.size() > kLarguraEndereco) a = a.left(qMax<qsizetype>(0, qMin<qsizetype>(a.size(), 49) - n.size()));
    return a + u',' + n;
}

QString linhaClientePathfind(const platform::QueryRows& clientes, int linha) {
    Registro r(clientes, linha, [](const platform::QueryRows& d, int l) { return "Cliente " + texto(d, l, "CODIGO_CLIENTE"); },
               237);
    // Held in a local because codigo takes a view of it. The check therefore sees the cleaned
    // code, and the error names the field all the same.
    const QString codigo = frame::RemoveAcentos(r.valor("CODIGO_CLIENTE"), 1);
    // The widths before LATITUDE add up to 193, and LONGITUDE follows 10 characters and a blank
    // later, at 204. LayoutsRoadnet.cpp changes characters at those two positions, so a width
    // altered here must be altered there.
    r.fixo("10"_L1)
        .codigo("CODIGO_CLIENTE", 15, codigo)
        .textoLimpo("RAZAO_SOCIAL", 30)
        .textoLivre(enderecoPathfind(r.valor("ENDERECO"), r.valor("NUMERO")), kLarguraEndereco)
        .textoLimpo("MUNICIPIO", 30)
        .textoLimpo("BAIRRO", 30)
        .textoLimpo("ESTADO", 20)
        .texto("CEP", 10)
        .texto("CANAL", 5)
        .texto("SITUACAO", 1)
        .texto("LATITUDE", 10)
        .fixo(" "_L1)
        .texto("LONGITUDE", 10)
        .fixo(" "_L1)
        .texto("HORA_INICIAL", 4)
        .texto("HORA_FINAL", 4)
        .texto("CNPJ", 14);
    return r.resultado();
}

QString linhaProdutoPathfind(const platform::QueryRows& produtos, int linha) {
    Registro r(produtos, linha, [](const platform::QueryRows& d, int l) {
        return QString("Produto %1 (pedido %2)").arg(texto(d, l, "CODIGO_PRODUTO"), texto(d, l, "SEQUENCIAL_PEDIDO"));
    }, 153);
    // SEQUENCIAL_LINHA is checked as a number but left-aligned. The blanks and the two runs of 15
    // zeros keep the later columns in place although no query field fills them.
    r.texto("CODIGO_PRODUTO", 15)
        .codigo("SEQUENCIAL_LINHA", 10)
        .texto("DESCRICAO", 60)
        .brancos(2)
        .numero("QUANTIDADE_CAIXA", 5)
        .numero("PESO_BRUTO", 15)
        .numero("PESO_LIQUIDO", 15)
        .zeros(15)
        .zeros(15)
        .texto("SITUACAO", 1);
    return r.resultado();
}

QString partePedidoPathfind(const platform::QueryRows& pedidos, int linha) {
    Registro r(pedidos, linha, [](const platform::QueryRows& d, int l) { return "Pedido " + texto(d, l, "SEQUENCIAL_PEDIDO"); },
               118);
    // The first 19 characters stay blank, so the customer code starts at position 19, with the
    // width and alignment it has in the customer record. A month of 3 is written as "03".
    r.brancos(15)
        .brancos(1)
        .brancos(3)
        .codigo("CODIGO_CLIENTE", 15)
        .texto("TIPO_ENTREGA", 1)
        .numero("ANO", 4)
        .numero("MES", 2)
        .numero("DIA", 2)
        .numero("SEQUENCIAL_PEDIDO", 15)
        .brancos(3)
        .numero("CODIGO_REPRESENTANTE", 8)
        .texto("NOME_REPRESENTANTE", 40)
        .numero("VALOR_TOTAL", 9);
    return r.resultado();
}

QString parteItemPathfind(const platform::QueryRows& itens, int linha) {
    Registro r(itens, linha, [](const platform::QueryRows& d, int l) {
        return QString("Pedido %1, produto %2").arg(texto(d, l, "SEQUENCIAL_PEDIDO"), texto(d, l, "CODIGO_PRODUTO"));
    }, 68);
    // The 16 zeros are a filler without a query field; they hold QUANTIDADE_CAIXA at position 61.
    r.texto("CODIGO_PRODUTO", 15).numero("PESO_BRUTO", 15).numero("VOLUME", 15).zeros(16).numero("QUANTIDADE_CAIXA", 7);
    return r.resultado();
}

QString linhaVeiculoPathfind(const platform::QueryRows& veiculos, int linha) {
    Registro r(veiculos, linha, [](const platform::QueryRows& d, int l) { return "Veículo " + texto(d, l, "NUMERO_PLACA"); },
               71);
    // SITUACAO is a zero-filled number here, while the customer and product records take it as a
    // one-character text. The three zero runs total 14 characters.
    r.texto("NUMERO_PLACA", 20)
        .numero("CODIGO", 15)
        .numero("SITUACAO", 3)
        .numero("CAPACIDADE_CARGA", 9)
        .zeros(4)
        .zeros(3)
        .zeros(7)
        .numero("CAPACIDADE_M3", 10);
    return r.resultado();
}

}  // namespace kavro::routing
