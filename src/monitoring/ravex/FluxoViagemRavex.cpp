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
QVector<double> pedidosDaViagem(ContextoMonitoramento& tela) {
    const platform::DataSet* dados = consultaEntregas(tela);
    QVector<double> lista;
    for (int linha = 0; linha < dados->rowCount(); ++linha)
        lista.append(dados->value(linha, QStringLiteral("sequencial_pedido")).toDouble());
    return lista;
}

// Whether the order's delivery is at Ravex, as its row reads after the delivery's look-up: an id
// stored before, or the one the look-up found (a send whose reply was lost).
bool entregaIntegrada(ContextoMonitoramento& tela, double pedido) {
    platform::DataSet* entregas = consultaEntregas(tela);
    return posicionaEm(*entregas, QStringLiteral("sequencial_pedido"), pedido) &&
           !textoCampoOuVazio(entregas, QStringLiteral("id_entrega_monitoramento")).isEmpty();
}

QVector<Nota> notasDaViagem(ContextoMonitoramento& tela) {
    const platform::DataSet* dados = consultaNotasFiscais(tela);
    QVector<Nota> lista;
    for (int linha = 0; linha < dados->rowCount(); ++linha)
        lista.append({dados->value(linha, QStringLiteral("id_nota_fiscal")).toDouble(),
                      textoDaColuna(dados->value(linha, QStringLiteral("numero"))),
                      textoDaColuna(dados->value(linha, QStringLiteral("serie"))),
                      temId(dados, linha, "id_monitoramento_nota")});
    return lista;
}

// The deliveries; false when the send ends here (a failure, or a refusal shown).
bool enviaEntregas(ContextoMonitoramento& tela, double AIdAPI) {
    openQuerys(tela, QStringLiteral("MonitoramentoRavex"));
    for (const double sequencialPedido : pedidosDaViagem(tela)) {
        tela.vSequencialPedido = sequencialPedido;
        const QString pedido = numeroCurto(sequencialPedido);
        tela.exibirLog("Localizando Entrega: " + pedido, corPreta());
        if (!localizarEntrega(tela, AIdAPI, QStringLiteral("localizarEntrega"))) return false;
        tela.exibirLog(QStringLiteral("Enviando Entrega"), corPreta());
        if (entregaIntegrada(tela, sequencialPedido)) {
            const QString quem = sequencialPedido == 0 ? QStringLiteral("Entrega") : "Entrega do pedido: " + pedido;
            tela.exibirLog(quem + jaIntegrado(), corDestaque());
            continue;
        }
        tela.exibirLog("Entrega do pedido: " + pedido, corPreta());
        if (!enviarEntrega(tela, AIdAPI, QStringLiteral("enviarEntregas"))) return false;
        // A refused delivery ends the send: the later ones are neither sent nor announced.
        if (tela.vErro) return false;
    }
    return true;
}

// The items of an invoice already at Ravex that are not; false when an item failed.
bool enviaItensPendentes(ContextoMonitoramento& tela, double AIdAPI, PendenciasItens& pendencias) {
    abreItensNotaFiscal(tela, static_cast<qint64>(tela.vSequencialNota));
    tela.exibirLog(QStringLiteral("Verificando Itens Pendentes de Nota Fiscal Integrada"), corPreta());
    const platform::DataSet* itens = consultaItensNotasFiscais(tela);
    QVector<QPair<double, bool>> lista;
    for (int linha = 0; linha < itens->rowCount(); ++linha)
        lista.append({itens->value(linha, QStringLiteral("id_item_nota")).toDouble(),
                      temId(itens, linha, "id_integracao_monitoramento")});
    for (const auto& [idItem, integrado] : lista) {
        if (integrado) {
            tela.exibirLog("Item Nota Fiscal: " + numeroCurto(idItem) + jaIntegrado(), corDestaque());
            continue;
        }
        tela.vSequencialItemNota = idItem;
        tela.exibirLog("Item Nota Fiscal: " + numeroCurto(idItem), corPreta());
        const EnvioItem envio = enviaItemNotaFiscal(tela, AIdAPI, QStringLiteral("enviarItensNotasFiscais"));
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
bool enviaNotas(ContextoMonitoramento& tela, double AIdAPI, PendenciasItens& pendencias) {
    openQuerys(tela, QStringLiteral("MonitoramentoRavex"));
    tela.exibirLog(QStringLiteral("Enviando Notas Fiscais"), corPreta());
    for (const Nota& nota : notasDaViagem(tela)) {
        const QString documento = "Nota Fiscal Documento: " + nota.numero + " Série: " + nota.serie;
        tela.vSequencialNota = nota.id;
        if (!nota.integrada) {
            tela.exibirLog(documento, corPreta());
            if (!enviarNotasFiscais(tela, AIdAPI, QStringLiteral("enviarNotasFiscais"), pendencias)) return false;
            continue;
        }
        tela.exibirLog(documento + jaIntegrado(), corDestaque());
        if (!enviaItensPendentes(tela, AIdAPI, pendencias)) return false;
    }
    return true;
}

}  // namespace

void enviaViagemRavex(ContextoMonitoramento& tela, double AIdAPI) {
    openQuerys(tela, QStringLiteral("MonitoramentoRavex"));
    // A load list that is cancelled, a transshipment or has a returned invoice is not a billed
    // trip: nothing is asked of Ravex for it.
    if (consultaViagemFaturada(tela)->isEmpty()) {
        tela.exibirLog("Atenção! Romaneio " + numeroCurto(tela.vSequencialRomaneio) +
                           " não disponível para Viagem Faturada (cancelado, transbordo ou com devolução).",
                       corVermelha());
        tela.vErro = true;
        return;
    }
    // A trip the look-up finds and the load list does not know of is kept by the look-up: its
    // send reached Ravex and the reply was lost, so it goes on as integrated.
    if (!localizarViagemFaturadaIdentificador(tela, AIdAPI, QStringLiteral("localizarViagemFaturadaIdentificador")))
        return;
    if (textoCampoOuVazio(consultaViagemFaturada(tela), QStringLiteral("id_monitoramento")) == QLatin1String("0")) {
        if (!enviarViagemFaturada(tela, AIdAPI, QStringLiteral("enviarViagemFaturada"))) return;
    } else {
        tela.exibirLog(QStringLiteral("Viagem já está integrado com Ravex"), corDestaque());
    }
    if (tela.vErro) return;
    if (!enviaEntregas(tela, AIdAPI) || tela.vErro) return;
    PendenciasItens pendencias;
    if (!enviaNotas(tela, AIdAPI, pendencias)) return;
    // Done only when every item went: a refused or failed item is still to be sent.
    if (!pendencias.algum()) tela.exibirLog(QStringLiteral("Notas Fiscal Concluída"), corVerde());
}

void cancelaViagemRavex(ContextoMonitoramento& tela, double AIdAPI) {
    cancelarViagemFaturada(tela, AIdAPI, QStringLiteral("cancelarViagemFaturada"));
}

void cancelaRotasRavex(ContextoMonitoramento& tela, double AIdAPI) {
    cancelarRota(tela, AIdAPI, QStringLiteral("cancelarRota"));
}

}  // namespace kavro::monitoring
