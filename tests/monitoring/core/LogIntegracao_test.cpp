// The integration log and the progress lines: kind words and status classes as tables, the row
// as written (cuts, request whole, Trafegus message, masked secrets), the pointer rules, rows
// held through a rolled-back unit of work, and where a line goes (screen or host log).
#include "FixtureMonitoramento.h"
#include "monitoring/core/LogIntegracao.h"
#include "monitoring/core/LogProgresso.h"
#include "platform/Errors.h"
#include "platform/Session.h"

#include <QApplication>
#include <QPalette>
#include <stdexcept>

namespace kavro::test::monitoramento {
namespace {

using monitoring::classificaStatus;
using monitoring::corta2000;
using monitoring::identificadorComTipo;
using monitoring::LinhaLog;
using monitoring::LogAdiado;
using monitoring::mascaraSegredos;

// --- Kind words ---

struct CasoTipo {
    // The call's own words; an empty text means the kind word stands alone, with no leading blank.
    QString identificador;
    // The kinds with a word run from 0 to 4; a value on either side of that range adds nothing.
    int tipo;
    QString esperado;
};

// The kind word is added after the identifier with one blank between them: "Veículo" with kind 1
// gives "Veículo ALTERAÇÃO". An empty identifier gives the bare word, and an unknown kind such as
// 5 or -1 gives the identifier back unchanged, so an empty one stays empty.
TEST(LogIntegracaoTipos, palavraDoTipoNoIdentificador) {
    const CasoTipo casos[] = {
        {"", 2, "CONSULTA"},
        {"Envio de Produto Concluído", 0, "Envio de Produto Concluído INCLUSÃO"},
        {"Veículo", 1, "Veículo ALTERAÇÃO"},
        {"", 0, "INCLUSÃO"},
        {"x", 3, "x EXCLUSÃO"},
        {"x", 4, "x PATCH"},
        {"x", 5, "x"},
        {"x", -1, "x"},
        {"", 7, ""},
    };
    // The identifier and the kind are printed on a mismatch because the loop goes on through the
    // table, and the expected text alone would not tell which entry failed.
    for (const CasoTipo& c : casos)
        EXPECT_EQ(identificadorComTipo(c.identificador, c.tipo), c.esperado) << c.identificador.toStdString() << " " << c.tipo;
}

// --- Status classes ---

struct CasoClasse {
    int status;
    // True for a row that records a failure, whatever status the reply had.
    bool falha;
    QString situacao;
    // 1 while the row is pending, 0 once it is done; in the table 0 goes with "Integração
    // Concluida" and with no other text.
    int resolve;
};

// The situation comes from the status range first: 200 to 299 is done, 300 to 414 is the client's,
// 500 to 511 the server's, 999 a failure, and the rest unknown. The failure flag matters inside
// 200 to 299, where it turns "Concluida" into "Falha"; 401, 500, 999 and 0 read the same with it
// or without it.
TEST(LogIntegracaoClasses, situacaoEPendenciaPorStatus) {
    const QString concluida = "Integração Concluida", cliente = "Integração Pendente (Cliente)",
                  servidor = "Integração Pendente (Servidor)", falha = "Integração Pendente (Falha)",
                  desconhecido = "ERRO DESCONHECIDO";
    // The entries sit on both sides of each range's ends, since a shifted limit is the likely
    // mistake: 414 is still the client's and 415 is unknown, 511 is still the server's and 512 is
    // unknown.
    const CasoClasse casos[] = {
        {199, false, desconhecido, 1}, {200, false, concluida, 0}, {299, false, concluida, 0},
        {300, false, cliente, 1},      {401, false, cliente, 1},   {414, false, cliente, 1},
        {415, false, desconhecido, 1}, {499, false, desconhecido, 1}, {500, false, servidor, 1},
        {511, false, servidor, 1},     {512, false, desconhecido, 1}, {998, false, desconhecido, 1},
        {999, false, falha, 1},        {1000, false, desconhecido, 1}, {0, false, desconhecido, 1},
        {-1, false, desconhecido, 1},
        // A failure row never reads as done: a refusal inside a 2xx reply is "Falha".
        {200, true, falha, 1},         {299, true, falha, 1},      {401, true, cliente, 1},
        {500, true, servidor, 1},      {999, true, falha, 1},      {0, true, desconhecido, 1},
    };
    for (const CasoClasse& c : casos) {
        // One call yields both the text and the pending mark, so the two are checked together and
        // a change to one range cannot leave them apart.
        const monitoring::ClasseStatus classe = classificaStatus(c.status, c.falha);
        EXPECT_EQ(classe.situacao, c.situacao) << c.status << (c.falha ? " falha" : "");
        EXPECT_EQ(classe.resolve, c.resolve) << c.status << (c.falha ? " falha" : "");
    }
}

// --- Cuts and masking ---

TEST(LogIntegracaoCortes, primeiros2000Caracteres) {
    // The limit keeps exactly 2000 characters: 2500 lose the last 500, while a text of exactly
    // 2000, on the next line, comes back whole.
    EXPECT_EQ(corta2000(QString(2500, 'a')), QString(2000, 'a'));
    EXPECT_EQ(corta2000(QString(2000, 'b')), QString(2000, 'b'));
    EXPECT_EQ(corta2000("curto"), "curto");
    EXPECT_EQ(corta2000(""), "");
    // Characters, not bytes: accented letters count one each.
    EXPECT_EQ(corta2000(QString(2100, QChar(0xE3))), QString(2000, QChar(0xE3)));
    // A character beyond the basic plane counts one and is never split in half.
    const QString emoji = QString::fromUtf8("😀");
    // This text has 2001 characters but 2003 QString units, as each emoji takes two. Cutting at
    // 2000 units would keep half of the first emoji; cutting at 2000 characters keeps the 1999
    // letters and one whole emoji, which is 2001 units.
    const QString texto = QString(1999, 'c') + emoji + emoji;
    EXPECT_EQ(corta2000(texto), QString(1999, 'c') + emoji);
}

// One masking rule with its input; the rule's name is printed when the entry fails, and the
// secrets are the values the caller knows and wants hidden.
struct CasoMascara {
    const char* regra;
    QString texto;
    QStringList segredos;
    QString esperado;
};

// Two rules work side by side. The values of access_token, refresh_token and token are masked by
// the field's name, in JSON or in a form body, even with no secret given. The secrets passed in
// are masked wherever they occur, also when percent-encoded or JSON-escaped.
TEST(LogIntegracaoMascara, tokensESegredosNuncaFicamNoTexto) {
    // Some entries guard the edges of a match: the escaped quote in "r\"2" must not end the value
    // early, "mytoken" must not match as "token", and the word "Bearer" goes together with the
    // token after it. An empty secret has to be skipped, because an empty text occurs at every
    // position.
    const CasoMascara casos[] = {
        {"access_token value", R"({"access_token":"abc.def","token_type":"bearer"})", {},
         R"({"access_token":"***","token_type":"bearer"})"},
        {"token and refresh_token, blanks and capitals", R"({"Token" : "x1", "refresh_token":"r\"2"})", {},
         R"({"Token" : "***", "refresh_token":"***"})"},
        {"other names untouched", R"({"token_type":"bearer","mytoken":"v"})", {}, R"({"token_type":"bearer","mytoken":"v"})"},
        {"form body", "grant_type=refresh_token&refresh_token=zz9&x=1", {}, "grant_type=refresh_token&refresh_token=***&x=1"},
        {"password wherever it appears", "username=u&password=s3nh4!", {"s3nh4!"}, "username=u&password=***"},
        {"password percent-encoded in a form", "password=a%2Fb%26c", {"a/b&c"}, "password=***"},
        {"password escaped in JSON", R"({"senha":"a\/b\"c"})", {"a/b\"c"}, R"({"senha":"***"})"},
        {"bearer token in use", "Authorization: Bearer tok-123 falhou", {"tok-123"}, "Authorization: *** falhou"},
        {"empty secrets ignored", "nada a esconder", {"", ""}, "nada a esconder"},
    };
    for (const CasoMascara& c : casos) EXPECT_EQ(mascaraSegredos(c.texto, c.segredos), c.esperado) << c.regra;
}

// --- Rows held back ---

LinhaLog linhaTeste(qint64 id) {
    // The key is the one field set, as the holding tests tell rows apart by it and write nothing
    // to the database.
    LinhaLog l;
    l.idIntegracaoLog = id;
    return l;
}

// Units of work nest: each inicia goes one level deeper and each termina comes back one. Rows
// given to guarda wait until the outermost level ends, and are then handed to the writer in the
// order they came.
TEST(LogIntegracaoAdiado, guardaAteOUltimoNivelEGravaNaOrdem) {
    LogAdiado adiado;
    std::vector<qint64> gravadas;
    auto grava = [&](const LinhaLog& l) { gravadas.push_back(l.idIntegracaoLog); };
    EXPECT_FALSE(adiado.ativo());
    adiado.inicia();
    // The second level stands for a unit of work opened inside another.
    adiado.inicia();
    EXPECT_TRUE(adiado.ativo());
    adiado.guarda(linhaTeste(1));
    adiado.guarda(linhaTeste(2));
    // This ends the inner level, so the writer must not be called yet and rows 1 and 2 stay held.
    adiado.termina(grava);
    EXPECT_TRUE(gravadas.empty()) << "written before the outer unit of work ended";
    EXPECT_TRUE(adiado.ativo());
    // Row 3 arrives after the inner level has ended, and it still joins the same queue behind 1
    // and 2.
    adiado.guarda(linhaTeste(3));
    adiado.termina(grava);
    EXPECT_EQ(gravadas, (std::vector<qint64>{1, 2, 3}));
    EXPECT_FALSE(adiado.ativo());
    // Nothing is written twice, and an extra end changes nothing.
    adiado.termina(grava);
    // The count stays at three: the queue was emptied by the write, and a termina without a
    // matching inicia must not take the depth below zero or call the writer again.
    EXPECT_EQ(gravadas.size(), 3u);
}

// A writer that throws for one row must not stop the rows after it. The error is kept until the
// queue is through and is then raised, so the caller learns of it while the other rows are already
// written.
TEST(LogIntegracaoAdiado, falhaDeUmaLinhaNaoPerdeAsOutrasENaoESilenciosa) {
    LogAdiado adiado;
    std::vector<qint64> gravadas;
    adiado.inicia();
    for (qint64 id : {1, 2, 3}) adiado.guarda(linhaTeste(id));
    auto grava = [&](const LinhaLog& l) {
        // The middle row fails, so that the test has one row before the failure and one after it.
        if (l.idIntegracaoLog == 2) throw std::runtime_error("linha 2 recusada");
        gravadas.push_back(l.idIntegracaoLog);
    };
    EXPECT_THROW(adiado.termina(grava), std::runtime_error);
    // Row 3 is here although row 2 threw before it; a plain loop that let the error out at once
    // would have left only row 1.
    EXPECT_EQ(gravadas, (std::vector<qint64>{1, 3}));
}

// --- Rows on the database ---

class LogIntegracaoBanco : public FixtureMonitoramento {
protected:
    // Sets up API 1 with resource 1 (Authenticate) and three more. All four pointers start at the
    // same old time, so a pointer that moved is told from one that did not by comparing it with
    // that text.
    void SetUp() override {
        FixtureMonitoramento::SetUp();
        configuraRavex(kTokenGuardado, "01/01/2025 08:00:00");
        criaRecurso({.id = 2, .nome = "obterRotas", .caminho = "/rotas?", .ponteiro = "01/01/2025 08:00:00"});
        criaRecurso({.id = 3, .nome = "obterItensRota", .caminho = "/itens", .ponteiro = "01/01/2025 08:00:00"});
        criaRecurso({.id = 4, .nome = "enviarProdutos", .caminho = "/produtos", .ponteiro = "01/01/2025 08:00:00"});
        tela = novaTela();
        // The screen is shown once the configuration rows exist. Tests that change the company's
        // set-up later call FormShow again for the same reason.
        tela->FormShow();
    }
    void TearDown() override {
        // The screen goes before the base class takes its set-up down; left to the destructor, it
        // would outlive what the fixture provides.
        tela.reset();
        FixtureMonitoramento::TearDown();
    }
    // Logs one call with the parts most tests do not care about fixed: kind 0, which adds
    // "INCLUSÃO", identifier "Envio", key "77" and API 1. The reply comes before the request in
    // the parameters here, as it does in GravaLogIntegracao.
    void grava(const QString& recurso, int status, bool falha = false, const QString& retorno = "{}",
               const QString& envio = "{\"a\":1}") {
        tela->GravaLogIntegracao(recurso, 0, "Envio", retorno, envio, "77", status, 1, falha);
    }
    std::unique_ptr<monitoring::TF_IntegracaoMonitoramentoViagens> tela;
};

TEST_F(LogIntegracaoBanco, linhaGravadaComChaveDaSequenciaEHoraLocal) {
    // The resource is named in another case than the stored "enviarProdutos" and must still be
    // found as number 4. Kind 2 with an empty identifier gives "CONSULTA", and 201 counts as done.
    tela->GravaLogIntegracao("ENVIARprodutos", 2, "", R"({"success":true})", R"({"x":"y"})", "123", 201, 1);
    const auto linhas = logs();
    ASSERT_EQ(linhas.size(), 1u);
    const LogGravado& l = linhas[0];
    // currval answers for the session that drew the number, so this also needs the query and the
    // logging call to share one connection.
    EXPECT_EQ(l.id, scalar("SELECT currval('kavro_mat.sq_integracao_log')").toLongLong());
    EXPECT_EQ(l.idRecurso, 4);
    EXPECT_EQ(l.timestamp, "07/03/2025 14:05:09");
    EXPECT_EQ(l.identificador, "CONSULTA");
    EXPECT_EQ(l.chave, "123");
    EXPECT_EQ(l.situacao, "Integração Concluida");
    EXPECT_EQ(l.jsonEnvio, R"({"x":"y"})");
    EXPECT_EQ(l.jsonRetorno, R"({"success":true})");
    // With this set-up the message column repeats the reply; the Trafegus tests below show the
    // other case.
    EXPECT_EQ(l.mensagemRetorno, R"({"success":true})");
    EXPECT_EQ(l.resolve, 0);
    // The pointer takes the row's own timestamp, not a second reading of the clock.
    EXPECT_EQ(ponteiro(4), "07/03/2025 14:05:09");
}

// Midnight is still written with its time, so the pointer reads back with the full mask.
TEST_F(LogIntegracaoBanco, meiaNoiteComHora) {
    // Midnight is the special case because a date and time written without its zero time would
    // come out as "31/12/2025" alone.
    dialogos->setLocalNow(QDateTime(QDate(2025, 12, 31), QTime(0, 0, 0)));
    grava("enviarProdutos", 200);
    EXPECT_EQ(logs().at(0).timestamp, "31/12/2025 00:00:00");
    EXPECT_EQ(ponteiro(4), "31/12/2025 00:00:00");
    EXPECT_EQ(scalar("SELECT to_char(to_timestamp(ponteiro_integracao, 'dd/mm/yyyy hh24:mi:ss'), 'yyyy-mm-dd hh24:mi:ss') "
                     "FROM kavro_mat.integracao_recurso WHERE id_integracao_recurso = 4")
                  .toString(),
              "2025-12-31 00:00:00");
}

// The cut to 2000 applies to the reply and to the message copied from it. The request is stored in
// full, here 5000 characters, whatever its length relative to that limit.
TEST_F(LogIntegracaoBanco, respostaCortadaPedidoInteiro) {
    const QString resposta = QString(2500, 'r');
    const QString pedido = QString(5000, 'p');
    grava("enviarProdutos", 200, false, resposta, pedido);
    const LogGravado l = logs().at(0);
    EXPECT_EQ(l.jsonRetorno, QString(2000, 'r'));
    EXPECT_EQ(l.mensagemRetorno, QString(2000, 'r'));
    EXPECT_EQ(l.jsonEnvio, pedido);
}

TEST_F(LogIntegracaoBanco, trafegusGuardaAMensagemDaTela) {
    // Layout "T" with no Ravex API selects Trafegus. Its API is the same number 1, so the
    // resources created in SetUp still belong to it.
    configuraEmpresa({.layout = "T", .idApiRavex = QVariant(), .idApiTrafegus = 1});
    tela->FormShow();
    tela->vMsgRetorno = "Falha";
    grava("enviarProdutos", 400, false, "{\"erro\":\"x\"}");
    const LogGravado l = logs().at(0);
    EXPECT_EQ(l.jsonRetorno, "{\"erro\":\"x\"}");
    // Under Trafegus the message column holds the screen's vMsgRetorno, while the reply keeps its
    // own column.
    EXPECT_EQ(l.mensagemRetorno, "Falha");
}

// A row needs a resource that exists for the API given. The unknown name and the unknown API 99
// are both passed over without an error, and the valid call between them shows that logging still
// works.
TEST_F(LogIntegracaoBanco, recursoSemConfiguracaoNaoGravaNada) {
    grava("recursoInexistente", 200);
    grava("enviarProdutos", 200);  // an API that is not the resource's
    tela->GravaLogIntegracao("enviarProdutos", 0, "Envio", "{}", "{}", "0", 200, 99);
    EXPECT_EQ(logs().size(), 1u);
    // Pointer 4 is left out because the valid call moved it.
    for (qint64 id : {1, 2, 3}) EXPECT_EQ(ponteiro(id), "01/01/2025 08:00:00") << id;
}

struct CasoPonteiro {
    QString recurso;
    bool falha;
    qint64 idRecurso;
    // Whether the pointer takes the row's time, 14:05:09, or keeps the old one.
    bool move;
};

// Three rules, with names matched in any case. The pointer of obterRotas stays put on success and
// on failure. That of Authenticate moves on success and stays on failure. Those of obterItensRota
// and enviarProdutos move even when the row records a failure.
TEST_F(LogIntegracaoBanco, regrasDoPonteiro) {
    const CasoPonteiro casos[] = {
        {"obterRotas", false, 2, false},    {"OBTERROTAS", false, 2, false},   {"obterrotas", true, 2, false},
        {"obterItensRota", false, 3, true}, {"obterItensRota", true, 3, true}, {"Authenticate", false, 1, true},
        {"authenticate", true, 1, false},   {"Authenticate", true, 1, false},  {"enviarProdutos", true, 4, true},
    };
    for (const CasoPonteiro& c : casos) {
        // Each case starts from the old pointer, as several of them use the same resource and an
        // earlier move would hide a missing one.
        definePonteiro(c.idRecurso, "01/01/2025 08:00:00");
        const size_t antes = logs().size();
        grava(c.recurso, c.falha ? 999 : 200, c.falha);
        // The row is written in every case; the rules decide about the pointer alone.
        EXPECT_EQ(logs().size(), antes + 1) << c.recurso.toStdString();
        EXPECT_EQ(ponteiro(c.idRecurso), c.move ? "07/03/2025 14:05:09" : "01/01/2025 08:00:00")
            << c.recurso.toStdString() << (c.falha ? " falha" : "");
    }
}

// The first row has status 200 but is logged as a failure, so it must not read as done. The second
// keeps the server's text, because the flag does not change what a 500 means.
TEST_F(LogIntegracaoBanco, linhaDeFalhaFicaPendente) {
    grava("enviarProdutos", 200, true, R"({"success":false})");
    grava("enviarProdutos", 500, true, "erro interno");
    const auto linhas = logs();
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(linhas[0].situacao, "Integração Pendente (Falha)");
    EXPECT_EQ(linhas[0].resolve, 1);
    EXPECT_EQ(linhas[1].situacao, "Integração Pendente (Servidor)");
    EXPECT_EQ(linhas[1].resolve, 1);
}

TEST_F(LogIntegracaoBanco, segredosMascaradosNaLinha) {
    // The token in use is a secret to mask as well, besides the fields masked by name and the
    // API's password.
    tela->accessToken = "tok-em-uso-55";
    const QString resposta = R"({"access_token":"novo-tok-1","refresh_token":"r-9","token":"t-3"})";
    // The request carries the password and the token in use as form fields, so both kinds of
    // secret are in one text.
    const QString envio = "username=usuario.teste&password=" + kSenhaApi + "&token=tok-em-uso-55";
    tela->GravaLogIntegracao("Authenticate", 0, "Atualização Token", resposta, envio, "0", 200, 1);
    const LogGravado l = logs().at(0);
    // All three text columns are searched for each secret; the message column counts too, since it
    // is a copy of the reply here.
    for (const QString& texto : {l.jsonEnvio, l.jsonRetorno, l.mensagemRetorno}) {
        for (const QString& segredo : {kSenhaApi, kTokenGuardado, QString("tok-em-uso-55"), QString("novo-tok-1"),
                                       QString("r-9"), QString("t-3")})
            EXPECT_FALSE(texto.contains(segredo)) << texto.toStdString();
    }
    // The field names stay, so a maintainer reading the row still sees which fields the reply had.
    EXPECT_EQ(l.jsonRetorno, R"({"access_token":"***","refresh_token":"***","token":"***"})");
    EXPECT_EQ(l.jsonEnvio, "username=usuario.teste&password=***&token=***");
}

// The key and the identifier name what the call was about (a load list's number, a plate, an id
// the service gave), and the console looks rows up by them: a password that happens to occur in
// them leaves them as given, while the same row's reply is masked.
TEST_F(LogIntegracaoBanco, chaveEIdentificadorComoDadosSoARespostaMascarada) {
    // The passwords are chosen to collide with ordinary data: "1234" is part of the key "51234",
    // and "s" occurs in the key "rs-2025-17" and in "Envio de Pedidos". The reply "senha s"
    // becomes "***enha ***", as each "s" in it is masked, even inside a word.
    const struct {
        QString senha;
        QString chave;
        QString identificador;
        QString retorno;
        QString retornoGravado;
    } casos[] = {
        {"1234", "51234", "InserirViagem Romaneio: 51234", "senha 1234 recusada", "senha *** recusada"},
        {"s", "rs-2025-17", "Envio de Pedidos", "senha s", "***enha ***"},
    };
    int caso = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.chave.toStdString());
        registerSecret(QString("senha da API que ocorre num número (teste do log, caso %1)").arg(++caso), c.senha);
        // With log_statement off, PostgreSQL does not log the text of the next UPDATE, which
        // carries the password; the setting is put back right after it.
        asOwner("SET log_statement = 'none'");
        // The password changes after the screen was shown, so the masking expected below depends
        // on the logging call using the stored value of now and not the one FormShow found.
        asOwner("UPDATE kavro_mat.integracao_api SET senha = " + literalSql(c.senha) + " WHERE id_integracao_api = 1");
        asOwner("RESET log_statement");
        // Clearing the log makes the row at index 0 the one this case writes.
        apagaLogs();
        tela->GravaLogIntegracao("enviarProdutos", 0, c.identificador, c.retorno, "{}", c.chave, 400, 1);
        const LogGravado l = logs().at(0);
        EXPECT_EQ(l.chave.toStdString(), c.chave.toStdString());
        // The identifier still gets its kind word, but nothing in it is masked.
        EXPECT_EQ(l.identificador.toStdString(), (c.identificador + " INCLUSÃO").toStdString());
        EXPECT_EQ(l.jsonRetorno.toStdString(), c.retornoGravado.toStdString());
        EXPECT_EQ(l.mensagemRetorno.toStdString(), c.retornoGravado.toStdString());
    }
}

// The Trafegus message is the screen's own "Sucesso" or "Falha": a one-letter password leaves
// it whole, while the reply beside it is masked.
TEST_F(LogIntegracaoBanco, mensagemTrafegusComoATelaDeu) {
    configuraEmpresa({.layout = "T", .idApiRavex = QVariant(), .idApiTrafegus = 1});
    tela->FormShow();
    registerSecret("senha da API de uma letra (teste do log)", "s");
    asOwner("SET log_statement = 'none'");
    asOwner("UPDATE kavro_mat.integracao_api SET senha = " + literalSql("s") + " WHERE id_integracao_api = 1");
    asOwner("RESET log_statement");
    // "Sucesso" contains the password's letter and would be damaged by masking. "Falha" does not
    // contain it and is the plain case beside it.
    for (const QString& mensagem : {QString("Sucesso"), QString("Falha")}) {
        apagaLogs();
        tela->vMsgRetorno = mensagem;
        grava("enviarProdutos", 200, false, "senha s");
        const LogGravado l = logs().at(0);
        EXPECT_EQ(l.mensagemRetorno.toStdString(), mensagem.toStdString());
        EXPECT_EQ(l.jsonRetorno.toStdString(), "***enha ***");
    }
}

// A row logged inside a unit of work that is rolled back is written when the unit ends.
TEST_F(LogIntegracaoBanco, linhasSobrevivemAoRollback) {
    // The database transaction and the holding of rows are separate: the test opens both, and
    // closes the transaction first.
    ASSERT_TRUE(db.transaction());
    // From here on GravaLogIntegracao holds its rows instead of writing them, or the rollback
    // below would remove them.
    tela->logAdiado().inicia();
    grava("obterItensRota", 200);
    // Moving the clock between the two calls shows when the stamp is taken: at the call (14:05:09
    // and 14:05:39) and not when the held rows are written.
    dialogos->setLocalNow(agora().addSecs(30));
    grava("enviarProdutos", 400);
    EXPECT_TRUE(logs().empty()) << "the rows wait for the end of the unit of work";
    ASSERT_TRUE(db.rollback());
    // This must follow the rollback. Rows written before it would belong to the transaction and
    // vanish with it.
    tela->logAdiado().termina([](const LinhaLog& l) { monitoring::gravaLinhaLog(l); });
    const auto linhas = logs();
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(linhas[0].idRecurso, 3);
    EXPECT_EQ(linhas[0].timestamp, "07/03/2025 14:05:09") << "stamped when the call was logged";
    EXPECT_EQ(linhas[1].idRecurso, 4);
    EXPECT_EQ(linhas[1].timestamp, "07/03/2025 14:05:39");
    // The keys rise in the order the calls were logged, so reading by key gives the order of
    // events.
    EXPECT_LT(linhas[0].id, linhas[1].id);
    // The pointers move when the held rows are written, each to its own row's stamp.
    EXPECT_EQ(ponteiro(3), "07/03/2025 14:05:09");
    EXPECT_EQ(ponteiro(4), "07/03/2025 14:05:39");
}

// During a run a pointer already committed at a row's value (rows of the same second) is not
// written again; one a transaction wrote may be undone, so the next row writes it; the run's
// end forgets them all.
TEST_F(LogIntegracaoBanco, umaExecucaoGravaOPonteiroUmaVezPorValor) {
    using Tela = monitoring::TF_IntegracaoMonitoramentoViagens;
    // Logs one row at the given number of seconds after 14:05:09 and returns how many pointer
    // updates that took. The seconds count from that fixed start and not from the last call, so
    // gravaEm(2) means 14:05:11 each time.
    const auto gravaEm = [&](int segundos) {
        dialogos->setLocalNow(agora().addSecs(segundos));
        // The counter keeps growing across calls, so a single call's share is the difference
        // between two readings.
        const quint64 antes = monitoring::movimentosDePonteiro();
        grava("enviarProdutos", 200);
        return monitoring::movimentosDePonteiro() - antes;  // pointer updates written
    };
    {
        // The run lasts as long as this object, and the closing brace of the block ends it.
        const Tela::Execucao execucao(*tela);
        EXPECT_EQ(gravaEm(0), 1u);
        EXPECT_EQ(gravaEm(0), 0u) << "the same second: the pointer already holds it";
        EXPECT_EQ(ponteiro(4), "07/03/2025 14:05:09");
        EXPECT_EQ(gravaEm(1), 1u);
        EXPECT_EQ(ponteiro(4), "07/03/2025 14:05:10");
        // Written inside a transaction that is rolled back: the pointer is back at 14:05:10.
        ASSERT_TRUE(db.transaction());
        // The update is issued, but inside an open transaction, so the run must not remember
        // 14:05:11 as the pointer's value.
        EXPECT_EQ(gravaEm(2), 1u);
        ASSERT_TRUE(db.rollback());
        EXPECT_EQ(ponteiro(4), "07/03/2025 14:05:10");
        // Same second as the call before, yet it writes: had the run remembered the undone move,
        // the pointer would have stayed at 14:05:10.
        EXPECT_EQ(gravaEm(2), 1u) << "a move a transaction made is not trusted";
        EXPECT_EQ(ponteiro(4), "07/03/2025 14:05:11");
        // The move before this one was made outside a transaction, so now the value is remembered
        // and the update is skipped.
        EXPECT_EQ(gravaEm(2), 0u);
    }
    // The pointer is set back by hand, so that the write expected next can be seen in its value as
    // well as in the count.
    definePonteiro(4, "01/01/2025 08:00:00");
    EXPECT_EQ(gravaEm(2), 1u) << "outside a run every row writes its pointer";
    EXPECT_EQ(ponteiro(4), "07/03/2025 14:05:11");
    definePonteiro(4, "01/01/2025 08:00:00");
    {
        const Tela::Execucao execucao(*tela);
        // The last run also ended at 14:05:11. If it had left that value behind, this call would
        // have skipped the update and the pointer would still show January.
        EXPECT_EQ(gravaEm(2), 1u) << "a new run knows nothing of the last one's pointers";
        EXPECT_EQ(ponteiro(4), "07/03/2025 14:05:11");
    }
    // Every row is logged, whether its pointer moved or not (but the one rolled back).
    EXPECT_EQ(logs().size(), 7u);
}

// The writer lets a database error out to its caller, which is what lets LogAdiado report a row it
// could not write.
TEST_F(LogIntegracaoBanco, linhaQueNaoPodeSerGravadaLevantaOErro) {
    LinhaLog linha;
    linha.idIntegracaoLog = 5;
    linha.idIntegracaoRecurso = 4;
    linha.timestampLog = "07/03/2025 14:05:09";
    // The first write has to succeed, so that the repeated key is the one thing wrong with the
    // second.
    monitoring::gravaLinhaLog(linha);
    EXPECT_ANY_THROW(monitoring::gravaLinhaLog(linha));  // the same key twice
    // A fresh key, so that the failure below comes from the resource and not from the key again.
    linha.idIntegracaoLog = 6;
    linha.idIntegracaoRecurso = 999;  // no such resource
    EXPECT_ANY_THROW(monitoring::gravaLinhaLog(linha));
}

// --- Progress lines ---

class LogProgressoTela : public FixtureMonitoramento {
protected:
    void TearDown() override {
        // The host target is set for the whole program and points at an object local to the test,
        // already destroyed when TearDown runs. Without this the next test would write to a dead
        // object.
        monitoring::defineAlvoLogExterno(nullptr);
        FixtureMonitoramento::TearDown();
    }
    // Leaves a single configuration row holding the company's country code, which decides whether
    // a line sent to the host also raises a warning.
    static void paisEmpresa(const QVariant& codigo) {
        asOwner("DELETE FROM kavro.config_kavro");
        asOwner("INSERT INTO kavro.config_kavro (codigo_pais_empresa) VALUES (" + literalSql(codigo) + ")");
    }
};

// A host log screen that keeps the texts it was given.
class AlvoTesteMascara : public monitoring::AlvoLogExterno {
public:
    // Texts alone are kept, as the masking test has no interest in colours.
    QStringList recebidas;
    bool visible() const override { return true; }
    void exibirLogExterno(const QString& texto, const QColor&) override { recebidas << texto; }
};

// Black lines have normal weight and all other colours are bold. The last line is black again
// after five others, to show that the bold and colour of a line do not run on into the next.
TEST_F(LogProgressoTela, pretoNormalDemaisCoresNegrito) {
    auto tela = novaTela();
    tela->exibirLog("Executando Autenticação", monitoring::corPreta());
    tela->exibirLog("Falhou", monitoring::corVermelha());
    tela->exibirLog("Concluído", monitoring::corVerde());
    tela->exibirLog("Aviso", monitoring::corDestaque());
    tela->exibirLog("Gerenciadora", monitoring::corAzul());
    tela->exibirLog("Depois", monitoring::corPreta());
    // The highlight colour comes from the application's palette and can differ between machines,
    // so the expected name is read here and not written out.
    const QString destaque = QApplication::palette().color(QPalette::Highlight).name();
    const std::vector<LinhaTela> esperado{
        {"Executando Autenticação", "#000000", false}, {"Falhou", "#ff0000", true},  {"Concluído", "#008000", true},
        {"Aviso", destaque, true},                     {"Gerenciadora", "#0000ff", true}, {"Depois", "#000000", false},
    };
    EXPECT_EQ(linhas(*tela), esperado);
    // Six lines make six blocks, so the first line does not leave an empty paragraph above it and
    // the last leaves none below.
    EXPECT_EQ(tela->memoRetorno->document()->blockCount(), 6) << "one paragraph per line";
}

// Whatever a line was built from (a reply, an error's text), the secrets of the screen's calls
// are masked in each form before it is shown: on the screen, in the host's log and its warning.
TEST_F(LogProgressoTela, segredosMascaradosNaLinhaEmCadaForma) {
    configuraRavex();
    auto tela = novaTela();
    // Reading the configuration and setting a token give the screen the two secrets it has to
    // hide: the API's password and the token in use.
    monitoring::leConfiguracao(*tela, 1, "Authenticate");
    tela->accessToken = "tok/em+uso-9";
    const QString json = R"(Falhou: {"senha":"\u0073\u0033nh4-Api-M0nit","x":"tok\/em+uso-9"})";
    // The form version has the password percent-encoded character by character, letters included,
    // and uses lower-case hex digits. Comparing with one standard encoding of the secret would not
    // find it.
    const QString formulario = "eco senha=%73%33%6e%68%34%2d%41%70%69%2d%4d%30%6e%69%74&x=tok%2fem%2buso-9";
    tela->exibirLog(json, monitoring::corVermelha());
    tela->exibirLog(formulario, monitoring::corPreta());
    EXPECT_EQ(textosLinhas(*tela), (QStringList{R"(Falhou: {"senha":"***","x":"***"})", "eco senha=***&x=***"}));

    // Country 5860 makes the host's log raise a warning as well, so the same line can be checked
    // in both places.
    paisEmpresa(5860);
    AlvoTesteMascara alvo;
    monitoring::defineAlvoLogExterno(&alvo);
    tela->exibirLog(json, monitoring::corVermelha());
    EXPECT_EQ(alvo.recebidas, (QStringList{R"(Falhou: {"senha":"***","x":"***"})"}));
    // The size is asserted first because the next line reads index 0. The warning opens with a
    // fixed sentence, hence the comparison of its end.
    ASSERT_EQ(dialogos->messageTexts().size(), 1);
    EXPECT_TRUE(dialogos->messageTexts().at(0).endsWith(R"(Falhou: {"senha":"***","x":"***"})"))
        << dialogos->messageTexts().at(0).toStdString();
}

// A host log screen that records what it was given.
class AlvoTeste : public monitoring::AlvoLogExterno {
public:
    // Lets a test hide the host screen, which sends lines back to the panel.
    bool visivel = true;
    std::vector<LinhaTela> recebidas;
    bool visible() const override { return visivel; }
    void exibirLogExterno(const QString& texto, const QColor& cor) override {
        // The weight is worked out by the panel's rule, bold unless black, so what the host got
        // can be compared with panel lines directly.
        recebidas.push_back({texto, cor.name(), cor != QColor(Qt::black)});
    }
};

// A visible host screen takes the lines in place of the panel. With country 5860 each non-empty
// line also raises a warning, whatever its colour: three lines arrive, and two warnings are shown.
TEST_F(LogProgressoTela, alvoDoHospedeVisivelRecebeALinhaComAviso) {
    paisEmpresa(5860);
    AlvoTeste alvo;
    monitoring::defineAlvoLogExterno(&alvo);
    auto tela = novaTela();
    tela->exibirLog("Falhou o envio", monitoring::corVermelha());
    // The empty line is passed on to the host but raises no warning, which accounts for the
    // difference between the two counts.
    tela->exibirLog("", monitoring::corPreta());
    tela->exibirLog("Executando", monitoring::corPreta());
    EXPECT_EQ(alvo.recebidas.size(), 3u);
    EXPECT_TRUE(linhas(*tela).empty());
    EXPECT_EQ(dialogos->messageTexts(),
              (QStringList{"Ocorreu um erro ao tentar executar o processo solicitado. Segue abaixo o erro retornado.\rFalhou o envio",
                           "Ocorreu um erro ao tentar executar o processo solicitado. Segue abaixo o erro retornado.\rExecutando"}));
    // Stops the test here if no message was shown, as reading index 0 of an empty list would crash
    // it.
    ASSERT_FALSE(dialogos->messages().isEmpty());
    EXPECT_EQ(dialogos->messages().at(0).kind, platform::MessageKind::Warning);
}

// With country 1058 the host still takes the line, red and bold, but no warning is shown: the
// country decides the warning and not where the line goes.
TEST_F(LogProgressoTela, alvoDoHospedeOutroPaisSemAviso) {
    paisEmpresa(1058);
    AlvoTeste alvo;
    monitoring::defineAlvoLogExterno(&alvo);
    auto tela = novaTela();
    tela->exibirLog("Falhou o envio", monitoring::corVermelha());
    EXPECT_EQ(alvo.recebidas, (std::vector<LinhaTela>{{"Falhou o envio", "#ff0000", true}}));
    EXPECT_TRUE(dialogos->messages().isEmpty());
}

TEST_F(LogProgressoTela, alvoDoHospedeEscondidoDeixaALinhaNaTela) {
    paisEmpresa(5860);
    AlvoTeste alvo;
    // The target stays registered while hidden, so the screen has to ask visible() and cannot go
    // by the pointer alone.
    alvo.visivel = false;
    monitoring::defineAlvoLogExterno(&alvo);
    auto tela = novaTela();
    tela->exibirLog("Falhou o envio", monitoring::corVermelha());
    EXPECT_TRUE(alvo.recebidas.empty());
    EXPECT_EQ(linhas(*tela), (std::vector<LinhaTela>{{"Falhou o envio", "#ff0000", true}}));
    // No warning even with country 5860, as the warning belongs to the lines a host takes.
    EXPECT_TRUE(dialogos->messages().isEmpty());
}

}  // namespace
}  // namespace kavro::test::monitoramento
