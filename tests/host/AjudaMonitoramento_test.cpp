// The monitoring program's command line as a user meets it, whatever the machine's locale (the
// tests run with LANG unset) and on a machine without a display: its help in Portuguese, and a
// command line it does not take refused in Portuguese with an exit status of its own, before any
// database is opened.
#include "host/RunHostProgram.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace kavro;

namespace {

// Starts kavro_monitoramento as a separate process for each command line and checks its exit
// status and both output streams. The tests follow the order in which a command line can fail:
// help ends with 0, a line that cannot be parsed or has no database ends with 3, and an unusable
// company or load list number ends with 2. Every refusal must leave standard output empty. Nothing
// here needs a running database, because no case is expected to get as far as connecting.
test::ProgramRun executaMonitoramento(const QStringList& argumentos) {
    return test::runHostProgram("kavro_monitoramento", argumentos,
                                QStringList{"KAVRO_DB", "LANG", "LC_ALL", "LANGUAGE"} + test::kDisplayVariables);
}

TEST(AjudaMonitoramento, HelpIsInPortuguese) {
    // Help is asked for with no other option, so it must win over the missing database, company
    // and load list, each of which is refused when help is not requested.
    for (const char* opcao : {"--help", "-h"}) {
        SCOPED_TRACE(opcao);
        const test::ProgramRun e = executaMonitoramento({opcao});
        EXPECT_EQ(e.exitCode, 0) << e.errors.toStdString();
        const QString ajuda = e.output;
        for (const char* trecho :
             {"Uso: ", " [opções]", "Abre a tela de monitoramento de viagens de um romaneio.", "Opções:",
              "-h, --help", "Mostra esta ajuda.", "--db <conninfo>", "String de conexão do libpq (sem ela, KAVRO_DB).",
              "--company <código>", "Código da empresa do romaneio.", "--romaneio <número>",
              "Número do romaneio (SEQUENCIAL_ROMANEIO).", "--screenshot <png>",
              "Salva uma imagem da tela quando ela aparece.", "--exit-after-screenshot",
              "Fecha a tela depois de salvar a imagem."})
            EXPECT_TRUE(ajuda.contains(QString::fromUtf8(trecho))) << trecho << " not in:\n" << ajuda.toStdString();
        // Text from Qt's built-in help, which would show through wherever the Portuguese wording
        // did not replace it.
        for (const char* ingles : {"Usage", "Options", "Displays", "--help-all", "connection string"})
            EXPECT_FALSE(ajuda.contains(ingles)) << ingles << " in:\n" << ajuda.toStdString();
    }
}

TEST(AjudaMonitoramento, CommandLineItDoesNotTakeIsRefusedWithItsOwnStatus) {
    struct Caso {
        const char* nome;
        QStringList argumentos;
        const char* mensagem;
    };
    // Each case carries one fault. The extra "4" follows a complete --romaneio 9105, so it can
    // only be read as a stray argument, and the last case leaves out --db while giving valid
    // numbers.
    const Caso casos[] = {
        {"unknown option", {"--db", "host=nenhum", "--cor", "azul"}, "kavro_monitoramento: Opção desconhecida 'cor'."},
        {"option without its value", {"--db", "host=nenhum", "--romaneio"},
         "kavro_monitoramento: Faltando valor após '--romaneio'."},
        {"value for an option that takes none", {"--db", "host=nenhum", "--exit-after-screenshot=sim"},
         "kavro_monitoramento: Valor inesperado após '--exit-after-screenshot'."},
        {"argument the program does not take", {"--db", "host=nenhum", "--romaneio", "9105", "4"},
         "kavro_monitoramento: argumento inesperado: 4"},
        {"no database", {"--company", "4", "--romaneio", "9105"},
         "kavro_monitoramento: sem banco de dados: informe --db ou defina KAVRO_DB"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const test::ProgramRun e = executaMonitoramento(c.argumentos);
        // One status serves the whole table, and it differs from the 2 of an unusable value, so a
        // calling script can tell the two apart.
        EXPECT_EQ(e.exitCode, 3) << e.errors.toStdString();
        // Two lines are asked for and three entries compared, since the newline that ends the text
        // leaves an empty piece after the hint.
        EXPECT_EQ(test::lastLines(e.errors, 2),
                  QStringList({QString::fromUtf8(c.mensagem), "Use --help para ver as opções.", ""}))
            << e.errors.toStdString();
        EXPECT_TRUE(e.output.isEmpty()) << e.output.toStdString();
    }
}

// No company is assumed, whatever the load list: a missing --company is refused as one that is no
// number, before the database (here one that cannot be reached) is opened.
TEST(AjudaMonitoramento, ValueItCannotUseIsRefusedBeforeTheDatabase) {
    struct Caso {
        const char* nome;
        QStringList argumentos;
        const char* mensagem;
    };
    // The number not being tested is valid or absent, so the message shows which option was
    // refused. "-9103" is taken as the value of --romaneio despite its dash, which is why it ends
    // in the range message and not as an unknown option. 2147483648 is one past the largest 32-bit
    // signed integer.
    const Caso casos[] = {
        {"company missing", {"--romaneio", "9103"}, "--company recebe o código da empresa, um número inteiro maior que zero"},
        {"company empty", {"--company", "", "--romaneio", "9103"},
         "--company recebe o código da empresa, um número inteiro maior que zero"},
        {"company not a number", {"--company", "quatro", "--romaneio", "9103"},
         "--company recebe o código da empresa, um número inteiro maior que zero"},
        {"company beyond the largest code", {"--company", "2147483648", "--romaneio", "9103"},
         "--company recebe o código da empresa, um número inteiro maior que zero"},
        {"load list missing", {"--company", "5"}, "--romaneio recebe o número do romaneio, um número inteiro maior que zero"},
        {"load list negative", {"--company", "5", "--romaneio", "-9103"},
         "--romaneio recebe o número do romaneio, um número inteiro maior que zero"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A database has to be named here, or the run would stop earlier with status 3 and never
        // reach the check of the numbers.
        const test::ProgramRun e = executaMonitoramento(QStringList{"--db", "host=/nenhum-servidor-kavro"} + c.argumentos);
        EXPECT_EQ(e.exitCode, 2) << e.errors.toStdString();
        // The message itself must be the last line: the --help hint that closes a status 3 refusal
        // does not follow it.
        EXPECT_EQ(test::lastLines(e.errors, 1), QStringList({QString::fromUtf8(c.mensagem), ""})) << e.errors.toStdString();
        EXPECT_TRUE(e.output.isEmpty()) << e.output.toStdString();
    }
}

}  // namespace
