// Both programs given a command line they take, on a machine without a display: they say in
// Portuguese that the graphical interface cannot start and end with their failure status, before
// the database is opened (here one that cannot be reached: opened first, it would say so instead).
#include "host/RunHostProgram.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace kavro;

namespace {

TEST(SemTela, AValidCommandLineWithoutADisplayEndsWithItsFailureStatus) {
    struct Caso {
        const char* programa;
        QStringList argumentos;
    };
    const QString banco = "host=/nenhum-servidor-kavro";
    const Caso casos[] = {
        {"kavro_host", {"--db", banco}},
        {"kavro_host", {"--db", banco, "--company", "4", "--language", "3", "--modeless"}},
        {"kavro_monitoramento", {"--db", banco, "--company", "4", "--romaneio", "9105"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.programa) + " " + c.argumentos.join(' ').toStdString());
        const test::ProgramRun e =
            test::runHostProgram(c.programa, c.argumentos, QStringList{"LANG", "LC_ALL", "LANGUAGE"} + test::kDisplayVariables);
        EXPECT_EQ(e.exitCode, 1) << e.errors.toStdString();
        EXPECT_EQ(test::lastLines(e.errors, 1),
                  QStringList({QString(c.programa) +
                                   ": não foi possível iniciar a interface gráfica: não há tela disponível "
                                   "(defina DISPLAY com um servidor gráfico acessível)",
                               ""}))
            << e.errors.toStdString();
        EXPECT_FALSE(e.errors.contains("banco de dados")) << e.errors.toStdString();
        EXPECT_TRUE(e.output.isEmpty()) << e.output.toStdString();
    }
}

}  // namespace
