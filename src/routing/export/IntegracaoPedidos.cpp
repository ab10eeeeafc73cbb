/*
 * Records in PostgreSQL which orders and customers went out in which export file, and tells
 * whether a customer still has to be sent. A recording parses the list's numbers, passes them as
 * array literals to one INSERT with ON CONFLICT, and subtracts the returned keys from the list:
 * what remains was already sent. In a claim that remainder throws inside a transaction, so the
 * rows the statement did write are undone. The file name corrections come after a recording,
 * because they find their rows by the name it stored. Loading the ticked orders into a key list is
 * a separate step that shares only the database session.
 */
#include "routing/export/IntegracaoPedidos.h"

#include "frame/DatabaseProcedures.h"
#include "platform/DataSet.h"
#include "platform/Errors.h"
#include "platform/Query.h"
#include "platform/Session.h"
#include "routing/export/PedidosJaEnviados.h"

#include <QStringList>

namespace kavro::routing {

namespace {
// The same key is cleared and then filled by carregaPedidosSelecionados, so a query reading the
// list must use this number too.
constexpr int kChavePedidosMarcados = 1;
// Applied to order file names when they are recorded and again when they are corrected; both cuts
// must agree or the correction finds no row. Customer file names are not cut.
constexpr int kLarguraNomeArquivo = 100;

// One order ready for the statement: its number is already parsed, so a malformed one has stopped
// the run before anything is written.
struct PedidoEnviado {
    qint64 sequencialPedido;
    QString situacaoPedido;
    QString situacaoIntegracao;
};

// A PostgreSQL array literal of texts; an empty text is NULL, as the suite's database stores it.
QString arrayLiteral(const QStringList& elements) {
    // Written in one string: a run records tens of thousands of orders.
    QString literal;
    // Two braces, then two quotes and a comma for each element. Escapes and NULLs may need a
    // little more, and the string then simply grows: the texts 1 and 2 reserve 10 characters and
    // use 9.
    qsizetype tamanho = 2;
    for (const QString& e : elements) tamanho += e.size() + 3;
    literal.reserve(tamanho);
    literal += u'{';
    for (qsizetype i = 0; i < elements.size(); ++i) {
        if (i > 0) literal += u',';
        const QString& e = elements[i];
        // NULL must stay unquoted; in quotes PostgreSQL would read it as a four-letter text.
        if (e.isEmpty()) {
            literal += QLatin1String("NULL");
            continue;
        }
        literal += u'"';
        for (const QChar c : e) {
            // Inside quotes only the backslash and the quote are special in an array literal, so
            // commas and braces in a text need no escape.
            if (c == u'\\' || c == u'"') literal += u'\\';
            literal += c;
        }
        literal += u'"';
    }
    literal += u'}';
    return literal;
}

// Serves order numbers and customer codes alike. Blanks around the digits are accepted (" 123 "
// gives 123); an empty text, a decimal or a value beyond 64 bits throws.
qint64 numeroDoPedido(const QString& texto) {
    bool ok = false;
    const qint64 numero = texto.trimmed().toLongLong(&ok);
    if (!ok) throw AppError(QString("\"%1\" não é um número de pedido válido.").arg(texto));
    return numero;
}

// A claim (ModoRegistro::Reivindica) rests on the unique keys of PEDIDO_INTEGRACAO.SEQUENCIAL_PEDIDO
// and CLIENTE_INTEGRACAO.CODIGO_CLIENTE: an insert of a key that another transaction has just
// written waits for that transaction to end and then meets the row it committed, on which the
// update's condition below decides. The check and the write are one statement with no gap
// between them, and the claim holds against every writer of the tables (the Ravex sending too),
// which a lock of this program's own would not. Rows are written in key order, so two
// recordings sharing keys wait for each other instead of deadlocking.
const char* const kPedidoAindaPendente =
    " WHERE PEDIDO_INTEGRACAO.SITUACAO_INTEGRACAO IS DISTINCT FROM 'E' "
    "    OR (EXCLUDED.SITUACAO_PEDIDO = 'C' AND PEDIDO_INTEGRACAO.SITUACAO_PEDIDO <> 'C')";
// IS DISTINCT FROM also holds for a NULL situation, where a plain <> would give NULL and leave the
// row unclaimed. Unlike orders, customers have no cancellation that reopens a row marked 'E'.
const char* const kClienteAindaNaoEnviado = " WHERE CLIENTE_INTEGRACAO.SITUACAO_INTEGRACAO IS DISTINCT FROM 'E'";

// The first column of every row the statement returns.
QSet<qint64> executaRetornando(const QString& sql, platform::Params parametros) {
    // With ON CONFLICT DO UPDATE, a row that fails the update's WHERE is not returned. Its absence
    // from this set is how callers learn that a claim was refused.
    platform::Query q(sql);
    q.bind(parametros);
    q.exec();
    QSet<qint64> retornados;
    while (q.next()) retornados.insert(q.value(0).toLongLong());
    return retornados;
}

// Runs a recording that may be refused in a transaction: a refused claim leaves nothing. Inside
// the caller's transaction, the caller rolls back.
void numaTransacao(ModoRegistro registro, const std::function<void()>& gravacao) {
    // A re-send needs no transaction here because its single statement is atomic by itself. A
    // claim does: the refusal is only known after the statement has written the other rows. An
    // open transaction belongs to the caller and is neither committed nor rolled back here.
    const bool propria = registro == ModoRegistro::Reivindica && !platform::Session::inTransaction();
    if (!propria) return gravacao();
    platform::Session::begin();
    try {
        gravacao();
        platform::Session::commit();
    } catch (...) {
        // A failing rollback is swallowed so that the caller receives the error that caused it,
        // such as the list of orders already sent.
        try {
            platform::Session::rollback();
        } catch (...) {
        }
        throw;
    }
}

// Records the orders; returns those the statement wrote (a claim leaves out those already sent).
QSet<qint64> gravaPedidosEnviados(const QVector<PedidoEnviado>& pedidos, const QString& nomeArquivo, ModoRegistro registro) {
    // The three lists run in parallel: unnest pairs them by position, so each order must add
    // exactly one element to each. An order should appear once in the list, since PostgreSQL
    // raises an error when one INSERT would update the same row twice.
    QStringList numeros, situacoesPedido, situacoesIntegracao;
    for (const PedidoEnviado& p : pedidos) {
        numeros << QString::number(p.sequencialPedido);
        situacoesPedido << p.situacaoPedido;
        situacoesIntegracao << p.situacaoIntegracao;
    }
    // One statement: every order of the run is recorded, or none.
    return executaRetornando(
        QString("INSERT INTO KAVRO_VEN.PEDIDO_INTEGRACAO "
                "  (ID_PEDIDO_INTEGRACAO, SEQUENCIAL_PEDIDO, SITUACAO_PEDIDO, SITUACAO_INTEGRACAO, NOME_ARQUIVO) "
                "SELECT nextval('KAVRO_VEN.SQ_PEDIDO_INTEGRACAO'), E.PEDIDO, E.SITUACAO_PEDIDO, E.SITUACAO_INTEGRACAO, "
                "       CAST(:NOME_ARQUIVO AS text) "
                "  FROM unnest(CAST(:PEDIDOS AS bigint[]), CAST(:SITUACOES_PEDIDO AS text[]), "
                "              CAST(:SITUACOES_INTEGRACAO AS text[])) AS E(PEDIDO, SITUACAO_PEDIDO, SITUACAO_INTEGRACAO) "
                " ORDER BY E.PEDIDO "
                "ON CONFLICT (SEQUENCIAL_PEDIDO) DO UPDATE "
                "   SET SITUACAO_PEDIDO = EXCLUDED.SITUACAO_PEDIDO, SITUACAO_INTEGRACAO = EXCLUDED.SITUACAO_INTEGRACAO, "
                "       NOME_ARQUIVO = EXCLUDED.NOME_ARQUIVO %1 "
                "RETURNING SEQUENCIAL_PEDIDO")
            .arg(registro == ModoRegistro::Reivindica ? kPedidoAindaPendente : ""),
        {{"NOME_ARQUIVO", nomeArquivo.left(kLarguraNomeArquivo)},
         {"PEDIDOS", arrayLiteral(numeros)},
         {"SITUACOES_PEDIDO", arrayLiteral(situacoesPedido)},
         {"SITUACOES_INTEGRACAO", arrayLiteral(situacoesIntegracao)}});
}

// Common body of the three atualizaPedidoIntegracao overloads; numeroDoRegistro tells it which
// field of the record holds the order number. The other fields it reads have the same names in the
// three record types.
template <typename Lista, typename Numero>
QSet<qint64> registraPedidos(const Lista& lista, const QString& nomeArquivo, const std::function<void()>& atualizaListas,
                             ModoRegistro registro, Numero numeroDoRegistro) {
    QSet<qint64> registrados;
    if (lista.isEmpty()) return registrados;
    // Parsing sits inside the try as well, so a malformed number also refreshes the screen's lists
    // before the error goes on.
    try {
        QVector<PedidoEnviado> pedidos;
        pedidos.reserve(lista.count());
        for (int i = 0; i < lista.count(); ++i) {
            const auto& r = lista.registro(i);
            pedidos.push_back({numeroDoPedido(numeroDoRegistro(r)), r.FSituacaoPedido, r.FSituacaoIntegracao});
            registrados.insert(pedidos.back().sequencialPedido);
        }
        // For orders 10, 11 and 12, a claim that gets back 10 and 12 leaves 11, throws, and has
        // all three undone. A re-send has no condition on the update, so every order comes back
        // and the difference is empty.
        numaTransacao(registro, [&] {
            const QSet<qint64> jaEnviados = registrados - gravaPedidosEnviados(pedidos, nomeArquivo, registro);
            if (!jaEnviados.isEmpty()) throw JaEnviadosPorOutro(JaEnviadosPorOutro::Pedidos, jaEnviados);
        });
    } catch (...) {
        if (atualizaListas) atualizaListas();
        throw;
    }
    // Runs after numaTransacao has ended the transaction it opened, so a search made here reads
    // the committed state. Within a caller's transaction the rows are still uncommitted.
    if (atualizaListas) atualizaListas();
    return registrados;
}

// Only rows still carrying the recorded name change, so an order recorded since then under another
// file keeps that file. An empty list becomes an empty array, which matches no row.
template <typename Lista, typename Numero>
void corrigeArquivo(const Lista& pedidos, const QString& gravado, const QString& publicado, Numero numeroDoRegistro) {
    QStringList numeros;
    for (int i = 0; i < pedidos.count(); ++i) numeros << QString::number(numeroDoPedido(numeroDoRegistro(pedidos.registro(i))));
    platform::Query::execute(
        "UPDATE KAVRO_VEN.PEDIDO_INTEGRACAO SET NOME_ARQUIVO = CAST(:PUBLICADO AS text) "
        " WHERE NOME_ARQUIVO = CAST(:GRAVADO AS text) AND SEQUENCIAL_PEDIDO = ANY(CAST(:PEDIDOS AS bigint[]))",
        {{"PUBLICADO", publicado.left(kLarguraNomeArquivo)},
         {"GRAVADO", gravado.left(kLarguraNomeArquivo)},
         {"PEDIDOS", arrayLiteral(numeros)}});
}
}  // namespace

QSet<qint64> atualizaPedidoIntegracao(const ListaPedidosRoteirizador& pedidos, const QString& nomeArquivo,
                                      const std::function<void()>& atualizaListas, ModoRegistro registro) {
    return registraPedidos(pedidos, nomeArquivo, atualizaListas, registro, [](const TPedidoRoteirizador& r) { return r.FNumeroPedido; });
}

// Tracker records carry the order number in FDocumento, where the other two record types have
// FNumeroPedido.
QSet<qint64> atualizaPedidoIntegracao(const ListaPedidosRastreador& pedidos, const QString& nomeArquivo,
                                      const std::function<void()>& atualizaListas, ModoRegistro registro) {
    return registraPedidos(pedidos, nomeArquivo, atualizaListas, registro, [](const TPedidoRastreador& r) { return r.FDocumento; });
}

QSet<qint64> atualizaPedidoIntegracao(const ListaPedidosRoadnet& pedidos, const QString& nomeArquivo,
                                      const std::function<void()>& atualizaListas, ModoRegistro registro) {
    return registraPedidos(pedidos, nomeArquivo, atualizaListas, registro, [](const TPedidoRoadnet& r) { return r.FNumeroPedido; });
}

void corrigeArquivoIntegracao(const ListaPedidosRoteirizador& pedidos, const QString& gravado, const QString& publicado) {
    corrigeArquivo(pedidos, gravado, publicado, [](const TPedidoRoteirizador& r) { return r.FNumeroPedido; });
}

void corrigeArquivoIntegracao(const ListaPedidosRoadnet& pedidos, const QString& gravado, const QString& publicado) {
    corrigeArquivo(pedidos, gravado, publicado, [](const TPedidoRoadnet& r) { return r.FNumeroPedido; });
}

void corrigeArquivoIntegracao(const ListaPedidosRastreador& pedidos, const QString& gravado, const QString& publicado) {
    corrigeArquivo(pedidos, gravado, publicado, [](const TPedidoRastreador& r) { return r.FDocumento; });
}

// Both names are compared and stored whole, matching what atualizaClienteIntegracao writes. The
// customer code is read from FCNPJ, as it is there.
void corrigeArquivoIntegracao(const ListaClientesRastreador& clientes, const QString& gravado, const QString& publicado) {
    QStringList codigos;
    for (int i = 0; i < clientes.count(); ++i) codigos << QString::number(numeroDoPedido(clientes.registro(i).FCNPJ));
    platform::Query::execute(
        "UPDATE KAVRO_VEN.CLIENTE_INTEGRACAO SET NOME_ARQUIVO = CAST(:PUBLICADO AS text) "
        " WHERE NOME_ARQUIVO = CAST(:GRAVADO AS text) AND CODIGO_CLIENTE = ANY(CAST(:CLIENTES AS bigint[]))",
        {{"PUBLICADO", publicado}, {"GRAVADO", gravado}, {"CLIENTES", arrayLiteral(codigos)}});
}

void atualizaClienteIntegracao(const ListaClientesRastreador& clientes, const QString& nomeArquivo, ModoRegistro registro) {
    if (clientes.isEmpty()) return;
    QStringList codigos, situacoes;
    // The codes as a set, for the subtraction below; the text lists keep the order in which codes
    // and situations are paired.
    QSet<qint64> daLista;
    for (int i = 0; i < clientes.count(); ++i) {
        const qint64 codigo = numeroDoPedido(clientes.registro(i).FCNPJ);
        codigos << QString::number(codigo);
        situacoes << clientes.registro(i).FSituacaoIntegracao;
        daLista.insert(codigo);
    }
    // Every code has been parsed by now, so a malformed one throws before a transaction is opened.
    numaTransacao(registro, [&] {
        const QSet<qint64> jaEnviados = daLista - executaRetornando(
            QString("INSERT INTO KAVRO_VEN.CLIENTE_INTEGRACAO "
                    "  (ID_CLIENTE_INTEGRACAO, CODIGO_CLIENTE, SITUACAO_INTEGRACAO, NOME_ARQUIVO) "
                    "SELECT nextval('KAVRO_VEN.SQ_CLIENTE_INTEGRACAO'), E.CLIENTE, E.SITUACAO_INTEGRACAO, "
                    "       CAST(:NOME_ARQUIVO AS text) "
                    "  FROM unnest(CAST(:CLIENTES AS bigint[]), CAST(:SITUACOES AS text[])) AS E(CLIENTE, SITUACAO_INTEGRACAO) "
                    " ORDER BY E.CLIENTE "
                    "ON CONFLICT (CODIGO_CLIENTE) DO UPDATE "
                    "   SET SITUACAO_INTEGRACAO = EXCLUDED.SITUACAO_INTEGRACAO, NOME_ARQUIVO = EXCLUDED.NOME_ARQUIVO %1 "
                    "RETURNING CODIGO_CLIENTE")
                .arg(registro == ModoRegistro::Reivindica ? kClienteAindaNaoEnviado : ""),
            {{"NOME_ARQUIVO", nomeArquivo}, {"CLIENTES", arrayLiteral(codigos)}, {"SITUACOES", arrayLiteral(situacoes)}});
        if (!jaEnviados.isEmpty()) throw JaEnviadosPorOutro(JaEnviadosPorOutro::Clientes, jaEnviados);
    });
}

// Clearing comes before the early return, otherwise a closed or empty list would leave the
// previous selection's orders in the key list.
int carregaPedidosSelecionados(const platform::DataSet& pedidos, const std::optional<QVector<int>>& linhas) {
    frame::LimpaClausulaIn(kChavePedidosMarcados);
    if (!pedidos.isOpen() || pedidos.isEmpty()) return 0;
    // Filled only when no rows were given. A given but empty vector is respected and selects
    // nothing.
    QVector<int> todas;
    if (!linhas) {
        todas.reserve(pedidos.rowCount());
        for (int r = 0; r < pedidos.rowCount(); ++r) todas << r;
    }
    // The key list takes doubles, which hold whole numbers exactly up to 2^53 (about 9
    // quadrillion); beyond that, neighbouring order numbers would merge.
    QList<double> marcados;
    for (int linha : linhas ? *linhas : todas)
        if (pedidos.value(linha, "SELECIONADO").toInt() == 1)
            marcados << double(pedidos.value(linha, "SEQUENCIAL_PEDIDO").toLongLong());
    // One statement for the whole list: a statement per order costs a round trip each, which
    // dominates an export of thousands of orders.
    frame::InsereClausulaInNumeros(kChavePedidosMarcados, marcados);
    return int(marcados.size());
}

std::optional<QString> situacaoClienteIntegracao(qint64 codigoCliente) {
    platform::Query q("SELECT SITUACAO_INTEGRACAO FROM KAVRO_VEN.CLIENTE_INTEGRACAO WHERE CODIGO_CLIENTE = :CODIGO_CLIENTE");
    q.bind("CODIGO_CLIENTE", codigoCliente);
    q.exec();
    // The optional keeps a customer without a row apart from one whose row holds an empty
    // situation; idEntradaClienteVisilog treats only the former as never sent.
    if (!q.next()) return std::nullopt;
    return q.value(0).toString();
}

// Both answers suit a later claim: a customer without a row meets no conflict, and 'P' differs
// from the 'E' that kClienteAindaNaoEnviado refuses.
std::optional<QString> idEntradaClienteVisilog(qint64 codigoCliente) {
    const std::optional<QString> situacao = situacaoClienteIntegracao(codigoCliente);
    if (!situacao) return QStringLiteral("I");
    if (*situacao == QLatin1String("P")) return QStringLiteral("A");
    return std::nullopt;
}

}  // namespace kavro::routing
