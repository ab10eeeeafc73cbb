#include "routing/import/ImportacaoRotas.h"

#include "frame/DatabaseProcedures.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Query.h"
#include "platform/Session.h"
#include "routing/import/Coordenadas.h"

namespace kavro::routing {

using frame::InsereClausulaIn;
using frame::LimpaClausulaIn;
using frame::ProximoSequencial;
using platform::Query;

namespace {

// Key lists of a file import: the inconsistencies raised, the load lists created, the orders
// of the route being read.
constexpr int kChaveInconsistencias = 1;
constexpr int kChaveRomaneios = 2;
constexpr int kChavePedidosDaRota = 3;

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
    : m_contexto(contexto), m_roteirizador(roteirizador) {
    if (!m_contexto.inconsistencias) throw AppError("A importação de rotas precisa da lista de inconsistências.");
}

double ImportacaoRotas::executa(const QString& nomeArquivo, const QByteArray& arquivo,
                                const std::function<void()>& rotas) {
    m_contexto.inconsistencias->limpa();
    m_total = 0;
    m_idPlano = 0;
    m_fimComInconsistencias.reset();
    try {
        LimpaClausulaIn(kChaveInconsistencias);
        LimpaClausulaIn(kChaveRomaneios);
        if (!platform::Session::inTransaction()) platform::Session::begin();
        m_usuario = frame::UsuarioAtual();
        m_atualizaCoordenadas =
            Query::scalar("select atualizar_coordenadas_cliente from KAVRO_VEN.parametros "
                          "where codigo_empresa = :codigo_empresa",
                          {{"codigo_empresa", m_contexto.codigoEmpresa}})
                .toInt() == 1;
        gravaPlano(nomeArquivo);
        rotas();
        if (m_total > 0) {
            platform::Session::rollback();
            if (m_fimComInconsistencias) {
                platform::ShowMessage(platform::MessageKind::Error, m_fimComInconsistencias->first);
                return m_fimComInconsistencias->second;
            }
            platform::ShowMessage(platform::MessageKind::Error, QString::fromUtf8(kPedidosComInconsistencias));
            return 0;
        }
        // Stored and renumbered before the commit: a file whose import is committed is always
        // kept with its plan, and a failure here leaves nothing of the import behind.
        guardaArquivo(arquivo);
        AjustaOrdemPedidos();
        platform::Session::commit();
    } catch (...) {
        const QString texto = textoDoErro(std::current_exception());
        desfazSemFalhar();
        return erroImportacao(texto);
    }
    platform::ShowMessage(platform::MessageKind::Information, QString::fromUtf8(kImportadoComSucesso));
    return m_idPlano;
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
    LimpaClausulaIn(kChavePedidosDaRota);
    RomaneioRota romaneio;
    romaneio.sequencialRomaneio = ProximoSequencial("KAVRO_VEN.SQ_ROMANEIO");
    romaneio.placa = placa;
    romaneio.codigoVeiculo = codigoVeiculo(romaneio.sequencialRomaneio, placa);
    QString frete = m_contexto.fretePadrao.toString().trimmed();
    if (frete.isEmpty()) frete = "0";
    Query::execute(
        "INSERT INTO KAVRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, EXPORTACAO, TIPO_TRANSPORTE, EXPEDIDO, "
        "LIBERADO, VALOR_FRETE, LOCAL_EXPEDICAO, POSSUI_ROMANEIO_TRANSBORDO, CODIGO_MODALIDADE_FRETE, FRETE, DATA, "
        "DATA_SAIDA, KM_FINAL, KM_INICIAL, VALE, SOBRA, EM_EXPEDICAO, IMPRESSO_FATURAMENTO, IMPRESSO_ESTOQUE, "
        "NAO_POSSUI_BO, NAO_POSSUI_CHEQUE, PAGAR_DESCARGA, PAGAR_ENTREGA, DESPESA_ADICIONAL_FRETE, EXPEDICAO_PALM, "
        "USUARIO_VISTO, CODIGO_VEICULO, VALOR_PEDAGIO, KM_TOTAL_VIAGEM_ROTEIRIZACAO) "
        "VALUES (:SEQUENCIAL_ROMANEIO, :CODIGO_EMPRESA, 0, 'PR', 0, 1, 0, 'L', 0, :CODIGO_MODALIDADE_FRETE, 'E', "
        "kavro.sysdate(), kavro.sysdate(), :KM_FINAL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, :USUARIO_VISTO, "
        ":CODIGO_VEICULO, :VALOR_PEDAGIO, :KM_TOTAL_VIAGEM_ROTEIRIZACAO)",
        {{"SEQUENCIAL_ROMANEIO", romaneio.sequencialRomaneio},
         {"CODIGO_EMPRESA", m_contexto.codigoEmpresa},
         {"CODIGO_MODALIDADE_FRETE", frete},
         {"KM_FINAL", distancia},
         {"USUARIO_VISTO", m_usuario},
         {"CODIGO_VEICULO", romaneio.codigoVeiculo > 0 ? QVariant(romaneio.codigoVeiculo) : QVariant()},
         {"VALOR_PEDAGIO", pedagio},
         {"KM_TOTAL_VIAGEM_ROTEIRIZACAO", distancia}});
    InsereClausulaIn(kChaveRomaneios, romaneio.sequencialRomaneio);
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

int ImportacaoRotas::codigoVeiculo(double romaneio, const QString& placa) {
    const QVariant codigo = Query::scalar("SELECT E.CODIGO_EQUIPAMENTO FROM KAVRO_FRO.EQUIPAMENTO E WHERE " +
                                              condicaoPlaca() +
                                              " AND E.ATIVO_INATIVO = 'A' ORDER BY E.CODIGO_EQUIPAMENTO LIMIT 1",
                                          {{"placa", placa}});
    if (!codigo.isNull()) return codigo.toInt();
    registraInconsistencia(romaneio, 0, QString::fromUtf8(kVeiculoNaoCadastrado), placa);
    return 0;
}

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
    const QVariant existe = Query::scalar("SELECT 1 FROM KAVRO_VEN.PEDIDO P WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO "
                                          "AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA",
                                          {{"SEQUENCIAL_PEDIDO", pedido}, {"CODIGO_EMPRESA", m_contexto.codigoEmpresa}});
    if (!existe.isNull()) return false;
    return recusa(romaneio, pedido, placa, "O pedido não é da empresa selecionada.");
}

bool ImportacaoRotas::pedidoTemRomaneio(double romaneio, qint64 pedido, const QString& placa) {
    // The order is locked first: an import running beside this one waits here and then sees the
    // load list the other one gave it.
    const QVariant vinculado = Query::scalar(
        "SELECT R.SEQUENCIAL_ROMANEIO FROM (SELECT P.SEQUENCIAL_ROMANEIO FROM KAVRO_VEN.PEDIDO P "
        "WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA FOR UPDATE) P "
        "JOIN KAVRO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO",
        {{"SEQUENCIAL_PEDIDO", pedido}, {"CODIGO_EMPRESA", m_contexto.codigoEmpresa}});
    if (vinculado.isNull()) return false;
    return recusa(romaneio, pedido, placa,
                  "O pedido já está vinculado ao romaneio " + QString::number(vinculado.toLongLong()) + ".");
}

bool ImportacaoRotas::pedidoCancelado(double romaneio, qint64 pedido, const QString& placa) {
    const QVariant cancelado = Query::scalar(
        "SELECT 1 FROM KAVRO_VEN.PEDIDO P WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO "
        "AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA AND P.SITUACAO IN ('C','R')",
        {{"SEQUENCIAL_PEDIDO", pedido}, {"CODIGO_EMPRESA", m_contexto.codigoEmpresa}});
    if (cancelado.isNull()) return false;
    return recusa(romaneio, pedido, placa, "O pedido está cancelado ou reprovado.");
}

void ImportacaoRotas::limpaInconsistenciaPedido(double /*romaneio*/, qint64 pedido) {
    Query::execute("DELETE FROM KAVRO_VEN.RETORNO_ROTEIRIZADOR_INCONSIS WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO",
                   {{"SEQUENCIAL_PEDIDO", pedido}});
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
    InsereClausulaIn(kChaveInconsistencias, linha.idInconsistencia);
}

void ImportacaoRotas::substituiFimComInconsistencias(const QString& mensagem, double resultado) {
    m_fimComInconsistencias = std::make_pair(mensagem, resultado);
}

void ImportacaoRotas::preparaPedidos(const QVector<qint64>& /*pedidos*/) {
    // The checks read each order as they reach it.
}

qint64 ImportacaoRotas::vinculaPedido(const RomaneioRota& romaneio, qint64 pedido, const QString& placaPedido,
                                      qint64 ordemCarregamento, const std::optional<RotaMonitoramento>& monitoramento) {
    Query::execute("INSERT INTO KAVRO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO (ID_RETORNO_ROTEIRIZADOR_PEDIDO, "
                   "ID_RETORNO_ROTEIRIZADOR, CODIGO_EMPRESA, PLACA, ORDEM_CARREGAMENTO, SEQUENCIAL_PEDIDO) "
                   "VALUES (:ID, :ID_RETORNO_ROTEIRIZADOR, :CODIGO_EMPRESA, :PLACA, :ORDEM_CARREGAMENTO, "
                   ":SEQUENCIAL_PEDIDO)",
                   {{"ID", ProximoSequencial("KAVRO_VEN.SQ_RETORNO_ROTEIRIZADOR_PEDIDO")},
                    {"ID_RETORNO_ROTEIRIZADOR", m_idPlano},
                    {"CODIGO_EMPRESA", m_contexto.codigoEmpresa},
                    {"PLACA", placaPedido},
                    {"ORDEM_CARREGAMENTO", ordemCarregamento},
                    {"SEQUENCIAL_PEDIDO", pedido}});
    const QString ordens = m_roteirizador == Roteirizador::Roadnet
                               ? ", ORDEM_CARREGAMENTO = :ORDEM, ORDEM_ENTREGA = :ORDEM"
                               : QString();
    const QString rota = monitoramento ? ", ROTA_MONITORAMENTO_ID = :ROTA_ID, ROTA_MONITORAMENTO_CODIGO = :ROTA_CODIGO, "
                                         "ROTA_MONITORAMENTO_POI = :ROTA_POI"
                                       : QString();
    Query atualiza("UPDATE KAVRO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO, "
                   "USUARIO_INCLUSAO_ROMANEIO = :USUARIO, DATA_INCLUSAO_ROMANEIO = kavro.sysdate()" +
                   ordens + rota + " WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
    atualiza.bind({{"SEQUENCIAL_ROMANEIO", romaneio.sequencialRomaneio},
                   {"USUARIO", m_usuario},
                   {"SEQUENCIAL_PEDIDO", pedido}});
    if (!ordens.isEmpty()) atualiza.bind("ORDEM", ordemCarregamento);
    if (monitoramento)
        atualiza.bind({{"ROTA_ID", monitoramento->id}, {"ROTA_CODIGO", monitoramento->codigo},
                       {"ROTA_POI", monitoramento->poi}});
    atualiza.exec();
    InsereClausulaIn(kChavePedidosDaRota, static_cast<double>(pedido));
    return Query::scalar("SELECT COALESCE(SEQUENCIAL_LOCAL_ENTREGA, 0) FROM KAVRO_VEN.PEDIDO "
                         "WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO",
                         {{"SEQUENCIAL_PEDIDO", pedido}})
        .toLongLong();
}

void ImportacaoRotas::atualizaCoordenadas(qint64 localEntrega, qint64 cliente, const QString& latitude,
                                          const QString& longitude) {
    if (!m_atualizaCoordenadas || !coordenadasValidas(latitude, longitude)) return;
    if (localEntrega > 0) {
        Query::execute("UPDATE KAVRO_FIN.LOCAL_ENTREGA SET LATITUDE = :LATITUDE, LONGITUDE = :LONGITUDE "
                       "WHERE SEQUENCIAL_LOCAL_ENTREGA = :SEQUENCIAL_LOCAL_ENTREGA",
                       {{"LATITUDE", latitude}, {"LONGITUDE", longitude}, {"SEQUENCIAL_LOCAL_ENTREGA", localEntrega}});
        return;
    }
    // No row is written for a customer code the suite does not know.
    Query::execute("UPDATE KAVRO_FIN.CLIENTE SET LATITUDE = :LATITUDE, LONGITUDE = :LONGITUDE "
                   "WHERE CODIGO_CLIENTE = :CODIGO_CLIENTE",
                   {{"LATITUDE", latitude}, {"LONGITUDE", longitude}, {"CODIGO_CLIENTE", cliente}});
}

void ImportacaoRotas::AjustaOrdemPedidos() {
    Query::execute("SELECT pkg_romaneio.ajusta_sequencia_pedidos(C.NUMERO) FROM KAVRO.CLAUSULA_IN C "
                   "WHERE C.CHAVE = 2 ORDER BY C.NUMERO");
}

}  // namespace kavro::routing
