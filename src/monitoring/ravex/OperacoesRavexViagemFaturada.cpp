/*
 * Takes a billed trip to Ravex level by level (trip, deliveries, invoices, invoice items), looks
 * up trips and deliveries already there, and cancels trips and route plans. Each level goes under
 * the ids returned for the levels above, so the order of calls matters, and rows must be read
 * again once an id is stored. The context carries the current keys, the open queries and the error
 * flag `vErro` from step to step. The look-ups adopt an id that Ravex has and the local row lacks,
 * so that a lost reply does not lead to a second creation. Cancelling a trip clears the ids of all
 * four levels in one transaction.
 */
#include "monitoring/ravex/OperacoesRavexViagemFaturada.h"

#include "frame/DatabaseProcedures.h"
#include "monitoring/core/ConfiguracaoIntegracao.h"
#include "monitoring/ravex/ConsultasViagemFaturada.h"
#include "monitoring/ravex/EntregaSemResposta.h"
#include "monitoring/ravex/RespostasRavex.h"
#include "monitoring/core/IdentificadorRetornado.h"
#include "monitoring/core/LogIntegracao.h"
#include "monitoring/core/OperacaoRest.h"
#include "monitoring/core/RequisicaoRest.h"
#include "monitoring/core/ContextoMonitoramento.h"
#include "monitoring/core/ValoresJson.h"
#include "platform/DataSet.h"
#include "platform/Errors.h"
#include "platform/Query.h"
#include "platform/Savepoint.h"
#include "platform/Session.h"

#include <optional>

namespace kavro::monitoring {

namespace {

using Json = nlohmann::ordered_json;
using platform::DataSet;
using platform::Query;
using platform::Session;

const char* const kVerifique = ", verifique no console de integração";
const char* const kVerique = ", verique no console de integração";

// Both texts are copied into the returned function, so it can run long after this call. The ending
// is read as UTF-8 because it holds accented letters.
std::function<QString(const QString&)> linhaFalha(const QString& oQue, const char* fim) {
    const QString inicio = "Atenção! Falha no " + oQue + " - ";
    const QString final = QString::fromUtf8(fim);
    return [inicio, final](const QString& resposta) { return inicio + resposta + final; };
}

// Called after the body is complete; the text is what the log and the pending row show as sent.
QString textoEnvioRavexViagemFaturada(const Operacao& op) { return QString::fromStdString(op.corpo.dump()); }

// A column of the current row as sent: its text, or with its first "," made a "." (conv).
QString coluna(const DataSet* dados, const char* nome) { return textoCampoOuVazio(dados, QString::fromLatin1(nome)); }
// Gives an empty string for a null or closed dataset or one past its end, so the body builders can
// run without a row. "1234,5" becomes "1234.5".
QString conv(const DataSet* dados, const char* nome) {
    if (dados == nullptr || !dados->isOpen() || dados->eof()) return {};
    return comPontoDecimal(dados->field(QString::fromLatin1(nome)));
}
// The two wrappers split the fields of the bodies: this one passes the column's text unchanged,
// and `textoConv` is for decimals that may hold a comma.
Json textoRavexViagemFaturada(const DataSet* dados, const char* nome) { return textoJson(coluna(dados, nome)); }
Json textoConv(const DataSet* dados, const char* nome) { return textoJson(conv(dados, nome)); }

// An id Ravex gave: "0" is what the trip query reads for a trip never sent.
bool semId(const QString& id) { return id.isEmpty() || id == QLatin1String("0"); }

// A request that would go under an id Ravex never gave (or for a row the queries no longer
// yield): nothing is sent and the operation's failure is reported with the reason as its text.
bool falhaSemEnvio(ContextoMonitoramento& contexto, double AIdAPI, const Operacao& op, const QString& motivo) {
    // There is no reply to take a status from, so one is set by hand. These fields are filled
    // before `gravaFalhaPendente`, which is handed nothing but the context and the id and so finds
    // the details of the failure there.
    contexto.vStatusCode = 999;
    contexto.vRecurso = op.recursoProprio;
    // The body goes through `mascarado` before it is kept, as replies do before they are shown.
    contexto.vJsonEnvio = mascarado(contexto, textoEnvioRavexViagemFaturada(op));
    contexto.vJsonRetorno = motivo;
    contexto.vIdentificador = op.identificadorFalha;
    contexto.exibirLog(op.linhaFalha(motivo), corVermelha());
    // The callers in this code clear `falhaAborta`, so they go on to the pending row below; an
    // operation that kept it set would meet `Abort()` first.
    if (op.falhaAborta) Abort();
    // Only the operations made by `operacaoComFlag` raise the flag here. The invoice and item
    // sends leave `verificacoesAbortam` at its default and report through their return value.
    if (!op.verificacoesAbortam) contexto.vErro = true;
    gravaFalhaPendente(contexto, AIdAPI);
    return false;
}

// The trip and delivery operations: checks and failures report, set vErro and return false.
Operacao operacaoComFlag(const QString& recursoProprio, const QString& identificadorFalha,
                         std::function<QString(const QString&)> linha) {
    // The two switches differ: `falhaAborta` governs a failed request, `verificacoesAbortam` the
    // checks made before it. With both off the caller gets false and can end the trip's send in
    // order.
    Operacao op;
    op.recursoProprio = recursoProprio;
    op.identificadorFalha = identificadorFalha;
    op.linhaFalha = std::move(linha);
    op.falhaAborta = false;
    op.verificacoesAbortam = false;
    return op;
}

// Raises the flag but does not lower it, so a later success does not hide an earlier failure;
// whoever starts a send has to reset it.
bool comFlag(ContextoMonitoramento& contexto, bool resultado) {
    if (!resultado) contexto.vErro = true;
    return resultado;
}

// A look-up that finds nothing is a notice, not a failure.
std::function<bool(const RespostaRest&)> naoEncontrada(ContextoMonitoramento& contexto, const QString& linha) {
    // Returning true marks the reply as dealt with, so the operation's result is not a failure and
    // `comFlag` leaves `vErro` alone.
    return [&contexto, linha](const RespostaRest&) {
        contexto.exibirLog(linha, corDestaque());
        return true;
    };
}

// A send the service refused: its reply in red; the trip's send then stops (vErro).
std::function<bool(const RespostaRest&)> recusaComFlag(ContextoMonitoramento& contexto) {
    // The handler returns true, so the operation itself does not count as failed. After a refusal
    // `enviarViagemFaturada` and `enviarEntrega` can therefore return true with `vErro` set, and
    // callers must look at the flag as well as the result.
    return [&contexto](const RespostaRest& resposta) {
        contexto.exibirLog(mascarado(contexto, resposta.texto), corVermelha());
        contexto.vErro = true;
        return true;
    };
}

// Reads the row current at the time of the call. Callers that need the value after a reopening
// copy it beforehand.
QString viagem(ContextoMonitoramento& contexto, const char* nome) {
    return coluna(consultaViagemFaturada(contexto), nome);
}

// The trip, delivery and invoice queries stand open (opened now when the action did not).
void garanteViagemAberta(ContextoMonitoramento& contexto) {
    // One closed query of the three is enough to open the whole set again, which keeps the three
    // in step with each other.
    if (!consultaViagemFaturada(contexto)->isOpen() || !consultaEntregas(contexto)->isOpen() ||
        !consultaNotasFiscais(contexto)->isOpen())
        abreViagemFaturada(contexto);
}

// The invoice's row of `Q_NotasFiscais`; null when the load list no longer yields it.
const DataSet* notaAtual(ContextoMonitoramento& contexto) {
    // Opens before positioning, since `posicionaEm` needs rows to search. The pointer returned is
    // the shared dataset, not a copy: moving its cursor later changes what the caller reads, so
    // the senders copy the ids into strings at once.
    garanteViagemAberta(contexto);
    DataSet* notas = consultaNotasFiscais(contexto);
    if (!posicionaEm(*notas, QStringLiteral("id_nota_fiscal"), contexto.vSequencialNota)) return nullptr;
    return notas;
}

// The item's row of `Q_ItensNotasFiscais`, the query opened for its invoice when it is not.
const DataSet* itemAtual(ContextoMonitoramento& contexto) {
    // Expects `vSequencialNota` and `vSequencialItemNota` to be set, and returns null when the
    // invoice has no such item.
    DataSet* itens = consultaItensNotasFiscais(contexto);
    // The query holds the items of one invoice, so its first row tells which. An open but empty
    // query proves nothing and is opened again.
    const bool daNota = itens->isOpen() && !itens->isEmpty() &&
                        itens->value(0, QStringLiteral("id_nota_fiscal")).toLongLong() ==
                            static_cast<qint64>(contexto.vSequencialNota);
    // Opening only when the invoice changed saves a query for each item of the same invoice.
    if (!daNota) abreItensNotaFiscal(contexto, static_cast<qint64>(contexto.vSequencialNota));
    if (!posicionaEm(*itens, QStringLiteral("id_item_nota"), contexto.vSequencialItemNota)) return nullptr;
    return itens;
}

// Builds the trip's body from the current row of the trip query. The constants below are the same
// for every trip; the ids of driver, vehicle, carrier and the rest come ready from the query.
Json corpoViagem(ContextoMonitoramento& contexto) {
    const DataSet* v = consultaViagemFaturada(contexto);
    // The server's clock, read twice, as the trip's estimated start and end.
    const QDateTime inicio = frame::DataHoraServidor();
    // The estimated end is one day after the server's present time: sent at 08:00, the trip is
    // expected to end at 08:00 the next day.
    const QDateTime fim = frame::DataHoraServidor().addDays(1);
    Json c = Json::object();
    c["identificador"] = textoRavexViagemFaturada(v, "identificador");
    c["estimativaInicio"] = textoJson(dataIso(inicio));
    c["estimativaFim"] = textoJson(dataIso(fim));
    c["temperaturaMinima"] = textoRavexViagemFaturada(v, "temperaturaminima");
    c["temperaturaMaxima"] = textoRavexViagemFaturada(v, "temperaturamaxima");
    c["produto"] = "";
    c["observacoes"] = "";
    c["tipo"] = textoRavexViagemFaturada(v, "tipo");
    // Weights and value go through `textoConv`, because a decimal comma would otherwise reach the
    // service.
    c["pesoBrutoTotal"] = textoConv(v, "pesobrutototal");
    c["pesoLiquidoTotal"] = textoConv(v, "pesoliquidototal");
    c["valor"] = textoConv(v, "valor");
    c["numeroOrdemCarregamento"] = "";
    c["kmEstimado"] = textoRavexViagemFaturada(v, "kmestimado");
    c["quantidadeCaixas"] = textoRavexViagemFaturada(v, "quantidadecaixas");
    c["possuiOrdemEspecial"] = false;
    c["divisaoEmpresarial"] = textoRavexViagemFaturada(v, "divisaoempresarial");
    c["computarIndicador"] = true;
    c["origemId"] = textoRavexViagemFaturada(v, "origemid");
    c["destinoId"] = textoRavexViagemFaturada(v, "destinoid");
    c["tabelaFreteId"] = textoRavexViagemFaturada(v, "tabelafreteid");
    c["motoristaId"] = textoRavexViagemFaturada(v, "motoristaid");
    c["embarcadorId"] = textoRavexViagemFaturada(v, "id_embarcador_ravex");
    c["unidadeId"] = textoRavexViagemFaturada(v, "unidadeid");
    c["cooperativaId"] = textoRavexViagemFaturada(v, "cooperativaid");
    c["transportadoraId"] = textoRavexViagemFaturada(v, "transportadoraid");
    c["veiculoId"] = textoRavexViagemFaturada(v, "veiculoid");
    c["viagemPlanejadaId"] = textoRavexViagemFaturada(v, "viagemplanejadaid");
    c["projetoId"] = textoRavexViagemFaturada(v, "projetoid");
    return c;
}

// Must also work for a null dataset: `enviarEntrega` builds the body before it knows that the
// order can be sent, so that a failure record has one to show.
Json corpoEntrega(const DataSet* e) {
    Json c = Json::object();
    c["sequencia"] = textoRavexViagemFaturada(e, "sequencia");
    c["quantidadeEstimadaNotasFiscais"] = textoRavexViagemFaturada(e, "quantidadeestimadanotasfiscais");
    c["latitude"] = textoRavexViagemFaturada(e, "latitude");
    c["longitude"] = textoRavexViagemFaturada(e, "longitude");
    // A null pointer becomes a JSON null: the key is present without a value, which differs from
    // the empty strings used in the trip's body.
    c["dataEstimadaInicioEntrega"] = nullptr;
    c["dataEstimadaFimEntrega"] = nullptr;
    c["pesoBruto"] = textoConv(e, "peso_bruto");
    c["pesoLiquido"] = textoConv(e, "peso_liquido");
    c["cubagem"] = 0;
    c["tipoCliente"] = textoRavexViagemFaturada(e, "tipocliente");
    c["cidade"] = textoRavexViagemFaturada(e, "cidade");
    c["bairro"] = textoRavexViagemFaturada(e, "bairro");
    c["pontoReferenciaId"] = textoRavexViagemFaturada(e, "pontoreferenciaid");
    c["agendamentoDataHora"] = nullptr;
    return c;
}

// Like `corpoEntrega`, runs with a null row when the invoice is not in the trip. The check for the
// transport document tests the pointer itself because it calls `field` directly instead of going
// through the helpers.
Json corpoNota(const DataSet* n) {
    Json c = Json::object();
    c["sequencia"] = textoRavexViagemFaturada(n, "Sequencia");
    c["numero"] = textoRavexViagemFaturada(n, "numero");
    c["serie"] = textoRavexViagemFaturada(n, "serie");
    c["tipoOperacao"] = textoRavexViagemFaturada(n, "tipoOcorrencia");
    c["estimativaInicio"] = nullptr;
    c["estimativaFim"] = nullptr;
    c["pesoBruto"] = textoConv(n, "pesoBruto");
    c["pesoLiquido"] = textoConv(n, "pesoLiquido");
    c["cubagem"] = 0;
    c["valor"] = textoConv(n, "valor");
    c["quantidadeCaixas"] = textoConv(n, "quantidadeCaixas");
    c["observacoes"] = nullptr;
    c["numeroOrdem"] = nullptr;
    c["ordemEspecial"] = false;
    // The transport document's keys only when the invoice has one.
    if (n != nullptr && !n->field(QStringLiteral("numeroCte")).isNull()) {
        // These keys are left out altogether when there is no document, unlike the estimates
        // above, which go as null.
        c["numeroCte"] = textoRavexViagemFaturada(n, "numeroCte");
        c["dataEmissaoCte"] = textoJson(dataIso(n->field(QStringLiteral("dataEmissaoCte"))));
        c["valorCte"] = textoConv(n, "valorCte");
    }
    c["remetenteId"] = textoRavexViagemFaturada(n, "remetendeId");
    c["quantidadeEstimadaItens"] = textoConv(n, "quantidadeEstimadaItens");
    // These three ids are fixed at 0 and not read from the invoice.
    c["gerenteId"] = 0;
    c["supervisorId"] = 0;
    c["vendedorId"] = 0;
    c["numeroPedido"] = textoRavexViagemFaturada(n, "numeroPedido");
    return c;
}

// Unit price, quantity and weights may hold a decimal comma and are converted; the remaining
// columns go as they stand.
Json corpoItemRavexViagemFaturada(const DataSet* i) {
    Json c = Json::object();
    c["sequencia"] = textoRavexViagemFaturada(i, "sequencia");
    c["referenciaItem"] = textoRavexViagemFaturada(i, "referenciaitem");
    c["descricaoItem"] = textoRavexViagemFaturada(i, "descricaoitem");
    c["unidade"] = textoRavexViagemFaturada(i, "unidade");
    c["valorUnitario"] = textoConv(i, "valorunitario");
    c["quantidade"] = textoConv(i, "quantidade");
    c["pesoBruto"] = textoConv(i, "pesobruto");
    c["pesoLiquido"] = textoConv(i, "pesoliquido");
    c["prioridade"] = textoRavexViagemFaturada(i, "prioridade");
    c["validoAte"] = nullptr;
    c["dataFabricacao"] = nullptr;
    c["produtoId"] = textoRavexViagemFaturada(i, "produtoId");
    return c;
}

// The invoice's items not yet at Ravex, after the invoice itself was stored. The list is read
// once; a refused or failed item ends its invoice's items.
void enviaItensDaNota(ContextoMonitoramento& contexto, double AIdAPI, PendenciasItens& pendencias) {
    // The caller has just stored the invoice's Ravex id, and the rows already open do not have it.
    // Without this reopening `enviaItemNotaFiscal` would read the old row and turn each item away
    // as belonging to an invoice not yet integrated.
    abreViagemFaturada(contexto);
    abreItensNotaFiscal(contexto, static_cast<qint64>(contexto.vSequencialNota));
    contexto.exibirLog(QStringLiteral("Enviando Itens da Nota Fiscal"), corPreta());
    const DataSet* itens = consultaItensNotasFiscais(contexto);
    // The ids are copied out first because sending an item moves the cursor of this same dataset,
    // and may open it again, which would upset a loop over its rows.
    QList<QPair<double, bool>> lista;  // item id, already at Ravex
    for (int linha = 0; linha < itens->rowCount(); ++linha)
        lista.append({itens->value(linha, QStringLiteral("id_item_nota")).toDouble(),
                      !textoDaColuna(itens->value(linha, QStringLiteral("id_integracao_monitoramento"))).isEmpty()});
    for (const auto& [idItem, integrado] : lista) {
        // On a repeated send the items stored earlier are passed over, so only those without an id
        // go out.
        if (integrado) {
            contexto.exibirLog("Item Nota Fiscal: " + numeroCurto(idItem) + " já está integrado com Ravex",
                               corDestaque());
            continue;
        }
        // `enviaItemNotaFiscal` finds its row through this field, so it must be set before the
        // call.
        contexto.vSequencialItemNota = idItem;
        contexto.exibirLog("Item Nota Fiscal: " + numeroCurto(idItem), corPreta());
        const EnvioItem envio = enviaItemNotaFiscal(contexto, AIdAPI, QStringLiteral("enviarItensNotasFiscais"));
        // At most one counter rises, and by one, per invoice. With items A, B and C, A sent and B
        // refused, `recusados` grows by 1 and C is not tried.
        if (envio == EnvioItem::Recusado) ++pendencias.recusados;
        if (envio == EnvioItem::Falhou) ++pendencias.falhados;
        // Stopping here leaves the later items without an id, so the next send picks them up.
        if (envio != EnvioItem::Enviado) return;
    }
}

// The trip's cancellation is undone at Ravex as a whole: its ids go together or not at all.
class TransacaoLimpeza {
public:
    // Inside a transaction already open it sets a savepoint, so that undoing takes back this work
    // alone and leaves the caller's intact. Otherwise it starts a transaction and owns its end.
    TransacaoLimpeza() {
        if (Session::inTransaction()) m_savepoint.emplace(QStringLiteral("limpa_viagem_faturada"));
        else Session::begin();
    }
    // A copy would have a second destructor undoing the same work.
    TransacaoLimpeza(const TransacaoLimpeza&) = delete;
    TransacaoLimpeza& operator=(const TransacaoLimpeza&) = delete;
    // Undoes everything unless `confirma` ran to its end, so an exception in one of the updates
    // needs no handling there. Errors of the undo are swallowed because a destructor that throws,
    // above all while another exception is unwinding, ends the program.
    ~TransacaoLimpeza() {
        if (m_feita) return;
        try {
            if (m_savepoint) m_savepoint->desfaz();
            else if (Session::inTransaction()) Session::rollback();
        } catch (...) {
        }
    }
    // `m_feita` is set last: if the release or the commit throws, the destructor still undoes the
    // work.
    void confirma() {
        if (m_savepoint) m_savepoint->libera();
        else Session::commit();
        m_feita = true;
    }

private:
    // Holds a value only when the transaction belongs to someone else; both `confirma` and the
    // destructor choose their path by it.
    std::optional<platform::Savepoint> m_savepoint;
    bool m_feita = false;
};

// Clears the Ravex ids of the load list's trip, orders, invoices and items.
void limpaIdentificadoresViagem(qint64 romaneio) {
    // Must exist before the first update. If any of the four statements throws, leaving the scope
    // undoes those already made.
    TransacaoLimpeza transacao;
    // One binding serves all four statements, since each is limited to the same load list.
    const std::pair<QString, QVariant> chave{QStringLiteral(":romaneio"), romaneio};
    // Items and invoices are reached through the outgoing notes of the load list. The IS NOT NULL
    // test leaves rows without an id untouched.
    Query::execute(QStringLiteral(
                       "UPDATE kavro_nfe.item_nota SET id_integracao_monitoramento = NULL "
                       " WHERE id_integracao_monitoramento IS NOT NULL AND id_nota_fiscal IN "
                       "       (SELECT ns.id_nota_fiscal FROM kavro_mat.nota_saida ns WHERE ns.sequencial_romaneio = :romaneio)"),
                   {chave});
    Query::execute(QStringLiteral(
                       "UPDATE kavro_nfe.nota_fiscal SET id_integracao_monitoramento = NULL "
                       " WHERE id_integracao_monitoramento IS NOT NULL AND id_nota_fiscal IN "
                       "       (SELECT ns.id_nota_fiscal FROM kavro_mat.nota_saida ns WHERE ns.sequencial_romaneio = :romaneio)"),
                   {chave});
    // A create left without an answer went under the trip cancelled: the next send starts clean.
    Query::execute(QStringLiteral("UPDATE kavro_ven.pedido SET id_entrega_monitoramento = NULL, "
                                  "       envio_entrega_sem_resposta = NULL "
                                  " WHERE sequencial_romaneio = :romaneio "
                                  "   AND (id_entrega_monitoramento IS NOT NULL OR envio_entrega_sem_resposta IS NOT NULL)"),
                   {chave});
    // The trip's id sits on the load list itself and goes in the same transaction. Were it to go
    // alone, the rows below would keep ids of a cancelled trip and be passed over in the next
    // send.
    Query::execute(QStringLiteral("UPDATE kavro_ven.romaneio SET id_viagem_monitoramento = NULL "
                                  " WHERE sequencial_romaneio = :romaneio"),
                   {chave});
    // Nothing above is final until this call.
    transacao.confirma();
}

// The trip id the load list itself keeps, whatever its situation now ("" when it has none).
QString idViagemDoRomaneio(const ContextoMonitoramento& contexto) {
    // Reads the table directly and not the trip query. Company 0 matches any company: with 0 load
    // list 15 is found whoever owns it, with 3 only if it belongs to company 3.
    const QVariant id = Query::scalar(
        QStringLiteral("SELECT r.id_viagem_monitoramento FROM kavro_ven.romaneio r "
                       " WHERE r.sequencial_romaneio = :romaneio "
                       "   AND (CAST(:empresa AS integer) = 0 OR r.codigo_empresa = :empresa)"),
        {{QStringLiteral(":romaneio"), static_cast<qint64>(contexto.vSequencialRomaneio)},
         {QStringLiteral(":empresa"), contexto.vCodigoEmpresa}});
    // A null answer becomes an empty string, which `cancelarViagemFaturada` takes as nothing to
    // cancel.
    return id.isNull() ? QString() : id.toString().trimmed();
}

// A trip Ravex has that the load list does not know of: its send reached Ravex and the reply was
// lost. The id it found is kept (unless the load list got one meanwhile) and the trip goes on as
// integrated, instead of being created a second time.
void adotaViagemEncontrada(ContextoMonitoramento& contexto, const RespostaRest& resposta) {
    // The IS NULL condition sits in the update itself, so an id stored between the look-up and
    // this statement is not overwritten.
    gravaIdentificador(QStringLiteral("UPDATE kavro_ven.romaneio SET id_viagem_monitoramento = :id "
                                      " WHERE sequencial_romaneio = :chave AND id_viagem_monitoramento IS NULL"),
                       identificadorEncontrado(resposta.texto), static_cast<qint64>(contexto.vSequencialRomaneio));
    // The open trip row still shows no id; reading it again lets the deliveries go under the
    // adopted trip.
    abreViagemFaturada(contexto);
}

// The same for the delivery of the order `vSequencialPedido`, under the trip `idViagem`. Ravex
// finds a delivery by its reference point, which the orders of one customer share: a delivery
// another order of the trip already holds is that order's, and this one is still to be sent;
// unless this order's own last create under the trip went out and got no answer. Its delivery may
// then exist as well, and which of the two the look-up answered cannot be told: the order that
// holds the one found is returned, and nothing is kept.
std::optional<qint64> adotaEntregaEncontrada(ContextoMonitoramento& contexto, const RespostaRest& resposta,
                                             const QString& idViagem) {
    // Suppose orders 10 and 12 share a customer, 10 holds delivery 77, and the look-up for 12
    // answers 77. If the last create for 12 under this trip got no answer, 10 is returned. If not,
    // the result is empty and 12 remains to be sent.
    const QString id = identificadorEncontrado(resposta.texto);
    const qint64 pedido = static_cast<qint64>(contexto.vSequencialPedido);
    // MIN always yields one row: the lowest order number holding this delivery, or null when there
    // is none. The null test below thus tells whether another order has it.
    const QVariant outroPedido =
        Query::scalar(QStringLiteral("SELECT MIN(p.sequencial_pedido) FROM kavro_ven.pedido p "
                                     " WHERE p.sequencial_romaneio = :romaneio AND p.sequencial_pedido <> :pedido "
                                     "   AND p.id_entrega_monitoramento = :id"),
                      {{QStringLiteral(":romaneio"), static_cast<qint64>(contexto.vSequencialRomaneio)},
                       {QStringLiteral(":pedido"), pedido},
                       {QStringLiteral(":id"), id}});
    if (!outroPedido.isNull()) {
        // The trip id is part of the question, so an unanswered create under an earlier trip does
        // not count.
        if (entregaEnviadaSemResposta(pedido, idViagem)) return outroPedido.toLongLong();
        return std::nullopt;
    }
    // The id and the end of the unanswered mark are written in one statement, so the row cannot
    // hold an adopted delivery and still be marked as in doubt.
    gravaIdentificador(QStringLiteral("UPDATE kavro_ven.pedido SET id_entrega_monitoramento = :id, "
                                      "       envio_entrega_sem_resposta = NULL "
                                      " WHERE sequencial_pedido = :chave AND id_entrega_monitoramento IS NULL"),
                       id, pedido);
    abreViagemFaturada(contexto);
    // Empty covers both the adopted delivery and the one that belongs to another order. The caller
    // tells them apart by the order's row, read again above, which has an id only in the first
    // case.
    return std::nullopt;
}

// An order whose delivery may already exist at Ravex and cannot be told from another order's:
// the order stays pending (no id kept, nothing created on a guess) and the send stops there, as
// on a failed look-up, with a line that says what the user can do.
bool entregaIndistinta(ContextoMonitoramento& contexto, double AIdAPI, const Operacao& op,
                       const RespostaRest& resposta, qint64 outroPedido) {
    // Fills the same context fields as a failed request, so the pending row has the same form. The
    // status and text are those of a reply that did succeed.
    contexto.vStatusCode = resposta.status;
    contexto.vRecurso = op.recursoProprio;
    // The look-up is a GET without a body, recorded as an empty object.
    contexto.vJsonEnvio = QStringLiteral("{}");
    contexto.vJsonRetorno = mascarado(contexto, resposta.texto);
    contexto.vIdentificador = op.identificadorFalha;
    // The advice in the text works because the cancellation clears `envio_entrega_sem_resposta`
    // along with the ids: after it the order is no longer in doubt and can be sent anew.
    contexto.exibirLog("Atenção! A entrega do pedido " + numeroCurto(contexto.vSequencialPedido) +
                           " pode já existir na Ravex: o último envio dela ficou sem resposta e a localização pelo "
                           "ponto de referência do cliente encontrou a entrega do pedido " +
                           QString::number(outroPedido) +
                           ", sem distinguir as duas. O pedido fica pendente; confira a viagem na Ravex e, para "
                           "enviá-la de novo, use \"Cancela\" e depois \"Envia\".",
                       corVermelha());
    // The flag is raised here since `localizarEntrega` returns this result directly, without going
    // through `comFlag`.
    contexto.vErro = true;
    gravaFalhaPendente(contexto, AIdAPI);
    return false;
}

// The route and order cancellations share their address and failure texts.
Operacao operacaoCancelamentoRota(ContextoMonitoramento& contexto, const QString& recursoProprio) {
    // The plan id is taken from the context as it is. The test for 0 is made in `cancelarRota`,
    // before either request is built.
    Operacao op;
    op.recursoProprio = recursoProprio;
    op.metodo = MetodoRest::Put;
    op.marcadores = {{QStringLiteral(":roteiro_integracao_ravex"), numeroCurto(contexto.vidRetornoRoteirizador)}};
    op.identificadorFalha = QStringLiteral("Cancelamento da Roteirização Pendente");
    op.linhaFalha = linhaFalha(QStringLiteral("Cancelamento da Roteirização"), kVerifique);
    return op;
}

}  // namespace

// Asks Ravex for the trip by the load list's own identifier. Both a trip found and one not found
// leave `vErro` alone; other failures raise it. It is meant to come before `enviarViagemFaturada`,
// so that an existing trip is adopted and not created again.
bool localizarViagemFaturadaIdentificador(ContextoMonitoramento& contexto, double AIdAPI,
                                          const QString& ARecurso) {
    Operacao op = operacaoComFlag(QStringLiteral("localizarViagemFaturadaIdentificador"),
                                  QStringLiteral("Localiza Viagem Faturada Pendente"),
                                  linhaFalha(QStringLiteral("Localiza Viagem Faturada"), kVerifique));
    op.linhaProgresso = QStringLiteral("Localizando Viagem Faturada");
    op.metodo = MetodoRest::Get;
    // Copied before the request because adopting the trip opens the query again; the copy serves
    // both as the end of the address and as the key of the success record.
    const QString identificador = viagem(contexto, "identificador");
    op.anexo = identificador;
    op.aoRecusar = naoEncontrada(contexto, QStringLiteral("Viagem Faturada não encontrada"));
    op.recusa = Operacao::Recusa::NaoEncontrado;
    op.aoConcluir = [&contexto, AIdAPI, ARecurso, identificador](const RespostaRest& resposta) {
        // Only a trip without a local id, empty or "0", takes the one found; an id already stored
        // stays.
        if (semId(viagem(contexto, "id_monitoramento"))) adotaViagemEncontrada(contexto, resposta);
        registraSucesso(contexto, AIdAPI, ARecurso, resposta, QStringLiteral("{}"),
                        QStringLiteral("Viagem Faturada encontrada"), QStringLiteral("Localiza Viagem Faturada"),
                        identificador);
    };
    return comFlag(contexto, executaOperacao(contexto, AIdAPI, ARecurso, op));
}

// Creates the trip. Nothing here checks for an existing id, so the caller decides, after the
// look-up, whether a creation is needed.
bool enviarViagemFaturada(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso) {
    Operacao op = operacaoComFlag(QStringLiteral("enviarViagemFaturada"), QStringLiteral("Envio de Viagem Faturada Pendente"),
                                  linhaFalha(QStringLiteral("Envio de Viagem Faturada"), kVerique));
    op.linhaProgresso = QStringLiteral("Enviando Viagem Faturada");
    op.metodo = MetodoRest::Post;
    op.corpo = corpoViagem(contexto);
    const QString envio = textoEnvioRavexViagemFaturada(op);
    // With a refusal the callback below does not store an id, and the flag raised by this handler
    // is what keeps the deliveries from following.
    op.aoRecusar = recusaComFlag(contexto);
    op.recusa = Operacao::Recusa::DoServico;
    op.aoConcluir = [&contexto, AIdAPI, ARecurso, envio](const RespostaRest& resposta) {
        // Accepted without the trip's id: the deliveries would have no trip to go under.
        const QString id = identificadorObrigatorio(resposta, QStringLiteral("data"));
        // Written without the IS NULL condition of `adotaViagemEncontrada`: the trip just created
        // replaces whatever id was there. The open query is not read again here, so that is left
        // to the next step.
        gravaIdentificador(QStringLiteral("UPDATE kavro_ven.romaneio SET id_viagem_monitoramento = :id "
                                          " WHERE sequencial_romaneio = :chave"),
                           id, static_cast<qint64>(contexto.vSequencialRomaneio));
        registraSucesso(contexto, AIdAPI, ARecurso, resposta, envio,
                        QStringLiteral("Viagem Faturada enviada com sucesso"),
                        QStringLiteral("Confirmação de Envio de Viagem Faturada Concluído"), QString());
    };
    return comFlag(contexto, executaOperacao(contexto, AIdAPI, ARecurso, op));
}

// Looks for the order's delivery by trip and customer reference point. It ends in one of four
// ways: found and recorded, not found with a notice, found but not distinguishable from another
// order's, or failed.
bool localizarEntrega(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso) {
    garanteViagemAberta(contexto);
    DataSet* entregas = consultaEntregas(contexto);
    const bool achou = posicionaEm(*entregas, QStringLiteral("sequencial_pedido"), contexto.vSequencialPedido);
    Operacao op = operacaoComFlag(QStringLiteral("localizarEntrega"), QStringLiteral("Localiza Entrega Pendente"),
                                  linhaFalha(QStringLiteral("Localiza Entrega"), kVerifique));
    op.metodo = MetodoRest::Get;
    // Kept as a string because `adotaEntregaEncontrada` needs the trip under which the question
    // was asked, even after the queries are opened again.
    const QString idViagem = viagem(contexto, "id_monitoramento");
    op.marcadores = {{QStringLiteral(":id_viagem_monitoramento"), idViagem},
                     {QStringLiteral(":id_integracao_ravex_pedido"), coluna(entregas, "pontoreferenciaid")}};
    const QString chave = viagem(contexto, "identificador");
    op.aoRecusar = naoEncontrada(contexto, QStringLiteral("Entrega não encontrada"));
    op.recusa = Operacao::Recusa::NaoEncontrado;
    // Worked out before the request, while the cursor stands on the order. An order that is not in
    // the trip gives false, so nothing is adopted for it.
    const bool semEntrega = achou && semId(coluna(entregas, "id_entrega_monitoramento"));
    std::optional<qint64> outroPedido;  // set when the delivery found cannot be told from this order's
    RespostaRest indistinta;
    // Two locals are captured by reference so the callback can hand its finding out. This holds
    // because `executaOperacao` runs the callback before it returns; the callback must not be kept
    // for later.
    op.aoConcluir = [&contexto, AIdAPI, ARecurso, chave, semEntrega, idViagem, &outroPedido,
                     &indistinta](const RespostaRest& resposta) {
        if (semEntrega) {
            outroPedido = adotaEntregaEncontrada(contexto, resposta, idViagem);
            if (outroPedido) {
                // The reply is copied for the failure record, and the early return skips
                // `registraSucesso`, so no success is recorded for a delivery left in doubt.
                indistinta = resposta;
                return;
            }
        }
        registraSucesso(contexto, AIdAPI, ARecurso, resposta, QStringLiteral("{}"),
                        QStringLiteral("Entrega encontrada"), QStringLiteral("Localiza Entrega"), chave);
    };
    const bool concluida = executaOperacao(contexto, AIdAPI, ARecurso, op);
    // Must come before the normal result: the callback ended without an error, so `concluida` may
    // be true although the delivery is unresolved.
    if (outroPedido) return entregaIndistinta(contexto, AIdAPI, op, indistinta, *outroPedido);
    return comFlag(contexto, concluida);
}

// Creates the delivery of `vSequencialPedido`. A mark on the order is set before the request
// leaves. Acceptance replaces it with the id, a refusal ends it, and a lost reply leaves it in
// place, which is how `adotaEntregaEncontrada` later knows that the delivery may exist.
bool enviarEntrega(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso) {
    garanteViagemAberta(contexto);
    DataSet* entregas = consultaEntregas(contexto);
    const bool achou = posicionaEm(*entregas, QStringLiteral("sequencial_pedido"), contexto.vSequencialPedido);
    // The failure fields name the resource called, so the pending row finds its configuration.
    Operacao op = operacaoComFlag(ARecurso, QStringLiteral("Envio de Entrega Pendente"),
                                  linhaFalha(QStringLiteral("Envio de Entrega"), kVerique));
    op.metodo = MetodoRest::Post;
    const QString idViagem = viagem(contexto, "id_monitoramento");
    op.marcadores = {{QStringLiteral(":id_viagem_monitoramento"), idViagem}};
    // With no row found the dataset stands on no order of ours, so null is passed to keep another
    // order's data out of the recorded body.
    op.corpo = corpoEntrega(achou ? entregas : nullptr);
    // The two checks run before the mark is set: a request that does not leave must not count as
    // one without an answer.
    if (!achou) return falhaSemEnvio(contexto, AIdAPI, op, "Pedido " + numeroCurto(contexto.vSequencialPedido) +
                                                           " não faz parte da Viagem Faturada");
    if (semId(idViagem))
        return falhaSemEnvio(contexto, AIdAPI, op, QStringLiteral("Viagem Faturada não integrada com Ravex"));
    const QString envio = textoEnvioRavexViagemFaturada(op);
    // The key is copied into the closures, so they mark and unmark the same order even if the
    // context moves on.
    const qint64 pedido = static_cast<qint64>(contexto.vSequencialPedido);
    // Noted before it leaves: should its reply be lost, the delivery may exist at Ravex.
    op.antesDoEnvio = [pedido, idViagem] { anotaEnvioDeEntrega(pedido, idViagem); };
    const auto recusa = recusaComFlag(contexto);
    // Wraps the common handler: a refusal is an answer, so the mark ends first and the next
    // look-up does not treat this order as in doubt.
    op.aoRecusar = [recusa, pedido](const RespostaRest& resposta) {
        encerraEnvioDeEntrega(pedido);
        return recusa(resposta);
    };
    op.recusa = Operacao::Recusa::DoServico;
    op.aoConcluir = [&contexto, AIdAPI, ARecurso, envio](const RespostaRest& resposta) {
        const QString id = identificadorObrigatorio(resposta, QStringLiteral("data"));
        // Storing the id and clearing the mark in one statement leaves no moment at which the
        // order has its id and is still in doubt.
        gravaIdentificador(QStringLiteral("UPDATE kavro_ven.pedido SET id_entrega_monitoramento = :id, "
                                          "       envio_entrega_sem_resposta = NULL "
                                          " WHERE sequencial_pedido = :chave"),
                           id, static_cast<qint64>(contexto.vSequencialPedido));
        registraSucesso(contexto, AIdAPI, ARecurso, resposta, envio, QStringLiteral("Entrega enviada com sucesso"),
                        QStringLiteral("Confirmação de Envio de Entrega Concluído"),
                        numeroCurto(contexto.vSequencialPedido));
    };
    return comFlag(contexto, executaOperacao(contexto, AIdAPI, ARecurso, op));
}

// For callers that do not need the counts of refused and failed items; they are dropped on return.
bool enviarNotasFiscais(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso) {
    PendenciasItens pendencias;
    return enviarNotasFiscais(contexto, AIdAPI, ARecurso, pendencias);
}

// Sends the invoice `vSequencialNota` and, once it is accepted, its items. The return value speaks
// for the invoice: an item refused or failed in the ordinary way is seen in `pendencias` and does
// not turn the result false.
bool enviarNotasFiscais(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso,
                        PendenciasItens& pendencias) {
    const DataSet* nota = notaAtual(contexto);
    Operacao op;
    op.recursoProprio = QStringLiteral("enviarNotasFiscais");
    op.metodo = MetodoRest::Post;
    op.identificadorFalha = QStringLiteral("Envio de Notas Fiscais Pendente");
    op.linhaFalha = linhaFalha(QStringLiteral("Envio de Notas Fiscais"), kVerique);
    op.falhaAborta = false;
    // The invoice goes under its own delivery, the one of its order.
    const QString idViagem = coluna(nota, "id_viagem_monitoramento");
    // The column `numeroPedido` is used as the delivery's Ravex id in the address, here and in
    // `enviaItemNotaFiscal`, and not as a local order number.
    const QString idEntrega = coluna(nota, "numeroPedido");
    op.marcadores = {{QStringLiteral(":id_viagem_monitoramento"), idViagem},
                     {QStringLiteral(":id_entrega_monitoramento"), idEntrega}};
    op.corpo = corpoNota(nota);
    // The order of the checks matters for the message: without a row the ids are empty too, and
    // the trip would be blamed for an invoice that is simply not in the list.
    if (nota == nullptr)
        return falhaSemEnvio(contexto, AIdAPI, op,
                             "Nota Fiscal " + numeroCurto(contexto.vSequencialNota) +
                                 " não faz parte da Viagem Faturada");
    if (semId(idViagem))
        return falhaSemEnvio(contexto, AIdAPI, op, QStringLiteral("Viagem Faturada não integrada com Ravex"));
    if (semId(idEntrega))
        return falhaSemEnvio(contexto, AIdAPI, op,
                             QStringLiteral("Entrega do pedido da Nota Fiscal não integrada com Ravex"));
    const QString envio = textoEnvioRavexViagemFaturada(op);
    // `pendencias` is the caller's object held by reference, so the counts made inside the
    // callback are there when this function returns.
    op.aoConcluir = [&contexto, AIdAPI, ARecurso, envio, &pendencias](const RespostaRest& resposta) {
        const QString id = identificadorObrigatorio(resposta, QStringLiteral("data"));
        // Stored before the items go, as their address contains this id.
        gravaIdentificador(QStringLiteral("UPDATE kavro_nfe.nota_fiscal SET id_integracao_monitoramento = :id "
                                          " WHERE id_nota_fiscal = :chave"),
                           id, static_cast<qint64>(contexto.vSequencialNota));
        // Recorded before the items, so that trouble with an item leaves the invoice's own success
        // on record.
        registraSucesso(contexto, AIdAPI, ARecurso, resposta, envio, QStringLiteral("Nota Fiscal enviada com sucesso"),
                        QStringLiteral("Confirmação de Envio de Nota Fiscal Concluído"),
                        numeroCurto(contexto.vSequencialNota));
        // An item whose checks abort ends here, in this operation's failure.
        enviaItensDaNota(contexto, AIdAPI, pendencias);
    };
    return executaOperacao(contexto, AIdAPI, ARecurso, op);
}

// A refused item also gives true; a caller that has to tell it from a sent one uses
// `enviaItemNotaFiscal`.
bool enviarItensNotasFiscais(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso) {
    return enviaItemNotaFiscal(contexto, AIdAPI, ARecurso) != EnvioItem::Falhou;
}

// Sends one item and tells sent, refused and failed apart. The invoice's id must already be in the
// open invoice query; `enviaItensDaNota` reads the query again for that purpose.
EnvioItem enviaItemNotaFiscal(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso) {
    // The item goes under its own invoice, and that invoice's delivery and trip.
    const DataSet* nota = notaAtual(contexto);
    // `notaAtual` and `itemAtual` position two different datasets, so both rows stay current
    // together.
    const DataSet* item = itemAtual(contexto);
    Operacao op;
    op.recursoProprio = QStringLiteral("enviarItensNotasFiscais");
    op.metodo = MetodoRest::Post;
    op.identificadorFalha = QStringLiteral("Envio de Itens da Nota Fiscal Pendente");
    op.linhaFalha = linhaFalha(QStringLiteral("Envio de Itens da Nota Fiscal"), kVerique);
    op.falhaAborta = false;
    const QString idViagem = coluna(nota, "id_viagem_monitoramento");
    const QString idEntrega = coluna(nota, "numeroPedido");
    const QString idNota = coluna(nota, "id_monitoramento_nota");
    op.marcadores = {{QStringLiteral(":id_viagem_monitoramento"), idViagem},
                     {QStringLiteral(":id_entrega_monitoramento"), idEntrega},
                     {QStringLiteral(":id_integracao_monitoramento_nota"), idNota}};
    op.corpo = corpoItemRavexViagemFaturada(item);
    // Holds the reason why the item cannot go, or stays empty. The missing item is tested first;
    // after that a single missing id of trip, delivery or invoice is enough to stop it.
    std::optional<QString> impedimento;
    if (item == nullptr)
        impedimento = "Item " + numeroCurto(contexto.vSequencialItemNota) + " não faz parte da Nota Fiscal";
    else if (semId(idViagem) || semId(idEntrega) || semId(idNota))
        impedimento = QStringLiteral("Nota Fiscal não integrada com Ravex");
    if (impedimento) {
        falhaSemEnvio(contexto, AIdAPI, op, *impedimento);
        return EnvioItem::Falhou;
    }
    const QString envio = textoEnvioRavexViagemFaturada(op);
    // Set inside the callback and read after `executaOperacao` returns, since the operation's own
    // result does not show a refusal.
    bool recusado = false;
    // A refused item shows the reply; the invoice's remaining items then wait.
    op.recusa = Operacao::Recusa::DoServico;
    // Unlike `recusaComFlag` this does not raise `vErro`: the refusal travels through the return
    // value and the counters.
    op.aoRecusar = [&contexto, &recusado](const RespostaRest& resposta) {
        contexto.exibirLog(mascarado(contexto, resposta.texto), corVermelha());
        recusado = true;
        return true;
    };
    op.aoConcluir = [&contexto, AIdAPI, ARecurso, envio](const RespostaRest& resposta) {
        const QString id = identificadorObrigatorio(resposta, QStringLiteral("data"));
        gravaIdentificador(QStringLiteral("UPDATE kavro_nfe.item_nota SET id_integracao_monitoramento = :id "
                                          " WHERE id_item_nota = :chave"),
                           id, static_cast<qint64>(contexto.vSequencialItemNota));
        registraSucesso(contexto, AIdAPI, ARecurso, resposta, envio,
                        QStringLiteral("Itens da Nota Fiscal enviado com sucesso..."),
                        QStringLiteral("Envio Itens da Nota Fiscal Concluído"),
                        numeroCurto(contexto.vSequencialItemNota));
    };
    // Failure is tested first. What remains is a handled reply, and `recusado` separates the
    // refused item from the stored one.
    if (!executaOperacao(contexto, AIdAPI, ARecurso, op)) return EnvioItem::Falhou;
    return recusado ? EnvioItem::Recusado : EnvioItem::Enviado;
}

// Cancels the trip at Ravex and, after its acceptance, clears the local ids. A refusal or a
// failure keeps them, so the cancellation can be tried again.
bool cancelarViagemFaturada(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso) {
    contexto.exibirLog(QStringLiteral("Cancelando Viagem Faturada"), corPreta());
    abreViagemFaturada(contexto);
    // What was sent is cancelled, whatever the load list became since: never a trip "0".
    const QString idViagem = idViagemDoRomaneio(contexto);
    // Ends with a red line alone: no request, no pending row and no `vErro`, because there is
    // nothing to repeat later.
    if (idViagem.isEmpty()) {
        contexto.exibirLog("Atenção! Romaneio " + numeroCurto(contexto.vSequencialRomaneio) +
                               " não possui Viagem Faturada integrada com Ravex, nada foi cancelado.",
                           corVermelha());
        return false;
    }
    Operacao op;
    op.recursoProprio = QStringLiteral("cancelarViagemFaturada");
    op.metodo = MetodoRest::Put;
    op.marcadores = {{QStringLiteral(":id_viagem_monitoramento"), idViagem}};
    op.corpo["motivoId"] = 20020;
    op.identificadorFalha = QStringLiteral("Cancelamento Viagem Faturada Pendente");
    op.linhaFalha = linhaFalha(QStringLiteral("Cancelamento da Viagem Faturada"), kVerique);
    op.falhaAborta = false;
    const QString envio = textoEnvioRavexViagemFaturada(op);
    // A refusal ("success" false) is shown; any other reply that fails the test is a failure.
    op.recusa = Operacao::Recusa::DoServico;
    op.aoRecusar = [&contexto](const RespostaRest& resposta) {
        // {"success": false} is shown and counts as handled. A reply with another value there, or
        // without the field, throws and is not taken for a refusal.
        if (contexto.getCamposJsonString(resposta.texto, QStringLiteral("success")) != QLatin1String("false"))
            throw AppError(QStringLiteral("Resposta inesperada do cancelamento"));
        contexto.exibirLog(mascarado(contexto, resposta.texto), corVermelha());
        return true;
    };
    op.aoConcluir = [&contexto, AIdAPI, ARecurso, envio](const RespostaRest& resposta) {
        // Runs only after Ravex accepted. Clearing earlier would lose the trip's id, which the
        // address of a second attempt needs.
        limpaIdentificadoresViagem(static_cast<qint64>(contexto.vSequencialRomaneio));
        // The open queries still show the cleared ids; reading them again keeps a following send
        // from skipping rows or using the cancelled trip.
        abreViagemFaturada(contexto);
        registraSucesso(contexto, AIdAPI, ARecurso, resposta, envio,
                        QStringLiteral("Viagem Faturada cancelada com sucesso"),
                        QStringLiteral("Cancelamento Viagem Faturada Concluído"), QString());
    };
    return executaOperacao(contexto, AIdAPI, ARecurso, op);
}

// Cancels the route plan and then, from its completion callback, the orders of the same plan
// through `cancelarPedido`.
bool cancelarRota(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso) {
    // Logged here and not through `linhaProgresso`, so that the line also appears when the check
    // below ends the call.
    contexto.exibirLog(QStringLiteral("Cancelando Rota..."), corPreta());
    // Without a route plan there is nothing to cancel: no request under plan "0".
    if (contexto.vidRetornoRoteirizador == 0) {
        contexto.exibirLog(
            QStringLiteral("Atenção! Nenhuma Roteirização informada para cancelamento, nada foi enviado."),
            corVermelha());
        return false;
    }
    Operacao op = operacaoCancelamentoRota(contexto, QStringLiteral("cancelarRota"));
    // Copied so that the success record names the plan that was cancelled, whatever the context
    // holds by then.
    const QString chave = numeroCurto(contexto.vidRetornoRoteirizador);
    op.aoConcluir = [&contexto, AIdAPI, ARecurso, chave](const RespostaRest& resposta) {
        // The orders go once the route went; a failure there fails the route's cancellation too.
        if (!cancelarPedido(contexto, AIdAPI, QStringLiteral("cancelarPedido"))) return;
        registraSucesso(contexto, AIdAPI, ARecurso, resposta, QStringLiteral("{}"), QString(),
                        contexto.getCamposJsonString(resposta.texto, QStringLiteral("data")), chave);
    };
    return executaOperacao(contexto, AIdAPI, ARecurso, op);
}

// Second half of the route's cancellation, with the same address marker and failure texts but its
// own resource name. The success line the user sees is written here, at the end of both steps;
// `cancelarRota` passes an empty one.
bool cancelarPedido(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso) {
    Operacao op = operacaoCancelamentoRota(contexto, QStringLiteral("cancelarPedido"));
    op.linhaProgresso = QStringLiteral("Cancelando Pedidos...");
    const QString chave = numeroCurto(contexto.vidRetornoRoteirizador);
    op.aoConcluir = [&contexto, AIdAPI, ARecurso, chave](const RespostaRest& resposta) {
        // No body is set for this request, so the record gets an empty object.
        registraSucesso(contexto, AIdAPI, ARecurso, resposta, QStringLiteral("{}"),
                        QStringLiteral("Roteirização Cancelada com sucesso..."),
                        contexto.getCamposJsonString(resposta.texto, QStringLiteral("data")), chave);
    };
    return executaOperacao(contexto, AIdAPI, ARecurso, op);
}

}  // namespace kavro::monitoring
