// The run command's `--monitoramento EMPRESA ROMANEIO` on the demo data: the program opens every
// demo trip's load list under its company's service, shows its header and saves its picture.
#include "host/RunHostProgram.h"
#include "support/DatabaseTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace kavro;

namespace {

QString conteudo(const QString& arquivo) {
    QFile f(QString(KAVRO_SOURCE_DIR) + "/db/demo/" + arquivo);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + arquivo.toStdString());
    return QString::fromUtf8(f.readAll());
}

class DemoMonitoramento : public test::DatabaseTest {
protected:
    // Every demo file, in the order the demo database is loaded.
    static void SetUpTestSuite() {
        const QStringList arquivos =
            QDir(QString(KAVRO_SOURCE_DIR) + "/db/demo").entryList({"*.sql"}, QDir::Files, QDir::Name);
        for (const QString& arquivo : arquivos) test::TestDatabase::instance().ownerExec(conteudo(arquivo));
    }
};

TEST_F(DemoMonitoramento, CadaRomaneioDeViagemDaDemonstracaoAbreSobOServicoDaEmpresa) {
    const struct {
        const char* empresa;
        const char* romaneio;
        QString cabecalho;  // the "tela exibida:" line of the program's standard error
    } casos[] = {
        {"3", "9101", "- PathFind | Romaneio: 9101 | Transportador: 9101 Anderson Luís Bortolini | Placa: PFD2A31"},
        {"3", "9102", "- PathFind | Romaneio: 9102 |"},
        {"5", "9103", "- Trafegus | Romaneio: 9103 |"},
        {"5", "9104", "- Trafegus | Romaneio: 9104 |"},
        {"4", "9105", "- Ravex | Romaneio: 9105 | Transportador: 9105 Gustavo Henrique Kuhn | Placa: SBR1E21"},
        {"4", "9106", "- Ravex | Romaneio: 9106 |"},
        {"6", "9107", "- ApisulLog | Romaneio: 9107 |"},
        {"6", "9108", "- ApisulLog | Romaneio: 9108 |"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.romaneio);
        QTemporaryDir pasta;
        const QString foto = pasta.filePath("monitoramento.png");
        const test::ProgramRun e = test::runHostProgram(
            "kavro_monitoramento", {"--db", test::TestDatabase::instance().connectionString(), "--company", c.empresa,
                                    "--romaneio", c.romaneio, "--screenshot", foto, "--exit-after-screenshot"});
        const QString& erros = e.errors;
        EXPECT_EQ(e.exitCode, 0) << erros.toStdString();
        EXPECT_TRUE(erros.contains("tela exibida: Integração Monioramento de Viagem " + c.cabecalho)) << erros.toStdString();
        EXPECT_TRUE(QFileInfo(foto).size() > 0) << erros.toStdString();
    }
}

}  // namespace
