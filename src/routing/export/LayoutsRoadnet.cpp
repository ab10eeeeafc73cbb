/*
 * Builds the Roadnet export lines from query rows. Customers reuse the fixed-width Pathfind record
 * and only get decimal commas in their coordinates; products, orders and items are separated by
 * semicolons, so each text value first loses the characters that would split a field or a line.
 * Most decimals are the query's text with the point swapped, but the PESO_CCO and grouped weights
 * are parsed and formatted, and a value that is no finite number throws an error naming its owner.
 */
#include "routing/export/LayoutsRoadnet.h"

#include "platform/Errors.h"
#include "platform/QueryRows.h"
#include "platform/Regional.h"
#include "routing/export/LayoutsPathfind.h"

#include <QLocale>
#include <QStringList>

#include <cmath>
#include <optional>

namespace kavro::routing {

namespace {
// Where the coordinates sit in the Pathfind customer record (0-based, 10 characters each).
constexpr int kInicioLatitude = 193;
// The latitude's start plus its 10 characters and the blank that separates the two: 193 + 10 + 1.
constexpr int kInicioLongitude = 204;
constexpr int kLarguraCoordenada = 10;

QString textoLayoutsRoadnet(const platform::QueryRows& consulta, int linha, const char* campo) {
    const QVariant v = consulta.value(linha, QString::fromLatin1(campo));
    return v.isNull() ? QString() : v.toString();
}

QString campo(const platform::QueryRows& consulta, int linha, const char* nome) {
    return campoRoadnet(textoLayoutsRoadnet(consulta, linha, nome));
}

// Only the decimal mark changes; the value is not parsed, so its digits stay as the query gave
// them.
QString decimal(const platform::QueryRows& consulta, int linha, const char* nome) {
    return campoRoadnet(decimalRoadnet(textoLayoutsRoadnet(consulta, linha, nome)));
}

// A number as the database writes it, for the message about a value that is none.
QString textoDoNumero(const QVariant& valor) {
    // Spelled out because Qt's own text for these values differs from the database's, and the user
    // has to find the value there.
    if (valor.typeId() != QMetaType::Double) return valor.toString();
    const double d = valor.toDouble();
    if (std::isnan(d)) return QStringLiteral("NaN");
    if (std::isinf(d)) return d < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    return valor.toString();
}

// A null counts as zero, but an empty text is no number and gives nullopt. Texts are read with the
// C locale, so "1.5" means one and a half whatever the machine's regional settings. NaN and
// infinities are refused although they convert.
std::optional<double> numero(const QVariant& valor) {
    if (valor.isNull()) return 0.0;
    bool ok = false;
    const double d = valor.typeId() == QMetaType::QString ? QLocale::c().toDouble(valor.toString().trimmed(), &ok)
                                                          : valor.toDouble(&ok);
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return d;
}

// Returned rather than thrown, so the throw stays visible in the callers.
AppError naoNumero(const QString& dono, const QString& campo, const QVariant& valor) {
    return AppError(QString("%1: o valor \"%2\" do campo %3 não é um número.").arg(dono, textoDoNumero(valor), campo));
}

// The owner of a row named by the messages, built only when one is needed.
using Dono = QString (*)(const platform::QueryRows&, int linha);

QString donoPedido(const platform::QueryRows& pedidos, int linha) {
    return "Pedido " + textoLayoutsRoadnet(pedidos, linha, "SEQUENCIAL_PEDIDO");
}

QString donoItem(const platform::QueryRows& itens, int linha) {
    return QString("Pedido %1, produto %2").arg(textoLayoutsRoadnet(itens, linha, "SEQUENCIAL_PEDIDO"), textoLayoutsRoadnet(itens, linha, "CODIGO_PRODUTO"));
}

// The owner's text is built only on failure, which spares two lookups and a string per row. The
// format arguments equal those of pesoAgrupadoRoadnet and must stay so for single and grouped
// weights to look alike.
QString pesoCco(const platform::QueryRows& consulta, int linha, Dono dono) {
    const QVariant valor = consulta.value(linha, QStringLiteral("PESO_CCO"));
    const std::optional<double> peso = numero(valor);
    if (!peso) throw naoNumero(dono(consulta, linha), QStringLiteral("PESO_CCO"), valor);
    return platform::Regional::formatNumber(*peso, 3, true);
}

// One character replaces another, so "-23.550520" becomes "-23,550520" and the later columns do
// not move. The size test keeps a shorter record from being read past its end.
void virgulaNasCoordenadas(QString& registro, int inicio) {
    for (int i = inicio; i < inicio + kLarguraCoordenada && i < registro.size(); ++i)
        if (registro[i] == u'.') registro[i] = u',';
}
}  // namespace

QString campoRoadnet(const QString& valor) {
    QString campo;
    campo.reserve(valor.size());
    for (qsizetype i = 0; i < valor.size(); ++i) {
        const QChar c = valor[i];
        // Skipping the LF while c still holds the CR yields a single blank: "A", CR LF, "B;C"
        // becomes "A B C".
        if (c == u'\r' && i + 1 < valor.size() && valor[i + 1] == u'\n') ++i;  // CR LF is one line break
        campo += (c == u';' || c == u'\r' || c == u'\n') ? QChar(u' ') : c;
    }
    return campo;
}

// Works on a copy, since replace changes the string in place. Every point is replaced, so a value
// must not carry points as thousands separators.
QString decimalRoadnet(const QString& valor) { return QString(valor).replace(u'.', u','); }

// For a weight that is not read from a single row; the caller therefore supplies the field and the
// owner as ready texts.
QString pesoAgrupadoRoadnet(const QVariant& valor, const QString& campo, const QString& dono) {
    const std::optional<double> peso = numero(valor);
    if (!peso) throw naoNumero(dono, campo, valor);
    return platform::Regional::formatNumber(*peso, 3, true);
}

QString linhaClienteRoadnet(const platform::QueryRows& clientes, int linha) {
    // The same record as Pathfind's: a "." of a coordinate becomes "," after the field is
    // formatted, which gives what replacing it before would (the field's blanks hold no ".").
    QString registro = linhaClientePathfind(clientes, linha);
    // Both calls rely on the positions in linhaClientePathfind; with a shifted layout they would
    // alter points in neighbouring fields.
    virgulaNasCoordenadas(registro, kInicioLatitude);
    virgulaNasCoordenadas(registro, kInicioLongitude);
    return registro;
}

QString linhaProdutoRoadnet(const platform::QueryRows& produtos, int linha) {
    // This line ends with a semicolon, unlike the order and item lines, where join puts one only
    // between fields.
    return campo(produtos, linha, "CODIGO_PRODUTO") + u';' + campo(produtos, linha, "DESCRICAO") + u';';
}

QString linhaPedidoRoadnet(const platform::QueryRows& pedidos, int linha) {
    // The position in this list is the column, so an empty value still keeps its place between two
    // semicolons. PESO_CCO skips campoRoadnet because it is already a formatted number.
    return QStringList{campo(pedidos, linha, "SEQUENCIAL_PEDIDO"),
                       campo(pedidos, linha, "CODIGO_CLIENTE"),
                       campo(pedidos, linha, "CODIGO_REPRESENTANTE"),
                       campo(pedidos, linha, "NOME_REPRESENTANTE"),
                       decimal(pedidos, linha, "TOTAL_PESO"),
                       pesoCco(pedidos, linha, donoPedido),
                       decimal(pedidos, linha, "TOTAL_QTDE")}
        .join(u';');
}

QString linhaItemRoadnet(const platform::QueryRows& itens, int linha, int numeroItem) {
    // The item number comes from the caller and is written as given; this function does not know
    // where an order begins.
    return QStringList{campo(itens, linha, "SEQUENCIAL_PEDIDO"),
                       campo(itens, linha, "CODIGO_PRODUTO"),
                       decimal(itens, linha, "PESO_BRUTO"),
                       pesoCco(itens, linha, donoItem),
                       decimal(itens, linha, "QUANTIDADE_CAIXA"),
                       QString::number(numeroItem)}
        .join(u';');
}

}  // namespace kavro::routing
