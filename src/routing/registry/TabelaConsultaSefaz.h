#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <QVector>

namespace kavro::routing {

// One result line of the registry check.
struct LinhaConsultaSefaz {
    double PEDIDO = 0;
    QString CLIENTE;    // at most 200 characters
    QString SITUACAO;   // at most 100 characters
    QString BLOQUEADO;  // "SIM" or "NÃO"
    QString COR;        // "Green", "Red" or "clBlack"
};

// The check's in-memory result table and the read-only grid's view of it: "Pedido", "Cliente",
// "Situação Sefaz", "Bloqueado" and the hidden COR, whose colour each row's text takes.
class TabelaConsultaSefaz : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Coluna { ColunaPedido, ColunaCliente, ColunaSituacao, ColunaBloqueado, ColunaCor, TotalColunas };

    explicit TabelaConsultaSefaz(QObject* parent = nullptr);

    // Texts are cut to the field sizes.
    void adiciona(LinhaConsultaSefaz linha);
    void limpa();
    const QVector<LinhaConsultaSefaz>& linhas() const { return m_linhas; }

    // The font colour of a COR value (trimmed): "Green" green, "Red" red, anything else black.
    static QColor corDoTexto(const QString& cor);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QVector<LinhaConsultaSefaz> m_linhas;
};

}  // namespace kavro::routing
