/*
 * Drives the exception dialog through Translate with scripted modal answers and a real database
 * session. An ordinary error ends in F_Erro, which shows a translated text while mensagemTecnica
 * keeps the raw one. A message containing CTB_ONLINE instead opens the list of accounting
 * inconsistencies, if there are rows to list, and the table is empty afterwards in either case.
 * The answer to a modal dialog has to be registered before Translate is called, because it runs
 * while that call is still in progress.
 */
#include "frame/TF_Erro.h"
#include "frame/TF_ProcessarContabilizacaoInconsistencia.h"
#include "platform/Errors.h"
#include "support/DatabaseTest.h"
#include "support/ScriptedDialogs.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

using namespace kavro;
using frame::TF_Erro;
using frame::TF_ProcessarContabilizacaoInconsistencia;

namespace {

class Erro : public test::DatabaseTest {
protected:
    // Company 7 must exist before it is selected for the session, and ON CONFLICT DO NOTHING lets
    // the row survive from one test to the next. The inconsistency table is emptied because a
    // leftover row would change both the listed rows and the dialog that opens.
    void SetUp() override {
        DatabaseTest::SetUp();
        asOwner("INSERT INTO kavro_fis.empresa (codigo_empresa, razao_social) VALUES (7, 'Frigorifico Teste Ltda') "
                "ON CONFLICT DO NOTHING");
        exec("SELECT pkg_kavro.set_empresa(7)");
        exec("DELETE FROM kavro_fis.inconsistencia_contabilizacao");
    }

    // Runs Translate and records what the exception dialog showed.
    void translate(const std::exception& e) {
        // The widgets are found by object name, so the names here must match those set in the
        // form. The text is read and the copy action triggered while the dialog is open; the
        // SpeedButton1 click comes last because it ends the dialog.
        dialogs.onModal([this](QDialog& d) {
            shown << d.findChild<QPlainTextEdit*>("Memo1")->toPlainText();
            if (copyTechnicalInformation) d.findChild<QAction*>("Copiarinformaestcnicas1")->trigger();
            d.findChild<QToolButton*>("SpeedButton1")->click();
            return d.result();
        });
        dialog.Translate(e);
    }

    // The date travels as text and is cast by the server, so callers pass it in ISO form, such as
    // 2024-03-02 00:00:00.
    void insertInconsistency(int empresa, const QString& data, int chave, const QString& especie,
                             const QString& documento, const QString& descricao) {
        exec("INSERT INTO kavro_fis.inconsistencia_contabilizacao "
             "(codigo_empresa, data, chave, especie, documento, descricao_erro) "
             "VALUES (:e, CAST(:d AS timestamp), :c, :es, :doc, :desc)",
             {{"e", empresa}, {"d", data}, {"c", chave}, {"es", especie}, {"doc", documento}, {"desc", descricao}});
    }

    int inconsistenciesLeft() { return scalar("SELECT count(*) FROM kavro_fis.inconsistencia_contabilizacao").toInt(); }

    // Obtains a genuine server error by inserting the same key twice. The temporary table is
    // emptied first so that a repeated call in one session fails at the second insert and not at
    // the first. PostgreSQL names the key erro_unico_pkey by default, which is the name the raw
    // message is searched for.
    static DbError uniqueViolation() {
        exec("CREATE TEMP TABLE IF NOT EXISTS erro_unico (id integer PRIMARY KEY)");
        exec("DELETE FROM erro_unico");
        exec("INSERT INTO erro_unico VALUES (1)");
        try {
            exec("INSERT INTO erro_unico VALUES (1)");
        } catch (const DbError& e) {
            return e;
        }
        throw std::logic_error("the duplicate was accepted");
    }

    // Declared ahead of the dialog, so it is destroyed after it and the scripted answers outlive
    // the form under test.
    test::ScriptedDialogs dialogs;
    TF_Erro dialog;
    // Gains one entry for each F_Erro that translate answers, so its size also tells how many
    // times the dialog appeared.
    QStringList shown;
    // Has to be set before translate is called, as the modal answer reads it while the dialog is
    // open.
    bool copyTechnicalInformation = false;
};

TEST_F(Erro, ShowsTheDatabasesWordingAndKeepsTheRawMessage) {
    DbError error = uniqueViolation();
    translate(error);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], "Registro já existe (chave duplicada).");
    EXPECT_TRUE(dialog.mensagemTecnica().contains("erro_unico_pkey")) << dialog.mensagemTecnica().toStdString();
    EXPECT_EQ(dialogs.modalShown(), QStringList{"F_Erro"});
}

// An AppError with plain wording has nothing to translate, so the same sentence stands under both
// markers, with one blank line between the two parts.
TEST_F(Erro, CopiesBothMessagesWithTheMarkerLines) {
    copyTechnicalInformation = true;
    translate(AppError("Falha ao gravar o arquivo."));
    EXPECT_EQ(dialogs.clipboardText(),
              "****** Mensagem Exibida ******\n"
              "Falha ao gravar o arquivo.\n"
              "\n"
              "****** Mensagem Técnica ******\n"
              "Falha ao gravar o arquivo.");
}

TEST_F(Erro, CopiesTheTranslatedAndTheRawText) {
    copyTechnicalInformation = true;
    DbError error = uniqueViolation();
    translate(error);
    // The raw message keeps the server's detail lines.
    EXPECT_TRUE(dialog.mensagemTecnica().contains('\n'));
    // The raw half is compared with mensagemTecnica and not with a literal, so the check holds
    // whatever detail lines the server adds.
    EXPECT_EQ(dialogs.clipboardText(), "****** Mensagem Exibida ******\n"
                                       "Registro já existe (chave duplicada).\n"
                                       "\n"
                                       "****** Mensagem Técnica ******\n" +
                                           dialog.mensagemTecnica());
}

TEST_F(Erro, TheCopiedTextCarriesTheSqlStateOnce) {
    copyTechnicalInformation = true;
    try {
        exec("DO $$ BEGIN RAISE EXCEPTION 'Pedido bloqueado para envio'; END $$");
        FAIL() << "the block did not fail";
    } catch (const DbError& e) {
        // PostgreSQL gives P0001 to a RAISE EXCEPTION that names no code of its own, which makes
        // the expected value predictable.
        ASSERT_EQ(e.sqlState(), "P0001");
        translate(e);
    }
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], "Pedido bloqueado para envio");
    // A count of exactly one catches both a lost code and one appended to a text that already has
    // it.
    EXPECT_EQ(dialog.mensagemTecnica().count("P0001"), 1) << dialog.mensagemTecnica().toStdString();
    EXPECT_EQ(dialogs.clipboardText().count("P0001"), 1) << dialogs.clipboardText().toStdString();

    // A database error whose text does not carry its SQLSTATE gets it once, for the translation.
    translate(DbError("duplicate key value violates unique constraint \"x_pkey\"", "INSERT", "23505"));
    EXPECT_EQ(dialog.mensagemTecnica(), "duplicate key value violates unique constraint \"x_pkey\" (23505)");
    EXPECT_EQ(shown.last(), "Registro já existe (chave duplicada).");
}

TEST_F(Erro, WithoutTranslationShowsTheRawMessage) {
    // A transaction that failed outside the library: the server refuses every statement.
    db.transaction();
    // QSqlQuery reports the failure through its return value and does not throw, so the test
    // carries on with the transaction aborted and the translation has no working statement to rely
    // on.
    QSqlQuery(db).exec("SELECT 1/0");
    copyTechnicalInformation = true;
    translate(AppError("Mensagem original do erro"));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], "Mensagem original do erro");
    EXPECT_TRUE(dialogs.clipboardText().endsWith("****** Mensagem Técnica ******\nMensagem original do erro"));
    // Ends the aborted transaction so that the connection accepts statements again.
    db.rollback();

    // With no session attached there is no database to ask for a translation, and the text of a
    // plain std::runtime_error must still come through unchanged.
    platform::Session::detach();
    translate(std::runtime_error("sem banco"));
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1], "sem banco");
}

TEST_F(Erro, AccountingErrorListsTheInconsistenciesAndDiscardsThem) {
    // The sentence with its trailing space has 51 characters, so seven copies plus FIM make 360.
    // That is well over the 250 the grid shows, which lets the test tell the shortened grid text
    // from the full printed one.
    const QString longDescription = QString("Conta contabil sem contrapartida para o documento. ").repeated(7) + "FIM";
    ASSERT_GT(longDescription.size(), 250);
    // The later date is inserted first, so a list in insertion order would fail the ordering check
    // below.
    insertInconsistency(7, "2024-03-02 00:00:00", 123, "NF", "000045", longDescription);
    insertInconsistency(7, "2024-03-01 00:00:00", 99, "CTE", "000012", "Historico padrao ausente");
    QTemporaryDir folder;
    const QString pdf = folder.filePath("relatorio.pdf");
    dialogs.setPrintToPdf(pdf);
    QStringList listed;
    QString total, empresa;
    // Everything is read from the form inside this answer, because the rows are discarded by the
    // time Translate returns. The cast relies on the CTB_ONLINE path opening this form. Printing
    // comes before B_Sair, which closes it.
    dialogs.onModal([&](QDialog& d) {
        auto& form = static_cast<TF_ProcessarContabilizacaoInconsistencia&>(d);
        for (int r = 0; r < form.DS_Inconsistencia->rowCount(); ++r)
            listed << form.DS_Inconsistencia->displayText(r, 2) + "|" + form.DS_Inconsistencia->displayText(r, 5);
        total = form.lblTotal->text();
        empresa = form.sEmpresaContabil;
        form.B_Imprime->click();
        form.B_Sair->click();
        return d.result();
    });
    // Calls Translate directly, since the translate helper would register an answer that looks for
    // the widgets of F_Erro.
    dialog.Translate(AppError("ORA-20001: erro na contabilizacao CTB_ONLINE documento 45"));

    EXPECT_EQ(dialogs.modalShown(), QStringList{"F_ProcessarContabilizacaoInconsistencia"});
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed[0], "99|Historico padrao ausente");  // ordered by date
    EXPECT_EQ(listed[1], "123|" + longDescription.left(250));
    EXPECT_EQ(total, "Total:2");
    EXPECT_EQ(empresa, "FRIGORIFICO TESTE LTDA");
    EXPECT_EQ(dialog.mensagemTecnica(), "");  // the raw message is not shown on this path
    EXPECT_EQ(inconsistenciesLeft(), 0);
    EXPECT_EQ(dialogs.printCount(), 1);

    QProcess pdftotext;
    // The final dash sends the extracted text to standard output, where the test reads it. The
    // program must be installed on the machine running the tests.
    pdftotext.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    // Collapsing all white space to single blanks lets a phrase match even where the report wraps
    // it, as with "documento. FIM".
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
    EXPECT_TRUE(text.contains("Relação Inconsistências Contabilização")) << text.toStdString();
    EXPECT_TRUE(text.contains("Empresa: FRIGORIFICO TESTE LTDA")) << text.toStdString();
    // Today's date is asked of the database, so the expected period follows its clock and not that
    // of the test machine.
    const QString hoje = scalar("SELECT to_char(kavro.sysdate(), 'DD/MM/YYYY')").toString();
    EXPECT_TRUE(text.contains("Período: " + hoje + " a " + hoje)) << text.toStdString();
    for (const char* caption : {"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(caption))) << caption;
    EXPECT_TRUE(text.contains("01/03/2024")) << text.toStdString();
    EXPECT_TRUE(text.contains("000045")) << text.toStdString();
    // The description is printed in full, wrapped over several lines.
    EXPECT_TRUE(text.contains("documento. FIM")) << text.toStdString();
    // The first 250 characters hold the start of this sentence five times, so seven matches prove
    // that the report did not print the shortened text.
    EXPECT_EQ(text.count("Conta contabil sem contrapartida"), 7) << text.toStdString();
    EXPECT_TRUE(text.contains("Emissão:")) << text.toStdString();
    EXPECT_TRUE(text.contains("Pag.: 1")) << text.toStdString();
}

// The marker is present but the table is empty, so there is nothing to list and the ordinary
// dialog opens with the message.
TEST_F(Erro, AccountingErrorWithoutInconsistenciesShowsTheError) {
    translate(AppError("Falha CTB_ONLINE: lote sem historico"));
    EXPECT_EQ(dialogs.modalShown(), QStringList{"F_Erro"});
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], "Falha CTB_ONLINE: lote sem historico");
    EXPECT_EQ(inconsistenciesLeft(), 0);
}

TEST_F(Erro, AccountingErrorWhenRecordingFailsShowsTheErrorAndStillCleansUp) {
    // This row shows that a failed recording leads to F_Erro even when there is something to list,
    // and that old rows are removed all the same.
    insertInconsistency(7, "2024-03-01 00:00:00", 1, "NF", "1", "antiga");
    // Renaming keeps the real function intact while a failing one takes its name for the length of
    // the call.
    asOwner("ALTER FUNCTION pkg_inconsistencia_contabil.grava_inconsistencia() RENAME TO grava_inconsistencia_original");
    asOwner("CREATE FUNCTION pkg_inconsistencia_contabil.grava_inconsistencia() RETURNS void LANGUAGE plpgsql "
            "AS $$ BEGIN RAISE EXCEPTION 'gravacao indisponivel'; END $$");
    // Makes sure the session may call the replacement, so the failure comes from its RAISE and not
    // from a missing right.
    asOwner("GRANT EXECUTE ON FUNCTION pkg_inconsistencia_contabil.grava_inconsistencia() TO PUBLIC");
    translate(AppError("CTB_ONLINE lancamento recusado"));
    // The real function is restored ahead of the checks, because a failing ASSERT_EQ leaves the
    // test at once and the tests that follow need it.
    asOwner("DROP FUNCTION pkg_inconsistencia_contabil.grava_inconsistencia()");
    asOwner("ALTER FUNCTION pkg_inconsistencia_contabil.grava_inconsistencia_original() RENAME TO grava_inconsistencia");

    EXPECT_EQ(dialogs.modalShown(), QStringList{"F_Erro"});
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], "CTB_ONLINE lancamento recusado");
    EXPECT_EQ(inconsistenciesLeft(), 0);
}

TEST_F(Erro, TheMarkerAnywhereInTheMessageTakesTheAccountingPath) {
    // Without a row the error dialog would open instead, as the test with an empty table shows.
    insertInconsistency(7, "2024-03-01 00:00:00", 1, "NF", "1", "x");
    dialogs.onModal([](QDialog& d) { return int(QDialog::Accepted); });
    dialog.Translate(AppError("no fim: CTB_ONLINE"));
    EXPECT_EQ(dialogs.modalShown(), QStringList{"F_ProcessarContabilizacaoInconsistencia"});
    EXPECT_EQ(inconsistenciesLeft(), 0);
}

}  // namespace
