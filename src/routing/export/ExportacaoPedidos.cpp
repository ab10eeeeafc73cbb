#include "routing/export/ExportacaoPedidos.h"

#include "platform/DataSet.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Session.h"
#include "routing/export/ArquivoRemessaRoteirizador.h"
#include "routing/export/ArquivosDaExecucao.h"
#include "routing/export/ConferenciaRemessa.h"
#include "routing/export/ConsultasRemessaPathfind.h"
#include "routing/export/IntegracaoPedidos.h"
#include "routing/export/MontaRegistrosExportacao.h"
#include "routing/export/NomeArquivoExportacao.h"
#include "routing/export/PastaExportacao.h"
#include "routing/export/PathfindArquivos.h"
#include "routing/export/PedidosJaEnviados.h"
#include "routing/export/RoadnetArquivos.h"

#include <QFileInfo>

namespace kavro::routing {

namespace {
using platform::MessageKind;

constexpr const char* kConfirmacao =
    "Confirma a geração dos Arquivos de Roteirização de Remessa para os pedidos selecionados?";
constexpr const char* kSelecioneUmPedido =
    "OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um pedido. Por favor verifique.";
constexpr const char* kArquivoGerado = "Arquivo gerado com sucesso!";
// After the planner writers' files (Pathfind, Roadnet), once their orders are recorded.
const char* const kMensagemArquivosGerados = kMensagemArquivosPathfindGerados;

enum Layout { Roteirizador = 1, Visilog = 2, Roadnet = 5 };

QVariant parametro(const ContextoExportacao& contexto, const QString& coluna) {
    return contexto.parametros->value(0, coluna);
}

// The ticked rows among those the grid shows, in the grid's order.
QVector<int> linhasMarcadas(const ContextoExportacao& contexto) {
    const platform::DataSet& pedidos = *contexto.pedidos;
    QVector<int> marcadas;
    auto considera = [&](int linha) {
        if (pedidos.value(linha, "SELECIONADO").toInt() == 1) marcadas << linha;
    };
    if (contexto.linhasGrade)
        for (int linha : *contexto.linhasGrade) considera(linha);
    else
        for (int linha = 0; linha < pedidos.rowCount(); ++linha) considera(linha);
    return marcadas;
}

void ocultaPainel(const ContextoExportacao& contexto) {
    if (contexto.progresso) contexto.progresso->oculta();
}

// Records built from the rows: a value that a record cannot take (a number too long for its
// field, an empty total) stops the run with its message before any file is written.
template <typename Monta>
bool montaRegistros(const ContextoExportacao& contexto, Monta monta) {
    try {
        for (int linha : linhasMarcadas(contexto)) monta(linha);
    } catch (const DbError&) {
        throw;
    } catch (const AppError& erro) {
        platform::ShowMessage(MessageKind::Error, erro.message());
        ocultaPainel(contexto);
        return false;
    }
    return true;
}

// Runs a step whose failure must not take the place of an error already on its way.
void semFalhar(const std::function<void()>& passo) {
    try {
        if (passo) passo();
    } catch (...) {
    }
}

// The recording's own error, saying that nothing was recorded: a rollback that fails behind it
// (the connection lost) must not hide it.
[[noreturn]] void relancaNadaRegistrado() {
    const QString nada = QStringLiteral(" ") + kNenhumPedidoRegistrado;
    try {
        throw;
    } catch (const DbError& erro) {
        throw DbError(erro.message() + nada, erro.statement(), erro.sqlState());
    } catch (const AppError& erro) {
        throw AppError(erro.message() + nada);
    }
}

// The recording of a run, all of it or, after an error, none of it; the lists are refreshed
// afterwards in both cases. An export whose claim is refused (orders, or Visilog customers, that
// another user's run recorded as sent) records and publishes nothing, says which they are and
// returns false; true once the run is recorded and its files published, the writers' success
// notices then shown (a refused or failed run shows none of them). The run's files get their
// final names only once the recording has committed: a planner never reads a file of orders that
// are not recorded as sent, and an order recorded as sent has its file, whatever the refresh does.
// After a failed recording the recording's error is the one reported, not a rollback or a refresh
// that fails behind it.
// Before the commit, the orders `gravacao` recorded are held to the orders the run's files carry
// and to the run's company (confereRemessa): whatever the screen handed over, no order is
// recorded as sent in a file that does not carry it, nor in another company's files.
// `corrigeNome` runs after the publication, for a file that got another name than the recorded one.
bool registra(const ContextoExportacao& contexto, ArquivosDaExecucao& arquivos,
              const std::function<QSet<qint64>()>& gravacao, const std::function<void()>& corrigeNome = {}) {
    const bool transacaoPropria = !platform::Session::inTransaction();
    if (transacaoPropria) platform::Session::begin();
    try {
        confereRemessa(contexto.codigoEmpresa, gravacao(), arquivos.pedidosCarregados());
        if (transacaoPropria) platform::Session::commit();
    } catch (const JaEnviadosPorOutro& recusa) {
        if (!transacaoPropria) throw;
        semFalhar([] { platform::Session::rollback(); });
        semFalhar(contexto.atualizaListas);
        ocultaPainel(contexto);
        platform::ShowMessage(MessageKind::Warning, recusa.message());
        return false;
    } catch (...) {
        if (transacaoPropria) semFalhar([] { platform::Session::rollback(); });
        semFalhar(contexto.atualizaListas);
        if (transacaoPropria) relancaNadaRegistrado();
        throw;
    }
    try {
        arquivos.publica();
        if (corrigeNome) corrigeNome();
    } catch (...) {
        semFalhar(contexto.atualizaListas);
        throw;
    }
    if (contexto.atualizaListas) contexto.atualizaListas();
    // Only now are the writers' files generated: their notices come before the run's own.
    arquivos.mostraAvisos();
    return true;
}

// A run with no ticked order among the rows the grid shows says so, whatever the planner.
bool nenhumPedidoSelecionado(const ContextoExportacao& contexto) {
    platform::ShowMessage(MessageKind::Error, kSelecioneUmPedido);
    ocultaPainel(contexto);
    return false;
}

// Key list 1 := the ticked rows; none is refused with a message.
bool carregaChavePedidos(const ContextoExportacao& contexto) {
    if (carregaPedidosSelecionados(*contexto.pedidos, contexto.linhasGrade) > 0) return true;
    return nenhumPedidoSelecionado(contexto);
}

bool exportaRoteirizador(const ContextoExportacao& contexto, const QString& pasta, ModoRegistro registro) {
    ListaPedidosRoteirizador pedidos;
    ListaClientesRoteirizador clientes;
    const platform::DataSet& linhas = *contexto.pedidos;
    const bool montados = montaRegistros(contexto, [&](int linha) {
        auto pedido = montaPedidoRoteirizador(linhas, linha, true);
        const QString numero = pedido->FNumeroPedido;
        pedidos.adiciona(numero, std::move(pedido));
        const QString chave = chaveClienteRoteirizador(linhas, linha);
        if (!clientes.contem(chave)) clientes.adiciona(chave, montaClienteRoteirizador(linhas, linha));
    });
    if (!montados) return false;
    if (pedidos.isEmpty()) return nenhumPedidoSelecionado(contexto);

    ArquivosDaExecucao arquivos(pasta);
    const DestinoRemessa destino{pasta, contexto.progresso, &arquivos};
    if (!gravaArquivoRemessa(clientes, destino)) return false;
    const std::optional<QString> arquivoPedidos = gravaArquivoRemessa(pedidos, destino);
    if (!arquivoPedidos) return false;

    const bool registrado = registra(
        contexto, arquivos, [&] { return atualizaPedidoIntegracao(pedidos, *arquivoPedidos, {}, registro); }, [&] {
            const QString publicado = QFileInfo(arquivos.publicado(caminhoNaPasta(pasta, *arquivoPedidos))).fileName();
            if (publicado != *arquivoPedidos) corrigeArquivoIntegracao(pedidos, *arquivoPedidos, publicado);
        });
    if (!registrado) return false;
    platform::ShowMessage(MessageKind::Information, kArquivoGerado);
    return true;
}

// The export's Visilog lists: every ticked order; its customer only when it was never sent ("I")
// or is marked to be sent again ("A").
void montaVisilogExportacao(const platform::DataSet& linhas, int linha, ListaPedidosRastreador& pedidos,
                            ListaClientesRastreador& clientes) {
    auto pedido = montaPedidoRastreador(linhas, linha);
    const QString documento = pedido->FDocumento;
    const QString codigoCliente = pedido->FCNPJCliente;
    pedidos.adiciona(documento, std::move(pedido));
    if (clientes.contem(codigoCliente)) return;
    const std::optional<QString> idEntrada = idEntradaClienteVisilog(codigoCliente.toLongLong());
    if (idEntrada) clientes.adiciona(codigoCliente, montaClienteRastreador(linhas, linha, *idEntrada));
}

bool exportaVisilog(const ContextoExportacao& contexto, const QString& pasta, const MontaRegistrosVisilog& montaVisilog,
                    ModoRegistro registro) {
    ListaPedidosRastreador pedidos;
    ListaClientesRastreador clientes;
    const platform::DataSet& linhas = *contexto.pedidos;
    const bool montados = montaRegistros(contexto, [&](int linha) { montaVisilog(linhas, linha, pedidos, clientes); });
    if (!montados) return false;
    if (pedidos.isEmpty()) return nenhumPedidoSelecionado(contexto);

    ArquivosDaExecucao arquivos(pasta);
    const DestinoRemessa destino{pasta, contexto.progresso, &arquivos};
    std::optional<QString> arquivoClientes;
    if (!clientes.isEmpty()) {
        arquivoClientes = gravaArquivoRemessa(clientes, destino);
        if (!arquivoClientes) return false;
    }
    const std::optional<QString> arquivoPedidos = gravaArquivoRemessa(pedidos, destino);
    if (!arquivoPedidos) return false;

    // The orders first: a claim refused over orders names them, whatever their customers.
    const bool registrado = registra(
        contexto, arquivos,
        [&] {
            const QSet<qint64> registrados = atualizaPedidoIntegracao(pedidos, *arquivoPedidos, {}, registro);
            if (arquivoClientes) atualizaClienteIntegracao(clientes, *arquivoClientes, registro);
            return registrados;
        },
        [&] {
            const auto publicado = [&](const QString& nome) {
                return QFileInfo(arquivos.publicado(caminhoNaPasta(pasta, nome))).fileName();
            };
            if (arquivoClientes && publicado(*arquivoClientes) != *arquivoClientes)
                corrigeArquivoIntegracao(clientes, *arquivoClientes, publicado(*arquivoClientes));
            if (publicado(*arquivoPedidos) != *arquivoPedidos)
                corrigeArquivoIntegracao(pedidos, *arquivoPedidos, publicado(*arquivoPedidos));
        });
    if (!registrado) return false;
    platform::ShowMessage(MessageKind::Information, kArquivoGerado);
    return true;
}

bool exportaRoadnet(const ContextoExportacao& contexto, const QString& pasta, ModoRegistro registro) {
    if (!verificaPastaExportacao(pasta, contexto.progresso)) return false;
    ListaPedidosRoadnet pedidos;
    const platform::DataSet& linhas = *contexto.pedidos;
    if (!montaRegistros(contexto, [&](int linha) {
            auto pedido = montaPedidoRoadnet(linhas, linha);
            const QString numero = pedido->FNumeroPedido;
            pedidos.adiciona(numero, std::move(pedido));
        }))
        return false;
    if (!carregaChavePedidos(contexto) || pedidos.isEmpty()) return false;

    // Roadnet gets its products from the initial load: an export sends customers and orders.
    platform::DataSet clientes, pedidosRemessa, itens;
    clientes.setSql(sqlRemessaCliente());
    pedidosRemessa.setSql(sqlRemessaPedido());
    itens.setSql(sqlRemessaItensPedido());
    const int empresa = contexto.codigoEmpresa;
    ProgressoExportacao* progresso = contexto.progresso;

    ArquivosDaExecucao arquivos(pasta);
    if (!exportaClientesRoadnet(pasta, empresa, clientes, progresso, &arquivos)) return false;
    const std::optional<QString> arquivoPedidos =
        exportaPedidosRoadnet(pasta, empresa, pedidosRemessa, itens, progresso, arquivos);
    if (!arquivoPedidos) return false;

    const bool registrado = registra(
        contexto, arquivos, [&] { return atualizaPedidoIntegracao(pedidos, *arquivoPedidos, {}, registro); }, [&] {
            const QString publicado = arquivos.publicado(*arquivoPedidos);
            if (publicado != *arquivoPedidos) corrigeArquivoIntegracao(pedidos, *arquivoPedidos, publicado);
        });
    if (!registrado) return false;
    platform::ShowMessage(MessageKind::Information, kMensagemArquivosGerados);
    return true;
}

bool exportaPathfind(const ContextoExportacao& contexto, const QString& pasta, ModoRegistro registro) {
    if (!verificaPastaExportacao(pasta, contexto.progresso)) return false;
    ListaPedidosRoteirizador pedidos;
    const platform::DataSet& linhas = *contexto.pedidos;
    if (!montaRegistros(contexto, [&](int linha) {
            auto pedido = montaPedidoRoteirizador(linhas, linha, false);
            const QString numero = pedido->FNumeroPedido;
            pedidos.adiciona(numero, std::move(pedido));
        }))
        return false;
    if (!carregaChavePedidos(contexto) || pedidos.isEmpty()) return false;

    platform::DataSet clientes, produtos, pedidosRemessa, itens;
    clientes.setSql(sqlRemessaCliente());
    produtos.setSql(sqlRemessaProduto());
    pedidosRemessa.setSql(sqlRemessaPedido());
    itens.setSql(sqlRemessaItensPedido());
    const int empresa = contexto.codigoEmpresa;
    ProgressoExportacao* progresso = contexto.progresso;

    ArquivosDaExecucao arquivos(pasta);
    if (!exportaClientesPathfind(pasta, empresa, clientes, progresso, &arquivos)) return false;
    if (!exportaProdutosPathfind(pasta, empresa, 0, produtos, progresso, &arquivos)) return false;
    const std::optional<QString> arquivoPedidos =
        exportaPedidosPathfind(pasta, empresa, pedidosRemessa, itens, progresso, &arquivos);
    if (!arquivoPedidos) return false;

    const bool registrado = registra(
        contexto, arquivos, [&] { return atualizaPedidoIntegracao(pedidos, *arquivoPedidos, {}, registro); }, [&] {
            const QString publicado = arquivos.publicado(*arquivoPedidos);
            if (publicado != *arquivoPedidos) corrigeArquivoIntegracao(pedidos, *arquivoPedidos, publicado);
        });
    if (!registrado) return false;
    platform::ShowMessage(MessageKind::Information, kMensagemArquivosGerados);
    return true;
}
}  // namespace

bool executaRemessa(const ContextoExportacao& contexto, const QString& confirmacao, const MontaRegistrosVisilog& montaVisilog,
                    ModoRegistro registro) {
    if (platform::ShowMessage(MessageKind::Confirmation, confirmacao, platform::ButtonYes | platform::ButtonNo) !=
        platform::ButtonYes)
        return false;
    const int layout = parametro(contexto, "LAYOUT_EXPORTACAO_DADOS").toInt();
    const QString pasta = parametro(contexto, "CAMINHO_GRAVACAO_ARQUIVO_EXP").toString();
    switch (layout) {
    case Roteirizador: return exportaRoteirizador(contexto, pasta, registro);
    case Visilog: return exportaVisilog(contexto, pasta, montaVisilog, registro);
    case Roadnet: return exportaRoadnet(contexto, pasta, registro);
    default: return exportaPathfind(contexto, pasta, registro);
    }
}

bool geraArquivosRemessa(const ContextoExportacao& contexto) {
    return executaRemessa(contexto, kConfirmacao, montaVisilogExportacao, ModoRegistro::Reivindica);
}

}  // namespace kavro::routing
