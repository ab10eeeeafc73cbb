// What an export run tells the user, box by box, in every layout, for "&Gerar" on pending orders
// and for the re-send of sent ones: a run that is recorded and published shows its writers'
// success notices and its own, in their order; a run that is refused or fails shows its refusal
// or error alone, never a "gerado com sucesso" of a file it did not publish.
#include "platform/Errors.h"
#include "routing/ExportFixture.h"
#include "routing/FixtureVisilog.h"
#include "routing/export/ExportacaoPedidos.h"
#include "routing/export/ReenvioPedidos.h"
#include "support/DatabaseTest.h"
#include "support/Files.h"
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QFile>

namespace kavro::test {
namespace {

using namespace exportacao;
using platform::ButtonNo;
using platform::ButtonOk;
using platform::ButtonYes;
using platform::MessageKind;

enum class RunMensagens { Exportacao, Reenvio };

enum class DesfechoMensagens {
    Aceito,
    // Another user recorded order 9001 as sent after the list was read.
    Recusado,
    // The order file's writing fails after the earlier files of the run were written.
    FalhaNoArquivoDePedidos,
    // Order 8888 is no order of the database: the recording fails after every file was written.
    FalhaNoRegistro,
    // The customer file's temporary copy is lost before the run publishes its files.
    FalhaNaPublicacao,
};

struct CaixaMensagens {
    MessageKind tipo;
    QString texto;
    int botoes = ButtonOk;
    bool operator==(const CaixaMensagens&) const = default;
};

void PrintTo(const CaixaMensagens& caixa, std::ostream* saida) {
    *saida << "{" << int(caixa.tipo) << ", \"" << caixa.texto.toStdString() << "\", " << caixa.botoes << "}";
}

const QString kFalhaInjetadaMensagens = "disco removido durante a gravação";

CaixaMensagens informacaoMensagens(const QString& texto) { return {MessageKind::Information, texto}; }

// The order file's progress caption of each layout: its writer starts once every earlier file of
// the run is complete.
QString legendaDoArquivoDePedidos(int layout) {
    switch (layout) {
    case 1:
    case 2: return "Gerando Arquivo PED";
    case 3: return "/REMESSA_PEDIDO-";
    default: return "/Pedido-";
    }
}

// A progress panel that, when the order file's writer names its file, either fails or loses the
// customer file the run has written aside (its temporary copy, ".CLI…" or ".REMESSA_CLIENTE…").
class ProgressoComFalhaMensagens : public ProgressoGravado {
public:
    void legenda(const QString& texto) override {
        ProgressoGravado::legenda(texto);
        if (legendaPedidos.isEmpty() || !texto.contains(legendaPedidos)) return;
        if (falha) throw AppError(kFalhaInjetadaMensagens);
        if (perdeClientes)
            for (const QString& nome : QDir(pasta).entryList(QDir::Files | QDir::Hidden))
                if (nome.startsWith(".CLI") || nome.startsWith(".REMESSA_CLIENTE")) QFile::remove(QDir(pasta).filePath(nome));
    }
    QString legendaPedidos;
    QString pasta;
    bool falha = false;
    bool perdeClientes = false;
};

class ExportMensagensOrdemTest : public ExportacaoTest {
protected:
    static void SetUpTestSuite() {
        criaCadastros();
        relogioDasExportacoes();
    }

    struct ResultadoMensagens {
        QList<CaixaMensagens> caixas;
        bool registrou = false;
        QString erro;
        QStringList arquivos;
        int integrados = 0;
    };

    // One run of company 1 over orders 9001 and 9002 (and 8888 when the recording is to fail),
    // written to a folder of its own and answered "Sim".
    ResultadoMensagens executa(RunMensagens run, int layout, DesfechoMensagens desfecho) {
        QTemporaryDir pastaDoCaso;
        const QString destino = QDir(pastaDoCaso.path()).filePath("exportacao");
        QDir().mkpath(destino);
        preparaExportacao(layout, destino);
        ProgressoComFalhaMensagens painel;
        painel.legendaPedidos = legendaDoArquivoDePedidos(layout);
        painel.pasta = destino;
        painel.falha = desfecho == DesfechoMensagens::FalhaNoArquivoDePedidos;
        painel.perdeClientes = desfecho == DesfechoMensagens::FalhaNaPublicacao;
        contexto.progresso = &painel;

        QList<qint64> pedidos{9001, 9002};
        if (desfecho == DesfechoMensagens::FalhaNoRegistro) pedidos << 8888;
        if (layout == 2) {
            QList<visilog::LinhaVisilog> linhas;
            for (qint64 p : pedidos) linhas << visilog::LinhaVisilog{.pedido = p};
            visilog::abreLinhas(pendentes, linhas);
        } else {
            QList<LinhaPendente> linhas;
            for (qint64 p : pedidos) linhas << LinhaPendente{.pedido = p};
            abrePendentes(pendentes, linhas);
        }
        const auto enviado = [](qint64 pedido, const char* arquivo) {
            owner(QString("INSERT INTO kavro_ven.pedido_integracao (id_pedido_integracao, sequencial_pedido, "
                          "situacao_pedido, situacao_integracao, nome_arquivo) VALUES (%1, %1, 'L', 'E', '%2')")
                      .arg(pedido)
                      .arg(arquivo));
        };
        if (run == RunMensagens::Reenvio)
            for (qint64 p : pedidos)
                if (p != 8888) enviado(p, "ANTIGO.txt");
        if (desfecho == DesfechoMensagens::Recusado) enviado(9001, "DO_OUTRO.txt");

        ResultadoMensagens resultado;
        ScriptedDialogs dialogs;
        dialogs.answerNext(ButtonYes);
        try {
            resultado.registrou = run == RunMensagens::Exportacao ? routing::geraArquivosRemessa(contexto)
                                                                  : routing::geraArquivosReenvio(contexto);
        } catch (const AppError& e) {
            resultado.erro = e.message();
        }
        contexto.progresso = &progresso;
        for (const ShownMessage& m : dialogs.messages()) resultado.caixas << CaixaMensagens{m.kind, m.text, m.buttons};
        resultado.arquivos = allFileNames(destino);
        resultado.integrados =
            scalar("SELECT count(*) FROM kavro_ven.pedido_integracao WHERE nome_arquivo NOT IN ('ANTIGO.txt', "
                   "'DO_OUTRO.txt')")
                .toInt();
        return resultado;
    }
};

// The success notices of each layout, in the order the user sees them.
QList<CaixaMensagens> sucessoDoLayout(int layout) {
    switch (layout) {
    case 1:
    case 2: return {informacaoMensagens("Arquivo gerado com sucesso!")};
    case 3: return {informacaoMensagens("Arquivos gerados com sucesso!")};
    // The customer file's writer has its own notice, then the run's for the Pedido and Produto files.
    default:
        return {informacaoMensagens("Arquivo gerado com sucesso!"), informacaoMensagens("Arquivos gerados com sucesso!")};
    }
}

// What a failed run shows after the question: the planners' order writers report their failure
// in a box; the generic and Visilog files' failure goes on to the error dialog.
QList<CaixaMensagens> falhaDoArquivoDePedidos(int layout) {
    if (layout == 1 || layout == 2) return {};
    return {{MessageKind::Error, "Não foi possível gerar o arquivo de remessa para pedidos! \nOcorreu o seguinte erro: " +
                                     kFalhaInjetadaMensagens}};
}

TEST_F(ExportMensagensOrdemTest, OnlyARecordedAndPublishedRunSaysItsFilesWereGenerated) {
    const CaixaMensagens perguntaExportacao{MessageKind::Confirmation, kConfirmacaoGeracao, ButtonYes | ButtonNo};
    const CaixaMensagens perguntaReenvio{MessageKind::Confirmation, routing::kConfirmacaoReenvio, ButtonYes | ButtonNo};
    const CaixaMensagens recusa{MessageKind::Warning,
                                "O pedido 9001 já foi enviado por outro usuário; nada foi gerado. A lista foi atualizada. "
                                "Por favor verifique."};
    const char* const nomesLayout[] = {"", "generic", "Visilog", "Pathfind", "", "Roadnet"};
    const char* const nomesDesfecho[] = {"accepted", "refused", "order file fails", "recording fails",
                                         "publication fails"};

    for (RunMensagens run : {RunMensagens::Exportacao, RunMensagens::Reenvio}) {
        // The re-send records its orders again: no other user's send refuses it.
        QList<DesfechoMensagens> desfechos{DesfechoMensagens::Aceito, DesfechoMensagens::FalhaNoArquivoDePedidos,
                                           DesfechoMensagens::FalhaNoRegistro, DesfechoMensagens::FalhaNaPublicacao};
        if (run == RunMensagens::Exportacao) desfechos.insert(1, DesfechoMensagens::Recusado);
        for (int layout : {1, 2, 3, 5}) {
            for (DesfechoMensagens desfecho : desfechos) {
                SCOPED_TRACE(std::string(run == RunMensagens::Exportacao ? "export " : "re-send ") + nomesLayout[layout] +
                             ", " + nomesDesfecho[int(desfecho)]);
                const ResultadoMensagens r = executa(run, layout, desfecho);
                QList<CaixaMensagens> esperadas{run == RunMensagens::Exportacao ? perguntaExportacao : perguntaReenvio};
                switch (desfecho) {
                case DesfechoMensagens::Aceito:
                    esperadas << sucessoDoLayout(layout);
                    EXPECT_TRUE(r.registrou) << r.erro.toStdString();
                    EXPECT_EQ(r.integrados, 2);
                    EXPECT_FALSE(r.arquivos.isEmpty());
                    break;
                case DesfechoMensagens::Recusado:
                    esperadas << recusa;
                    EXPECT_FALSE(r.registrou);
                    EXPECT_TRUE(r.erro.isEmpty()) << r.erro.toStdString();
                    EXPECT_EQ(r.integrados, 0);
                    EXPECT_TRUE(r.arquivos.isEmpty()) << r.arquivos.join(", ").toStdString();
                    break;
                case DesfechoMensagens::FalhaNoArquivoDePedidos:
                    esperadas << falhaDoArquivoDePedidos(layout);
                    EXPECT_FALSE(r.registrou);
                    EXPECT_EQ(r.erro, esperadas.size() == 1 ? kFalhaInjetadaMensagens : QString());
                    EXPECT_EQ(r.integrados, 0);
                    EXPECT_TRUE(r.arquivos.isEmpty()) << r.arquivos.join(", ").toStdString();
                    break;
                case DesfechoMensagens::FalhaNoRegistro:
                    EXPECT_FALSE(r.registrou);
                    EXPECT_TRUE(r.erro.endsWith(routing::kNenhumPedidoRegistrado)) << r.erro.toStdString();
                    EXPECT_EQ(r.integrados, 0);
                    EXPECT_TRUE(r.arquivos.isEmpty()) << r.arquivos.join(", ").toStdString();
                    break;
                case DesfechoMensagens::FalhaNaPublicacao:
                    // The orders are recorded, their file published; the lost customer file is named.
                    EXPECT_FALSE(r.registrou);
                    EXPECT_TRUE(r.erro.startsWith("Os pedidos foram registrados como enviados, mas não foi possível "
                                                  "dar o nome final a arquivos da remessa."))
                        << r.erro.toStdString();
                    EXPECT_EQ(r.integrados, 2);
                    break;
                }
                EXPECT_EQ(r.caixas, esperadas);
            }
        }
    }
}

}  // namespace
}  // namespace kavro::test
