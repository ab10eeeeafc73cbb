#pragma once
#include <QHash>
#include <QString>
#include <QVector>
#include <optional>

namespace kavro::routing {

// What an import knows of an order it read ahead.
struct PedidoLido {
    bool daEmpresa = false;  // false: no order of the import's company has this number
    std::optional<qint64> romaneio;  // the load list it is on
    bool cancelado = false;  // SITUACAO 'C' (cancelled) or 'R' (refused)
    qint64 localEntrega = 0; // its delivery place, 0 when none
};

// The orders of a file import: those read (and locked) before the routes, and those the import
// has placed since. The checks answer from here instead of reading each order again; an order
// neither read nor placed is read on its own by the caller.
class PedidosImportacao {
public:
    void limpa();
    // Reads every order of `pedidos` in one statement, the company's ones locked FOR UPDATE in
    // key order: an import running beside this one that holds any of them is waited for, and
    // what it gave them is what is read.
    void le(const QVector<qint64>& pedidos, int codigoEmpresa);
    // The order as read ahead; none when it was not asked for.
    const PedidoLido* lido(qint64 pedido) const;

    void colocado(qint64 pedido, double romaneio) { m_colocados.insert(pedido, romaneio); }
    // The load list this import placed the order on, if it did.
    std::optional<double> romaneioColocado(qint64 pedido) const;

    // The questions the checks ask of an order, answered from what was read ahead or placed,
    // else read from the database on their own.
    bool daEmpresa(qint64 pedido, int codigoEmpresa) const;
    // The load list the order is on: the one this import placed it on, else the one it was read with.
    std::optional<qint64> romaneio(qint64 pedido, int codigoEmpresa) const;
    bool cancelado(qint64 pedido, int codigoEmpresa) const;

private:
    QHash<qint64, PedidoLido> m_lidos;
    QHash<qint64, double> m_colocados;
};

// The messages of the three checks every route import runs on an order, in their order.
inline constexpr const char* kPedidoNaoEhDaEmpresa = "O pedido não é da empresa selecionada.";
QString mensagemPedidoComRomaneio(qint64 romaneio);
inline constexpr const char* kPedidoCancelado = "O pedido está cancelado ou reprovado.";

}  // namespace kavro::routing
