/*
 * Composes the error that names the orders or customers already sent by another user, choosing
 * singular or plural wording, and keeps their numbers for the code that catches it.
 */
#include "routing/export/PedidosJaEnviados.h"

#include <QStringList>
#include <algorithm>

namespace kavro::routing {

namespace {
// "O pedido 9001 já foi enviado" / "Os pedidos 9001, 9002 já foram enviados"
QString quemJaFoiEnviado(JaEnviadosPorOutro::Tipo tipo, const QSet<qint64>& numeros) {
    // A QSet has no defined order, so the numbers are sorted to give a stable message.
    QList<qint64> ordenados(numeros.begin(), numeros.end());
    std::sort(ordenados.begin(), ordenados.end());
    QStringList textos;
    for (qint64 n : ordenados) textos << QString::number(n);
    const bool um = ordenados.size() == 1;
    const QString nome = tipo == JaEnviadosPorOutro::Pedidos ? (um ? "O pedido" : "Os pedidos")
                                                               : (um ? "O cliente" : "Os clientes");
    return nome + u' ' + textos.join(", ") + (um ? " já foi enviado" : " já foram enviados");
}
}  // namespace

// The base class is built before the members, so the text is made from the parameters and not from
// `m_tipo` and `m_numeros`.
JaEnviadosPorOutro::JaEnviadosPorOutro(Tipo tipo, const QSet<qint64>& numeros)
    : AppError(quemJaFoiEnviado(tipo, numeros) +
               " por outro usuário; nada foi gerado. A lista foi atualizada. Por favor verifique."),
      m_tipo(tipo),
      m_numeros(numeros) {}

}  // namespace kavro::routing
