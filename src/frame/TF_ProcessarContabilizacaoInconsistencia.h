#pragma once
#include "frame/InconsistenciaContabilReport.h"
#include "frame/TF_Single_Form5.h"
#include "platform/DataSet.h"
#include "platform/DataSetModel.h"

class QLabel;
namespace kavro::platform { class GridFooter; }
class QTableView;

namespace kavro::frame {

// The list of the session's accounting inconsistencies, opened by the exception dialog for an
// error of the online accounting, with its printed report.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);

    platform::DataSet* Q_Inconsistencia;
    platform::DataSetModel* DS_Inconsistencia;
    QTableView* cxGrid1;
    platform::GridFooter* cxGrid1Rodape;  // the grid's footer
    QLabel* lblTotal;                     // its cell under Empresa: the row count
    QToolButton* B_Imprime;

    QString sEmpresaContabil;
    QString sPeriodoContabil;

    // The report over the listed rows.
    InconsistenciaContabilReport Relatorio() const;

private:
    void FormCreate();
    void B_ImprimeClick();
    void atualizaTotal();
};

}  // namespace kavro::frame
