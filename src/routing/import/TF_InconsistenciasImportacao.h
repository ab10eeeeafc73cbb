#pragma once
#include "frame/TF_Single_Form5.h"
#include "routing/import/ImportacaoRotas.h"
#include "routing/import/ListaInconsistencias.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class QTableView;
class QToolButton;
class QWidget;

namespace kavro::routing {

class ModeloInconsistencias;

// What every route import screen is: the front of one importer and, after an import that ended
// with inconsistencies, the list of them that the user reads (and may export) before closing it.
class TF_ListaInconsistenciasImportacao : public frame::TF_Single_Form5 {
    Q_OBJECT
public:
    ListaInconsistencias qryInconsistencias;
    ModeloInconsistencias* cxGridPendentesDBTV;
    QTableView* cxGridPendentes;
    QWidget* pnlBotoes;
    QToolButton* btnExportarExcel;

    void btnExportarExcelClick();

protected:
    TF_ListaInconsistenciasImportacao(const char* nome, const QString& titulo, QWidget* parent);
};

// A file import screen. The list lives in the screen until the screen is released; it is never
// written to the table.
class TF_InconsistenciasImportacao : public TF_ListaInconsistenciasImportacao {
    Q_OBJECT
public:
    // The company's toll expense type; none or 0: tolls are not booked.
    std::optional<double> idTipoDespesaPedagio;
    // FRETE_PADRAO of the company's parameters; empty reads as "0".
    QVariant fretePadrao;

    // Imports the return file at `caminho` for the company. Result: the new route plan's id,
    // 0 after inconsistencies (listed in the grid), -1 after an error (already shown).
    virtual double processaRetorno(const QString& caminho, int codigo_empresa) = 0;

protected:
    TF_InconsistenciasImportacao(const char* nome, const QString& titulo, QWidget* parent);

    // Runs an import with the screen's context; the grid shows the list as the import left it,
    // also when the import throws.
    double importa(int codigoEmpresa, const std::function<double(const ContextoImportacao&)>& importacao);
};

}  // namespace kavro::routing
