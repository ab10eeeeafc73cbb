/*
 * Finds the settings a call needs (address, user, password, token, date range), keeps them while a
 * run lasts and checks them before the call. configuracaoVerificada asks configuracaoDaExecucao,
 * which answers from the context's kept list or runs the select through leConfiguracao, which adds
 * the result to that list. Kept entries carry the pointer-move count of their reading, so a move
 * made elsewhere forces a new read, while ponteiroMovido carries them past the context's own
 * moves. Q_ParametrosIntegracao is shared state: it stays on the resource looked up last, and
 * masking takes the password from there.
 */
#include "monitoring/core/ConfiguracaoIntegracao.h"

#include "monitoring/core/ContextoMonitoramento.h"
#include "monitoring/core/LogIntegracao.h"
#include "monitoring/core/ValoresJson.h"
#include "platform/DataSet.h"
#include "platform/Errors.h"
#include "platform/MascaraSegredos.h"

namespace kavro::monitoring {

namespace {

// The pointer is read back in C++ so that a pointer no date can be read from gives "" instead of
// a database error in the middle of an action.
constexpr const char* kSqlConfiguracao = (
    "SELECT a.id_integracao_api, a.nome AS integracao, trim(a.dominio) AS operador, trim(a.usuario) AS usuario, "
    "trim(a.senha) AS senha, trim(a.token) AS token, upper(r.nome_recurso) AS nome_recurso, "
    "coalesce(a.url, '') || coalesce(r.stored_procedure, '') AS recurso, r.id_integracao_recurso, "
    "r.ponteiro_integracao AS ponteiro, to_char(kavro.sysdate()::date + 1, 'DD/MM/YYYY HH24:MI:SS') AS \"dataFinal\" "
    "FROM kavro_mat.integracao_api a "
    "JOIN kavro_mat.integracao_recurso r ON r.id_integracao_api = a.id_integracao_api "
    "WHERE a.id_integracao_api = :id_integracao_api AND upper(r.nome_recurso) = upper(:nome_recurso)");

// Qt pattern for the layout the select writes as DD/MM/YYYY HH24:MI:SS: here MM is the month, mm
// the minutes and HH the 24-hour clock.
constexpr const char* kFormatoPonteiro = "dd/MM/yyyy HH:mm:ss";

QString textoConfiguracaoIntegracao(const platform::DataSet& dados, const QString& coluna) { return dados.field(coluna).toString(); }

}  // namespace

// After trimming, the text must fit the format exactly: "05/03/2024 14:30:00" is read, while
// "31/02/2024 00:00:00" or a date without its time gives nullopt.
std::optional<QDateTime> lePonteiro(const QString& ponteiro) {
    const QDateTime d = QDateTime::fromString(ponteiro.trimmed(), QString::fromLatin1(kFormatoPonteiro));
    if (!d.isValid()) return std::nullopt;
    return d;
}

// Leaves the data set open on the row found, because segredosDoContexto reads the password from it
// later when it is the context's own. Without a row the result keeps its defaults and `encontrado`
// is not set to true.
ConfiguracaoRecurso leConfiguracaoEm(platform::DataSet& dados, double AIdAPI, const QString& ARecurso) {
    dados.close();
    dados.setSql(QString::fromLatin1(kSqlConfiguracao));
    dados.setParam(":id_integracao_api", static_cast<qint64>(AIdAPI));
    dados.setParam(":nome_recurso", ARecurso);
    dados.open();
    ConfiguracaoRecurso c;
    if (!dados.first()) return c;
    c.encontrado = true;
    c.idIntegracaoApi = dados.field("id_integracao_api").toLongLong();
    c.integracao = textoConfiguracaoIntegracao(dados, "integracao");
    c.operador = textoConfiguracaoIntegracao(dados, "operador");
    c.usuario = textoConfiguracaoIntegracao(dados, "usuario");
    c.senha = textoConfiguracaoIntegracao(dados, "senha");
    c.token = textoConfiguracaoIntegracao(dados, "token");
    c.nomeRecurso = textoConfiguracaoIntegracao(dados, "nome_recurso");
    c.recurso = textoConfiguracaoIntegracao(dados, "recurso");
    c.idIntegracaoRecurso = dados.field("id_integracao_recurso").toLongLong();
    const auto ponteiro = lePonteiro(textoConfiguracaoIntegracao(dados, "ponteiro"));
    c.dataInicial = ponteiro ? ponteiro->toString(QString::fromLatin1(kFormatoPonteiro)) : QString();
    // Tomorrow at midnight by the database's clock, so that a range ending here covers all of
    // today: on 05/03/2024 it is "06/03/2024 00:00:00".
    c.dataFinal = textoConfiguracaoIntegracao(dados, "dataFinal");
    return c;
}

// The read must come first: memorizaConfiguracaoLida copies the rows that Q_ParametrosIntegracao
// holds at that moment.
ConfiguracaoRecurso leConfiguracao(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso) {
    const ConfiguracaoRecurso configuracao = leConfiguracaoEm(*contexto.Q_ParametrosIntegracao, AIdAPI, ARecurso);
    contexto.memorizaConfiguracaoLida(AIdAPI, ARecurso, configuracao);
    return configuracao;
}

// Runs may nest, so the kept list is emptied when the count leaves 0. An inner run (1 to 2) goes
// on using what the outer one has read.
ContextoMonitoramento::Execucao::Execucao(ContextoMonitoramento& contexto) : m_contexto(contexto) {
    if (m_contexto.m_execucoes++ == 0) m_contexto.esqueceConfiguracaoLida();
}

// The list is dropped when the last open run ends (1 to 0); the end of an inner run leaves it to
// the outer one.
ContextoMonitoramento::Execucao::~Execucao() {
    if (--m_contexto.m_execucoes == 0) m_contexto.esqueceConfiguracaoLida();
}

void ContextoMonitoramento::memorizaConfiguracaoLida(double AIdAPI, const QString& ARecurso,
                                                    const ConfiguracaoRecurso& configuracao) {
    // Outside a run nothing is kept: a later action reads the settings the user has then.
    if (m_execucoes == 0) return;
    // The move count is stored with the entry; configuracaoDaExecucao compares it later to tell
    // whether the pointer may have changed since.
    ConfiguracaoLida lida{AIdAPI, ARecurso, configuracao, Q_ParametrosIntegracao->contents(), movimentosDePonteiro()};
    for (ConfiguracaoLida& kept : m_configuracoesLidas)
        if (kept.api == AIdAPI && kept.recurso == ARecurso) {
            // A new read replaces the entry of the same API and resource, so an outdated one
            // cannot be found ahead of it.
            kept = std::move(lida);
            return;
        }
    m_configuracoesLidas.append(std::move(lida));
}

// An entry serves while its move count equals the current one. Otherwise leConfiguracao reads
// again and replaces it. Names are compared exactly here, so another spelling in upper or lower
// case is read and kept apart.
ConfiguracaoRecurso ContextoMonitoramento::configuracaoDaExecucao(double AIdAPI, const QString& ARecurso) {
    if (m_execucoes > 0)
        for (const ConfiguracaoLida& kept : std::as_const(m_configuracoesLidas))
            if (kept.api == AIdAPI && kept.recurso == ARecurso && kept.movimentos == movimentosDePonteiro()) {
                // The data set holds the row of the resource in use, as a select would leave it.
                Q_ParametrosIntegracao->restore(kept.linhas);
                return kept.configuracao;
            }
    return leConfiguracao(*this, AIdAPI, ARecurso);
}

// Expects the count taken before the row was written. With entries at 7 and 5 and a write that
// takes the count from 7 to 8, the first goes on to 8 and stays usable; the second is skipped and
// will be read again.
void ContextoMonitoramento::ponteiroMovido(const LinhaLog& linha, quint64 movimentosAntes) {
    for (ConfiguracaoLida& kept : m_configuracoesLidas) {
        // One read before another context's or a deferred move holds an old pointer: not current.
        if (kept.movimentos != movimentosAntes) continue;
        ConfiguracaoRecurso& configuracao = kept.configuracao;
        if (configuracao.idIntegracaoRecurso == linha.idIntegracaoRecurso && configuracao.dataInicial != linha.timestampLog) {
            // Parsed and written back as leConfiguracaoEm does, so the kept start date has the
            // form a new select would give, or "" if unreadable.
            const auto ponteiro = lePonteiro(linha.timestampLog);
            configuracao.dataInicial = ponteiro ? ponteiro->toString(QString::fromLatin1(kFormatoPonteiro)) : QString();
        }
        // Entries of other resources are moved on too: this write did not touch their pointers,
        // and without the new count they would be read again for nothing.
        kept.movimentos = movimentosDePonteiro();
    }
}

// Changes a to z and nothing else: "rota-ç" becomes "ROTA-ç", where QString::toUpper would also
// change the ç.
QString maiusculasAscii(const QString& textoConfiguracaoIntegracao) {
    QString r = textoConfiguracaoIntegracao;
    for (QChar& c : r)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 'a' + 'A');
    return r;
}

// The select trims both columns, so a user or password made of spaces counts as missing.
bool credenciaisFaltam(const ConfiguracaoRecurso& configuracao) {
    return configuracao.usuario.isEmpty() || configuracao.senha.isEmpty();
}

// nomeRecurso comes from the select already in upper case, so only the requested name is
// converted. When no row was found it is empty, and a non-empty requested name therefore differs.
bool recursoDifere(const ConfiguracaoRecurso& configuracao, const QString& ARecurso) {
    return maiusculasAscii(ARecurso) != configuracao.nomeRecurso;
}

// No call was made, so the status is 999 and the request text is emptied; otherwise the failure
// would show the request of an earlier call.
void reportaFaltaCredenciais(ContextoMonitoramento& contexto, const QString& recursoProprio) {
    contexto.vStatusCode = 999;
    contexto.vRecurso = recursoProprio;
    contexto.vJsonEnvio.clear();
    contexto.vIdentificador = QStringLiteral("Autenticação Pendente");
    contexto.exibirLog(QStringLiteral("Atenção, recurso login não parametrizado no Console de Integração"),
                       corVermelha());
}

// `recursoProprio` names the failing operation in the failure fields, while the line shown to the
// user names `ARecurso`, the resource that was looked up.
void reportaRecursoDiferente(ContextoMonitoramento& contexto, const QString& recursoProprio, double AIdAPI,
                             const QString& ARecurso) {
    contexto.vStatusCode = 999;
    contexto.vRecurso = recursoProprio;
    contexto.vJsonEnvio.clear();
    contexto.vIdentificador = QStringLiteral("Recurso Pendente");
    contexto.exibirLog("Atenção, recurso " + ARecurso + " não parametrizado na API " + numeroCurto(AIdAPI) +
                           ", verifique no console de Integração.",
                       corVermelha());
}

// Returns the settings only when both checks pass. With `aborta` a failed check ends in Abort();
// without it the failure is marked in vErro and the caller gets nullopt, which it must test before
// calling.
std::optional<ConfiguracaoRecurso> configuracaoVerificada(ContextoMonitoramento& contexto, double AIdAPI,
                                                          const QString& ARecurso, const QString& recursoProprio,
                                                          bool aborta) {
    const ConfiguracaoRecurso configuracao = contexto.configuracaoDaExecucao(AIdAPI, ARecurso);
    const bool semCredenciais = credenciaisFaltam(configuracao);
    if (semCredenciais) {
        reportaFaltaCredenciais(contexto, recursoProprio);
        if (aborta) Abort();
    }
    // A caller that only reports runs both checks: a resource without a row shows both lines.
    const bool recursoErrado = recursoDifere(configuracao, ARecurso);
    if (recursoErrado) reportaRecursoDiferente(contexto, recursoProprio, AIdAPI, ARecurso);
    if (!semCredenciais && !recursoErrado) return configuracao;
    if (aborta) Abort();
    contexto.vErro = true;
    return std::nullopt;
}

// Collects the secrets from two places, the authorisation on the client and the row looked up
// last, since the two may belong to different resources.
QStringList segredosDoContexto(const ContextoMonitoramento& contexto) {
    QStringList segredos{contexto.accessToken, contexto.autorizacao.senha,
                         platform::credencialBasica(contexto.autorizacao.usuario, contexto.autorizacao.senha)};
    const platform::DataSet& config = *contexto.Q_ParametrosIntegracao;
    // The data set may be closed, empty or without these columns, for instance before the first
    // look-up; the client's own secrets are then the whole list.
    if (config.isOpen() && !config.eof() && config.hasField("senha")) {
        const QString senha = config.field("senha").toString().trimmed();
        segredos << senha;
        if (config.hasField("usuario"))
            segredos << platform::credencialBasica(config.field("usuario").toString().trimmed(), senha);
    }
    return segredos;
}

// The secrets are gathered at each call, so they follow the token and the settings row current at
// that moment.
QString mascarado(const ContextoMonitoramento& contexto, const QString& textoConfiguracaoIntegracao) {
    return mascaraSegredos(textoConfiguracaoIntegracao, segredosDoContexto(contexto));
}

}  // namespace kavro::monitoring
