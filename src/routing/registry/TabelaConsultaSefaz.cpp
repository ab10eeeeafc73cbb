/*
 * Holds the check's result lines in memory and serves them read-only to a table view. Lines are
 * appended one at a time and removed all together, each change wrapped in the begin and end calls
 * that keep attached views in step. A line's COR text is a column of its own and also decides the
 * text colour of the entire line.
 */
#include "routing/registry/TabelaConsultaSefaz.h"

namespace kavro::routing {

TabelaConsultaSefaz::TabelaConsultaSefaz(QObject* parent) : QAbstractTableModel(parent) {}

void TabelaConsultaSefaz::adiciona(LinhaConsultaSefaz linha) {
    // Longer texts are cut silently; the limit of 3 just fits "NÃO".
    linha.CLIENTE.truncate(200);
    linha.SITUACAO.truncate(100);
    linha.BLOQUEADO.truncate(3);
    linha.COR.truncate(15);
    // Must precede the append: with 4 lines held, row 4 is announced as both first and last.
    beginInsertRows(QModelIndex(), m_linhas.size(), m_linhas.size());
    m_linhas.append(std::move(linha));
    endInsertRows();
}

void TabelaConsultaSefaz::limpa() {
    beginResetModel();
    m_linhas.clear();
    endResetModel();
}

QColor TabelaConsultaSefaz::corDoTexto(const QString& cor) {
    const QString nome = cor.trimmed();
    // The match is case-sensitive after trimming: " Green " is green, "green" falls through to
    // black.
    if (nome == QLatin1String("Green")) return QColor(0, 128, 0);
    if (nome == QLatin1String("Red")) return QColor(255, 0, 0);
    return QColor(0, 0, 0);
}

// A valid parent means a cell, and cells of a flat table have no children.
int TabelaConsultaSefaz::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_linhas.size(); }

int TabelaConsultaSefaz::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : TotalColunas; }

QVariant TabelaConsultaSefaz::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_linhas.size()) return {};
    const LinhaConsultaSefaz& linha = m_linhas.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        // The cast drops any fraction and keeps large numbers out of exponent notation.
        case ColunaPedido: return QString::number(static_cast<qint64>(linha.PEDIDO));
        case ColunaCliente: return linha.CLIENTE;
        case ColunaSituacao: return linha.SITUACAO;
        case ColunaBloqueado: return linha.BLOQUEADO;
        case ColunaCor: return linha.COR;
        }
        return {};
    case Qt::ForegroundRole:
        // Selected cells are drawn in the selection's own colours by the view.
        return corDoTexto(linha.COR);
    case Qt::TextAlignmentRole:
        return index.column() == ColunaPedido ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                              : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return {};
}

Qt::ItemFlags TabelaConsultaSefaz::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QVariant TabelaConsultaSefaz::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
    case ColunaPedido: return QStringLiteral("Pedido");
    case ColunaCliente: return QStringLiteral("Cliente");
    case ColunaSituacao: return QStringLiteral("Situação Sefaz");
    case ColunaBloqueado: return QStringLiteral("Bloqueado");
    case ColunaCor: return QStringLiteral("COR");
    }
    return {};
}

}  // namespace kavro::routing
