#pragma once
#include "routing/import/ListaInconsistencias.h"

#include <QAbstractTableModel>

namespace kavro::routing {

// The grid's view of an import's inconsistency list: "Pedido", "Placa" and "Mensagem", read-only,
// in the order the rows were raised. The list is filled by the import; the view is told of it
// through `Alteracao`, so it never reads a list that is changing under it.
class ModeloInconsistencias : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Coluna { ColunaPedido, ColunaPlaca, ColunaMensagem, TotalColunas };

    explicit ModeloInconsistencias(const ListaInconsistencias& lista, QObject* parent = nullptr);

    // While it lives the list may change; when it ends the grid shows the list as it is then.
    class Alteracao {
    public:
        explicit Alteracao(ModeloInconsistencias& modelo);
        ~Alteracao();
        Alteracao(const Alteracao&) = delete;
        Alteracao& operator=(const Alteracao&) = delete;

    private:
        ModeloInconsistencias& m_modelo;
    };

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const ListaInconsistencias& m_lista;
};

}  // namespace kavro::routing
