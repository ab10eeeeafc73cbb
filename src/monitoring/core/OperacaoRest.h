#pragma once
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

namespace kavro::monitoring {

class ContextoMonitoramento;

// The configuration row of one resource of one API, as `Q_ParametrosIntegracao` holds it after
// `leConfiguracao` (every text empty when no row matched).
struct ConfiguracaoRecurso {
    bool encontrado = false;
    qint64 idIntegracaoApi = 0;
    QString integracao;   // NOME
    QString operador;     // DOMINIO, trimmed
    QString usuario;      // trimmed
    QString senha;        // trimmed; never written anywhere
    QString token;        // trimmed
    QString nomeRecurso;  // upper-cased
    QString recurso;      // URL immediately followed by STORED_PROCEDURE
    qint64 idIntegracaoRecurso = 0;
    QString dataInicial;  // the pointer, "dd/mm/yyyy hh24:mi:ss" ("" when empty or unreadable)
    QString dataFinal;    // the server date plus one day, same form
};

// Closes and reopens the context's `Q_ParametrosIntegracao` for the API and the resource name
// (matched ignoring case) and returns its row.
ConfiguracaoRecurso leConfiguracao(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso);

// Upper-cases the letters a to z only ("ç" stays as it is).
QString maiusculasAscii(const QString& texto);

enum class MetodoRest { Get, Post, Put };

// A reply as an operation reads it.
struct RespostaRest {
    bool lida = false;  // false: network error or time-out (status 0, empty text)
    int status = 0;
    QString texto;      // the reply text ("" when none)
    // The reply parsed as a JSON object; nullopt when it is not JSON at all. A reply that is
    // JSON but not an object fails the call (it never gets here).
    std::optional<nlohmann::ordered_json> objeto;
    QString erroRede;   // the client's text for a failure without a reply
};

// What one operation of the common template chooses; the runner does the rest.
struct Operacao {
    QString linhaProgresso;   // the black line written first (none when empty)
    QString recursoProprio;   // vRecurso of the operation's failures
    MetodoRest metodo = MetodoRest::Post;
    // Placeholders of the configured path (":name", every occurrence, exact case) and their
    // values; each value is encoded as one URL component.
    QList<QPair<QString, QString>> marcadores;
    // Appended to the address after the placeholders: `anexo` encoded as one URL component,
    // `consulta` as is (a query string the operation built from encoded values).
    QString anexo;
    QString consulta;
    // The body: a JSON object or array (keys in their order). GET sends "{}".
    nlohmann::ordered_json corpo = nlohmann::ordered_json::object();
    // The request text of the log and of vJsonEnvio, when it is not the body's text (Pathfind's
    // "Apenas url: " + address, for example).
    std::optional<QString> textoEnvio;
    QList<QPair<QByteArray, QByteArray>> cabecalhos;
    // Runs once the checks passed, just before the request leaves (never for one that is not
    // sent): what must be on record should its reply be lost. An error here ends the call with
    // nothing sent.
    std::function<void()> antesDoEnvio;
    // The service's success test; the Ravex test by default.
    std::function<bool(const RespostaRest&)> sucesso;
    // Success (inside the protected block; an exception here is a failure): store the returned
    // identifier, write the green line and the log row (`registraSucesso` helps).
    std::function<void(const RespostaRest&)> aoConcluir;
    // A reply that fails the success test and is not a failure for this operation (a notice, a
    // "not found"): returns the operation's result. Unset: the reply is a failure.
    std::function<bool(const RespostaRest&)> aoRecusar;
    // Which replies that fail the success test `aoRecusar` takes; any other is a failure (its
    // pending row written): every one; only the service's own refusal in a readable reply
    // (`recusaDoServico`); only a "not found" of a look-up (`naoEncontrado`).
    enum class Recusa { Qualquer, DoServico, NaoEncontrado };
    Recusa recusa = Recusa::Qualquer;
    // Failure texts: vIdentificador and the red line made from the reply text.
    QString identificadorFalha;
    std::function<QString(const QString& resposta)> linhaFalha;
    // After a failure: raise the silent abort (true), or return false. An operation that returns
    // false writes its pending log row itself, since no handler will.
    bool falhaAborta = true;
    // Failed credential and resource checks raise the silent abort (true), or only report, set
    // vErro and return false; and while vErro is set nothing is sent (the state and city
    // look-ups).
    bool verificacoesAbortam = true;
};

// The time-out of every call of the monitoring services (REST operations, authentication,
// ApisulLog), read at each call: the installation's web-service time-out setting
// (services::webServiceTimeoutMs, 30 seconds when unset). A test may set one of its own
// instead; 0 gives the setting back.
int tempoLimiteMs();
void defineTempoLimiteMs(int ms);

// Runs one operation: progress line, configuration, checks, request (tempoLimiteMs, the
// context's authorisation; a 401 answered to a reused token gets one new token and one repeat),
// success test, then success or failure as the operation chose. Returns the operation's result.
bool executaOperacao(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso,
                     const Operacao& operacao);

// The success path's common end: vStatusCode, the green line (none when empty) and the log
// row of kind 0 with the reply and request texts of the call.
void registraSucesso(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso,
                     const RespostaRest& resposta, const QString& textoEnvio, const QString& linhaVerde,
                     const QString& identificador, const QString& chave);

// The Ravex test: status 200 and "success" read as "true".
bool sucessoRavex(ContextoMonitoramento& contexto, const RespostaRest& resposta);

// The service's own refusal: a reply read whole, below 500, that is a JSON object whose
// "success" reads "false". Anything else that fails the success test (an unreadable, cut or empty
// body, plain text, another shape) is no answer of the service.
bool recusaDoServico(const RespostaRest& resposta);

// A look-up's "not found": a 404, or the service's own refusal in a 200. Any other failed
// look-up is a failure: nothing may be created on its account, it could exist already.
bool naoEncontrado(const RespostaRest& resposta);

// The text of a reply for a red line or a pending row: what stopped the call when no reply was
// read, "(resposta vazia)" for an empty body, else the body. Never empty.
QString textoDaResposta(const RespostaRest& resposta);

// Raises, for a status of 400 to 499, the message of the status; nothing for any other.
void VerificaStatusHTTP(int status);

// The steps 2-4 on their own, for callers that send by themselves (the route import, the
// authentication): reads the configuration and checks credentials and resource, writing the
// red lines and failure fields; aborts (or returns nullopt when `aborta` is false).
std::optional<ConfiguracaoRecurso> configuracaoVerificada(ContextoMonitoramento& contexto, double AIdAPI,
                                                          const QString& ARecurso, const QString& recursoProprio,
                                                          bool aborta = true);

// Sends one request with the context's client and authorisation (steps 5 and 6): the address,
// method, body text and headers given. Never raises for the reply's status; a reply that is JSON
// but not an object is returned with `objeto` unset and `lida` true (the caller decides).
RespostaRest enviaRequisicao(ContextoMonitoramento& contexto, MetodoRest metodo, const QString& endereco,
                             const QByteArray& corpo, const QList<QPair<QByteArray, QByteArray>>& cabecalhos = {},
                             const QByteArray& tipoConteudo = "application/json");

// The address of a resource with its placeholders replaced and values appended (see Operacao).
QString montaEndereco(const QString& recurso, const QList<QPair<QString, QString>>& marcadores,
                      const QString& anexo = {}, const QString& consulta = {});

}  // namespace kavro::monitoring
