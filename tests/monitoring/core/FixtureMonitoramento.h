#pragma once
// The fixtures are built with designated initializers; the fields left out keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
// The fixture every monitoring test shares: a loopback fake of the outside service, scripted
// dialogs with a pinned clock, the integration configuration of one company written as the
// cluster's owner, the screen or a context of its own for the operations, and readers of their
// coloured lines and of the integration log.
#include "monitoring/core/ContextoGravado.h"
#include "monitoring/core/LogIntegracao.h"
#include "monitoring/core/OperacaoRest.h"
#include "monitoring/screen/TF_IntegracaoMonitoramentoViagens.h"
#include "monitoring/core/LinhasLog.h"
#include "simulator/ServidorFalso.h"
#include "support/DatabaseTest.h"
#include "support/ScriptedDialogs.h"
#include "support/SecretRegistry.h"
#include "support/SqlLiteral.h"
#include "support/TestDatabase.h"

#include <QDateTime>
#include <QFont>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QVariant>
#include <memory>
#include <ostream>
#include <vector>

namespace kavro::test::monitoramento {

// The credentials the fixtures store. They are read by the application and must never be sent
// back to the database nor shown: registered, so the server-log scan looks for them.
inline const QString kSenhaApi = registerSecret("senha da API de monitoramento", "s3nh4-Api-M0nit");
inline const QString kTokenGuardado = registerSecret("token guardado de monitoramento", "tok-guardado-7f3a9c21");

using kavro::test::literalSql;

// One KAVRO_MAT.INTEGRACAO_API row. An empty url is the fake server's address.
struct ApiTeste {
    qint64 id = 1;
    QVariant nome = "Ravex";
    QVariant dominio = "OPERACAO-1";
    QVariant usuario = "usuario.teste";
    QVariant senha = kSenhaApi;
    QVariant token;
    QString url;
};

// One KAVRO_MAT.INTEGRACAO_RECURSO row; the pointer is a text "dd/mm/yyyy hh:mm:ss" or null.
struct RecursoTeste {
    qint64 id = 0;
    qint64 api = 1;
    QString nome;
    QString caminho;
    QVariant ponteiro;
};

// The monitoring parameters of a company (KAVRO_VEN.PARAMETROS).
struct EmpresaTeste {
    int codigo = 4;
    QVariant layout = "X";
    QVariant idApiRavex = 1;
    QVariant idApiPathfind;
    QVariant idApiTrafegus;
    QVariant idApiApisul;
    QVariant idEmpresaRavex = "10";
    QVariant idEmbarcadorRavex = "20";
    QVariant fretePadrao = "C";
};

// One KAVRO_MAT.INTEGRACAO_LOG row as written.
struct LogGravado {
    qint64 id = 0;
    qint64 idRecurso = 0;
    QString timestamp;
    QString identificador;
    QString chave;
    QString situacao;
    QString jsonEnvio;
    QString jsonRetorno;
    QString mensagemRetorno;
    int resolve = 0;
};

// A service gone silent: a listener on 127.0.0.1 (a free port) that takes every connection and
// never sends a byte back.
class ServicoMudo {
public:
    ServicoMudo() { m_ouvinte.listen(QHostAddress::LocalHost, 0); }
    bool ouvindo() const { return m_ouvinte.isListening(); }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_ouvinte.serverPort()); }
    // Whether a call reached it (a connection taken and left unanswered).
    bool procurado() const { return m_ouvinte.hasPendingConnections(); }

private:
    QTcpServer m_ouvinte;
};

class FixtureMonitoramento : public DatabaseTest {
protected:
    // The pinned local time of the workstation.
    static QDateTime agora() { return QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9)); }
    static QString textoData(const QDateTime& d) { return d.toString("dd/MM/yyyy hh:mm:ss"); }

    void SetUp() override {
        DatabaseTest::SetUp();
        dialogos = std::make_unique<ScriptedDialogs>();
        dialogos->setLocalNow(agora());
        monitoring::defineTempoLimiteMs(10000);  // generous: a loaded machine or a sanitized build is slow
        apagaConfiguracao();
    }
    void TearDown() override {
        monitoring::defineTempoLimiteMs(0);  // the installation's setting again
        dialogos.reset();
        DatabaseTest::TearDown();
    }

    // Removes every log row, resource and API (the program's database is shared by its tests).
    static void apagaConfiguracao() {
        asOwner("DELETE FROM kavro_mat.integracao_log");
        asOwner("DELETE FROM kavro_mat.integracao_recurso");
        asOwner("UPDATE kavro_ven.parametros SET id_api_carga_pathfind = NULL, id_api_carga_trafegus = NULL, "
                "id_api_ravex = NULL, id_api_apisul = NULL");
        asOwner("DELETE FROM kavro_mat.integracao_api");
    }

    static void apagaLogs() { asOwner("DELETE FROM kavro_mat.integracao_log"); }

    // The credentials are written with statement logging off, so the server log holds them only
    // when the application itself sends them.
    void criaApi(const ApiTeste& a) {
        const QString url = a.url.isEmpty() ? QString::fromStdString(servidor.base()) : a.url;
        asOwner("SET log_statement = 'none'");
        asOwner(QString("INSERT INTO kavro_mat.integracao_api (id_integracao_api, nome, dominio, usuario, senha, token, url) "
                        "VALUES (%1, %2, %3, %4, %5, %6, %7)")
                    .arg(a.id)
                    .arg(literalSql(a.nome), literalSql(a.dominio), literalSql(a.usuario), literalSql(a.senha),
                         literalSql(a.token), literalSql(url)));
        asOwner("RESET log_statement");
    }

    static void criaRecurso(const RecursoTeste& r) {
        asOwner(QString("INSERT INTO kavro_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, "
                        "stored_procedure, ponteiro_integracao, frequencia) VALUES (%1, %2, %3, %4, %5, 0)")
                    .arg(r.id)
                    .arg(r.api)
                    .arg(literalSql(r.nome), literalSql(r.caminho), literalSql(r.ponteiro)));
    }

    static void definePonteiro(qint64 idRecurso, const QVariant& ponteiro) {
        asOwner(QString("UPDATE kavro_mat.integracao_recurso SET ponteiro_integracao = %1 WHERE id_integracao_recurso = %2")
                    .arg(literalSql(ponteiro))
                    .arg(idRecurso));
    }

    // The company (created when missing, its user allowed) with these monitoring parameters.
    static void configuraEmpresa(const EmpresaTeste& e) {
        const QString usuario = literalSql(TestDatabase::instance().env().user);
        asOwner(QString("INSERT INTO kavro_fis.empresa (codigo_empresa, razao_social) VALUES (%1, 'Empresa %1') "
                        "ON CONFLICT DO NOTHING")
                    .arg(e.codigo));
        asOwner(QString("INSERT INTO kavro.usuario_empresa (usuario, codigo_empresa) VALUES (%1, %2) ON CONFLICT DO NOTHING")
                    .arg(usuario)
                    .arg(e.codigo));
        asOwner(QString("INSERT INTO kavro_ven.parametros (codigo_empresa, frete_padrao, layout_integracao, "
                        "id_api_ravex, id_api_carga_pathfind, id_api_carga_trafegus, id_api_apisul, id_empresa_ravex, "
                        "id_embarcador_ravex) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9) "
                        "ON CONFLICT (codigo_empresa) DO UPDATE SET frete_padrao = EXCLUDED.frete_padrao, "
                        "layout_integracao = EXCLUDED.layout_integracao, id_api_ravex = EXCLUDED.id_api_ravex, "
                        "id_api_carga_pathfind = EXCLUDED.id_api_carga_pathfind, "
                        "id_api_carga_trafegus = EXCLUDED.id_api_carga_trafegus, id_api_apisul = EXCLUDED.id_api_apisul, "
                        "id_empresa_ravex = EXCLUDED.id_empresa_ravex, id_embarcador_ravex = EXCLUDED.id_embarcador_ravex")
                    .arg(e.codigo)
                    .arg(literalSql(e.fretePadrao), literalSql(e.layout), literalSql(e.idApiRavex), literalSql(e.idApiPathfind),
                         literalSql(e.idApiTrafegus), literalSql(e.idApiApisul), literalSql(e.idEmpresaRavex),
                         literalSql(e.idEmbarcadorRavex)));
    }

    // The usual Ravex set-up: company 4 on API 1 at the fake, its "Authenticate" resource.
    void configuraRavex(const QVariant& token = {}, const QVariant& ponteiroToken = {}) {
        criaApi({.id = 1, .token = token});
        criaRecurso({.id = 1, .api = 1, .nome = "Authenticate", .caminho = "/oauth/token", .ponteiro = ponteiroToken});
        configuraEmpresa({});
    }

    std::unique_ptr<monitoring::TF_IntegracaoMonitoramentoViagens> novaTela(int empresa = 4, int idApi = 1) {
        auto tela = std::make_unique<monitoring::TF_IntegracaoMonitoramentoViagens>();
        tela->vCodigoEmpresa = empresa;
        tela->vIdApi = idApi;
        return tela;
    }

    // A context of the operations alone, hosted by a recorder of its lines.
    std::unique_ptr<ContextoGravado> novoContexto(int empresa = 4, int idApi = 1) {
        auto contexto = std::make_unique<ContextoGravado>();
        contexto->vCodigoEmpresa = empresa;
        contexto->vIdApi = idApi;
        return contexto;
    }

    // The progress log's lines (empty blocks left out), with the format of each line's text.
    static std::vector<LinhaTela> linhas(const monitoring::TF_IntegracaoMonitoramentoViagens& tela) {
        return linhasDoLog(*tela.memoRetorno);
    }
    static std::vector<LinhaTela> linhas(const ContextoGravado& contexto) { return contexto.linhas(); }
    template <class Hospede>
    static QStringList textosLinhas(const Hospede& tela) {
        QStringList t;
        for (const LinhaTela& l : linhas(tela)) t << l.texto;
        return t;
    }

    std::vector<LogGravado> logs() {
        std::vector<LogGravado> resultado;
        QSqlQuery q(db);
        q.exec("SELECT id_integracao_log, id_integracao_recurso, timestamp_log, identificador, chave, situacao, json_envio, "
               "json_retorno, mensagem_retorno, resolve_integracao FROM kavro_mat.integracao_log ORDER BY id_integracao_log");
        while (q.next())
            resultado.push_back({q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toString(),
                                 q.value(3).toString(), q.value(4).toString(), q.value(5).toString(), q.value(6).toString(),
                                 q.value(7).toString(), q.value(8).toString(), q.value(9).toInt()});
        return resultado;
    }

    static QString ponteiro(qint64 idRecurso) {
        return scalar("SELECT ponteiro_integracao FROM kavro_mat.integracao_recurso WHERE id_integracao_recurso = :id",
                      {{":id", idRecurso}})
            .toString();
    }
    static QString tokenGravado(qint64 idApi) {
        return scalar("SELECT token FROM kavro_mat.integracao_api WHERE id_integracao_api = :id", {{":id", idApi}})
            .toString();
    }

    // A scripted Ravex token answer (a password grant's reply).
    void respondeToken(const QString& token, int status = 200, const std::string& caminho = "/oauth/token") {
        simulator::RespostaRoteirizada r;
        r.status = status;
        r.corpo = QString(R"({"access_token":"%1","token_type":"bearer","expires_in":7200})").arg(token).toStdString();
        servidor.responde("POST", caminho, r);
    }
    void responde(const std::string& metodo, const std::string& caminho, int status, const std::string& corpo,
                  int atrasoMs = 0) {
        simulator::RespostaRoteirizada r;
        r.status = status;
        r.corpo = corpo;
        r.atrasoMs = atrasoMs;
        servidor.responde(metodo, caminho, r);
    }

    // Every text a user or the console could read: lines, log rows and the failure fields.
    template <class Hospede>
    std::vector<QString> textosVisiveis(const Hospede& tela) {
        std::vector<QString> t;
        for (const LinhaTela& l : linhas(tela)) t.push_back(l.texto);
        for (const LogGravado& l : logs())
            for (const QString& s : {l.identificador, l.chave, l.jsonEnvio, l.jsonRetorno, l.mensagemRetorno}) t.push_back(s);
        for (const QString& s : {tela.vJsonEnvio, tela.vJsonRetorno, tela.vIdentificador}) t.push_back(s);
        return t;
    }

    simulator::ServidorFalso servidor;
    std::unique_ptr<ScriptedDialogs> dialogos;
};

}  // namespace kavro::test::monitoramento
