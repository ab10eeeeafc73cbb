#include "monitoring/ravex/ImportacaoRotasRavex.h"

#include "frame/DatabaseProcedures.h"
#include "monitoring/core/ConfiguracaoIntegracao.h"
#include "monitoring/core/LogIntegracao.h"
#include "monitoring/core/OperacaoRest.h"
#include "monitoring/ravex/RespostasRavex.h"
#include "monitoring/core/ContextoMonitoramento.h"
#include "monitoring/core/ValoresJson.h"
#include "platform/DataSet.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Query.h"
#include "platform/Savepoint.h"
#include "platform/Session.h"
#include "monitoring/core/LinhasRetorno.h"

#include <QVector>
#include <optional>
#include <utility>

namespace kavro::monitoring {

using platform::Query;
using platform::Session;

namespace {

constexpr const char* kNomeArquivoRavex = "Retorno Integração RAVEX";
constexpr const char* kCorpoVazio = "{}";

// One route's unit of work: its own transaction (or, inside a caller's transaction, a savepoint),
// with the context's log rows held until it ends so that they survive a rollback.
class UnidadeRota {
public:
    explicit UnidadeRota(ContextoMonitoramento& tela) : m_tela(tela) {
        if (Session::inTransaction()) m_savepoint.emplace(QStringLiteral("rota_ravex"));
        else Session::begin();
        m_tela.logAdiado().inicia();
        m_aberta = true;
    }
    UnidadeRota(const UnidadeRota&) = delete;
    UnidadeRota& operator=(const UnidadeRota&) = delete;
    ~UnidadeRota() {
        // Only reached open while an exception unwinds: undo quietly, the error is the one told.
        if (!m_aberta) return;
        try {
            desfaz();
        } catch (...) {
        }
    }

    // Ends the unit, then writes the rows it held (their failure is raised after the commit).
    void confirma() { termina(true); }
    void desfaz() { termina(false); }

private:
    void termina(bool confirma) {
        if (!m_aberta) return;
        m_aberta = false;
        try {
            if (m_savepoint) confirma ? m_savepoint->libera() : m_savepoint->desfaz();
            else if (Session::inTransaction()) confirma ? Session::commit() : Session::rollback();
        } catch (...) {
            m_tela.logAdiado().termina(gravaLinhaLog);
            throw;
        }
        m_tela.logAdiado().termina(gravaLinhaLog);
    }

    ContextoMonitoramento& m_tela;
    std::optional<platform::Savepoint> m_savepoint;
    bool m_aberta = false;
};

QString fretePadrao(const ContextoMonitoramento& tela) {
    const platform::DataSet* parametros = tela.parametrosRoteirizacao;
    if (parametros && !parametros->eof() && parametros->hasField(QStringLiteral("FRETE_PADRAO")))
        return parametros->field(QStringLiteral("FRETE_PADRAO")).toString();
    // Without the route-planning screen's parameters, the company's own.
    return Query::scalar(QStringLiteral("SELECT FRETE_PADRAO FROM KAVRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :EMPRESA"),
                         {{"EMPRESA", tela.vCodigoEmpresa}})
        .toString();
}

// The route window's bounds, kept as "dd/mm/yyyy hh24:mi:ss" by the configuration, as ISO text.
QString dataIsoDoTexto(const QString& texto) {
    const QDateTime data = QDateTime::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    return dataIso(data.isValid() ? QVariant(data) : QVariant());
}

QString enderecoRotas(const ConfiguracaoRecurso& configuracao) {
    return montaEndereco(configuracao.recurso, {}, {},
                         "pDataInicial=" + dataIsoDoTexto(configuracao.dataInicial) +
                             "&pDataFinal=" + dataIsoDoTexto(configuracao.dataFinal));
}

// A reply Ravex accepted: status 200 and "success" true.
bool respostaAceita(ContextoMonitoramento& tela, const RespostaRest& resposta) {
    return resposta.lida && sucessoRavex(tela, resposta);
}

void movePonteiroRotas(qint64 idIntegracaoRecurso) {
    ponteiroGravadoFora(idIntegracaoRecurso);
    const QString agora = platform::dialogs().localNow().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    Query::execute(QStringLiteral("UPDATE KAVRO_MAT.INTEGRACAO_RECURSO SET PONTEIRO_INTEGRACAO = :PONTEIRO "
                                  "WHERE ID_INTEGRACAO_RECURSO = :ID"),
                   {{"PONTEIRO", agora}, {"ID", idIntegracaoRecurso}});
}

// What the items of a route need of the route being imported.
struct RotaEmImportacao {
    QString placa;
    double idPlano = 0;
    QString usuario;  // the database user the orders are placed by
};

// The log rows of a route's items, written once the route's unit of work has ended: a refusal's
// row always, an accepted order's row only when its link was kept (never a "Concluído" row for
// work a later failure of the route undid).
class LogItens {
public:
    LogItens(ContextoMonitoramento& tela, double AIdAPI) : m_tela(tela), m_idApi(AIdAPI) {}

    void resposta(const QString& recurso, const RespostaRest& resposta) {
        m_recurso = recurso;
        m_retorno = resposta.texto;
        m_chave = chaveDaResposta(resposta.texto);
    }
    void adiciona(const QString& identificador, bool falha) {
        m_linhas.append({identificador, falha, m_tela.vStatusCode});
    }
    // After the commit: every row. After the rollback: the refusals only.
    void grava(bool confirmado) {
        const auto linhas = std::exchange(m_linhas, {});
        for (const Linha& l : linhas) {
            if (!confirmado && !l.falha) continue;
            m_tela.GravaLogIntegracao(m_recurso, Inclusao, l.identificador, m_retorno, QString::fromLatin1(kCorpoVazio),
                                      m_chave, l.status, m_idApi, l.falha);
        }
    }

private:
    struct Linha {
        QString identificador;
        bool falha = false;
        int status = 0;
    };
    ContextoMonitoramento& m_tela;
    double m_idApi;
    QString m_recurso;
    QString m_retorno;
    QString m_chave;
    QVector<Linha> m_linhas;
};

// One item: the checks, then the order placed; false when a refusal ends the import after this
// route. A cancelled order is skipped without ending it.
bool importaItem(ContextoMonitoramento& tela, LogItens& log, const ItemRotaRavex& item,
                 const RotaEmImportacao& rota) {
    const double pedido = static_cast<double>(item.pedido);
    const double empresa = tela.vCodigoEmpresa;
    // A refused order undoes only what it wrote.
    platform::Savepoint savepoint(QStringLiteral("pedido_ravex"));
    if (ValidaPedidoEmpresa(tela, rota.placa, empresa, pedido) || ValidaPedidoVinculado(tela, rota.placa, empresa, pedido)) {
        savepoint.desfaz();
        log.adiciona(QStringLiteral("Atualização de Ítens Rotas Pendente"), true);
        return false;
    }
    if (ValidaPedidoCancelado(tela, rota.placa, empresa, pedido, tela.vSequencialRomaneio)) {
        savepoint.desfaz();
        log.adiciona("O Pedido " + numeroCurto(pedido) + " está cancelado e não será vinculado ao Romaneio " +
                         numeroCurto(tela.vSequencialRomaneio),
                     true);
        return true;
    }
    routing::inserePlanoPedido(rota.idPlano, tela.vCodigoEmpresa, rota.placa,
                               item.ordemCarregamento ? QVariant(*item.ordemCarregamento) : QVariant(), item.pedido);
    routing::vinculaPedidoRomaneio(item.pedido, tela.vSequencialRomaneio, rota.usuario);
    savepoint.libera();
    log.adiciona(QStringLiteral("Atualização de Ítens Rotas Concluído"), false);
    return true;
}

// A service may echo the request, credentials and all: the reply reaches the line and the
// failure fields masked.
[[noreturn]] void falhaItens(ContextoMonitoramento& tela, const RespostaRest& resposta) {
    const QString retorno = mascarado(tela, resposta.texto);
    tela.vStatusCode = resposta.status;
    tela.vRecurso = QStringLiteral("obterRotas");
    tela.vJsonEnvio = QString::fromLatin1(kCorpoVazio);
    tela.vJsonRetorno = retorno;
    tela.vIdentificador = QStringLiteral("Atualização de Ítens Rotas Pendente");
    tela.exibirLog("Atenção! Falha na Atualização de Ítens Rotas - " + retorno +
                       ", verifique no console de integração",
                   corVermelha());
    Abort();
}

// The items of the route `tela.vIdRota`, their log rows kept in `log`.
bool importaItens(ContextoMonitoramento& tela, double AIdAPI, const QString& ARecurso, const QString& APlaca,
                  double idRetornoRoterizador, LogItens& log) {
    tela.exibirLog(QStringLiteral("Localizando Ítens Rotas..."), corPreta());
    const ConfiguracaoRecurso configuracao =
        *configuracaoVerificada(tela, AIdAPI, ARecurso, QStringLiteral("obterItensRotas"));
    const QString endereco = montaEndereco(configuracao.recurso, {{QStringLiteral(":id_rota"), tela.vIdRota}});
    const RespostaRest resposta = enviaRequisicao(tela, MetodoRest::Get, endereco, QByteArray(kCorpoVazio));
    if (!respostaAceita(tela, resposta)) falhaItens(tela, resposta);
    nlohmann::ordered_json itens;
    try {
        itens = dadosDaResposta(resposta.texto);
    } catch (const AppError&) {
        falhaItens(tela, resposta);
    }
    tela.vStatusCode = resposta.status;
    log.resposta(ARecurso, resposta);
    const RotaEmImportacao rota{APlaca, idRetornoRoterizador, frame::UsuarioAtual()};
    bool resultado = true;
    for (const auto& elemento : itens) {
        if (!importaItem(tela, log, leItemRotaRavex(elemento), rota)) resultado = false;
    }
    return resultado;
}

// --- the routes --------------------------------------------------------------------------------

// One route inside its unit of work; false when a refused order ends the import after it.
bool importaRota(ContextoMonitoramento& tela, double AIdAPI, const nlohmann::ordered_json& elemento) {
    tela.exibirLog(QStringLiteral("Iniciando Roteirização"), corPreta());
    UnidadeRota unidade(tela);
    const QString frete = fretePadrao(tela);
    const RotaRavex rota = leRotaRavex(elemento);

    // A route imported before is not imported again.
    const QVariant anterior = Query::scalar(QStringLiteral("SELECT MIN(SEQUENCIAL_ROMANEIO) FROM KAVRO_VEN.ROMANEIO "
                                                           "WHERE ID_INTEGRACAO_RAVEX = :ID AND CODIGO_EMPRESA = :EMPRESA"),
                                            {{"ID", rota.id}, {"EMPRESA", tela.vCodigoEmpresa}});
    if (!anterior.isNull()) {
        unidade.desfaz();
        tela.vIdRota = rota.id;
        tela.exibirLog("Roteirização id: " + rota.id + " já importada no romaneio " + numeroCurto(anterior.toDouble()) +
                           ", ignorada.",
                       corDestaque());
        return true;
    }

    tela.vSequencialRomaneio = tela.Sequence(QStringLiteral("KAVRO_VEN.SQ_ROMANEIO"));
    int veiculo = 0;
    try {
        veiculo = ObterVeiculoPorPlaca(tela, rota.placa, tela.vCodigoEmpresa, tela.vSequencialRomaneio);
    } catch (const SilentAbort&) {
        // The route's inconsistency row stays although the import stops here.
        unidade.confirma();
        throw;
    }
    tela.vIdRota = rota.id;

    const double idPlano = tela.Sequence(QStringLiteral("KAVRO_VEN.SQ_RETORNO_ROTEIRIZADOR"));
    tela.vidRetornoRoteirizador = idPlano;
    routing::inserePlano(idPlano, tela.vCodigoEmpresa, QString::fromUtf8(kNomeArquivoRavex));
    routing::LinhaRomaneio linha;
    linha.codigoEmpresa = tela.vCodigoEmpresa;
    linha.fretePadrao = frete;
    linha.km = rota.km;
    linha.usuario = frame::UsuarioAtual();
    linha.idPlano = idPlano;
    linha.sequencial = tela.vSequencialRomaneio;
    linha.codigoVeiculo = veiculo;
    linha.placa = rota.placa;
    linha.idIntegracaoRavex = rota.id;
    routing::insereRomaneio(linha);

    LogItens log(tela, AIdAPI);
    bool aceita = false;
    try {
        aceita = importaItens(tela, AIdAPI, QStringLiteral("obterItensRota"), rota.placa, idPlano, log);
    } catch (...) {
        unidade.desfaz();
        log.grava(false);
        throw;
    }
    // Whatever its orders, the route keeps its plan and load list; a refused order undid only
    // its own rows.
    unidade.confirma();
    log.grava(true);
    if (aceita) tela.exibirLog("Roteirização id: " + tela.vIdRota + " concluída...", corVerde());
    return aceita;
}

[[noreturn]] void falhaRotas(ContextoMonitoramento& tela, const RespostaRest& resposta) {
    tela.vStatusCode = resposta.lida ? resposta.status : 0;
    tela.vRecurso = QStringLiteral("obterRotas");
    tela.vJsonEnvio = QString::fromLatin1(kCorpoVazio);
    tela.vJsonRetorno = mascarado(tela, textoDaResposta(resposta));
    tela.vIdentificador = QStringLiteral("Atualização de Rotas Pendente");
    tela.exibirLog(QStringLiteral("Atenção! Falha na Atualização de Rotas"), corVermelha());
    Abort();
}

// The routes of an accepted reply, each in its own unit of work; then the pointer and the
// import's log row.
void importaRotas(ContextoMonitoramento& tela, double AIdAPI, const QString& ARecurso,
                  const ConfiguracaoRecurso& configuracao, const RespostaRest& resposta) {
    tela.vStatusCode = resposta.status;
    const nlohmann::ordered_json rotas = dadosDaResposta(resposta.texto);
    QString identificador;
    if (rotas.empty()) {
        tela.exibirLog(QStringLiteral("Nenhuma Roteirização Disponível..."), corDestaque());
        identificador = "Roteirização id: " + tela.vIdRota + " concluída...";
    } else {
        tela.exibirLog(QStringLiteral("Rotas Localizadas"), corPreta());
        for (const auto& elemento : rotas) {
            if (!importaRota(tela, AIdAPI, elemento)) return;
        }
        identificador = "Roteirização id: " + tela.vIdRota + " concluída...";
        movePonteiroRotas(configuracao.idIntegracaoRecurso);
    }
    tela.vStatusCode = resposta.status;
    tela.GravaLogIntegracao(ARecurso, Inclusao, identificador, resposta.texto, QString::fromLatin1(kCorpoVazio),
                            chaveDaResposta(resposta.texto), tela.vStatusCode, AIdAPI);
}

}  // namespace

bool obterRotas(ContextoMonitoramento& tela, double AIdAPI, const QString& ARecurso) {
    tela.exibirLog(QStringLiteral("Localizando Rotas"), corPreta());
    const ConfiguracaoRecurso configuracao =
        *configuracaoVerificada(tela, AIdAPI, ARecurso, QStringLiteral("obterRotas"));
    RespostaRest resposta;
    try {
        resposta = enviaRequisicao(tela, MetodoRest::Get, enderecoRotas(configuracao), QByteArray(kCorpoVazio));
        if (!respostaAceita(tela, resposta)) Abort();
        importaRotas(tela, AIdAPI, ARecurso, configuracao, resposta);
    } catch (...) {
        falhaRotas(tela, resposta);
    }
    return true;
}

bool obterItensRota(ContextoMonitoramento& tela, double AIdAPI, const QString& ARecurso,
                    const QString& APlaca, double idRetornoRoterizador) {
    LogItens log(tela, AIdAPI);
    bool resultado = false;
    try {
        resultado = importaItens(tela, AIdAPI, ARecurso, APlaca, idRetornoRoterizador, log);
    } catch (...) {
        log.grava(false);
        throw;
    }
    log.grava(true);
    return resultado;
}

int ObterVeiculoPorPlaca(ContextoMonitoramento& tela, const QString& placa, double codigoEmpresa,
                         double sequencialRomaneio) {
    if (const auto veiculo = routing::veiculoPorPlaca(routing::Roteirizador::Roadnet, placa)) return *veiculo;
    routing::insereInconsistencia(sequencialRomaneio, 0, QStringLiteral("Veículo não cadastrado."),
                                  static_cast<int>(codigoEmpresa), placa);
    tela.exibirLog(QStringLiteral("Atenção! Veículo não cadastrado, verifique no console de integração"), corVermelha());
    Abort();
}

bool ValidaPedidoEmpresa(ContextoMonitoramento& tela, const QString& /*placa*/, double codigoEmpresa,
                         double pedido) {
    if (routing::pedidoDaEmpresa(static_cast<qint64>(pedido), static_cast<int>(codigoEmpresa))) return false;
    tela.exibirLog(QStringLiteral("Pedido não é da empresa corrente"), corVermelha());
    return true;
}

bool ValidaPedidoVinculado(ContextoMonitoramento& tela, const QString& /*placa*/, double codigoEmpresa,
                           double pedido) {
    if (!routing::romaneioDoPedido(static_cast<qint64>(pedido), static_cast<int>(codigoEmpresa))) return false;
    tela.exibirLog(QStringLiteral("Pedido já está vinculado a um romaneio"), corVermelha());
    return true;
}

bool ValidaPedidoCancelado(ContextoMonitoramento& tela, const QString& /*placa*/, double codigoEmpresa,
                           double pedido, double sequencialRomaneio) {
    if (!routing::pedidoCanceladoOuReprovado(static_cast<qint64>(pedido), static_cast<int>(codigoEmpresa))) return false;
    tela.exibirLog("O Pedido " + numeroCurto(pedido) + " está cancelado e não será vinculado ao Romaneio " +
                       numeroCurto(sequencialRomaneio),
                   corVermelha());
    return true;
}

}  // namespace kavro::monitoring
