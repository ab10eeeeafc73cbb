#pragma once
// Shared by the lookup dialogs' tests: a small table of the session and helpers that drive a
// lookup dialog's search panel as a user would.
#include "frame/LookupDialog.h"
#include "platform/Errors.h"
#include "platform/HandlerGuard.h"
#include "support/DatabaseTest.h"
#include "support/ScriptedDialogs.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace kavro::test {

class LookupFixture : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        exec("DROP TABLE IF EXISTS pg_temp.pesquisa_teste");
        exec("CREATE TEMP TABLE pesquisa_teste (codigo integer, descricao text, valor numeric(10,2), data date)");
        exec("INSERT INTO pesquisa_teste VALUES "
             "(1, 'Caixa', 10.50, DATE '2024-01-05'), "
             "(2, 'Caixa d''agua', 20.00, DATE '2024-02-10'), "
             "(3, 'Barra\\Ferro', 7.25, DATE '2024-03-15'), "
             "(4, 'caixote', 100, DATE '2024-01-05'), "
             "(5, 'Prego', 0.5, NULL)");
        errors.clear();
        platform::setExceptionHandler([this](const std::exception& e) {
            const auto* app = dynamic_cast<const AppError*>(&e);
            errors << (app ? app->message() : QString::fromUtf8(e.what()));
        });
    }
    void TearDown() override {
        platform::setExceptionHandler(nullptr);
        DatabaseTest::TearDown();
    }

    static const char* tableSql() { return "SELECT codigo, descricao, valor, data FROM pesquisa_teste"; }

    // Shows a dialog as the active window, so focus moves as for a user.
    static void showActive(QDialog& d) {
        d.show();
        d.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
    }

    // Types a search and presses the search button.
    static void search(frame::LookupDialog& d, const QString& column, const QString& op, const QString& text,
                       QRadioButton* mode = nullptr) {
        QLineEdit* word = d.findChild<QLineEdit*>("Word_Search");
        auto* columns = d.findChild<QComboBox*>("ComboBox1");
        auto* ops = d.findChild<QComboBox*>("ComboBox2");
        columns->setCurrentIndex(columns->findText(column));
        ops->setCurrentIndex(ops->findText(op));
        if (mode) QTest::mouseClick(mode, Qt::LeftButton);
        word->selectAll();
        if (text.isEmpty())
            word->clear();
        else
            QTest::keyClicks(word, text);
        d.searchButton->setEnabled(true);  // a click works also while the button is disabled
        d.searchButton->click();
    }

    // The values of one column of the rows the grid lists.
    static QList<int> listed(frame::LookupDialog& d, const QString& field = "CODIGO") {
        QList<int> values;
        for (int r = 0; r < d.Query->rowCount(); ++r) values << d.Query->value(r, field).toInt();
        return values;
    }

    static void clickTitle(QTableView* grid, int column) {
        QHeaderView* header = grid->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    }

    ScriptedDialogs dialogs;
    QStringList errors;
};

}  // namespace kavro::test
