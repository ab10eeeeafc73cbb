// The program that opens the trip monitoring screen for one company and load list: run as a
// user runs it (offscreen), it shows the chosen load list's header under the company's layout,
// saves the picture and ends cleanly; a load list the company does not have, or a number that
// is not one, is refused before anything opens; so is a load list without its company, even one
// that company 1 has.
#include "host/RunHostProgram.h"
#include "support/DatabaseTest.h"

#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

using namespace kavro;

namespace {

test::ProgramRun executa(const QStringList& argumentos) {
    return test::runHostProgram("kavro_monitoramento", argumentos, {"KAVRO_DB"});
}

// Two companies on different layouts, each with one load list of one order, a vehicle and a
// driver: Pathfind's header names the driver by the suite's code, Ravex's by the driver's entity.
// Company 1 has a load list too, which only --company 1 opens.
class AberturaMonitoramento : public test::DatabaseTest {
protected:
    static void SetUpTestSuite() {
        const QString usuario = test::TestDatabase::instance().env().user;
        asOwner(R"(
INSERT INTO kavro_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'Empresa 1'), (4, 'Empresa 4'), (5, 'Empresa 5');
INSERT INTO kavro_ven.parametros (codigo_empresa, layout_integracao) VALUES (1, 'X'), (4, 'P'), (5, 'X');
INSERT INTO kavro_fro.equipamento (codigo_equipamento, numero_placa) VALUES (650, 'ABC1D23'), (651, 'QRS4T56');
INSERT INTO kavro_ven.entidade (id_entidade, cpf_cnpj) VALUES (3300, '52998224725'), (3301, '11144477735');
INSERT INTO kavro_rh.funcionario (codigo_funcionario, nome, id_entidade) VALUES (77, 'Joao Motorista', 3300),
                                                                                (78, 'Ana Motorista', 3301);
INSERT INTO kavro_ven.romaneio (sequencial_romaneio, codigo_empresa, codigo_veiculo, placa_veiculo, codigo_motorista)
  VALUES (500, 4, 650, 'ABC 1D23', 77), (610, 5, 651, 'QRS4T56', 78), (700, 1, 651, 'QRS4T56', 78);
INSERT INTO kavro_ven.pedido (sequencial_pedido, codigo_empresa, sequencial_romaneio)
  VALUES (9001, 4, 500), (9101, 5, 610), (9201, 1, 700);
)");
        asOwner(QString("INSERT INTO kavro.usuario_empresa (usuario, codigo_empresa) VALUES ('%1', 1), ('%1', 4), ('%1', 5)")
                    .arg(usuario));
    }
};

TEST_F(AberturaMonitoramento, ShowsTheChosenLoadListOrRefusesBeforeOpening) {
    const QString titulo = "Integração Monioramento de Viagem";
    struct Caso {
        const char* nome;
        QString empresa;
        QString romaneio;
        int codigoSaida;
        QString mensagem;  // a line of the program's standard error
    };
    const Caso casos[] = {
        {"Pathfind load list", "4", "500", 0,
         "tela exibida: " + titulo + " - PathFind | Romaneio: 500 | Transportador: 77 Joao Motorista | Placa: ABC1D23"},
        {"Ravex load list", "5", "610", 0,
         "tela exibida: " + titulo + " - Ravex | Romaneio: 610 | Transportador: 3301 Ana Motorista | Placa: QRS4T56"},
        {"another company's load list", "5", "500", 1, "o romaneio 500 da empresa 5 não foi encontrado"},
        {"no such load list", "4", "501", 1, "o romaneio 501 da empresa 4 não foi encontrado"},
        {"load list not a number", "4", "50O", 2, "--romaneio recebe o número do romaneio"},
        {"load list missing", "4", "", 2, "--romaneio recebe o número do romaneio"},
        {"company zero", "0", "500", 2, "--company recebe o código da empresa"},
        {"company 1's load list with --company 1", "1", "700", 0, "tela exibida: " + titulo + " - Ravex | Romaneio: 700 |"},
        {"company 1's load list without --company", "", "700", 2, "--company recebe o código da empresa"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir pasta;
        const QString foto = pasta.filePath("monitoramento.png");
        QStringList argumentos = {"--db", test::TestDatabase::instance().connectionString(), "--screenshot", foto,
                                  "--exit-after-screenshot"};
        if (!c.empresa.isEmpty()) argumentos << "--company" << c.empresa;
        if (!c.romaneio.isEmpty()) argumentos << "--romaneio" << c.romaneio;
        const test::ProgramRun e = executa(argumentos);
        EXPECT_EQ(e.exitCode, c.codigoSaida) << e.errors.toStdString();
        EXPECT_TRUE(e.errors.contains(c.mensagem)) << e.errors.toStdString();
        EXPECT_EQ(QFileInfo::exists(foto), c.codigoSaida == 0) << e.errors.toStdString();
        if (c.codigoSaida == 0) {
            const QImage imagem(foto);
            EXPECT_GE(imagem.width(), 400);
            EXPECT_GE(imagem.height(), 200);
        }
    }
    // The library consumed the hand-over rows of each session it was given.
    QSqlDatabase dono = test::TestDatabase::instance().openOwnerSession("dono_abertura");
    EXPECT_EQ(platform::Query::scalar(dono, "SELECT count(*) FROM kavro.kavro_session_dados WHERE name LIKE '*BDE*%'")
                  .toInt(),
              0);
}

}  // namespace
