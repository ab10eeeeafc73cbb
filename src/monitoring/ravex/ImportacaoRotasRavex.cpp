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
    explicit UnidadeRota(ContextoMonitoramento& contexto) : m_contexto(contexto) {
        if (Session::inTransaction()) m_savepoint.emplace(QStringLiteral("rota_ravex"));
        else Session::begin();
        m_contexto.logAdiado().inicia();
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
            m_contexto.logAdiado().termina(gravaLinhaLog);
            throw;
        }
        m_contexto.logAdiado().termina(gravaLinhaLog);
    }

    ContextoMonitoramento& m_contexto;
    std::optional<platform::Savepoint> m_savepoint;
    bool m_aberta = false;
};

QString fretePadrao(const ContextoMonitoramento& contexto) {
    const platform::DataSet* parametros = contexto.parametrosRoteirizacao;
    if (parametros && !parametros->eof() && parametros->hasField(QStringLiteral("FRETE_PADRAO")))
        return parametros->field(QStringLiteral("FRETE_PADRAO")).toString();
    // Without the route-planning screen's parameters, the company's own.
    return Query::scalar(QStringLiteral("SELECT FRETE_PADRAO FROM KAVRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :EMPRESA"),
                         {{"EMPRESA", contexto.vCodigoEmpresa}})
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
bool respostaAceita(ContextoMonitoramento& contexto, const RespostaRest& resposta) {
    return resposta.lida && sucessoRavex(contexto, resposta);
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
    LogItens(ContextoMonitoramento& contexto, double AIdAPI) : m_contexto(contexto), m_idApi(AIdAPI) {}

    void resposta(const QString& recurso, const RespostaRest& resposta) {
        m_recurso = recurso;
        m_retorno = resposta.texto;
        m_chave = chaveDaResposta(resposta.texto);
    }
    void adiciona(const QString& identificador, bool falha) {
        m_linhas.append({identificador, falha, m_contexto.vStatusCode});
    }
    // After the commit: every row. After the rollback: the refusals only.
    void grava(bool confirmado) {
        const auto linhas = std::exchange(m_linhas, {});
        for (const Linha& l : linhas) {
            if (!confirmado && !l.falha) continue;
            m_contexto.GravaLogIntegracao(m_recurso, Inclusao, l.identificador, m_retorno,
                                          QString::fromLatin1(kCorpoVazio), m_chave, l.status, m_idApi, l.falha);
        }
    }

private:
    struct Linha {
        QString identificador;
        bool falha = false;
        int status = 0;
    };
    ContextoMonitoramento& m_contexto;
    double m_idApi;
    QString m_recurso;
    QString m_retorno;
    QString m_chave;
    QVector<Linha> m_linhas;
};

// One item: the checks, then the order placed; false when a refusal ends the import after this
// route. A cancelled order is skipped without ending it.
bool importaItem(ContextoMonitoramento& contexto, LogItens& log, const ItemRotaRavex& item,
                 const RotaEmImportacao& rota) {
    const double pedido = static_cast<double>(item.pedido);
    const double empresa = contexto.vCodigoEmpresa;
    // A refused order undoes only what it wrote.
    platform::Savepoint savepoint(QStringLiteral("pedido_ravex"));
    if (ValidaPedidoEmpresa(contexto, rota.placa, empresa, pedido) ||
        ValidaPedidoVinculado(contexto, rota.placa, empresa, pedido)) {
        savepoint.desfaz();
        log.adiciona(QStringLiteral("Atualização de Ítens Rotas Pendente"), true);
        return false;
    }
    if (ValidaPedidoCancelado(contexto, rota.placa, empresa, pedido, contexto.vSequencialRomaneio)) {
        savepoint.desfaz();
        log.adiciona("O Pedido " + numeroCurto(pedido) + " está cancelado e não será vinculado ao Romaneio " +
                         numeroCurto(contexto.vSequencialRomaneio),
                     true);
        return true;
    }
    routing::inserePlanoPedido(rota.idPlano, contexto.vCodigoEmpresa, rota.placa,
                               item.ordemCarregamento ? QVariant(*item.ordemCarregamento) : QVariant(), item.pedido);
    routing::vinculaPedidoRomaneio(item.pedido, contexto.vSequencialRomaneio, rota.usuario);
    savepoint.libera();
    log.adiciona(QStringLiteral("Atualização de Ítens Rotas Concluído"), false);
    return true;
}

// A service may echo the request, credentials and all: the reply reaches the line and the
// failure fields masked.
[[noreturn]] void falhaItens(ContextoMonitoramento& contexto, const RespostaRest& resposta) {
    const QString retorno = mascarado(contexto, resposta.texto);
    contexto.vStatusCode = resposta.status;
    contexto.vRecurso = QStringLiteral("obterRotas");
    contexto.vJsonEnvio = QString::fromLatin1(kCorpoVazio);
    contexto.vJsonRetorno = retorno;
    contexto.vIdentificador = QStringLiteral("Atualização de Ítens Rotas Pendente");
    contexto.exibirLog("Atenção! Falha na Atualização de Ítens Rotas - " + retorno +
                           ", verifique no console de integração",
                       corVermelha());
    Abort();
}

// The items of the route `contexto.vIdRota`, their log rows kept in `log`.
bool importaItens(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso, const QString& APlaca,
                  double idRetornoRoterizador, LogItens& log) {
    contexto.exibirLog(QStringLiteral("Localizando Ítens Rotas..."), corPreta());
    const ConfiguracaoRecurso configuracao =
        *configuracaoVerificada(contexto, AIdAPI, ARecurso, QStringLiteral("obterItensRotas"));
    const QString endereco = montaEndereco(configuracao.recurso, {{QStringLiteral(":id_rota"), contexto.vIdRota}});
    const RespostaRest resposta = enviaRequisicao(contexto, MetodoRest::Get, endereco, QByteArray(kCorpoVazio));
    if (!respostaAceita(contexto, resposta)) falhaItens(contexto, resposta);
    nlohmann::ordered_json itens;
    try {
        itens = dadosDaResposta(resposta.texto);
    } catch (const AppError&) {
        falhaItens(contexto, resposta);
    }
    contexto.vStatusCode = resposta.status;
    log.resposta(ARecurso, resposta);
    const RotaEmImportacao rota{APlaca, idRetornoRoterizador, frame::UsuarioAtual()};
    bool resultado = true;
    for (const auto& elemento : itens) {
        if (!importaItem(contexto, log, leItemRotaRavex(elemento), rota)) resultado = false;
    }
    return resultado;
}

// --- the routes --------------------------------------------------------------------------------

// One route inside its unit of work; false when a refused order ends the import after it.
bool importaRota(ContextoMonitoramento& contexto, double AIdAPI, const nlohmann::ordered_json& elemento) {
    contexto.exibirLog(QStringLiteral("Iniciando Roteirização"), corPreta());
    UnidadeRota unidade(contexto);
    const QString frete = fretePadrao(contexto);
    const RotaRavex rota = leRotaRavex(elemento);

    // A route imported before is not imported again.
    const QVariant anterior = Query::scalar(QStringLiteral("SELECT MIN(SEQUENCIAL_ROMANEIO) FROM KAVRO_VEN.ROMANEIO "
                                                           "WHERE ID_INTEGRACAO_RAVEX = :ID AND CODIGO_EMPRESA = :EMPRESA"),
                                            {{"ID", rota.id}, {"EMPRESA", contexto.vCodigoEmpresa}});
    if (!anterior.isNull()) {
        unidade.desfaz();
        contexto.vIdRota = rota.id;
        contexto.exibirLog("Roteirização id: " + rota.id + " já importada no romaneio " +
                               numeroCurto(anterior.toDouble()) + ", ignorada.",
                           corDestaque());
        return true;
    }

    contexto.vSequencialRomaneio = contexto.Sequence(QStringLiteral("KAVRO_VEN.SQ_ROMANEIO"));
    int veiculo = 0;
    try {
        veiculo = ObterVeiculoPorPlaca(contexto, rota.placa, contexto.vCodigoEmpresa, contexto.vSequencialRomaneio);
    } catch (const SilentAbort&) {
        // The route's inconsistency row stays although the import stops here.
        unidade.confirma();
        throw;
    }
    contexto.vIdRota = rota.id;

    const double idPlano = contexto.Sequence(QStringLiteral("KAVRO_VEN.SQ_RETORNO_ROTEIRIZADOR"));
    contexto.vidRetornoRoteirizador = idPlano;
    routing::inserePlano(idPlano, contexto.vCodigoEmpresa, QString::fromUtf8(kNomeArquivoRavex));
    routing::LinhaRomaneio linha;
    linha.codigoEmpresa = contexto.vCodigoEmpresa;
    linha.fretePadrao = frete;
    linha.km = rota.km;
    linha.usuario = frame::UsuarioAtual();
    linha.idPlano = idPlano;
    linha.sequencial = contexto.vSequencialRomaneio;
    linha.codigoVeiculo = veiculo;
    linha.placa = rota.placa;
    linha.idIntegracaoRavex = rota.id;
    routing::insereRomaneio(linha);

    LogItens log(contexto, AIdAPI);
    bool aceita = false;
    try {
        aceita = importaItens(contexto, AIdAPI, QStringLiteral("obterItensRota"), rota.placa, idPlano, log);
    } catch (...) {
        unidade.desfaz();
        log.grava(false);
        throw;
    }
    // Whatever its orders, the route keeps its plan and load list; a refused order undid only
    // its own rows.
    unidade.confirma();
    log.grava(true);
    if (aceita) contexto.exibirLog("Roteirização id: " + contexto.vIdRota + " concluída...", corVerde());
    return aceita;
}

[[noreturn]] void falhaRotas(ContextoMonitoramento& contexto, const RespostaRest& resposta) {
    contexto.vStatusCode = resposta.lida ? resposta.status : 0;
    contexto.vRecurso = QStringLiteral("obterRotas");
    contexto.vJsonEnvio = QString::fromLatin1(kCorpoVazio);
    contexto.vJsonRetorno = mascarado(contexto, textoDaResposta(resposta));
    contexto.vIdentificador = QStringLiteral("Atualização de Rotas Pendente");
    contexto.exibirLog(QStringLiteral("Atenção! Falha na Atualização de Rotas"), corVermelha());
    Abort();
}

// The routes of an accepted reply, each in its own unit of work; then the pointer and the
// import's log row.
void importaRotas(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso,
                  const ConfiguracaoRecurso& configuracao, const RespostaRest& resposta) {
    contexto.vStatusCode = resposta.status;
    const nlohmann::ordered_json rotas = dadosDaResposta(resposta.texto);
    QString identificador;
    if (rotas.empty()) {
        contexto.exibirLog(QStringLiteral("Nenhuma Roteirização Disponível..."), corDestaque());
        identificador = "Roteirização id: " + contexto.vIdRota + " concluída...";
    } else {
        contexto.exibirLog(QStringLiteral("Rotas Localizadas"), corPreta());
        for (const auto& elemento : rotas) {
            if (!importaRota(contexto, AIdAPI, elemento)) return;
        }
        identificador = "Roteirização id: " + contexto.vIdRota + " concluída...";
        movePonteiroRotas(configuracao.idIntegracaoRecurso);
    }
    contexto.vStatusCode = resposta.status;
    contexto.GravaLogIntegracao(ARecurso, Inclusao, identificador, resposta.texto, QString::fromLatin1(kCorpoVazio),
                                chaveDaResposta(resposta.texto), contexto.vStatusCode, AIdAPI);
}

}  // namespace

bool obterRotas(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso) {
    contexto.exibirLog(QStringLiteral("Localizando Rotas"), corPreta());
    const ConfiguracaoRecurso configuracao =
        *configuracaoVerificada(contexto, AIdAPI, ARecurso, QStringLiteral("obterRotas"));
    RespostaRest resposta;
    try {
        resposta = enviaRequisicao(contexto, MetodoRest::Get, enderecoRotas(configuracao), QByteArray(kCorpoVazio));
        if (!respostaAceita(contexto, resposta)) Abort();
        importaRotas(contexto, AIdAPI, ARecurso, configuracao, resposta);
    } catch (...) {
        falhaRotas(contexto, resposta);
    }
    return true;
}

bool obterItensRota(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso,
                    const QString& APlaca, double idRetornoRoterizador) {
    LogItens log(contexto, AIdAPI);
    bool resultado = false;
    try {
        resultado = importaItens(contexto, AIdAPI, ARecurso, APlaca, idRetornoRoterizador, log);
    } catch (...) {
        log.grava(false);
        throw;
    }
    log.grava(true);
    return resultado;
}

int ObterVeiculoPorPlaca(ContextoMonitoramento& contexto, const QString& placa, double codigoEmpresa,
                         double sequencialRomaneio) {
    if (const auto veiculo = routing::veiculoPorPlaca(routing::Roteirizador::Roadnet, placa)) return *veiculo;
    routing::insereInconsistencia(sequencialRomaneio, 0, QStringLiteral("Veículo não cadastrado."),
                                  static_cast<int>(codigoEmpresa), placa);
    contexto.exibirLog(QStringLiteral("Atenção! Veículo não cadastrado, verifique no console de integração"),
                       corVermelha());
    Abort();
}

bool ValidaPedidoEmpresa(ContextoMonitoramento& contexto, const QString& /*placa*/, double codigoEmpresa,
                         double pedido) {
    if (routing::pedidoDaEmpresa(static_cast<qint64>(pedido), static_cast<int>(codigoEmpresa))) return false;
    contexto.exibirLog(QStringLiteral("Pedido não é da empresa corrente"), corVermelha());
    return true;
}

bool ValidaPedidoVinculado(ContextoMonitoramento& contexto, const QString& /*placa*/, double codigoEmpresa,
                           double pedido) {
    if (!routing::romaneioDoPedido(static_cast<qint64>(pedido), static_cast<int>(codigoEmpresa))) return false;
    contexto.exibirLog(QStringLiteral("Pedido já está vinculado a um romaneio"), corVermelha());
    return true;
}

bool ValidaPedidoCancelado(ContextoMonitoramento& contexto, const QString& /*placa*/, double codigoEmpresa,
                           double pedido, double sequencialRomaneio) {
    if (!routing::pedidoCanceladoOuReprovado(static_cast<qint64>(pedido), static_cast<int>(codigoEmpresa))) return false;
    contexto.exibirLog("O Pedido " + numeroCurto(pedido) + " está cancelado e não será vinculado ao Romaneio " +
                           numeroCurto(sequencialRomaneio),
                       corVermelha());
    return true;
}

}  // namespace kavro::monitoring
