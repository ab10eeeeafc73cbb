/*
 * Registers a trip's vehicle, driver, assistant and carrier with the Trafegus REST service and
 * keeps most of the codes it answers with. A look-up asks for an item by its key: a code found
 * goes to the item's own row, where one is kept, and an explicit "not found" starts the matching
 * send. The public functions only fill a description (`Busca`, `Envio` or `Atualizacao`) and hand
 * it to one of three runners, which hold the order of checks, call, log row and error report.
 * Results travel through the shared context: its status, resource, JSON and message fields
 * describe the last call, and `vErro` tells the caller to stop. The load list's query must be open
 * beforehand, and the carrier's send reads the row its look-up opened.
 */
#include "monitoring/trafegus/OperacoesTrafegusCadastros.h"

#include "frame/InstallationSetting.h"
#include "monitoring/core/ConfiguracaoIntegracao.h"
#include "monitoring/core/IdentificadorRetornado.h"
#include "monitoring/core/JsonCampos.h"
#include "monitoring/core/LogIntegracao.h"
#include "monitoring/core/OperacaoRest.h"
#include "monitoring/core/RequisicaoRest.h"
#include "monitoring/trafegus/RespostasTrafegus.h"
#include "monitoring/core/ContextoMonitoramento.h"
#include "monitoring/core/ValoresJson.h"
#include "platform/DataSet.h"
#include "platform/Errors.h"

#include <QRegularExpression>
#include <exception>

namespace kavro::monitoring {

namespace {

using Json = nlohmann::ordered_json;

// The joins to carrier, driver and assistants are left joins, so a load list without some of them
// still yields its row, with those columns null. `possui_entregador` is computed from the load
// list's own codes rather than from the joined rows, and it is the flag the trip flow tests before
// looking the assistant up.
const char* const kSqlBuscaAjudanteRomaneio = R"SQL(
SELECT t.razao_social,
       fm.nome AS motorista_nome,
       e1.id_entidade AS id_entidade_entregador, e1.cpf_cnpj AS cpf_cnpj_entregador, f1.nome AS entregador_nome,
       e2.id_entidade AS id_entidade_entregador2, e2.cpf_cnpj AS cpf_cnpj_entregador2, f2.nome AS entregador_nome2,
       substr(kavro_fro.descricao_equipamento(r.codigo_veiculo), 1, 100) AS veiculo_descricao,
       CASE WHEN r.codigo_entregador IS NULL AND r.codigo_entregador2 IS NULL THEN 0 ELSE 1 END AS possui_entregador
  FROM kavro_ven.romaneio r
  LEFT JOIN kavro_ven.transportadora t ON t.sequencial_transportadora = r.sequencial_transportadora
  LEFT JOIN kavro_rh.funcionario fm ON fm.codigo_funcionario = r.codigo_motorista
  LEFT JOIN kavro_rh.funcionario f1 ON f1.codigo_funcionario = r.codigo_entregador
  LEFT JOIN kavro_ven.entidade e1 ON e1.id_entidade = f1.id_entidade
  LEFT JOIN kavro_rh.funcionario f2 ON f2.codigo_funcionario = r.codigo_entregador2
  LEFT JOIN kavro_ven.entidade e2 ON e2.id_entidade = f2.id_entidade
 WHERE r.codigo_empresa = :codigo_empresa AND r.sequencial_romaneio = :sequencial_romaneio
)SQL";

// A load list that is not cancelled (a null situation is not cancelled) with its invoices; company
// 0 stands for any company.
const char* const kSqlInserirViagemTrafegus = R"SQL(
SELECT r.sequencial_romaneio AS viag_codigo_externo,
       CASE WHEN bool_or(ns.uf_dest <> ns.uf) THEN '2' ELSE '1' END AS viag_ttra_codigo,
       p.codigo_pgr_padrao AS viag_pgpg_codigo,
       t.cgc AS documento_transportador,
       t.razao_social,
       t.id_entidade,
       round(sum(ns.valor_total), 2) AS viag_valor_carga
  FROM kavro_mat.nota_saida ns
  JOIN kavro_ven.romaneio r ON r.sequencial_romaneio = ns.sequencial_romaneio
  LEFT JOIN kavro_ven.parametros p ON p.codigo_empresa = r.codigo_empresa
  JOIN kavro_ven.transportadora t ON t.sequencial_transportadora = r.sequencial_transportadora
 WHERE r.sequencial_romaneio = :sequencial_romaneio
   AND (CAST(:codigo_empresa AS integer) = 0 OR r.codigo_empresa = :codigo_empresa)
   AND COALESCE(r.situacao, ' ') <> 'C'
 GROUP BY r.sequencial_romaneio, p.codigo_pgr_padrao, t.cgc, t.razao_social, t.id_entidade
)SQL";

// The dataset property in which `abreParaRomaneio` notes the company and load list a query was
// opened for; `buscaAjudanteRomaneio` compares it to decide whether the open rows still apply.
const char* const kPropriedadeRomaneio = "romaneioAberto";

// The dataset is handed out by the context under its name and merely pointed to here, so callers
// must not delete it.
platform::DataSet* dadosDoContexto(ContextoMonitoramento& contexto, const char* nome, const char* sql) {
    return &contexto.consultaNomeada(QString::fromLatin1(nome), QString::fromUtf8(sql));
}

// Both queries take the same two parameters, so one routine opens either of them.
void abreParaRomaneio(ContextoMonitoramento& contexto, platform::DataSet* dados) {
    const auto romaneio = static_cast<qint64>(contexto.vSequencialRomaneio);
    dados->close();
    dados->setParam(":codigo_empresa", contexto.vCodigoEmpresa);
    dados->setParam(":sequencial_romaneio", romaneio);
    dados->open();
    // Written after `open()`, so the note names rows that were really opened. Company 3 with load
    // list 1520 gives "3/1520"; `buscaAjudanteRomaneio` must build its text in exactly the same
    // form, or it would reopen the query at every read.
    dados->setProperty(kPropriedadeRomaneio,
                       QString::number(contexto.vCodigoEmpresa) + '/' + QString::number(romaneio));
}

// Reads the current row of a query this code never opens, so the context must already stand on the
// load list before an operation is called.
QString romaneio(ContextoMonitoramento& contexto, const char* coluna) {
    return textoCampoOuVazio(contexto.Q_Romaneio, QString::fromLatin1(coluna));
}
// Going through `buscaAjudanteRomaneio` lets the first column read open the query and the
// following ones reuse its row.
QString ajudante(ContextoMonitoramento& contexto, const char* coluna) {
    return textoCampoOuVazio(buscaAjudanteRomaneio(contexto), QString::fromLatin1(coluna));
}
// Passes false so that reading a column never reopens the query. The values are those of the last
// opening, which for the carrier is done at the start of `BuscarTransportador`.
QString viagemTrafegusCadastros(ContextoMonitoramento& contexto, const char* coluna) {
    return textoCampoOuVazio(inserirViagemTrafegus(contexto, false), QString::fromLatin1(coluna));
}
QString numeroRomaneio(const ContextoMonitoramento& contexto) { return numeroCurto(contexto.vSequencialRomaneio); }

// A reply that is not a JSON object (not JSON at all, or another kind of value).
[[noreturn]] void respostaInvalida() {
    throw AppError(QStringLiteral("A resposta da Trafegus não é um objeto JSON."));
}

// The reply read as an object (also refused when nested past the limit).
Json objetoDa(const RespostaRest& resposta) {
    // Parses the text anew at each call. The runners also call this just for its refusal and drop
    // the result, before they read members from the raw text.
    auto objeto = objetoTrafegus(resposta.texto);
    if (!objeto) respostaInvalida();
    return std::move(*objeto);
}

// A reply member read directly on the object, with its kind (an id is checked by it). A reply
// without the member fails the call.
CampoJson campoDoTopo(const RespostaRest& resposta, const char* chave) {
    const Json objeto = objetoDa(resposta);
    const auto it = objeto.find(chave);
    if (it == objeto.end())
        throw AppError(QString("A resposta da Trafegus não trouxe \"%1\".").arg(QString::fromLatin1(chave)));
    // A text gives its content without quotes and keeps the kind Texto, which is how `codigoVazio`
    // can tell an empty code from other values.
    if (it->is_string()) return {QString::fromStdString(it->get<std::string>()), CampoJson::Tipo::Texto};
    // Invalid UTF-8 is replaced instead of raising, so a damaged reply cannot turn this read into
    // an encoding error.
    const QString texto =
        QString::fromStdString(it->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    // Only whole numbers count as Numero: 123 becomes the text "123" of that kind, while 12.5,
    // true, null, a list or an object falls to Literal below, for the identifier check to judge.
    if (it->is_number_integer()) return {texto, CampoJson::Tipo::Numero};
    return {texto, CampoJson::Tipo::Literal};
}

// The service's explicit "not found" of a look-up: the code given as an empty text.
bool codigoVazio(const CampoJson& campo) { return campo.tipo == CampoJson::Tipo::Texto && campo.texto.isEmpty(); }

// "codigo" of a look-up's reply, read as the forgiving look-up reads it, at whatever depth:
// nothing, or an empty text, is the service's "not found" (so the item is registered); a code
// given as a list or an object wherever the look-up went is no code and no "not found" either,
// and fails the look-up, since the item may exist already.
CampoJson codigoDaBusca(const RespostaRest& resposta) {
    // The kind is tested before the text, so a list or an object can never be mistaken for an
    // empty code and lead to a second registration.
    const CampoJson lido = campoJsonEscalar(resposta.texto, QStringLiteral("codigo"));
    if (lido.tipo == CampoJson::Tipo::Composto)
        throw AppError(QStringLiteral("A resposta aceita trouxe em \"codigo\" um valor que não é um identificador."));
    // Absent and empty are folded into one value, an empty Texto, the only form `codigoVazio`
    // accepts as "not found".
    if (lido.texto.isEmpty()) return {QString(), CampoJson::Tipo::Texto};
    return lido;
}

// The checks of every call. The driver's look-up raises its resource failure as an ordinary
// error instead of the red line and the silent abort.
void verificaConfiguracao(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso,
                          const QString& recursoProprio, bool recursoLevantaErro) {
    if (!recursoLevantaErro) {
        configuracaoVerificada(contexto, AIdAPI, ARecurso, recursoProprio);
        return;
    }
    // The driver's variant repeats the check step by step, because the two outcomes differ:
    // missing credentials are still reported and end in the silent abort, while a resource that
    // does not match raises an error with a message.
    const ConfiguracaoRecurso configuracao = leConfiguracao(contexto, AIdAPI, ARecurso);
    if (credenciaisFaltam(configuracao)) {
        reportaFaltaCredenciais(contexto, recursoProprio);
        Abort();
    }
    if (!recursoDifere(configuracao, ARecurso)) return;
    // The context is filled before the throw, so whoever catches the error finds the pending
    // status and resource already described. The sent JSON is emptied because no request was
    // built.
    contexto.vStatusCode = 999;
    contexto.vRecurso = recursoProprio;
    contexto.vJsonEnvio.clear();
    contexto.vIdentificador = QStringLiteral("Recurso Pendente");
    throw AppError("Atenção, recurso " + ARecurso + " não parametrizado na API " + numeroCurto(AIdAPI) +
                   ", verifique no console de Integração.");
}

// Steps before the request: the progress line, the checks and the application code (without it
// nothing is sent; it is reported like missing credentials and never shown).
QByteArray preparaChamada(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso,
                          const QString& progresso, const QString& recursoProprio, bool recursoLevantaErro = false) {
    // The order matters: the progress line comes first so that a failed check appears under it,
    // and the configuration is checked before the application code, so of two missing settings the
    // configuration is the one reported.
    contexto.exibirLog(progresso, corPreta());
    verificaConfiguracao(contexto, AIdAPI, ARecurso, recursoProprio, recursoLevantaErro);
    const QByteArray codigo = codigoAplicacaoTrafegus();
    if (!codigo.isEmpty()) return codigo;
    contexto.vStatusCode = 999;
    contexto.vRecurso = recursoProprio;
    contexto.vJsonEnvio.clear();
    contexto.vIdentificador = QStringLiteral("Autenticação Pendente");
    const QString linha = QStringLiteral(
        "Atenção, código de aplicação da Trafegus não configurado (KAVRO_TRAFEGUS_APP ou trafegus_app, três dígitos)");
    // Same split as in the resource check: the driver's look-up gets an error carrying the
    // message, the other operations get a red line followed by the silent abort.
    if (recursoLevantaErro) throw AppError(linha);
    contexto.exibirLog(linha, corVermelha());
    Abort();
}

// Takes the address from the integration parameters and appends the key, which is empty for sends.
// The runners call it after `preparaChamada`, so the resource has been checked by then.
QString enderecoDoRecurso(ContextoMonitoramento& contexto, const QString& chave) {
    const QString recurso = contexto.Q_ParametrosIntegracao->field("recurso").toString();
    return montaEndereco(recurso, {}, chave);
}

// The application code is added here as a header, so no operation has to remember it;
// `chamaTrafegus` goes through the same path.
RespostaRest chama(ContextoMonitoramento& contexto, MetodoRest metodo, const QString& endereco,
                   const QByteArray& corpo, const QByteArray& codigo) {
    return enviaRequisicao(contexto, metodo, endereco, corpo, {{QByteArrayLiteral("X-App-Trafegus"), codigo}});
}

// A call that cannot be used whatever the operation: nothing read, a server error.
void exigeResposta(const RespostaRest& resposta) {
    // Must run before the body is parsed: an unread reply has no text, and parsing it would hide
    // the network's own message behind "not a JSON object".
    if (!resposta.lida) throw AppError(resposta.erroRede.isEmpty() ? QStringLiteral("Falha de rede") : resposta.erroRede);
    // Statuses below 500 pass on purpose. A 404, for instance, goes on to be read and judged by
    // each runner's own rules.
    if (resposta.status >= 500) throw AppError(QStringLiteral("Erro no servidor da Trafegus"));
}

// An item looked up by its key (appended to the address) must have one: without it the service
// would be asked for its whole list and its first entry taken for the item.
void exigeChave(const QString& chave, const QString& item) {
    // A key made only of spaces counts as missing too, since it names no item either.
    if (chave.trimmed().isEmpty()) throw AppError(item + " sem identificação no romaneio: nada foi consultado.");
}

// The failure's tail: the reply when one was read (or what stopped the call when none was), else
// why nothing was sent. Never empty when a call went out.
QString caudaFalha(ContextoMonitoramento& contexto, const RespostaRest& resposta, const QString& motivo,
                   bool enviada) {
    // `enviada` separates the two sources: once the call was attempted the reply text is used,
    // masked; before that the reply is still blank, so the reason that stopped the operation is
    // shown.
    if (enviada) return mascarado(contexto, textoDaResposta(resposta));
    return motivo;
}

// ---------------------------------------------------------------------------------------------
// Look-ups

enum class MensagemRetorno { Mantida, EsvaziadaAntes, EsvaziadaAoLer };

// What distinguishes one look-up from another. `executaBusca` holds the shared sequence, and the
// flags select the points where the operations differ in order, logging or error handling. The
// texts left unset stay empty.
struct Busca {
    QString progresso;
    QString recursoProprio;
    QString item;             // what the key names, for a load list without it
    QString chave;            // appended to the address
    // Decides which check speaks first when a reply has both a refused status and an unreadable
    // body: with true the status is judged first, with false the body.
    bool statusAntesDoParse = false;
    // Mantida leaves the context's message alone throughout. The two other modes both end in
    // "Sucesso" or "Falha" for a found or failed item and differ only in when the old text is
    // cleared: before the call, or once the reply proved to be an object.
    MensagemRetorno mensagem = MensagemRetorno::EsvaziadaAntes;
    bool codigoNoTopo = false;        // "codigo" read on the object, not searched
    bool logAntesDoTeste = false;     // the row is written for found and not found alike
    bool recursoLevantaErro = false;
    // Matters when the item is not found: the send that follows reads a reply of its own, so the
    // last status may belong to the send and not to this look-up.
    bool statusDaUltimaResposta = false;  // the failure's status: whatever the client read last
    QString jsonEnvioFalha;
    QString linhaEncontrado;
    QColor corEncontrado;
    QString linhaNaoEncontrado;
    QColor corNaoEncontrado;
    QString identificadorLog;
    QString chaveLog;
    QString linhaFalha;
    // May be empty, and is tested before use; the carrier's look-up leaves it so and its code is
    // not stored.
    std::function<void(const QString&)> guarda;  // stores the code found (none: not kept)
    // Called without a test, so every look-up must set it. It returns nothing: a refused send is
    // seen by the caller through `vErro`, not through the look-up's result.
    std::function<void()> envia;                  // the send of an item not found
};

// Runs a look-up from checks to outcome. Both normal ends return true, whether the item was found
// or sent for registration, so callers must also test `vErro`. A failure is described in the
// context, shown in red and thrown again with its original type.
bool executaBusca(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso, const Busca& b) {
    // Kept outside the try: a failed check has already reported itself and must not also get this
    // look-up's failure line.
    const QByteArray codigo =
        preparaChamada(contexto, AIdAPI, ARecurso, b.progresso, b.recursoProprio, b.recursoLevantaErro);
    if (b.mensagem == MensagemRetorno::EsvaziadaAntes) contexto.vMsgRetorno.clear();
    const QString endereco = enderecoDoRecurso(contexto, b.chave);
    RespostaRest resposta;
    bool enviada = false;
    try {
        exigeChave(b.chave, b.item);
        // Set after the key check and before the call. A missing key is thereby reported with its
        // reason and an empty returned JSON, while a call that dies on the network counts as sent.
        enviada = true;
        resposta = chama(contexto, MetodoRest::Get, endereco, QByteArrayLiteral("{}"), codigo);
        exigeResposta(resposta);
        if (b.statusAntesDoParse) VerificaStatusHTTP(resposta.status);
        // The result is dropped; the call is there to refuse a reply that is no object before its
        // text is logged or searched.
        objetoDa(resposta);
        if (b.mensagem == MensagemRetorno::EsvaziadaAoLer) contexto.vMsgRetorno.clear();
        if (!b.statusAntesDoParse) VerificaStatusHTTP(resposta.status);
        const QString retorno = mascarado(contexto, resposta.texto);
        auto gravaLog = [&] {
            contexto.vStatusCode = resposta.status;
            contexto.GravaLogIntegracao(ARecurso, Consulta, b.identificadorLog, retorno, endereco, b.chaveLog,
                                        resposta.status, AIdAPI);
        };
        // With this flag the row exists even if the code turns out missing or invalid just below;
        // without it only a found item gets a row, and a "not found" leaves none.
        if (b.logAntesDoTeste) gravaLog();
        const CampoJson codigoLido = b.codigoNoTopo ? campoDoTopo(resposta, "codigo") : codigoDaBusca(resposta);
        // The service's "not found" (no code, or an empty one) registers the item; a code that is
        // no id fails the look-up, since the item may exist already.
        if (codigoVazio(codigoLido)) {
            // The line comes before the send so that the log reads in order: not found first, then
            // the send's own progress.
            contexto.exibirLog(b.linhaNaoEncontrado, b.corNaoEncontrado);
            // The send runs inside this try, so an abort raised by it also passes through the
            // catch below, which writes this look-up's fields and failure line before passing it
            // on.
            b.envia();
            return true;
        }
        // Validated before the success line, the row and the storing, so a value that is no
        // identifier never reaches the database.
        const QString encontrado = identificadorValido(codigoLido, QStringLiteral("codigo"));
        if (b.mensagem != MensagemRetorno::Mantida) contexto.vMsgRetorno = QStringLiteral("Sucesso");
        contexto.exibirLog(b.linhaEncontrado, b.corEncontrado);
        if (!b.logAntesDoTeste) gravaLog();
        // Comes after the log row, so the accepted reply is on record before the item's own row is
        // updated.
        if (b.guarda) b.guarda(encontrado);
        return true;
    } catch (...) {
        // Held in a variable because the message is extracted from it first and the same exception
        // is rethrown only after the context and the log are filled.
        const std::exception_ptr erro = std::current_exception();
        const QString cauda = caudaFalha(contexto, resposta, mensagemDe(erro), enviada);
        // Zero stands for "no reply read", for instance a missing key or a network failure, so an
        // old status does not survive into the report.
        contexto.vStatusCode =
            b.statusDaUltimaResposta ? contexto.vStatusUltimaResposta : (resposta.lida ? resposta.status : 0);
        contexto.vRecurso = b.recursoProprio;
        contexto.vJsonEnvio = b.jsonEnvioFalha;
        contexto.vJsonRetorno = enviada ? mascarado(contexto, textoDaResposta(resposta)) : QString();
        contexto.vIdentificador = b.identificadorLog;
        if (b.mensagem != MensagemRetorno::Mantida) contexto.vMsgRetorno = QStringLiteral("Falha");
        contexto.exibirLog(b.linhaFalha + cauda, corVermelha());
        std::rethrow_exception(erro);
    }
}

// ---------------------------------------------------------------------------------------------
// Sends

enum class TextoErro { MembroErro, ListaErro, CampoErro };

// What distinguishes one send from another; `executaEnvio` does the rest. `raiz` and `chaveId`
// have to be set, since they name the member wrapping the item and the reply member holding its
// new identifier. The defaults describe the plain case, which the carrier uses almost unchanged.
struct Envio {
    QString progresso;
    QString recursoProprio;
    const char* raiz = "";
    Json objeto = Json::object();
    const char* chaveId = "";
    TextoErro erro = TextoErro::CampoErro;
    MensagemRetorno mensagem = MensagemRetorno::EsvaziadaAntes;
    bool linhaDepoisDoLog = false;     // the vehicle's green line follows its row
    bool logAntesDoTeste = false;      // the assistant's row, whatever the reply carries
    // With false, as for the assistant, a refusal is shown and logged but the trip flow goes on to
    // its next step.
    bool semIdMarcaErro = true;        // vErro set by a reply without the identifier
    QString linhaSucesso;
    QString identificadorLog;
    QString chaveLog;
    QString linhaFalha;
    std::function<void(const QString&)> guarda;
};

// The reply's error text as each send reads it; `estrito`: the driver's reply whose "error" is
// not a list cannot be read at all.
QString textoErro(const RespostaRest& resposta, TextoErro tipo, bool estrito) {
    switch (tipo) {
    // Searches the reply text for the member, without requiring that the whole reply parse as an
    // object first.
    case TextoErro::CampoErro: return getCamposJsonString(resposta.texto, "error");
    case TextoErro::MembroErro:
    case TextoErro::ListaErro: {
        // An unreadable reply yields no error text instead of raising, so the caller can fall back
        // to showing the reply itself.
        const auto objeto = objetoTrafegus(resposta.texto);
        if (!objeto) return {};
        bool listaInvalida = false;
        // Strictness applies to the driver alone, and only on the first reading. The failure path
        // asks again with `estrito` false, so that reporting an error does not raise the same one
        // once more.
        const auto texto = textoDoMembro(*objeto, "error", tipo == TextoErro::ListaErro && estrito, &listaInvalida);
        if (listaInvalida) throw AppError(QStringLiteral("A resposta da Trafegus traz \"error\" que não é uma lista."));
        return texto.value_or(QString());
    }
    }
    return {};
}

// Posts one item and keeps the identifier received. A reply without identifier is a refusal: it is
// logged and still returns true, with `vErro` as the stop signal. Anything thrown during the call
// ends in a red line and a silent abort, so the original error does not reach the caller.
bool executaEnvio(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso, const Envio& e) {
    const QByteArray codigo = preparaChamada(contexto, AIdAPI, ARecurso, e.progresso, e.recursoProprio);
    if (e.mensagem == MensagemRetorno::EsvaziadaAntes) contexto.vMsgRetorno.clear();
    const QString endereco = enderecoDoRecurso(contexto, {});
    // The item's object inside the root's one-element list.
    const QString corpo =
        "{\"" + QString::fromLatin1(e.raiz) + "\":[" + QString::fromStdString(e.objeto.dump()) + "]}";
    // Two versions of the body live side by side: `corpo` goes to the service as it is, and only
    // this masked one may go to the log and the context.
    const QString envio = mascarado(contexto, corpo);
    RespostaRest resposta;
    try {
        resposta = chama(contexto, MetodoRest::Post, endereco, corpo.toUtf8(), codigo);
        exigeResposta(resposta);
        objetoDa(resposta);
        if (e.mensagem == MensagemRetorno::EsvaziadaAoLer) contexto.vMsgRetorno.clear();
        // Read before any row is written, so a driver's reply whose "error" has the wrong shape
        // fails the send without leaving a log row.
        const QString erro = textoErro(resposta, e.erro, true);
        const QString retorno = mascarado(contexto, resposta.texto);
        // The last argument marks the row as pending exactly when the status is 999. A refusal
        // answered with 200 therefore leaves a row with 999, while the context's status code stays
        // 200.
        auto gravaLog = [&](int status) {
            contexto.GravaLogIntegracao(ARecurso, Inclusao, e.identificadorLog, retorno, envio, e.chaveLog, status,
                                        AIdAPI, status == 999);
        };
        contexto.vStatusCode = resposta.status;
        // For the assistant this row is written in addition to the pending one, so a refused
        // assistant leaves two rows: one with the reply's status and one with 999.
        if (e.logAntesDoTeste) gravaLog(resposta.status);
        const CampoJson idLido = campoJson(resposta.texto, QString::fromLatin1(e.chaveId));
        // A missing member and an empty text both mean that nothing was registered. Any other
        // value goes on to the identifier check, which can still fail the send.
        if (idLido.tipo == CampoJson::Tipo::Nenhum || codigoVazio(idLido)) {
            // The refusal says why; a reply with no error text is shown itself, never "Falha! " alone.
            contexto.exibirLog("Falha! " + (erro.isEmpty() ? retorno : mascarado(contexto, erro)), corVermelha());
            if (e.mensagem != MensagemRetorno::Mantida) contexto.vMsgRetorno = QStringLiteral("Falha");
            if (e.semIdMarcaErro) contexto.vErro = true;
            // Every refused send leaves its pending row.
            gravaLog(999);
            return true;
        }
        const QString id = identificadorValido(idLido, QString::fromLatin1(e.chaveId));
        if (e.mensagem != MensagemRetorno::Mantida) contexto.vMsgRetorno = QStringLiteral("Sucesso");
        // Stored before the success line is shown, so an error while storing is not preceded by a
        // message of success.
        if (e.guarda) e.guarda(id);
        if (!e.linhaDepoisDoLog) contexto.exibirLog(e.linhaSucesso, corVerde());
        if (!e.logAntesDoTeste) gravaLog(resposta.status);
        if (e.linhaDepoisDoLog) contexto.exibirLog(e.linhaSucesso, corVerde());
        return true;
    } catch (...) {
    }
    // Reached only after an exception, since both ways through the try return. The handler is left
    // empty so that the report and the final abort run outside it.
    contexto.vStatusCode = resposta.lida ? resposta.status : 0;
    contexto.vRecurso = e.recursoProprio;
    contexto.vJsonEnvio = envio;
    contexto.vJsonRetorno = mascarado(contexto, textoDaResposta(resposta));
    contexto.vIdentificador = e.identificadorLog;
    if (e.mensagem != MensagemRetorno::Mantida) contexto.vMsgRetorno = QStringLiteral("Falha");
    QString erro;
    // The reply may be the very thing that could not be read, so a second failure is swallowed
    // here and the empty text selects the fallback below.
    try {
        erro = textoErro(resposta, e.erro, false);
    } catch (...) {
    }
    // The reply's error text, else the reply itself, else what stopped the call: never a bare prefix.
    contexto.exibirLog(e.linhaFalha + mascarado(contexto, erro.isEmpty() ? textoDaResposta(resposta) : erro),
                       corVermelha());
    // The red line has already told the user what happened; the silent abort stops the operation
    // without a second message.
    Abort();
}

// ---------------------------------------------------------------------------------------------
// Updates

struct Atualizacao {
    QString progresso;
    QString recursoProprio;
    QString item;
    // Differs by item: the plate for the vehicle, the stored Trafegus code for the driver and the
    // document number for the assistant.
    QString chave;  // appended to the address
    Json objeto = Json::object();
    // Each update finds its identifier in its own way: the vehicle searches the reply text for
    // "codigo", the driver and the assistant read a member of the top object and fail when it is
    // absent.
    std::function<CampoJson(const RespostaRest&)> leId;
    std::function<void(const QString&)> guarda;
    QString identificadorLog;
    QString chaveLog;
    QString linhaFalha;
};

// Sends changed data for an item the service already has. It follows the pattern of the send, but
// puts the key in the address, treats only status 200 as an accepted update, and ends any failure
// in a red line and a silent abort.
bool executaAtualizacao(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso,
                        const Atualizacao& a) {
    const QByteArray codigo = preparaChamada(contexto, AIdAPI, ARecurso, a.progresso, a.recursoProprio);
    const QString endereco = enderecoDoRecurso(contexto, a.chave);
    // The bare object, without the root member and one-element list that a send wraps around it.
    const QString corpo = QString::fromStdString(a.objeto.dump());
    const QString envio = mascarado(contexto, corpo);
    RespostaRest resposta;
    bool enviada = false;
    try {
        // Checked inside the try so that a missing key gets the operation's own failure line, with
        // `enviada` still false and therefore the reason as its tail.
        exigeChave(a.chave, a.item);
        enviada = true;
        resposta = chama(contexto, MetodoRest::Put, endereco, corpo.toUtf8(), codigo);
        exigeResposta(resposta);
        // Any other answer than 200 (a 204 has no text at all) changes nothing.
        if (jsonSemObjeto(resposta)) respostaInvalida();
        // Leaves before the context's status, the log row and the stored code are touched; `vErro`
        // is not set either, so a caller sees no difference from an accepted update.
        if (resposta.status != 200) return true;
        objetoDa(resposta);
        contexto.exibirLog(a.progresso, corPreta());
        // An accepted update never clears the identifier kept, nor stores one that is none.
        const QString id = identificadorValido(a.leId(resposta), QStringLiteral("codigo"));
        // Stored first, logged second: if storing fails, no row claims an accepted update.
        a.guarda(id);
        contexto.vStatusCode = resposta.status;
        contexto.GravaLogIntegracao(ARecurso, Alteracao, a.identificadorLog, mascarado(contexto, resposta.texto), envio,
                                    a.chaveLog, resposta.status, AIdAPI);
        return true;
    } catch (...) {
        const QString cauda = caudaFalha(contexto, resposta, mensagemDe(std::current_exception()), enviada);
        contexto.vStatusCode = resposta.lida ? resposta.status : 0;
        contexto.vRecurso = a.recursoProprio;
        contexto.vJsonEnvio = envio;
        contexto.vJsonRetorno = enviada ? mascarado(contexto, textoDaResposta(resposta)) : QString();
        // The context always gets the load list number here, while the log row uses the
        // operation's own identifier, which for the vehicle is the plate.
        contexto.vIdentificador = numeroRomaneio(contexto);
        contexto.exibirLog(a.linhaFalha + cauda, corVermelha());
    }
    // Outside the handler and reached only after it, because the try either returns or throws.
    Abort();
}

// ---------------------------------------------------------------------------------------------
// The items

Json objetoVeiculo(ContextoMonitoramento& contexto) {
    // Built in one place for the send and the update, so both describe the vehicle with the same
    // members. The ordered JSON type keeps them in the order of assignment.
    Json o = Json::object();
    o["placa"] = textoJson(romaneio(contexto, "placa_veiculo"));
    o["tipo_veiculo"] = textoJson(romaneio(contexto, "tipo_rodado"));
    return o;
}

Json objetoMotorista(ContextoMonitoramento& contexto) {
    // Shared by the driver's send and update; the values come from the load list's own query.
    Json o = Json::object();
    o["cpf_motorista"] = textoJson(romaneio(contexto, "cpf_cnpj_motorista"));
    o["nome"] = textoJson(romaneio(contexto, "nome"));
    return o;
}

Json objetoAjudante(ContextoMonitoramento& contexto) {
    // Takes the first assistant's columns only; the second assistant's columns of the same query
    // are not sent.
    Json o = Json::object();
    o["cpf_ajudante"] = textoJson(ajudante(contexto, "cpf_cnpj_entregador"));
    o["nome"] = textoJson(ajudante(contexto, "entregador_nome"));
    return o;
}

std::function<void(const QString&)> guardaVeiculo(ContextoMonitoramento& contexto) {
    // The vehicle's code is read now and copied into the function, so the row to update is fixed
    // even if the query moves or closes during the call. Without a current row the key has no
    // value.
    const QVariant codigoVeiculo = contexto.Q_Romaneio->isOpen() && !contexto.Q_Romaneio->eof()
                                       ? contexto.Q_Romaneio->field("codigo_veiculo")
                                       : QVariant();
    return [codigoVeiculo](const QString& id) {
        gravaIdentificador("UPDATE kavro_fro.equipamento SET id_integracao_trafegus = :id "
                           "WHERE codigo_equipamento = :chave",
                           id, codigoVeiculo);
    };
}

// The driver and the assistant keep their code in the same column of their employee rows.
std::function<void(const QString&)> guardaFuncionario(const QString& idEntidade) {
    return [idEntidade](const QString& id) {
        // An empty entity id is turned into NULL before the cast. Casting '' to bigint would raise
        // an error, whereas a comparison with NULL simply matches no employee.
        gravaIdentificador("UPDATE kavro_rh.funcionario SET id_motorista_trafegus = :id "
                           "WHERE id_entidade = CAST(NULLIF(:chave, '') AS bigint)",
                           id, idEntidade);
    };
}

}  // namespace

// Turns a caught exception into text by throwing it again and sorting it by type. The pointer must
// not be null, as rethrowing a null one is undefined. A silent abort gives an empty text because
// it carries no message to show.
QString mensagemDe(const std::exception_ptr& erro) {
    try {
        std::rethrow_exception(erro);
    } catch (const AppError& e) {
        // The application's own types are caught ahead of the general `std::exception`, so their
        // messages are taken through their own interface.
        return e.message();
    } catch (const SilentAbort&) {
        return {};
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return {};
    }
}

// Accepts exactly three digits once outer spaces are removed: " 042 " gives "042", while "42" or
// "0421" gives an empty array, which `preparaChamada` treats as not configured. The pattern is
// static so that it is compiled only once.
QByteArray codigoAplicacaoTrafegus() {
    static const QRegularExpression tresDigitos(QStringLiteral("^[0-9]{3}$"));
    const QString codigo = frame::installationSetting("KAVRO_TRAFEGUS_APP", "trafegus_app").trimmed();
    return tresDigitos.match(codigo).hasMatch() ? codigo.toLatin1() : QByteArray();
}

platform::DataSet* buscaAjudanteRomaneio(ContextoMonitoramento& contexto) {
    platform::DataSet* dados = dadosDoContexto(contexto, "Q_BuscaAjudanteRomaneio", kSqlBuscaAjudanteRomaneio);
    const QString aberto = QString::number(contexto.vCodigoEmpresa) + '/' +
                           QString::number(static_cast<qint64>(contexto.vSequencialRomaneio));
    // Reopened when closed or when it was opened for another load list: rows noted as "3/1520" are
    // not reused for "3/1521". For the same load list the rows are kept, so later changes in the
    // database are not seen here.
    if (!dados->isOpen() || dados->property(kPropriedadeRomaneio).toString() != aberto)
        abreParaRomaneio(contexto, dados);
    return dados;
}

platform::DataSet* inserirViagemTrafegus(ContextoMonitoramento& contexto, bool reabre) {
    platform::DataSet* dados = dadosDoContexto(contexto, "Q_InserirViagemTrafegus", kSqlInserirViagemTrafegus);
    // With false the query is returned as it stands, possibly closed or still on an earlier load
    // list; the caller must know that it was opened for the current one.
    if (reabre) abreParaRomaneio(contexto, dados);
    return dados;
}

// Gives callers outside this unit the same checks and the same application code as the
// registrations. The option of raising an error is not offered, so a failed check ends in the
// silent abort.
QByteArray preparaChamadaTrafegus(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso,
                                  const QString& progresso, const QString& recursoProprio) {
    return preparaChamada(contexto, AIdAPI, ARecurso, progresso, recursoProprio);
}

RespostaRest chamaTrafegus(ContextoMonitoramento& contexto, MetodoRest metodo, const QString& endereco,
                           const QByteArray& corpo, const QByteArray& codigo) {
    return chama(contexto, metodo, endereco, corpo, codigo);
}

// ---------------------------------------------------------------------------------------------

bool BuscarVeiculoTrafegus(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso) {
    const QString placa = romaneio(contexto, "placa_veiculo");
    Busca b;
    b.progresso = "Buscando veículo";
    b.recursoProprio = "BuscarVeiculo";
    b.item = "Veículo";
    b.chave = placa;
    // The vehicle is the one look-up that judges the status before the body, so a refused status
    // wins over an unreadable reply.
    b.statusAntesDoParse = true;
    b.mensagem = MensagemRetorno::EsvaziadaAoLer;
    b.statusDaUltimaResposta = true;
    b.linhaEncontrado = "Veículo encontrado, iniciando atualização do veículo";
    b.corEncontrado = corVerde();
    b.linhaNaoEncontrado = "Veículo não encontrado, iniciando inclusão do veículo";
    b.corNaoEncontrado = corPreta();
    b.identificadorLog = "BuscarVeiculo Placa: " + placa;
    b.chaveLog = numeroRomaneio(contexto);
    b.linhaFalha = "Atenção! Falha na Busca de Veículo - ";
    // Built before the call, which fixes the vehicle's code from the row that supplied the plate.
    b.guarda = guardaVeiculo(contexto);
    // The context is captured by reference, which holds because the look-up calls this before it
    // returns.
    b.envia = [&contexto, AIdAPI] { EnviarVeiculoTrafegus(contexto, AIdAPI, "EnviarVeiculo"); };
    return executaBusca(contexto, AIdAPI, ARecurso, b);
}

bool BuscarMotorista(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso) {
    const QString entidade = romaneio(contexto, "id_entidade_motorista");
    Busca b;
    b.progresso = "Buscando motorista";
    b.recursoProprio = "BuscarMotorista";
    b.item = "Motorista";
    // The service is asked by the driver's document number, while the log key and the row to
    // update use the entity id.
    b.chave = romaneio(contexto, "cpf_cnpj_motorista");
    // Only this look-up turns a wrong resource or a missing application code into an error with a
    // message.
    b.recursoLevantaErro = true;
    b.linhaEncontrado = "Motorista encontrado, iniciando atualização do motorista";
    b.corEncontrado = corVerde();
    b.linhaNaoEncontrado = "Motorista não encontrado, iniciando inclusão do motorista";
    b.corNaoEncontrado = corPreta();
    b.identificadorLog = "BuscarMotorista Romaneio: " + numeroRomaneio(contexto);
    b.chaveLog = entidade;
    b.linhaFalha = "Atenção! Falha na Busca de Motorista - ";
    b.guarda = guardaFuncionario(entidade);
    b.envia = [&contexto, AIdAPI] { EnviarMotorista(contexto, AIdAPI, "EnviarMotorista"); };
    return executaBusca(contexto, AIdAPI, ARecurso, b);
}

bool BuscarAjudante(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso) {
    const QString entidade = ajudante(contexto, "id_entidade_entregador");
    Busca b;
    b.progresso = "Buscando Ajudante";
    b.recursoProprio = "BuscarAjudante";
    b.item = "Ajudante";
    b.chave = ajudante(contexto, "cpf_cnpj_entregador");
    // The assistant's steps leave the context's return message as the previous step set it, in the
    // send as well as here.
    b.mensagem = MensagemRetorno::Mantida;
    // Read strictly on the top object: a reply without "codigo" fails the look-up, whereas the
    // other look-ups take it for "not found". Only an explicitly empty text leads to the send.
    b.codigoNoTopo = true;
    b.logAntesDoTeste = true;
    b.jsonEnvioFalha = "{}";
    b.linhaEncontrado = "Ajudante encontrado, iniciando atualização do ajudante";
    b.corEncontrado = corPreta();
    b.linhaNaoEncontrado = "Ajudante não encontrado, iniciando inclusão do ajudante";
    b.corNaoEncontrado = corVerde();
    b.identificadorLog = "BuscarAjudante Romaneio:" + numeroRomaneio(contexto);
    b.chaveLog = entidade;
    b.linhaFalha = "Atenção! Falha na Busca do Ajudante - ";
    b.guarda = guardaFuncionario(entidade);
    b.envia = [&contexto, AIdAPI] { EnviarAjudante(contexto, AIdAPI, "EnviarAjudante"); };
    return executaBusca(contexto, AIdAPI, ARecurso, b);
}

bool BuscarTransportador(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso) {
    // Must come before the first column is read, since those reads do not open the query. The
    // carrier's send depends on this opening too when the look-up ends in "not found".
    inserirViagemTrafegus(contexto, true);
    const QString documento = viagemTrafegusCadastros(contexto, "documento_transportador");
    Busca b;
    b.progresso = "Buscando Transportador";
    b.recursoProprio = "BuscarTransportador";
    b.item = "Transportador";
    b.chave = documento;
    b.jsonEnvioFalha = "{}";
    b.linhaEncontrado = "Transportador encontrado";
    b.corEncontrado = corVerde();
    b.linhaNaoEncontrado = "Transportador não encontrado, iniciando inclusão do transportador";
    b.corNaoEncontrado = corVerde();
    b.identificadorLog = "BuscarTransportador Romaneio: " + numeroRomaneio(contexto);
    b.chaveLog = documento;
    b.linhaFalha = "Atenção! Falha na Busca do Transportador - ";
    // No `guarda` is set for the carrier, so a code found is validated and logged but stored
    // nowhere.
    b.envia = [&contexto, AIdAPI] { EnviarTransportador(contexto, AIdAPI, "EnviarTransportador"); };
    return executaBusca(contexto, AIdAPI, ARecurso, b);
}

bool EnviarVeiculoTrafegus(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso) {
    const QString placa = romaneio(contexto, "placa_veiculo");
    Envio e;
    e.progresso = "Enviando veículo";
    e.recursoProprio = "EnviarVeiculo";
    e.raiz = "veiculo";
    e.objeto = objetoVeiculo(contexto);
    e.chaveId = "codigo_veiculo";
    // The error is read as a member of the reply object, so a reply that is no object gives an
    // empty text and is shown itself.
    e.erro = TextoErro::MembroErro;
    e.mensagem = MensagemRetorno::EsvaziadaAoLer;
    e.linhaDepoisDoLog = true;
    e.linhaSucesso = "Veículo enviado com sucesso!";
    e.identificadorLog = "EnviarVeiculo Placa: " + placa;
    e.chaveLog = numeroRomaneio(contexto);
    e.linhaFalha = "Atenção! Falha no Envio de Veículo - ";
    e.guarda = guardaVeiculo(contexto);
    return executaEnvio(contexto, AIdAPI, ARecurso, e);
}

bool EnviarMotorista(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso) {
    const QString entidade = romaneio(contexto, "id_entidade_motorista");
    Envio e;
    e.progresso = "Enviando Motorista";
    e.recursoProprio = "EnviarMotorista";
    e.raiz = "motorista";
    e.objeto = objetoMotorista(contexto);
    e.chaveId = "codigo_motorista";
    // Selects the strict reading: a reply whose "error" is not a list fails the send even if it
    // carries an identifier.
    e.erro = TextoErro::ListaErro;
    e.linhaSucesso = "Motorista enviado com sucesso!";
    e.identificadorLog = "EnviarMotorista Romaneio: " + numeroRomaneio(contexto);
    e.chaveLog = entidade;
    e.linhaFalha = "Atenção! Falha no Envio do Motorista - ";
    e.guarda = guardaFuncionario(entidade);
    return executaEnvio(contexto, AIdAPI, ARecurso, e);
}

bool EnviarAjudante(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso) {
    const QString entidade = ajudante(contexto, "id_entidade_entregador");
    Envio e;
    e.progresso = "Enviando ajudante";
    e.recursoProprio = "EnviarAjudante";
    e.raiz = "ajudante";
    e.objeto = objetoAjudante(contexto);
    e.chaveId = "codigo_embarcador";
    e.mensagem = MensagemRetorno::Mantida;
    e.logAntesDoTeste = true;
    // Together with the early row above, this makes the assistant's refusal visible in the log
    // without stopping the vehicle's trip: the flow continues with the carrier.
    e.semIdMarcaErro = false;
    e.linhaSucesso = "Ajudante enviado com sucesso!";
    e.identificadorLog = "EnviarAjudante Romaneio: " + numeroRomaneio(contexto);
    e.chaveLog = entidade;
    e.linhaFalha = "Atenção! Falha no Envio do Ajudante - ";
    e.guarda = guardaFuncionario(entidade);
    return executaEnvio(contexto, AIdAPI, ARecurso, e);
}

bool EnviarTransportador(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso) {
    // Reads the row opened by `BuscarTransportador`; a direct call needs that query already open
    // for the current load list.
    const QString documento = viagemTrafegusCadastros(contexto, "documento_transportador");
    const QString razao = viagemTrafegusCadastros(contexto, "razao_social");
    Envio e;
    e.progresso = "Enviando Transportador";
    e.recursoProprio = "EnviarTransportador";
    e.raiz = "transportador";
    e.objeto["documento_transportador"] = textoJson(documento);
    e.objeto["tipo_pessoa"] = "pjur";
    e.objeto["nome"] = textoJson(razao);
    // The same company name fills both members, as the query brings just one name for the carrier.
    e.objeto["razao_social"] = textoJson(razao);
    e.chaveId = "codigo_transportador";
    e.linhaSucesso = "Transportador enviado com sucesso!";
    e.identificadorLog = "EnviarTransportador Romaneio: " + numeroRomaneio(contexto);
    e.chaveLog = documento;
    e.linhaFalha = "Atenção! Falha no Envio do Transportador - ";
    return executaEnvio(contexto, AIdAPI, ARecurso, e);
}

bool AtualizarVeiculo(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso) {
    const QString placa = romaneio(contexto, "placa_veiculo");
    Atualizacao a;
    a.progresso = "Atualizando veículo";
    a.recursoProprio = "AtualizarVeiculo";
    a.item = "Veículo";
    a.chave = placa;
    a.objeto = objetoVeiculo(contexto);
    // Searches the raw text, so a reply without "codigo" is left to the identifier check instead
    // of failing in the read itself.
    a.leId = [](const RespostaRest& r) { return campoJson(r.texto, "codigo"); };
    a.guarda = guardaVeiculo(contexto);
    a.identificadorLog = placa;
    a.chaveLog = numeroRomaneio(contexto);
    a.linhaFalha = "Atenção! Falha na Busca de Veículo - ";
    return executaAtualizacao(contexto, AIdAPI, ARecurso, a);
}

bool AtualizarMotorista(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso) {
    const QString entidade = romaneio(contexto, "id_entidade_motorista");
    Atualizacao a;
    a.progresso = "Atualizando motorista";
    a.recursoProprio = "AtualizarMotorista";
    a.item = "Motorista";
    // The code that an earlier look-up or send stored for the driver, as the load list's query
    // read it. While it is empty the update stops with a message and nothing is sent.
    a.chave = romaneio(contexto, "id_motorista_trafegus");
    a.objeto = objetoMotorista(contexto);
    a.leId = [](const RespostaRest& r) { return campoDoTopo(r, "codigo"); };
    a.guarda = guardaFuncionario(entidade);
    a.identificadorLog = numeroRomaneio(contexto);
    a.chaveLog = entidade;
    a.linhaFalha = "Atenção! Falha na Atualização do Motorista - ";
    return executaAtualizacao(contexto, AIdAPI, ARecurso, a);
}

bool AtualizarAjudante(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso) {
    const QString entidade = ajudante(contexto, "id_entidade_entregador");
    Atualizacao a;
    a.progresso = "Atualizando judante";
    a.recursoProprio = "AtualizarAjudante";
    a.item = "Ajudante";
    // Unlike the driver, the assistant is addressed by document number, so the update does not
    // depend on a stored code.
    a.chave = ajudante(contexto, "cpf_cnpj_entregador");
    a.objeto = objetoAjudante(contexto);
    // The assistant's identifier comes back under the same member name that its send reads, and it
    // must be present on the top object.
    a.leId = [](const RespostaRest& r) { return campoDoTopo(r, "codigo_embarcador"); };
    a.guarda = guardaFuncionario(entidade);
    a.identificadorLog = numeroRomaneio(contexto);
    a.chaveLog = entidade;
    a.linhaFalha = "Atenção! Falha na Atualização do Ajudante - ";
    return executaAtualizacao(contexto, AIdAPI, ARecurso, a);
}

}  // namespace kavro::monitoring
