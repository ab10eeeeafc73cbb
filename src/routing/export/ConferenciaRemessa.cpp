/*
 * Compares the orders being recorded with those the files carry and with those of the company, and
 * throws when they differ. confereRemessa works by set differences, with one query for the company
 * test, and gathers every mismatch into a single message. It changes no data itself; its exception
 * is what stops the recording.
 */
#include "routing/export/ConferenciaRemessa.h"

#include "platform/Errors.h"
#include "platform/PgArray.h"
#include "platform/Query.h"

#include <QStringList>
#include <algorithm>

namespace kavro::routing {

namespace {
// A QSet has no fixed iteration order. Sorting makes the messages list the numbers in ascending
// order each time.
QVector<qint64> emOrdem(const QSet<qint64>& pedidos) {
    QVector<qint64> ordenados(pedidos.begin(), pedidos.end());
    std::sort(ordenados.begin(), ordenados.end());
    return ordenados;
}

// "o pedido 5001" / "os pedidos 5001, 5002"
QString nomeia(const QSet<qint64>& pedidos) {
    QStringList numeros;
    for (qint64 p : emOrdem(pedidos)) numeros << QString::number(p);
    return (pedidos.size() == 1 ? QStringLiteral("o pedido ") : QStringLiteral("os pedidos ")) + numeros.join(", ");
}

// The recorded orders that are orders of the company, read in the recording's own transaction.
QSet<qint64> daEmpresa(int codigoEmpresa, const QSet<qint64>& pedidos) {
    // The whole set travels as one array parameter, so the statement text stays the same for any
    // number of orders.
    platform::Query q("SELECT SEQUENCIAL_PEDIDO FROM KAVRO_VEN.PEDIDO "
                      " WHERE SEQUENCIAL_PEDIDO = ANY(CAST(:PEDIDOS AS bigint[])) AND CODIGO_EMPRESA = :CODIGO_EMPRESA");
    q.bind("PEDIDOS", platform::pgArrayLiteral(emOrdem(pedidos)));
    q.bind("CODIGO_EMPRESA", codigoEmpresa);
    q.exec();
    QSet<qint64> encontrados;
    while (q.next()) encontrados.insert(q.value(0).toLongLong());
    return encontrados;
}
}  // namespace

void confereRemessa(int codigoEmpresa, const QSet<qint64>& registrados, const QSet<qint64>& carregados) {
    // With 5001 and 5002 recorded and 5002 and 5003 in the files, this set holds 5001 and
    // naoRegistrados holds 5003.
    const QSet<qint64> foraDosArquivos = registrados - carregados;
    // The query returns only the rows it finds, so a number with no row in PEDIDO also lands in
    // this set.
    const QSet<qint64> deOutraEmpresa = registrados - daEmpresa(codigoEmpresa, registrados);
    const QSet<qint64> naoRegistrados = carregados - registrados;
    if (foraDosArquivos.isEmpty() && deOutraEmpresa.isEmpty() && naoRegistrados.isEmpty()) return;
    QStringList motivos;
    if (!foraDosArquivos.isEmpty())
        motivos << QString("Os arquivos gerados não contêm %1.").arg(nomeia(foraDosArquivos));
    // nomeia starts in lower case to fit inside a sentence; two of the messages begin with it.
    // Indexing the first character is valid because its text is never empty.
    const auto comMaiuscula = [](QString texto) {
        texto[0] = texto[0].toUpper();
        return texto;
    };
    if (!deOutraEmpresa.isEmpty())
        motivos << QString("%1 não %2 da empresa %3.")
                       .arg(comMaiuscula(nomeia(deOutraEmpresa)), deOutraEmpresa.size() == 1 ? "é" : "são")
                       .arg(codigoEmpresa);
    if (!naoRegistrados.isEmpty())
        motivos << QString("%1 %2 nos arquivos gerados, mas não %3.")
                       .arg(comMaiuscula(nomeia(naoRegistrados)),
                            naoRegistrados.size() == 1 ? "está" : "estão",
                            naoRegistrados.size() == 1 ? "seria registrado" : "seriam registrados");
    // One order can appear under more than one reason, for example when it is in no file and also
    // belongs to another company.
    throw AppError(motivos.join(u' '));
}

}  // namespace kavro::routing
