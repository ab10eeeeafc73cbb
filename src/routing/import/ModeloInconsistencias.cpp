/*
 * Presents an inconsistency list it does not own as a read-only table for Qt views. Counts and
 * cell values are read from that list at each call, so nothing is cached here and the list must
 * outlive the model. Whoever changes the list holds an Alteracao meanwhile: its constructor opens
 * a model reset and its destructor closes it.
 */
#include "routing/import/ModeloInconsistencias.h"

namespace kavro::routing {

ModeloInconsistencias::ModeloInconsistencias(const ListaInconsistencias& lista, QObject* parent)
    : QAbstractTableModel(parent), m_lista(lista) {}

ModeloInconsistencias::Alteracao::Alteracao(ModeloInconsistencias& modelo) : m_modelo(modelo) {
    m_modelo.beginResetModel();
}

// Closing in the destructor ends the reset even when the code changing the list throws; a reset
// left open would leave the views out of step.
ModeloInconsistencias::Alteracao::~Alteracao() { m_modelo.endResetModel(); }

int ModeloInconsistencias::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : m_lista.tamanho();
}

int ModeloInconsistencias::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : TotalColunas; }

QVariant ModeloInconsistencias::data(const QModelIndex& index, int role) const {
    // A row past the end of the list gets an empty value, so at() below stays within bounds.
    if (!index.isValid() || index.row() >= m_lista.tamanho()) return {};
    const Inconsistencia& linha = m_lista.linhas().at(index.row());
    if (role == Qt::TextAlignmentRole)
        return index.column() == ColunaPedido ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                              : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
    // The order number as a number, so a spreadsheet of the grid gets a number too.
    case ColunaPedido: return QVariant::fromValue(qint64(linha.sequencialPedido));
    case ColunaPlaca: return linha.placa;
    case ColunaMensagem: return linha.descricao;
    default: return {};
    }
}

Qt::ItemFlags ModeloInconsistencias::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QVariant ModeloInconsistencias::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
    case ColunaPedido: return QStringLiteral("Pedido");
    case ColunaPlaca: return QStringLiteral("Placa");
    case ColunaMensagem: return QStringLiteral("Mensagem");
    default: return {};
    }
}

}  // namespace kavro::routing
