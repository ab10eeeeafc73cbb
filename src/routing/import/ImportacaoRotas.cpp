#include "routing/import/ImportacaoRotas.h"

#include "frame/DatabaseProcedures.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Query.h"
#include "platform/Session.h"
#include "routing/import/Coordenadas.h"

namespace kavro::routing {

using frame::LimpaClausulaIn;
using frame::ProximoSequencial;
using platform::Query;

namespace {

// The server refuses every statement of a transaction after a failed one that was not undone.
constexpr const char* kTransacaoAbortada = "25P02";

QString textoDoErro(const std::exception_ptr& erro) {
    try {
        std::rethrow_exception(erro);
    } catch (const SilentAbort& e) {
        return QString::fromLatin1(e.what());
    } catch (const AppError& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    }
}

bool conexaoPerdida(const std::exception_ptr& erro) {
    try {
        std::rethrow_exception(erro);
    } catch (const platform::ConexaoPerdida&) {
        return true;
    } catch (...) {
        return false;
    }
}

// The import's own error is the one reported, not a rollback that fails behind it.
void desfazSemFalhar() {
    try {
        if (platform::Session::inTransaction()) platform::Session::rollback();
    } catch (...) {
    }
}

}  // namespace

double erroImportacao(const QString& texto) {
    platform::ShowMessage(platform::MessageKind::Error, QString::fromUtf8(kErroImportacao) + texto);
    return -1;
}

ImportacaoRotas::ImportacaoRotas(const ContextoImportacao& contexto, Roteirizador roteirizador)
    : m_contexto(contexto), m_roteirizador(roteirizador), m_gravacoes(contexto.codigoEmpresa, roteirizador) {
    if (!m_contexto.inconsistencias) throw AppError("A importação de rotas precisa da lista de inconsistências.");
}

double ImportacaoRotas::executa(const QString& nomeArquivo, const QByteArray& arquivo,
                                const std::function<void()>& rotas) {
    m_contexto.inconsistencias->limpa();
    m_total = 0;
    m_idPlano = 0;
    m_fimComInconsistencias.reset();
    m_pedidos.limpa();
    m_gravacoes.descarta();
    m_linhasFixas.clear();
    std::optional<double> fim;
    try {
        fim = termina(nomeArquivo, arquivo, rotas);
    } catch (...) {
        const QString texto = textoDoErroComGravacoes(std::current_exception());
        m_gravacoes.descarta();
        desfazSemFalhar();
        return erroImportacao(texto);
    }
    if (fim) return *fim;
    // Told after the commit, outside the error handling: a committed import is never
    // reported as failed.
    platform::ShowMessage(platform::MessageKind::Information, QString::fromUtf8(kImportadoComSucesso));
    return m_idPlano;
}

std::optional<double> ImportacaoRotas::termina(const QString& nomeArquivo, const QByteArray& arquivo,
                                               const std::function<void()>& rotas) {
    LimpaClausulaIn(kChaveInconsistencias);
    LimpaClausulaIn(kChaveRomaneios);
    if (!platform::Session::inTransaction()) platform::Session::begin();
    m_usuario = frame::UsuarioAtual();
    m_atualizaCoordenadas = Query::scalar("select atualizar_coordenadas_cliente from KAVRO_VEN.parametros "
                                          "where codigo_empresa = :codigo_empresa",
                                          {{"codigo_empresa", m_contexto.codigoEmpresa}})
                                .toInt() == 1;
    gravaPlano(nomeArquivo);
    m_gravacoes.configura(m_idPlano, m_usuario, true);
    rotas();
    // Everything held is written before the end is decided: a write the database refuses is
    // an error of the import whatever was counted.
    m_gravacoes.grava();
    m_gravacoes.descarta();
    if (m_total > 0) return terminaComInconsistencias();
    // Stored and renumbered before the commit: a file whose import is committed is always
    // kept with its plan, and a failure here leaves nothing of the import behind.
    guardaArquivo(arquivo);
    AjustaOrdemPedidos();
    platform::Session::commit();
    return std::nullopt;
}

double ImportacaoRotas::terminaComInconsistencias() {
    platform::Session::rollback();
    if (m_fimComInconsistencias) {
        platform::ShowMessage(platform::MessageKind::Error, m_fimComInconsistencias->first);
        return m_fimComInconsistencias->second;
    }
    platform::ShowMessage(platform::MessageKind::Error, QString::fromUtf8(kPedidosComInconsistencias));
    return 0;
}

// The writes still held were made before whatever stopped the routes: when one of them fails,
// its error is the import's, as it would have been had it been written at once.
QString ImportacaoRotas::textoDoErroComGravacoes(const std::exception_ptr& erro) {
    if (!m_gravacoes.temPendentes() || conexaoPerdida(erro) || !platform::Session::inTransaction())
        return textoDoErro(erro);
    try {
        m_gravacoes.grava();
    } catch (const DbError& e) {
        if (e.sqlState() != QLatin1String(kTransacaoAbortada)) return e.message();
    } catch (...) {
        return textoDoErro(std::current_exception());
    }
    return textoDoErro(erro);
}

void ImportacaoRotas::gravaPlano(const QString& nomeArquivo) {
    m_idPlano = ProximoSequencial("KAVRO_VEN.SQ_RETORNO_ROTEIRIZADOR");
    Query::execute("INSERT INTO KAVRO_VEN.RETORNO_ROTEIRIZADOR (ID_RETORNO_ROTEIRIZADOR, CODIGO_EMPRESA, "
                   "DATA_IMPORTACAO, NOME_ARQUIVO, SITUACAO) "
                   "VALUES (:ID_RETORNO_ROTEIRIZADOR, :CODIGO_EMPRESA, kavro.sysdate(), :NOME_ARQUIVO, 'F')",
                   {{"ID_RETORNO_ROTEIRIZADOR", m_idPlano},
                    {"CODIGO_EMPRESA", m_contexto.codigoEmpresa},
                    {"NOME_ARQUIVO", nomeArquivo}});
}

void ImportacaoRotas::guardaArquivo(const QByteArray& arquivo) {
    Query::execute("UPDATE KAVRO_VEN.RETORNO_ROTEIRIZADOR SET ARQUIVO = :ARQUIVO "
                   "WHERE ID_RETORNO_ROTEIRIZADOR = :ID_RETORNO_ROTEIRIZADOR",
                   {{"ARQUIVO", arquivo}, {"ID_RETORNO_ROTEIRIZADOR", m_idPlano}});
}

RomaneioRota ImportacaoRotas::criaRomaneio(const QString& placa, double distancia, double pedagio) {
    m_gravacoes.limpaChave(kChavePedidosDaRota);
    RomaneioRota romaneio;
    romaneio.placa = placa;
    QString frete = m_contexto.fretePadrao.toString().trimmed();
    if (frete.isEmpty()) frete = "0";
    // One statement takes the load list's number, finds the route's vehicle (as `codigoVeiculo`
    // does) and writes the row. The plan is named so that undoing it finds every load list it
    // made, also one that ends without orders (a plan's load lists are otherwise found through
    // their orders).
    Query insere(
        "INSERT INTO KAVRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, EXPORTACAO, TIPO_TRANSPORTE, EXPEDIDO, "
        "LIBERADO, VALOR_FRETE, LOCAL_EXPEDICAO, POSSUI_ROMANEIO_TRANSBORDO, CODIGO_MODALIDADE_FRETE, FRETE, DATA, "
        "DATA_SAIDA, KM_FINAL, KM_INICIAL, VALE, SOBRA, EM_EXPEDICAO, IMPRESSO_FATURAMENTO, IMPRESSO_ESTOQUE, "
        "NAO_POSSUI_BO, NAO_POSSUI_CHEQUE, PAGAR_DESCARGA, PAGAR_ENTREGA, DESPESA_ADICIONAL_FRETE, EXPEDICAO_PALM, "
        "USUARIO_VISTO, CODIGO_VEICULO, VALOR_PEDAGIO, KM_TOTAL_VIAGEM_ROTEIRIZACAO, ID_RETORNO_ROTEIRIZADOR) "
        "VALUES (nextval('KAVRO_VEN.SQ_ROMANEIO'), :CODIGO_EMPRESA, 0, 'PR', 0, 1, 0, 'L', 0, :CODIGO_MODALIDADE_FRETE, "
        "'E', kavro.sysdate(), kavro.sysdate(), :KM_FINAL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, :USUARIO_VISTO, (" +
        sqlVeiculo() +
        "), :VALOR_PEDAGIO, :KM_TOTAL_VIAGEM_ROTEIRIZACAO, :ID_RETORNO_ROTEIRIZADOR) "
        "RETURNING SEQUENCIAL_ROMANEIO, CODIGO_VEICULO");
    insere.bind({{"CODIGO_EMPRESA", m_contexto.codigoEmpresa},
                 {"CODIGO_MODALIDADE_FRETE", frete},
                 {"KM_FINAL", distancia},
                 {"USUARIO_VISTO", m_usuario},
                 {"placa", placa},
                 {"VALOR_PEDAGIO", pedagio},
                 {"KM_TOTAL_VIAGEM_ROTEIRIZACAO", distancia},
                 {"ID_RETORNO_ROTEIRIZADOR", m_idPlano > 0 ? QVariant(m_idPlano) : QVariant()}});
    insere.exec();
    insere.next();
    romaneio.sequencialRomaneio = insere.value(0).toDouble();
    romaneio.codigoVeiculo = insere.value(1).isNull() ? 0 : insere.value(1).toInt();
    if (romaneio.codigoVeiculo == 0) veiculoNaoCadastrado(romaneio.sequencialRomaneio, placa);
    m_gravacoes.insereChave(kChaveRomaneios, romaneio.sequencialRomaneio);
    return romaneio;
}

QString ImportacaoRotas::condicaoPlaca() const {
    switch (m_roteirizador) {
    case Roteirizador::Pathfind:
        // Inner blanks count: "ABC-1234" is "ABC 1234" but not "ABC1234".
        return "TRIM(REPLACE(E.NUMERO_PLACA, '-', ' ')) = TRIM(REPLACE(:placa, '-', ' '))";
    case Roteirizador::Roadnet:
        return "REPLACE(REPLACE(TRIM(E.NUMERO_PLACA), '-', ''), ' ', '') = "
               "REPLACE(REPLACE(TRIM(:placa), '-', ''), ' ', '')";
    }
    return {};
}

// The active vehicle with the plate bound as :placa, the lowest code first.
QString ImportacaoRotas::sqlVeiculo() const {
    return "SELECT E.CODIGO_EQUIPAMENTO FROM KAVRO_FRO.EQUIPAMENTO E WHERE " + condicaoPlaca() +
           " AND E.ATIVO_INATIVO = 'A' ORDER BY E.CODIGO_EQUIPAMENTO LIMIT 1";
}

int ImportacaoRotas::codigoVeiculo(double romaneio, const QString& placa) {
    const QVariant codigo = linhaFixa(sqlVeiculo(), {{"placa", placa}}).value(0);
    if (!codigo.isNull()) return codigo.toInt();
    veiculoNaoCadastrado(romaneio, placa);
    return 0;
}

void ImportacaoRotas::veiculoNaoCadastrado(double romaneio, const QString& placa) {
    registraInconsistencia(romaneio, 0, QString::fromUtf8(kVeiculoNaoCadastrado), placa);
}

void ImportacaoRotas::preparaPedidos(const QVector<qint64>& pedidos) { m_pedidos.le(pedidos, m_contexto.codigoEmpresa); }

bool ImportacaoRotas::pedidoAceito(const RomaneioRota& romaneio, qint64 pedido) {
    const double numero = romaneio.sequencialRomaneio;
    if (pedidoNaoEhEmpresaCorrente(numero, pedido, romaneio.placa) || pedidoTemRomaneio(numero, pedido, romaneio.placa) ||
        pedidoCancelado(numero, pedido, romaneio.placa)) {
        ++m_total;
        return false;
    }
    // The route's own "Veículo não cadastrado." row stands for each of its orders.
    if (romaneio.codigoVeiculo < 1) {
        ++m_total;
        return false;
    }
    return true;
}

bool ImportacaoRotas::recusa(double romaneio, qint64 pedido, const QString& placa, const QString& mensagem) {
    limpaInconsistenciaPedido(romaneio, pedido);
    registraInconsistencia(romaneio, pedido, mensagem, placa);
    return true;
}

bool ImportacaoRotas::pedidoNaoEhEmpresaCorrente(double romaneio, qint64 pedido, const QString& placa) {
    bool daEmpresa = false;
    if (const PedidoLido* lido = m_pedidos.lido(pedido))
        daEmpresa = lido->daEmpresa;
    else
        daEmpresa = !Query::scalar("SELECT 1 FROM KAVRO_VEN.PEDIDO P WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO "
                                   "AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA",
                                   {{"SEQUENCIAL_PEDIDO", pedido}, {"CODIGO_EMPRESA", m_contexto.codigoEmpresa}})
                        .isNull();
    if (daEmpresa) return false;
    return recusa(romaneio, pedido, placa, "O pedido não é da empresa selecionada.");
}

bool ImportacaoRotas::pedidoTemRomaneio(double romaneio, qint64 pedido, const QString& placa) {
    std::optional<qint64> vinculado;
    if (const auto colocado = m_pedidos.romaneioColocado(pedido)) {
        vinculado = static_cast<qint64>(*colocado);
    } else if (const PedidoLido* lido = m_pedidos.lido(pedido)) {
        vinculado = lido->romaneio;
    } else {
        // Locked first: an import running beside this one is waited for, and the load list it
        // gave the order is the locked row's own (a join would not see a load list created
        // while this statement waited).
        const QVariant numero = Query::scalar(
            "SELECT P.SEQUENCIAL_ROMANEIO FROM KAVRO_VEN.PEDIDO P WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO "
            "AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA FOR UPDATE",
            {{"SEQUENCIAL_PEDIDO", pedido}, {"CODIGO_EMPRESA", m_contexto.codigoEmpresa}});
        if (!numero.isNull()) vinculado = numero.toLongLong();
    }
    if (!vinculado) return false;
    return recusa(romaneio, pedido, placa, "O pedido já está vinculado ao romaneio " + QString::number(*vinculado) + ".");
}

bool ImportacaoRotas::pedidoCancelado(double romaneio, qint64 pedido, const QString& placa) {
    bool cancelado = false;
    if (const PedidoLido* lido = m_pedidos.lido(pedido))
        cancelado = lido->daEmpresa && lido->cancelado;
    else
        cancelado = !Query::scalar("SELECT 1 FROM KAVRO_VEN.PEDIDO P WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO "
                                   "AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA AND P.SITUACAO IN ('C','R')",
                                   {{"SEQUENCIAL_PEDIDO", pedido}, {"CODIGO_EMPRESA", m_contexto.codigoEmpresa}})
                         .isNull();
    if (!cancelado) return false;
    return recusa(romaneio, pedido, placa, "O pedido está cancelado ou reprovado.");
}

void ImportacaoRotas::limpaInconsistenciaPedido(double /*romaneio*/, qint64 pedido) {
    m_gravacoes.limpaInconsistencias(pedido);
}

void ImportacaoRotas::registraInconsistencia(double romaneio, double pedido, const QString& mensagem,
                                             const QString& placa) {
    Inconsistencia linha;
    linha.idInconsistencia = ProximoSequencial("KAVRO_VEN.SQ_RETORNO_ROTEIRIZADOR_INCON");
    linha.sequencialRomaneio = romaneio;
    linha.sequencialPedido = pedido;
    linha.descricao = mensagem;
    linha.codigoEmpresa = m_contexto.codigoEmpresa;
    linha.dataImportacao = frame::DataHoraServidor();
    linha.placa = placa;
    m_contexto.inconsistencias->adiciona(linha);
    m_gravacoes.insereChave(kChaveInconsistencias, linha.idInconsistencia);
}

void ImportacaoRotas::substituiFimComInconsistencias(const QString& mensagem, double resultado) {
    m_fimComInconsistencias = std::make_pair(mensagem, resultado);
}

qint64 ImportacaoRotas::vinculaPedido(const RomaneioRota& romaneio, qint64 pedido, const QString& placaPedido,
                                      qint64 ordemCarregamento, const std::optional<RotaMonitoramento>& monitoramento) {
    m_gravacoes.vincula({pedido, romaneio.sequencialRomaneio, placaPedido, ordemCarregamento, monitoramento});
    m_pedidos.colocado(pedido, romaneio.sequencialRomaneio);
    if (const PedidoLido* lido = m_pedidos.lido(pedido); lido && lido->daEmpresa) return lido->localEntrega;
    return Query::scalar("SELECT COALESCE(SEQUENCIAL_LOCAL_ENTREGA, 0) FROM KAVRO_VEN.PEDIDO "
                         "WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO",
                         {{"SEQUENCIAL_PEDIDO", pedido}})
        .toLongLong();
}

void ImportacaoRotas::atualizaCoordenadas(qint64 localEntrega, qint64 cliente, const QString& latitude,
                                          const QString& longitude) {
    if (!m_atualizaCoordenadas || !coordenadasValidas(latitude, longitude)) return;
    // No row is written for a customer code the suite does not know.
    if (localEntrega > 0)
        m_gravacoes.coordenadas(DestinoCoordenadas::LocalEntrega, localEntrega, latitude, longitude);
    else
        m_gravacoes.coordenadas(DestinoCoordenadas::Cliente, cliente, latitude, longitude);
}

QVariantList ImportacaoRotas::linhaFixa(const QString& sql, platform::Params params) {
    QString chave = sql;
    for (const auto& [nome, valor] : params) chave += u'\x1f' + nome + u'=' + valor.toString();
    const auto lida = m_linhasFixas.constFind(chave);
    if (lida != m_linhasFixas.cend()) return lida.value();
    Query consulta(sql);
    consulta.bind(params);
    consulta.exec();
    QVariantList linha;
    if (consulta.next())
        for (int coluna = 0; coluna < consulta.columnCount(); ++coluna) linha << consulta.value(coluna);
    m_linhasFixas.insert(chave, linha);
    return linha;
}

void ImportacaoRotas::AjustaOrdemPedidos() {
    Query::execute("SELECT pkg_romaneio.ajusta_sequencia_pedidos(C.NUMERO) FROM KAVRO.CLAUSULA_IN C "
                   "WHERE C.CHAVE = 2 ORDER BY C.NUMERO");
}

}  // namespace kavro::routing
