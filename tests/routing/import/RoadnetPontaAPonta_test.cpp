// A Roadnet company's day on the main screen: the user ticks pending orders and presses
// "&Gerar"; the planner answers with a return naming the orders of the Pedido file just written;
// "&Processar Retorno" imports it, the plan is listed under "Roteirizados" and "Visualizar
// Detalhes" shows its load list with the orders in loading order.
#include "routing/import/ImportacaoFixture.h"

#include "platform/DataGridView.h"
#include "platform/DataSet.h"
#include "routing/import/TF_RoteirizadosDetalhes.h"
#include "routing/screen/TF_IntegracaoPedidosRoteirizacao.h"
#include "support/Files.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <memory>

using namespace kavro::routing;
using kavro::platform::ButtonYes;
using kavro::test::fileBytes;
using kavro::test::fileNames;
using kavro::test::TestDatabase;
using kavro::test::importacao::ImportacaoTest;

namespace {

class RoadnetPontaAPontaTest : public ImportacaoTest {
protected:
    void SetUp() override {
        ImportacaoTest::SetUp();
        ASSERT_TRUE(remessa.isValid());
        ASSERT_TRUE(retorno.isValid());
        kavro::test::exportacao::apagaIntegracao();
        kavro::test::exportacao::defineLayout(5, remessa.path());
        exec("SELECT pkg_kavro.set_empresa(1)");
    }

    void TearDown() override {
        tela.reset();
        kavro::test::exportacao::defineLayout(1, QString());
        ImportacaoTest::TearDown();
    }

    // The main screen with company 1 and the period of the fixture's orders, searched.
    TF_IntegracaoPedidosRoteirizacao& abreTela() {
        tela = std::make_unique<TF_IntegracaoPedidosRoteirizacao>();
        tela->show();
        const int indice = tela->cmbEmpresa->findData(1);
        EXPECT_GE(indice, 0);
        tela->cmbEmpresa->setCurrentIndex(indice);
        emit tela->cmbEmpresa->activated(indice);
        tela->edtDataInicial->setDate(QDate(2024, 5, 1));
        tela->B_Localizar->click();
        return *tela;
    }

    void marca(qint64 pedido) {
        kavro::platform::DataSet* pendentes = tela->Q_Pedidos;
        for (int r = 0; r < pendentes->rowCount(); ++r)
            if (pendentes->value(r, "SEQUENCIAL_PEDIDO").toLongLong() == pedido) {
                auto* grade = tela->cxGridPendentes->dataModel();
                grade->setData(grade->index(r, 0), Qt::Checked, Qt::CheckStateRole);
                return;
            }
        ADD_FAILURE() << "order " << pedido << " is not pending";
    }

    // The orders of the Pedido file "&Gerar" wrote, in the file's order (its first field).
    QList<qint64> pedidosDoArquivo() const {
        const QStringList pedidos = fileNames(remessa.path()).filter(QRegularExpression("^Pedido-.*\\.txt$"));
        EXPECT_EQ(pedidos.size(), 1) << fileNames(remessa.path()).join(", ").toStdString();
        QList<qint64> numeros;
        if (pedidos.size() != 1) return numeros;
        for (const QByteArray& linha : fileBytes(QDir(remessa.path()).filePath(pedidos[0])).split('\n'))
            if (!linha.trimmed().isEmpty()) numeros << linha.split(';').value(0).toLongLong();
        return numeros;
    }

    // The planner's answer: one route (number 4) with the orders loaded in the reverse of the
    // file's order.
    QString respostaDoRoteirizador(const QList<qint64>& pedidos) {
        QByteArray bytes;
        for (int i = 0; i < pedidos.size(); ++i)
            bytes += "ABC-1D23;42,5;" + QByteArray::number(int(pedidos.size() - i)) + ";2024-05-20;" +
                     QByteArray::number(pedidos[i]) + ";4\r\n";
        const QString caminho = QDir(retorno.path()).filePath("roadnet.txt");
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return caminho;
    }

    QTemporaryDir remessa;
    QTemporaryDir retorno;
    std::unique_ptr<TF_IntegracaoPedidosRoteirizacao> tela;
};

TEST_F(RoadnetPontaAPontaTest, GeraImportaOsPedidosDoArquivoEMostraOsDetalhes) {
    abreTela();
    marca(9001);
    marca(9003);
    dialogos.answerNext(ButtonYes);
    tela->B_Gerar->click();
    ASSERT_EQ(dialogos.messageTexts().value(dialogos.messageTexts().size() - 1),
              QString::fromUtf8("Arquivos gerados com sucesso!"))
        << dialogos.messageTexts().join("\n").toStdString();
    const QList<qint64> enviados = pedidosDoArquivo();
    ASSERT_EQ(enviados, QList<qint64>({9001, 9003}));

    dialogos.clear();
    dialogos.answerNext(ButtonYes);
    dialogos.nextOpenFileName(respostaDoRoteirizador(enviados));
    tela->B_ProcessarRetorno->click();
    EXPECT_EQ(dialogos.messageTexts(), QStringList({QString::fromUtf8("Deseja Confirmar o Processo de Retorno?"),
                                                    QString::fromUtf8(kImportadoComSucesso)}));
    EXPECT_TRUE(dialogos.modalShown().isEmpty());

    const qint64 plano = scalar("SELECT id_retorno_roteirizador FROM kavro_ven.retorno_roteirizador").toLongLong();
    ASSERT_GT(plano, 0);
    ASSERT_EQ(tela->qryRetorno->rowCount(), 1);
    EXPECT_EQ(tela->qryRetorno->value(0, "ID_RETORNO_ROTEIRIZADOR").toLongLong(), plano);
    EXPECT_EQ(tela->qryRetorno->value(0, "NOME_ARQUIVO").toString(), "roadnet.txt");

    struct Detalhes {
        QString retorno;
        QStringList romaneios;
        QStringList pedidos;
    } detalhes;
    dialogos.onModal([&](QDialog& d) {
        auto* tela = qobject_cast<TF_RoteirizadosDetalhes*>(&d);
        if (!tela) {
            ADD_FAILURE() << "the details screen was expected, not " << d.objectName().toStdString();
            return int(QDialog::Rejected);
        }
        d.show();  // as the modal showing does: the screen reads the plan when it shows
        detalhes.retorno = tela->lblRetorno->text();
        for (int r = 0; r < tela->qryRomaneios->rowCount(); ++r)
            detalhes.romaneios << tela->qryRomaneios->value(r, "NUMERO_PLACA").toString();
        for (int r = 0; r < tela->qryPedidos->rowCount(); ++r)
            detalhes.pedidos << tela->qryPedidos->value(r, "SEQUENCIAL_PEDIDO").toString() + ":" +
                                    tela->qryPedidos->value(r, "ORDEM_CARREGAMENTO").toString();
        d.hide();
        return int(QDialog::Accepted);
    });
    tela->pgPedidos->setCurrentWidget(tela->tabPedidoRoteirizado);
    tela->qryRetorno->setCurrentRow(0);
    tela->btnDetalhesRota->click();
    ASSERT_EQ(dialogos.modalShown().size(), 1);
    EXPECT_EQ(dialogos.messages().size(), 2) << dialogos.messageTexts().join("\n").toStdString();
    EXPECT_EQ(detalhes.retorno, QString("Retorno: %1").arg(plano));
    EXPECT_EQ(detalhes.romaneios, QStringList{"ABC 1D23"});
    // Loaded in the order the planner gave: the last order of the file first.
    EXPECT_EQ(detalhes.pedidos, QStringList({"9003:1", "9001:2"}));
}

}  // namespace
