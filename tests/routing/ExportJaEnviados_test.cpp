// Orders listed as pending that another user exported before this user pressed "&Gerar": the
// export refuses, publishes no file, records nothing and names the orders, in every layout. An
// order cancelled after it was sent is pending until its cancellation is sent, once.
#include "routing/export/ExportacaoPedidos.h"

#include "routing/ExportFixture.h"
#include "support/ScriptedDialogs.h"

#include <QRegularExpression>
#include <QThread>

namespace kavro::test {
namespace {

using namespace exportacao;
using platform::ButtonYes;
using platform::MessageKind;

class ExportacaoJaEnviadaTest : public ExportacaoTest {
protected:
    static void SetUpTestSuite() {
        criaCadastros();
        relogioDasExportacoes();
    }
    void SetUp() override {
        ExportacaoTest::SetUp();
        contexto.atualizaListas = [this] { ++refrescos; };
    }

    // An export of these rows, answered "Sim"; its messages.
    QStringList exporta(const QList<LinhaPendente>& linhas, bool* exportou = nullptr) {
        abrePendentes(pendentes, linhas);
        ScriptedDialogs dialogs;
        dialogs.answerNext(ButtonYes);
        const bool resultado = routing::geraArquivosRemessa(contexto);
        if (exportou) *exportou = resultado;
        if (dialogs.messages().size() > 1) ultimoTipo = dialogs.messages().last().kind;
        return dialogs.messageTexts();
    }

    static QString registrados() {
        return scalar("SELECT string_agg(sequencial_pedido || ':' || situacao_pedido || ':' || nome_arquivo, ',' "
                      "ORDER BY sequencial_pedido) FROM kavro_ven.pedido_integracao")
            .toString();
    }

    int refrescos = 0;
    MessageKind ultimoTipo = MessageKind::Information;
};

// The other user sends 9001 and 9002; this user's list still shows them beside 9003.
TEST_F(ExportacaoJaEnviadaTest, OrdersAnotherUserSentAfterTheListingStopTheExportInEveryLayout) {
    struct Caso {
        const char* nome;
        int layout;
        QStringList sucesso;
    };
    const Caso casos[] = {
        {"generic", 1, {"Arquivo gerado com sucesso!"}},
        {"Visilog", 2, {"Arquivo gerado com sucesso!"}},
        {"Pathfind", 3, {"Arquivos gerados com sucesso!"}},
        // The customer file's writer has its own message.
        {"Roadnet", 5, {"Arquivo gerado com sucesso!", "Arquivos gerados com sucesso!"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        QTemporaryDir pastaDoCaso;
        preparaExportacao(caso.layout, pastaDoCaso.path());
        bool exportou = false;
        ASSERT_EQ(exporta({{.pedido = 9001}, {.pedido = 9002}}, &exportou), QStringList{kConfirmacaoGeracao} + caso.sucesso);
        ASSERT_TRUE(exportou);
        const QStringList doOutro = allFileNames(pastaDoCaso.path());
        const QString registradosDoOutro = registrados();
        refrescos = 0;
        progresso.eventos.clear();
        // A Visilog workbook named after the same second would ask to be replaced.
        if (caso.layout == 2) QThread::msleep(1100);

        EXPECT_EQ(exporta({{.pedido = 9001}, {.pedido = 9002}, {.pedido = 9003}}, &exportou),
                  (QStringList{kConfirmacaoGeracao,
                               "Os pedidos 9001, 9002 já foram enviados por outro usuário; nada foi gerado. A lista foi "
                               "atualizada. Por favor verifique."}));
        EXPECT_FALSE(exportou);
        EXPECT_EQ(ultimoTipo, MessageKind::Warning);
        EXPECT_EQ(allFileNames(pastaDoCaso.path()), doOutro);
        EXPECT_EQ(registrados(), registradosDoOutro);
        EXPECT_EQ(refrescos, 1);
        EXPECT_EQ(progresso.eventos.value(progresso.eventos.size() - 1), "oculta");
    }
}

// 9001 was sent, then cancelled: its cancellation is sent and recorded; a second export of the
// same cancellation, from a list that still shows it, is refused.
TEST_F(ExportacaoJaEnviadaTest, ACancellationAfterTheSendIsSentOnce) {
    preparaExportacao(1, pasta.path());
    owner("INSERT INTO kavro_ven.pedido_integracao (id_pedido_integracao, sequencial_pedido, situacao_pedido, "
          "situacao_integracao, nome_arquivo) VALUES (1, 9001, 'L', 'E', 'ANTIGO.txt')");
    bool exportou = false;
    EXPECT_EQ(exporta({{.pedido = 9001, .situacao = "C"}}, &exportou),
              (QStringList{kConfirmacaoGeracao, "Arquivo gerado com sucesso!"}));
    EXPECT_TRUE(exportou);
    ASSERT_EQ(fileNames(pasta.path()).size(), 2);
    const QString pedidos = fileNames(pasta.path()).filter(QRegularExpression("^PED")).value(0);
    EXPECT_EQ(registrados(), "9001:C:" + pedidos);

    EXPECT_EQ(exporta({{.pedido = 9001, .situacao = "C"}}, &exportou),
              (QStringList{kConfirmacaoGeracao,
                           "O pedido 9001 já foi enviado por outro usuário; nada foi gerado. A lista foi atualizada. "
                           "Por favor verifique."}));
    EXPECT_FALSE(exportou);
    EXPECT_EQ(fileNames(pasta.path()).size(), 2);
    EXPECT_EQ(registrados(), "9001:C:" + pedidos);
}

}  // namespace
}  // namespace kavro::test
