// The host's command line as a user meets it, whatever the machine's locale and on a machine
// without a display: its help in Portuguese, a command line it does not take and a value it
// cannot use refused in Portuguese, each with its exit status, before any database is opened
// (here one that cannot be reached, which would fail with another status).
#include "host/RunHostProgram.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace kavro;

namespace {

// Starts kavro_host as a separate process for each command line and judges it by exit status,
// standard output and standard error. Help must end with 0 and print to standard output, while a
// refusal must leave standard output empty and end its standard error with the expected lines.
// Status 3 goes with a command line that cannot be taken or names no database, and status 2 with
// an option whose value is out of range or no number. The "no database" case relies on KAVRO_DB
// from the caller's environment not reaching the program.
test::ProgramRun executaHost(const QStringList& argumentos) {
    return test::runHostProgram("kavro_host", argumentos,
                                QStringList{"KAVRO_DB", "LANG", "LC_ALL", "LANGUAGE"} + test::kDisplayVariables);
}

// libpq reads a host that starts with a slash as a Unix socket directory, so this fails without
// any name lookup.
const QString kBancoInalcancavel = "host=/nenhum-servidor-kavro";

TEST(AjudaHost, HelpIsInPortuguese) {
    // Neither spelling comes with --db, yet status 0 is expected, so help has to be answered
    // before the program asks for a database.
    for (const char* opcao : {"--help", "-h"}) {
        SCOPED_TRACE(opcao);
        const test::ProgramRun e = executaHost({opcao});
        EXPECT_EQ(e.exitCode, 0) << e.errors.toStdString();
        const QString ajuda = e.output;
        // Each fragment must stand unbroken in the output: a description wrapped onto a second
        // line would fail here even with the right words.
        for (const char* trecho :
             {"Uso: ", " [opções]",
              "Carrega a biblioteca de integração de pedidos com a roteirização e abre a sua tela principal.",
              "Opções:", "-h, --help", "Mostra esta ajuda.", "--db <conninfo>",
              "String de conexão do libpq (sem ela, KAVRO_DB).", "--company <código>",
              "Código da empresa da sessão (sem ele, 1).", "--language <idioma>",
              "1 português, 2 espanhol, 3 inglês (sem ele, 1).", "--modeless",
              "Abre a tela principal sem ser modal.", "--screenshot <png>",
              "Salva uma imagem da tela principal ao aparecer.", "--exit-after-screenshot",
              "Fecha a tela principal depois de salvar a imagem.", "--library <caminho>",
              "A biblioteca (sem ela, a da pasta do programa)."})
            EXPECT_TRUE(ajuda.contains(QString::fromUtf8(trecho))) << trecho << " not in:\n" << ajuda.toStdString();
        // Words that Qt's own command line parser prints in its untranslated help; finding one
        // means that part of the text was left in English. The match is case-sensitive.
        for (const char* ingles : {"Usage", "Options", "Displays", "--help-all", "connection string", "default"})
            EXPECT_FALSE(ajuda.contains(ingles)) << ingles << " in:\n" << ajuda.toStdString();
    }
}

TEST(AjudaHost, CommandLineItDoesNotTakeIsRefusedWithItsOwnStatus) {
    struct Caso {
        const char* nome;
        QStringList argumentos;
        int codigoSaida;
        QStringList linhas;  // the last lines of its standard error
    };
    const QString ajuda = "Use --help para ver as opções.";
    const QString empresa = "--company recebe o código da empresa, um número inteiro maior que zero";
    const QString idioma = "--language recebe o idioma da interface: 1 (português), 2 (espanhol) ou 3 (inglês)";
    // The limits are tried one step outside: 2147483648 is one more than the largest 32-bit signed
    // integer, and languages 0 and 4 lie either side of 1 to 3. In "option without its value",
    // --company comes last so that nothing follows it to be taken as its value.
    const Caso casos[] = {
        {"unknown option", {"--db", kBancoInalcancavel, "--cor", "azul"}, 3, {"kavro_host: Opção desconhecida 'cor'.", ajuda}},
        {"option without its value", {"--db", kBancoInalcancavel, "--company"}, 3,
         {"kavro_host: Faltando valor após '--company'.", ajuda}},
        {"value for an option that takes none", {"--db", kBancoInalcancavel, "--modeless=sim"}, 3,
         {"kavro_host: Valor inesperado após '--modeless'.", ajuda}},
        {"argument the program does not take", {"--db", kBancoInalcancavel, "4"}, 3,
         {"kavro_host: argumento inesperado: 4", ajuda}},
        {"no database", {"--company", "4"}, 3, {"kavro_host: sem banco de dados: informe --db ou defina KAVRO_DB", ajuda}},
        {"company not a number", {"--db", kBancoInalcancavel, "--company", "quatro"}, 2, {empresa}},
        {"company zero", {"--db", kBancoInalcancavel, "--company", "0"}, 2, {empresa}},
        {"company beyond the largest code", {"--db", kBancoInalcancavel, "--company", "2147483648"}, 2, {empresa}},
        {"language zero", {"--db", kBancoInalcancavel, "--language", "0"}, 2, {idioma}},
        {"language beyond English", {"--db", kBancoInalcancavel, "--language", "4"}, 2, {idioma}},
        {"language by name", {"--db", kBancoInalcancavel, "--language", "pt"}, 2, {idioma}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const test::ProgramRun e = executaHost(c.argumentos);
        EXPECT_EQ(e.exitCode, c.codigoSaida) << e.errors.toStdString();
        // The text ends in a newline, so splitting it leaves an empty last piece: two expected
        // lines are compared as three entries, the last one "". Lines printed before them are not
        // looked at.
        EXPECT_EQ(test::lastLines(e.errors, c.linhas.size()), c.linhas + QStringList{""}) << e.errors.toStdString();
        EXPECT_TRUE(e.output.isEmpty()) << e.output.toStdString();
    }
}

}  // namespace
