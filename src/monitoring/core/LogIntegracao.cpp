#include "monitoring/core/LogIntegracao.h"

#include "platform/MascaraSegredos.h"
#include "platform/Query.h"
#include "platform/Session.h"
#include "platform/TextoResposta.h"

#include <QGuiApplication>
#include <QHash>
#include <QPalette>
#include <exception>
#include <utility>

namespace kavro::monitoring {

QColor corPreta() { return QColor(Qt::black); }
QColor corVermelha() { return QColor(Qt::red); }
// The named colour "green" (#008000), readable on white, not Qt's pure #00ff00.
QColor corVerde() { return QColor(0x00, 0x80, 0x00); }
QColor corAzul() { return QColor(Qt::blue); }
QColor corDestaque() { return QGuiApplication::palette().color(QPalette::Highlight); }

QString palavraTipo(int tipo) {
    switch (tipo) {
    case Inclusao: return QStringLiteral("INCLUSÃO");
    case Alteracao: return QStringLiteral("ALTERAÇÃO");
    case Consulta: return QStringLiteral("CONSULTA");
    case Exclusao: return QStringLiteral("EXCLUSÃO");
    case Patch: return QStringLiteral("PATCH");
    default: return {};
    }
}

QString identificadorComTipo(const QString& identificador, int tipo) {
    const QString palavra = palavraTipo(tipo);
    if (palavra.isEmpty()) return identificador;
    if (identificador.isEmpty()) return palavra;
    return identificador + ' ' + palavra;
}

ClasseStatus classificaStatus(int status, bool falha) {
    ClasseStatus classe;
    if (status >= 200 && status <= 299) {
        classe.situacao = QStringLiteral("Integração Concluida");
        classe.resolve = 0;
    } else if (status >= 300 && status <= 414) {
        classe.situacao = QStringLiteral("Integração Pendente (Cliente)");
    } else if (status >= 500 && status <= 511) {
        classe.situacao = QStringLiteral("Integração Pendente (Servidor)");
    } else if (status == 999) {
        classe.situacao = QStringLiteral("Integração Pendente (Falha)");
    } else {
        classe.situacao = QStringLiteral("ERRO DESCONHECIDO");
    }
    // A failure never reads as done: a refusal inside a 2xx reply, or a status left over from
    // an earlier call, stays pending for the console.
    if (falha) {
        if (classe.resolve == 0) classe.situacao = QStringLiteral("Integração Pendente (Falha)");
        classe.resolve = 1;
    }
    return classe;
}

QString corta2000(const QString& texto) {
    // The columns count characters; a pair of surrogates is one and is never split.
    constexpr int limite = 2000;
    qsizetype unidades = 0;
    for (int caracteres = 0; caracteres < limite && unidades < texto.size(); ++caracteres) {
        const bool par = texto.at(unidades).isHighSurrogate() && unidades + 1 < texto.size() &&
                         texto.at(unidades + 1).isLowSurrogate();
        unidades += par ? 2 : 1;
    }
    return texto.left(unidades);
}

QString mascaraSegredos(const QString& texto, const QStringList& segredos) {
    return platform::mascaraSegredos(texto, segredos);
}

void LogAdiado::termina(const std::function<void(const LinhaLog&)>& grava) {
    if (m_nivel == 0) return;
    if (--m_nivel > 0) return;
    const QVector<LinhaLog> linhas = std::exchange(m_linhas, {});
    // Every row is tried; the first failure is raised after the others were written.
    std::exception_ptr primeiraFalha;
    for (const LinhaLog& linha : linhas) {
        try {
            grava(linha);
        } catch (...) {
            if (!primeiraFalha) primeiraFalha = std::current_exception();
        }
    }
    if (primeiraFalha) std::rethrow_exception(primeiraFalha);
}

namespace {
// Constant-initialised: nothing at load time depends on another file.
quint64 g_movimentosDePonteiro = 0;
int g_execucoesComPonteiros = 0;

QHash<qint64, QString>& ponteirosGravados() {
    static QHash<qint64, QString> gravados;
    return gravados;
}

bool ponteiroJaEsta(const LinhaLog& linha) {
    if (g_execucoesComPonteiros == 0) return false;
    const auto gravado = ponteirosGravados().constFind(linha.idIntegracaoRecurso);
    return gravado != ponteirosGravados().constEnd() && *gravado == linha.timestampLog;
}

// Only a move that is committed once the statement ends is remembered: one inside an open
// transaction may still be undone, and forgets what the run knew of that pointer.
void lembraPonteiro(const LinhaLog& linha) {
    if (g_execucoesComPonteiros == 0) return;
    if (platform::Session::inTransaction())
        ponteirosGravados().remove(linha.idIntegracaoRecurso);
    else
        ponteirosGravados().insert(linha.idIntegracaoRecurso, linha.timestampLog);
}
}  // namespace

PonteirosDaExecucao::PonteirosDaExecucao() {
    if (g_execucoesComPonteiros++ == 0) ponteirosGravados().clear();
}

PonteirosDaExecucao::~PonteirosDaExecucao() {
    if (--g_execucoesComPonteiros == 0) ponteirosGravados().clear();
}

void ponteiroGravadoFora(qint64 idIntegracaoRecurso) { ponteirosGravados().remove(idIntegracaoRecurso); }

quint64 movimentosDePonteiro() { return g_movimentosDePonteiro; }

void gravaLinhaLog(const LinhaLog& linha) {
    // One round trip for a row written at once: the number is taken in the insert itself, which
    // the same session runs right after (a failed insert uses up a number, as before).
    const QString numero = linha.idIntegracaoLog == 0 ? QStringLiteral("nextval('kavro_mat.sq_integracao_log')")
                                                       : QStringLiteral(":id_integracao_log");
    platform::Query insere(QStringLiteral(
        "INSERT INTO kavro_mat.integracao_log (id_integracao_log, id_integracao_recurso, timestamp_log, "
        "identificador, chave, situacao, json_envio, json_retorno, mensagem_retorno, resolve_integracao) "
        "VALUES (%1, :id_integracao_recurso, :timestamp_log, :identificador, :chave, :situacao, "
        ":json_envio, :json_retorno, :mensagem_retorno, :resolve_integracao)").arg(numero));
    if (linha.idIntegracaoLog != 0) insere.bind("id_integracao_log", linha.idIntegracaoLog);
    insere.bind({{"id_integracao_recurso", linha.idIntegracaoRecurso},
                 {"timestamp_log", linha.timestampLog},
                 {"identificador", linha.identificador},
                 {"chave", linha.chave},
                 {"situacao", linha.situacao},
                 {"json_envio", linha.jsonEnvio},
                 {"json_retorno", linha.jsonRetorno},
                 {"mensagem_retorno", linha.mensagemRetorno},
                 {"resolve_integracao", linha.resolveIntegracao}});
    insere.exec();
    if (!linha.movePonteiro || ponteiroJaEsta(linha)) return;
    // Should the update fail, what the run knew of this pointer no longer holds.
    ponteirosGravados().remove(linha.idIntegracaoRecurso);
    platform::Query::execute(
        QStringLiteral("UPDATE kavro_mat.integracao_recurso SET ponteiro_integracao = :ponteiro "
                       "WHERE id_integracao_recurso = :id_integracao_recurso"),
        {{"ponteiro", linha.timestampLog}, {"id_integracao_recurso", linha.idIntegracaoRecurso}});
    ++g_movimentosDePonteiro;
    lembraPonteiro(linha);
}

}  // namespace kavro::monitoring
