#pragma once
#include "frame/TF_Single_Form5.h"
#include "routing/registry/CadastroContribuinte.h"

#include <QVector>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QTableView;

namespace kavro::platform {
class DataSet;
}

namespace kavro::routing {

class TabelaConsultaSefaz;

// Who answers a check screen's registry queries; the screen owns what it gets.
using FabricaConsultaCadastro = std::function<std::unique_ptr<ConsultaCadastroContribuinte>(QWidget* dono)>;
// The query object each new check screen gets: the registry query screen, unless another
// factory was installed (nullptr restores the registry query screen).
void defineFabricaConsultaCadastro(FabricaConsultaCadastro fabrica);

// "Consulta Cliente Sefaz": before the ticked pending orders are exported, the customers of
// those whose category asks for it are looked up in the state tax registry, one query per order,
// one result line each. A company customer the registry reports as not enabled is blocked, its
// order is marked blocked and unticked, so it leaves the export and shows as inconsistent.
// Each order's rows (occurrence, block, order state) are written together or not at all.
class TF_ConsultaClienteSefazMultiSelecao : public frame::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ConsultaClienteSefazMultiSelecao(QWidget* parent = nullptr);
    ~TF_ConsultaClienteSefazMultiSelecao() override;

    // The main screen's pending list and the rows its grid shows, set before the check.
    platform::DataSet* Q_Pedidos = nullptr;
    QVector<int> linhasPedidos;

    bool bloqueado = false;         // the order just processed was blocked
    double qtdeNaoConsultado = 0;   // orders whose customer could not be queried in this run
    QString sMsg;                   // codes of the customers blocked in this run, one a line (CR)
    double pedidoConsulta = 0;

    TabelaConsultaSefaz* memPedidos;
    QTableView* cxGridConsulta;
    QLabel* lblConsultandoPedido;
    QProgressBar* barraProgressoConsulta;

    // Shows the screen, which runs the check, when a row it covers needs one; otherwise nothing.
    void gerenciaConsultaClienteSefaz();
    // The check loop over the covered rows.
    void consultarDadosSefaz();
    // Whether the user may release orders without a registry check: the session's user and the
    // user who confirms with their password must both have the right. A refusal is told and
    // ends the action; a cancelled confirmation is false.
    bool validarPedidosSemConsulta();

    ConsultaCadastroContribuinte& consultaCadastro() { return *m_sefaz; }
    // Whether the check started by the last show has ended (also when it failed).
    bool consultaConcluida() const { return m_consultaConcluida; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    bool existePedidoConsultaSefaz() const;
    void limpaConsulta();
    void adicionaResultadoConsulta(const QString& cliente, const QString& situacao, const QString& cor,
                                   const QString& bloqueado, double pedido);
    void consultaPedido(int linha, const QString& cliente);
    void atualizaTela();

    std::unique_ptr<ConsultaCadastroContribuinte> m_sefaz;
    bool m_consultaConcluida = false;
};

}  // namespace kavro::routing
