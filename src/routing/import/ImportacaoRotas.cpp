/*
 * Runs a route-file import as one database transaction. `executa` resets the state and turns
 * exceptions into a message and -1, while `termina` inserts the plan, calls the importer's `rotas`
 * callback and chooses between commit and rollback. Inside the callback, load lists are inserted
 * at once, but order links, key rows and coordinates wait in `m_gravacoes`. The order checks
 * therefore consult `m_pedidos`, which is told about placements the database does not hold yet.
 * `m_total` decides the end: above 0, the whole import is rolled back.
 */
#include "routing/import/ImportacaoRotas.h"

#include "frame/DatabaseProcedures.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Query.h"
#include "platform/Session.h"
#include "routing/import/Coordenadas.h"
#include "monitoring/core/LinhasRetorno.h"

namespace kavro::routing {

using frame::LimpaClausulaIn;
using frame::ProximoSequencial;
using platform::Query;

namespace {

// The server refuses every statement of a transaction after a failed one that was not undone.
constexpr const char* kTransacaoAbortada = "25P02";

// Rethrows the stored exception to sort it by type, so `erro` must not be null. A lost connection
// leaves nothing to write the held rows to.
bool conexaoPerdida(const std::exception_ptr& erro) {
    try {
        std::rethrow_exception(erro);
    } catch (const platform::ConexaoPerdida&) {
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

QString textoDoErro(const std::exception_ptr& erro) {
    return textoDaFalha(erro);
}

// The import's own error is the one reported, not a rollback that fails behind it.
void desfazSemFalhar() {
    // The transaction test sits inside the try as well, because callers run this while already
    // handling another error and nothing may escape from it.
    try {
        if (platform::Session::inTransaction()) platform::Session::rollback();
    } catch (...) {
    }
}

double erroImportacao(const QString& texto) {
    // The prefix ends in a colon and a space, so `texto` follows directly. The result -1 keeps an
    // error apart from 0, the usual result with inconsistencies.
    platform::ShowMessage(platform::MessageKind::Error, QString::fromUtf8(kErroImportacao) + texto);
    return -1;
}

ImportacaoRotas::ImportacaoRotas(const ContextoImportacao& contexto, Roteirizador roteirizador)
    : m_contexto(contexto), m_roteirizador(roteirizador), m_gravacoes(contexto.codigoEmpresa, roteirizador) {
    // Checked once here so that the methods below can dereference the list without testing it.
    if (!m_contexto.inconsistencias) throw AppError("A importação de rotas precisa da lista de inconsistências.");
}

double ImportacaoRotas::executa(const QString& nomeArquivo, const QByteArray& arquivo,
                                const std::function<void()>& rotas) {
    // The reset lets one object run several imports. Whatever is set before this call, such as
    // orders given to `preparaPedidos` or a replaced end, is dropped, so importers do that work
    // inside `rotas`.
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
        // The text is worked out first because it may still write the held rows, which needs both
        // the queue and the open transaction that the next two lines remove.
        const QString texto = textoDoErroComGravacoes(std::current_exception());
        m_gravacoes.descarta();
        desfazSemFalhar();
        return erroImportacao(texto);
    }
    // Tests whether there is a value, not whether it is nonzero: an end with inconsistencies holds
    // 0 and returns here, while an empty `fim` means the commit was done.
    if (fim) return *fim;
    // Told after the commit, outside the error handling: a committed import is never
    // reported as failed.
    platform::ShowMessage(platform::MessageKind::Information, QString::fromUtf8(kImportadoComSucesso));
    return m_idPlano;
}

std::optional<double> ImportacaoRotas::termina(const QString& nomeArquivo, const QByteArray& arquivo,
                                               const std::function<void()>& rotas) {
    // Keys left from an earlier import would mix with this one's: `AjustaOrdemPedidos` renumbers
    // whatever load lists it finds in key list 2.
    LimpaClausulaIn(kChaveInconsistencias);
    LimpaClausulaIn(kChaveRomaneios);
    // When a transaction is already open, the commit or rollback below also ends the work the
    // caller had done in it.
    if (!platform::Session::inTransaction()) platform::Session::begin();
    m_usuario = frame::UsuarioAtual();
    // A null parameter reads as 0, so coordinates are left alone unless the value is exactly 1.
    m_atualizaCoordenadas = Query::scalar("select atualizar_coordenadas_cliente from KAVRO_VEN.parametros "
                                          "where codigo_empresa = :codigo_empresa",
                                          {{"codigo_empresa", m_contexto.codigoEmpresa}})
                                .toInt() == 1;
    // The plan goes first: the load lists and the held writes carry its id, which is drawn here.
    gravaPlano(nomeArquivo);
    m_gravacoes.configura(m_idPlano, m_usuario, true);
    rotas();
    // Everything held is written before the end is decided: a write the database refuses is
    // an error of the import whatever was counted.
    m_gravacoes.grava();
    // With the queue emptied, a failure in the storing, renumbering or commit below is reported
    // with its own text and does not set off another attempt at these writes.
    m_gravacoes.descarta();
    if (m_total > 0) return terminaComInconsistencias();
    // Stored and renumbered before the commit: a file whose import is committed is always
    // kept with its plan, and a failure here leaves nothing of the import behind.
    guardaArquivo(arquivo);
    // Reads key list 2 from the database, so it has to come after `grava`, which writes the keys
    // that `criaRomaneio` queued.
    AjustaOrdemPedidos();
    platform::Session::commit();
    return std::nullopt;
}

double ImportacaoRotas::terminaComInconsistencias() {
    // Rolled back before the message box opens, so no row stays locked while the user reads it.
    // The inconsistencies survive because they are held in the in-memory list.
    platform::Session::rollback();
    // A replaced end takes effect only here, so it changes nothing when `m_total` is still 0.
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
    // With nothing held, no connection or no open transaction, the held writes cannot be tried,
    // and the original error stands.
    if (!m_gravacoes.temPendentes() || conexaoPerdida(erro) || !platform::Session::inTransaction())
        return textoDoErro(erro);
    try {
        // Written only to find out whether one of them fails; `executa` rolls the transaction back
        // afterwards in either case.
        m_gravacoes.grava();
    } catch (const DbError& e) {
        // State 25P02 means the original error had already aborted the transaction, so this
        // failure is just its echo. If a select in the routes fails with 42P01 and `grava` then
        // gets 25P02, the 42P01 error is reported; a 23505 from `grava` would be reported instead.
        if (e.sqlState() != QLatin1String(kTransacaoAbortada)) return e.message();
    } catch (...) {
        return textoDoErro(std::current_exception());
    }
    return textoDoErro(erro);
}

void ImportacaoRotas::gravaPlano(const QString& nomeArquivo) {
    m_idPlano = ProximoSequencial("KAVRO_VEN.SQ_RETORNO_ROTEIRIZADOR");
    inserePlano(m_idPlano, m_contexto.codigoEmpresa, nomeArquivo);
}

// Fills in the row that `gravaPlano` inserted without its contents, so a plan rolled back for
// inconsistencies never has the bytes sent to it.
void ImportacaoRotas::guardaArquivo(const QByteArray& arquivo) {
    Query::execute("UPDATE KAVRO_VEN.RETORNO_ROTEIRIZADOR SET ARQUIVO = :ARQUIVO "
                   "WHERE ID_RETORNO_ROTEIRIZADOR = :ID_RETORNO_ROTEIRIZADOR",
                   {{"ARQUIVO", arquivo}, {"ID_RETORNO_ROTEIRIZADOR", m_idPlano}});
}

RomaneioRota ImportacaoRotas::criaRomaneio(const QString& placa, double distancia, double pedagio) {
    // Queued rather than run at once, so that it keeps its place among the key inserts still
    // waiting from the previous route.
    m_gravacoes.limpaChave(kChavePedidosDaRota);
    LinhaRomaneio linha;
    linha.codigoEmpresa = m_contexto.codigoEmpresa;
    linha.fretePadrao = m_contexto.fretePadrao;
    linha.km = distancia;
    linha.pedagio = pedagio;
    linha.usuario = m_usuario;
    linha.idPlano = m_idPlano;
    linha.placa = placa;
    // With this rule set, the insert resolves the vehicle from the plate itself and hands back its
    // code, 0 when none matches.
    linha.regraPlaca = m_roteirizador;
    const RomaneioInserido inserido = insereRomaneio(linha);
    RomaneioRota romaneio;
    romaneio.placa = placa;
    romaneio.sequencialRomaneio = inserido.sequencial;
    romaneio.codigoVeiculo = inserido.codigoVeiculo;
    // Recorded after the insert because the row needs the load list's number. The load list stays,
    // and the code 0 makes `pedidoAceito` refuse the route's orders.
    if (romaneio.codigoVeiculo == 0) veiculoNaoCadastrado(romaneio.sequencialRomaneio, placa);
    m_gravacoes.insereChave(kChaveRomaneios, romaneio.sequencialRomaneio);
    return romaneio;
}

int ImportacaoRotas::codigoVeiculo(double romaneio, const QString& placa) {
    // Without a matching row `linhaFixa` gives an empty list, and `value(0)` on it yields a null
    // QVariant instead of failing.
    const QVariant codigo = linhaFixa(sqlVeiculoPorPlaca(m_roteirizador), {{"placa", placa}}).value(0);
    if (!codigo.isNull()) return codigo.toInt();
    // The cache spares the second lookup of an unknown plate, not the record: another call with
    // the same plate adds another row.
    veiculoNaoCadastrado(romaneio, placa);
    return 0;
}

void ImportacaoRotas::veiculoNaoCadastrado(double romaneio, const QString& placa) {
    // Order number 0 marks a row that concerns the route as a whole.
    registraInconsistencia(romaneio, 0, QString::fromUtf8(kVeiculoNaoCadastrado), placa);
}

void ImportacaoRotas::preparaPedidos(const QVector<qint64>& pedidos) { m_pedidos.le(pedidos, m_contexto.codigoEmpresa); }

bool ImportacaoRotas::pedidoAceito(const RomaneioRota& romaneio, qint64 pedido) {
    const double numero = romaneio.sequencialRomaneio;
    // The checks return true on failure, and `||` stops at the first one, so a refused order gets
    // one message even when several would apply.
    if (pedidoNaoEhEmpresaCorrente(numero, pedido, romaneio.placa) || pedidoTemRomaneio(numero, pedido, romaneio.placa) ||
        pedidoCancelado(numero, pedido, romaneio.placa)) {
        ++m_total;
        return false;
    }
    // The route's own "Veículo não cadastrado." row stands for each of its orders.
    if (romaneio.codigoVeiculo < 1) {
        // Counts without adding a row: a route with an unknown plate and five otherwise valid
        // orders gives one row and raises `m_total` by 5.
        ++m_total;
        return false;
    }
    return true;
}

// Returns a constant true so that a check can record its refusal and report it in one statement.
bool ImportacaoRotas::recusa(double romaneio, qint64 pedido, const QString& placa, const QString& mensagem) {
    limpaInconsistenciaPedido(romaneio, pedido);
    registraInconsistencia(romaneio, pedido, mensagem, placa);
    return true;
}

bool ImportacaoRotas::pedidoNaoEhEmpresaCorrente(double romaneio, qint64 pedido, const QString& placa) {
    if (m_pedidos.daEmpresa(pedido, m_contexto.codigoEmpresa)) return false;
    return recusa(romaneio, pedido, placa, QString::fromUtf8(kPedidoNaoEhDaEmpresa));
}

bool ImportacaoRotas::pedidoTemRomaneio(double romaneio, qint64 pedido, const QString& placa) {
    // Orders placed earlier in this import count too. If order 50 went to load list 900 and the
    // file names it again, the second line is refused with a message naming 900.
    const std::optional<qint64> vinculado = m_pedidos.romaneio(pedido, m_contexto.codigoEmpresa);
    if (!vinculado) return false;
    return recusa(romaneio, pedido, placa, mensagemPedidoComRomaneio(*vinculado));
}

bool ImportacaoRotas::pedidoCancelado(double romaneio, qint64 pedido, const QString& placa) {
    if (!m_pedidos.cancelado(pedido, m_contexto.codigoEmpresa)) return false;
    return recusa(romaneio, pedido, placa, QString::fromUtf8(kPedidoCancelado));
}

// The load list is ignored: the order's stored rows go whatever load list they name.
void ImportacaoRotas::limpaInconsistenciaPedido(double /*romaneio*/, qint64 pedido) {
    m_gravacoes.limpaInconsistencias(pedido);
}

void ImportacaoRotas::registraInconsistencia(double romaneio, double pedido, const QString& mensagem,
                                             const QString& placa) {
    Inconsistencia linha;
    // The id comes from the database although the row is only added to the in-memory list; key
    // list 1 needs it.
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

// A later call replaces an earlier one.
void ImportacaoRotas::substituiFimComInconsistencias(const QString& mensagem, double resultado) {
    m_fimComInconsistencias = std::make_pair(mensagem, resultado);
}

qint64 ImportacaoRotas::vinculaPedido(const RomaneioRota& romaneio, qint64 pedido, const QString& placaPedido,
                                      qint64 ordemCarregamento, const std::optional<RotaMonitoramento>& monitoramento) {
    // The link is only queued here, so `colocado` must follow at once; otherwise the checks would
    // accept the same order a second time.
    m_gravacoes.vincula({pedido, romaneio.sequencialRomaneio, placaPedido, ordemCarregamento, monitoramento});
    m_pedidos.colocado(pedido, romaneio.sequencialRomaneio);
    // An order already read for the company answers from memory. Otherwise the query runs, and a
    // missing order or a null delivery place both give 0.
    if (const PedidoLido* lido = m_pedidos.lido(pedido); lido && lido->daEmpresa) return lido->localEntrega;
    return Query::scalar("SELECT COALESCE(SEQUENCIAL_LOCAL_ENTREGA, 0) FROM KAVRO_VEN.PEDIDO "
                         "WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO",
                         {{"SEQUENCIAL_PEDIDO", pedido}})
        .toLongLong();
}

void ImportacaoRotas::atualizaCoordenadas(qint64 localEntrega, qint64 cliente, const QString& latitude,
                                          const QString& longitude) {
    // Invalid coordinates are passed over silently: they neither record an inconsistency nor stop
    // the order.
    if (!m_atualizaCoordenadas || !coordenadasValidas(latitude, longitude)) return;
    // No row is written for a customer code the suite does not know.
    if (localEntrega > 0)
        m_gravacoes.coordenadas(DestinoCoordenadas::LocalEntrega, localEntrega, latitude, longitude);
    else
        m_gravacoes.coordenadas(DestinoCoordenadas::Cliente, cliente, latitude, longitude);
}

QVariantList ImportacaoRotas::linhaFixa(const QString& sql, platform::Params params) {
    // The key is the statement followed by its parameters, set apart by a control character so
    // that neighbouring texts do not run together. Plate ABC1234 adds that separator and
    // `placa=ABC1234`.
    QString chave = sql;
    for (const auto& [nome, valor] : params) chave += u'\x1f' + nome + u'=' + valor.toString();
    const auto lida = m_linhasFixas.constFind(chave);
    // An empty row is a hit too, so a select that found nothing is not repeated during the import.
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

// Works on whatever key list 2 holds in the database, not on this object's state. The literal 2
// has to stay equal to `kChaveRomaneios`.
void ImportacaoRotas::AjustaOrdemPedidos() {
    Query::execute("SELECT pkg_romaneio.ajusta_sequencia_pedidos(C.NUMERO) FROM KAVRO.CLAUSULA_IN C "
                   "WHERE C.CHAVE = 2 ORDER BY C.NUMERO");
}

}  // namespace kavro::routing
