// The Ravex billed trip of the panel: "Envia" sends the trip, then each delivery, then each
// invoice with its items, skipping whatever already carries its Ravex id or Ravex's look-up finds
// (a send whose reply was lost), so pressing it again resumes where a failure or a lost reply
// stopped it; "Cancela" cancels the trip; "Cancelar Rotas" the route plan.
#include "monitoring/ravex/FluxoViagemRavex.h"

#include "monitoring/ravex/ConsultasProcessoRavex.h"
#include "monitoring/ravex/ConsultasViagemFaturada.h"
#include "monitoring/core/IdentificadorRetornado.h"
#include "monitoring/core/LogIntegracao.h"
#include "monitoring/ravex/OperacoesRavexViagemFaturada.h"
#include "monitoring/core/ContextoMonitoramento.h"
#include "monitoring/core/ValoresJson.h"
#include "platform/DataSet.h"

#include <QVector>

namespace kavro::monitoring {

namespace {

// Built when used: the library constructs no global when it is loaded.
QString jaIntegrado() { return QStringLiteral(" já está integrado com Ravex"); }

bool temId(const platform::DataSet* dados, int linha, const char* coluna) {
    return !textoDaColuna(dados->value(linha, QString::fromLatin1(coluna))).isEmpty();
}

struct Nota {
    double id;
    QString numero;
    QString serie;
    bool integrada;
};

// Each loop walks the rows as they were when it started: the operations reopen the queries.
QVector<double> pedidosDaViagem(ContextoMonitoramento& contexto) {
    const platform::DataSet* dados = consultaEntregas(contexto);
    QVector<double> lista;
    for (int linha = 0; linha < dados->rowCount(); ++linha)
        lista.append(dados->value(linha, QStringLiteral("sequencial_pedido")).toDouble());
    return lista;
}

// Whether the order's delivery is at Ravex, as its row reads after the delivery's look-up: an id
// stored before, or the one the look-up found (a send whose reply was lost).
bool entregaIntegrada(ContextoMonitoramento& contexto, double pedido) {
    platform::DataSet* entregas = consultaEntregas(contexto);
    return posicionaEm(*entregas, QStringLiteral("sequencial_pedido"), pedido) &&
           !textoCampoOuVazio(entregas, QStringLiteral("id_entrega_monitoramento")).isEmpty();
}

QVector<Nota> notasDaViagem(ContextoMonitoramento& contexto) {
    const platform::DataSet* dados = consultaNotasFiscais(contexto);
    QVector<Nota> lista;
    for (int linha = 0; linha < dados->rowCount(); ++linha)
        lista.append({dados->value(linha, QStringLiteral("id_nota_fiscal")).toDouble(),
                      textoDaColuna(dados->value(linha, QStringLiteral("numero"))),
                      textoDaColuna(dados->value(linha, QStringLiteral("serie"))),
                      temId(dados, linha, "id_monitoramento_nota")});
    return lista;
}

// The deliveries; false when the send ends here (a failure, or a refusal shown).
bool enviaEntregas(ContextoMonitoramento& contexto, double AIdAPI) {
    openQuerys(contexto, QStringLiteral("MonitoramentoRavex"));
    for (const double sequencialPedido : pedidosDaViagem(contexto)) {
        contexto.vSequencialPedido = sequencialPedido;
        const QString pedido = numeroCurto(sequencialPedido);
        contexto.exibirLog("Localizando Entrega: " + pedido, corPreta());
        if (!localizarEntrega(contexto, AIdAPI, QStringLiteral("localizarEntrega"))) return false;
        contexto.exibirLog(QStringLiteral("Enviando Entrega"), corPreta());
        if (entregaIntegrada(contexto, sequencialPedido)) {
            const QString quem = sequencialPedido == 0 ? QStringLiteral("Entrega") : "Entrega do pedido: " + pedido;
            contexto.exibirLog(quem + jaIntegrado(), corDestaque());
            continue;
        }
        contexto.exibirLog("Entrega do pedido: " + pedido, corPreta());
        if (!enviarEntrega(contexto, AIdAPI, QStringLiteral("enviarEntregas"))) return false;
        // A refused delivery ends the send: the later ones are neither sent nor announced.
        if (contexto.vErro) return false;
    }
    return true;
}

// The items of an invoice already at Ravex that are not; false when an item failed.
bool enviaItensPendentes(ContextoMonitoramento& contexto, double AIdAPI, PendenciasItens& pendencias) {
    abreItensNotaFiscal(contexto, static_cast<qint64>(contexto.vSequencialNota));
    contexto.exibirLog(QStringLiteral("Verificando Itens Pendentes de Nota Fiscal Integrada"), corPreta());
    const platform::DataSet* itens = consultaItensNotasFiscais(contexto);
    QVector<QPair<double, bool>> lista;
    for (int linha = 0; linha < itens->rowCount(); ++linha)
        lista.append({itens->value(linha, QStringLiteral("id_item_nota")).toDouble(),
                      temId(itens, linha, "id_integracao_monitoramento")});
    for (const auto& [idItem, integrado] : lista) {
        if (integrado) {
            contexto.exibirLog("Item Nota Fiscal: " + numeroCurto(idItem) + jaIntegrado(), corDestaque());
            continue;
        }
        contexto.vSequencialItemNota = idItem;
        contexto.exibirLog("Item Nota Fiscal: " + numeroCurto(idItem), corPreta());
        const EnvioItem envio = enviaItemNotaFiscal(contexto, AIdAPI, QStringLiteral("enviarItensNotasFiscais"));
        if (envio == EnvioItem::Falhou) return false;
        // A refused item leaves its invoice's later items for the next send.
        if (envio == EnvioItem::Recusado) {
            ++pendencias.recusados;
            return true;
        }
    }
    return true;
}

// The invoices and their items; false when the send ends here.
bool enviaNotas(ContextoMonitoramento& contexto, double AIdAPI, PendenciasItens& pendencias) {
    openQuerys(contexto, QStringLiteral("MonitoramentoRavex"));
    contexto.exibirLog(QStringLiteral("Enviando Notas Fiscais"), corPreta());
    for (const Nota& nota : notasDaViagem(contexto)) {
        const QString documento = "Nota Fiscal Documento: " + nota.numero + " Série: " + nota.serie;
        contexto.vSequencialNota = nota.id;
        if (!nota.integrada) {
            contexto.exibirLog(documento, corPreta());
            if (!enviarNotasFiscais(contexto, AIdAPI, QStringLiteral("enviarNotasFiscais"), pendencias)) return false;
            continue;
        }
        contexto.exibirLog(documento + jaIntegrado(), corDestaque());
        if (!enviaItensPendentes(contexto, AIdAPI, pendencias)) return false;
    }
    return true;
}

}  // namespace

void enviaViagemRavex(ContextoMonitoramento& contexto, double AIdAPI) {
    openQuerys(contexto, QStringLiteral("MonitoramentoRavex"));
    // A load list that is cancelled, a transshipment or has a returned invoice is not a billed
    // trip: nothing is asked of Ravex for it.
    if (consultaViagemFaturada(contexto)->isEmpty()) {
        contexto.exibirLog("Atenção! Romaneio " + numeroCurto(contexto.vSequencialRomaneio) +
                               " não disponível para Viagem Faturada (cancelado, transbordo ou com devolução).",
                           corVermelha());
        contexto.vErro = true;
        return;
    }
    // A trip the look-up finds and the load list does not know of is kept by the look-up: its
    // send reached Ravex and the reply was lost, so it goes on as integrated.
    if (!localizarViagemFaturadaIdentificador(contexto, AIdAPI, QStringLiteral("localizarViagemFaturadaIdentificador")))
        return;
    if (textoCampoOuVazio(consultaViagemFaturada(contexto), QStringLiteral("id_monitoramento")) == QLatin1String("0")) {
        if (!enviarViagemFaturada(contexto, AIdAPI, QStringLiteral("enviarViagemFaturada"))) return;
    } else {
        contexto.exibirLog(QStringLiteral("Viagem já está integrado com Ravex"), corDestaque());
    }
    if (contexto.vErro) return;
    if (!enviaEntregas(contexto, AIdAPI) || contexto.vErro) return;
    PendenciasItens pendencias;
    if (!enviaNotas(contexto, AIdAPI, pendencias)) return;
    // Done only when every item went: a refused or failed item is still to be sent.
    if (!pendencias.algum()) contexto.exibirLog(QStringLiteral("Notas Fiscal Concluída"), corVerde());
}

void cancelaViagemRavex(ContextoMonitoramento& contexto, double AIdAPI) {
    cancelarViagemFaturada(contexto, AIdAPI, QStringLiteral("cancelarViagemFaturada"));
}

void cancelaRotasRavex(ContextoMonitoramento& contexto, double AIdAPI) {
    cancelarRota(contexto, AIdAPI, QStringLiteral("cancelarRota"));
}

}  // namespace kavro::monitoring
