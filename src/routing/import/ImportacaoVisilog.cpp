/*
 * Imports the routes of a JSON document in one transaction and, unlike the file imports' common
 * core, keeps the accepted orders when others are refused. `processaRetorno` parses the document,
 * opens the transaction and calls `importa`, which goes through the routes twice: first to collect
 * and lock the orders, then to write. Rows are written at once, refusals included, and `m_pedidos`
 * is told of each placement so that later checks see it. When something was counted in `m_total`,
 * the screen's list is reloaded from the stored rows before the commit.
 */
#include "routing/import/ImportacaoVisilog.h"

#include "frame/DatabaseProcedures.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Query.h"
#include "platform/Session.h"
#include "routing/import/GravacoesImportacao.h"
#include "monitoring/core/LinhasRetorno.h"

namespace kavro::routing {

using frame::ProximoSequencial;
using platform::Query;
using Json = nlohmann::ordered_json;

namespace {

constexpr const char* kPlacaNaoCadastrada = "Placa não Cadastrada para a Rota: ";

}  // namespace

ImportacaoVisilog::ImportacaoVisilog(const ContextoImportacao& contexto) : m_contexto(contexto) {
    if (!m_contexto.inconsistencias) throw AppError("A importação de rotas precisa da lista de inconsistências.");
}

// Returns the plan's id when nothing was counted, 0 when something was refused and -1 after an
// error. A result of 0 does not mean that nothing was written: with 2 of 10 orders refused, the
// other 8 are committed.
double ImportacaoVisilog::processaRetorno(const QString& arquivoJSon) {
    m_contexto.inconsistencias->limpa();
    m_total = 0;
    m_idPlano = 0;
    m_pedidos.limpa();
    try {
        // `releLista` shows the rows whose ids are in this key list, so ids left from an earlier
        // import would bring old rows back.
        frame::LimpaClausulaIn(kChaveInconsistencias);
        // Parsed before the transaction begins, so a document that does not parse opens none.
        const Json rotas = leRotasVisilog(arquivoJSon);
        if (!platform::Session::inTransaction()) platform::Session::begin();
        importa(rotas);
        // Read before the commit, in the same transaction: a committed import is never
        // reported as failed because its list could not be read afterwards.
        if (m_total > 0) releLista();
        // Reached with refusals as well: the commit keeps both the placed orders and the
        // inconsistency rows.
        platform::Session::commit();
    } catch (...) {
        const QString texto = textoDoErro(std::current_exception());
        desfazSemFalhar();
        // `releLista` may have filled the list before the commit failed, and the rows it shows
        // have just been rolled back.
        m_contexto.inconsistencias->limpa();
        return erroImportacao(texto);
    }
    if (m_total == 0) {
        platform::ShowMessage(platform::MessageKind::Information, QString::fromUtf8(kImportadoComSucesso));
        return m_idPlano;
    }
    platform::ShowMessage(platform::MessageKind::Error, QString::fromUtf8(kPedidosComInconsistencias));
    return 0;
}

void ImportacaoVisilog::importa(const Json& rotas) {
    // Every route and order is read before anything is written, so a reply that does not read
    // writes nothing; the orders of the routes with a plate are then read (and locked) at once.
    QVector<qint64> numeros;
    // Counts routes from 1, including those without a plate, so both passes give a route the same
    // position.
    int posicao = 0;
    for (const Json& rota : rotas) {
        ++posicao;
        // `importaRota` refuses a route without a plate before reading its orders, so they are
        // neither parsed nor locked here.
        if (leRotaVisilog(rota, posicao).semPlaca()) continue;
        for (const PedidoVisilog& pedido : lePedidosVisilog(rota, posicao)) numeros.append(pedido.pedido);
    }
    m_usuario = frame::UsuarioAtual();
    m_idPlano = ProximoSequencial("KAVRO_VEN.SQ_RETORNO_ROTEIRIZADOR");
    inserePlano(m_idPlano, m_contexto.codigoEmpresa, QString::fromLatin1(kNomeArquivo));
    // Must come before the second pass, whose checks answer from what is read here.
    m_pedidos.le(numeros, m_contexto.codigoEmpresa);
    posicao = 0;
    for (const Json& rota : rotas) importaRota(rota, ++posicao);
}

void ImportacaoVisilog::importaRota(const Json& elemento, int posicao) {
    const RotaVisilog rota = leRotaVisilog(elemento, posicao);
    // The number is taken for a refused route too: its row names it.
    const double romaneio = ProximoSequencial("KAVRO_VEN.SQ_ROMANEIO");
    if (rota.semPlaca()) {
        registraInconsistencia(romaneio, 0, QString::fromUtf8(kPlacaNaoCadastrada) + rota.codigoRota, QString());
        // The route counts once however many orders it holds: without a plate, a route of six
        // orders adds 1 to `m_total`.
        ++m_total;
        return;
    }
    // An unknown plate gives 0 and the route goes on; the load list is then inserted with that
    // code.
    const int veiculo = codigoVeiculo(romaneio, rota.placa);
    LinhaRomaneio linha;
    linha.visilog = true;
    linha.codigoEmpresa = m_contexto.codigoEmpresa;
    linha.fretePadrao = m_contexto.fretePadrao;
    linha.km = 0;
    linha.usuario = m_usuario;
    linha.idPlano = m_idPlano;
    // Number and vehicle are already known here, so they are handed to the insert, which in the
    // common core works out both itself.
    linha.sequencial = romaneio;
    linha.codigoVeiculo = veiculo;
    linha.placa = rota.placa;
    linha.sequencialTransportadora = transportadoraDoProprietario(veiculo);
    // Inserted before its orders because their links name it; the delete at the end takes it away
    // again when no order was placed.
    insereRomaneio(linha);

    int colocados = 0;
    for (const PedidoVisilog& pedido : lePedidosVisilog(elemento, posicao)) {
        // Checks 1 to 3, stopping at the first that fails; there is no vehicle check: the
        // orders of a route whose vehicle was not found are placed.
        if (pedidoNaoEhEmpresaCorrente(romaneio, pedido.pedido, rota.placa) ||
            pedidoTemRomaneio(romaneio, pedido.pedido, rota.placa) ||
            pedidoCancelado(romaneio, pedido.pedido, rota.placa)) {
            // A refused order does not stop the route; the remaining ones are still checked and
            // placed.
            ++m_total;
            continue;
        }
        // The plan's row takes the route's plate for each order, and the same loading order goes
        // to the link below.
        inserePlanoPedido(m_idPlano, m_contexto.codigoEmpresa, rota.placa, pedido.ordemCarregamento, pedido.pedido,
                          codigoRotaVisilog(pedido));
        vinculaPedidoRomaneio(pedido.pedido, romaneio, m_usuario, pedido.ordemCarregamento, std::nullopt, true);
        // The orders were read before this link existed. Without this call, an order named twice
        // in the document would pass `pedidoTemRomaneio` again and be moved to the later load
        // list.
        m_pedidos.colocado(pedido.pedido, romaneio);
        ++colocados;
    }
    // A route none of whose orders was placed leaves no load list; its rows stay.
    if (colocados == 0)
        Query::execute("DELETE FROM KAVRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
                       {{"SEQUENCIAL_ROMANEIO", romaneio}});
}

int ImportacaoVisilog::codigoVeiculo(double romaneio, const QString& placa) {
    // Visilog's plate rule: every "-" and every blank ignored on both sides.
    if (const auto veiculo = veiculoPorPlaca(Roteirizador::Roadnet, placa)) return *veiculo;
    // Adds a row but leaves `m_total` alone, so an unknown vehicle does not by itself turn the
    // result into 0.
    registraInconsistencia(romaneio, 0, QString::fromUtf8(kVeiculoNaoCadastrado), placa);
    return 0;
}

std::optional<qint64> ImportacaoVisilog::transportadoraDoProprietario(int codigoVeiculo) {
    // Code 0 stands for a vehicle that was not found, so there is no owner to look up.
    if (codigoVeiculo <= 0) return std::nullopt;
    // Goes from the vehicle to its owner, then by the owner's tax number to an entity and its
    // carrier. When several carriers match, the lowest number is taken, which keeps the choice
    // repeatable.
    const QVariant transportadora = Query::scalar(
        "select t.SEQUENCIAL_TRANSPORTADORA from KAVRO_VEN.transportadora t, KAVRO_VEN.entidade e, "
        "KAVRO_FRO.equipamento eq, KAVRO_FRO.proprietario p where e.id_entidade = t.id_entidade "
        "and eq.codigo_proprietario = p.codigo_proprietario and p.cnpj_cpf = e.cpf_cnpj "
        "and eq.codigo_equipamento = :codigo_equipamento order by t.SEQUENCIAL_TRANSPORTADORA limit 1",
        {{"codigo_equipamento", codigoVeiculo}});
    // A null here leaves the load list without a carrier; it is not treated as an inconsistency.
    if (transportadora.isNull()) return std::nullopt;
    return transportadora.toLongLong();
}

bool ImportacaoVisilog::pedidoNaoEhEmpresaCorrente(double romaneio, qint64 pedido, const QString& placa) {
    if (m_pedidos.daEmpresa(pedido, m_contexto.codigoEmpresa)) return false;
    return recusa(romaneio, pedido, placa, QString::fromUtf8(kPedidoNaoEhDaEmpresa));
}

bool ImportacaoVisilog::pedidoTemRomaneio(double romaneio, qint64 pedido, const QString& placa) {
    // Besides links found in the database, this sees the ones made earlier in this import, and the
    // message names the load list that holds the order.
    const std::optional<qint64> vinculado = m_pedidos.romaneio(pedido, m_contexto.codigoEmpresa);
    if (!vinculado) return false;
    return recusa(romaneio, pedido, placa, mensagemPedidoComRomaneio(*vinculado));
}

bool ImportacaoVisilog::pedidoCancelado(double romaneio, qint64 pedido, const QString& placa) {
    if (!m_pedidos.cancelado(pedido, m_contexto.codigoEmpresa)) return false;
    return recusa(romaneio, pedido, placa, QString::fromUtf8(kPedidoCancelado));
}

// Runs at once and goes by order and company; the load list is not used.
void ImportacaoVisilog::limpaInconsistenciaPedido(double /*romaneio*/, qint64 pedido) {
    limpaInconsistenciasAnteriores(pedido, m_contexto.codigoEmpresa);
}

bool ImportacaoVisilog::recusa(double romaneio, qint64 pedido, const QString& placa, const QString& mensagem) {
    // The deletion is told only the order and the company, so it has to run before the new row is
    // inserted, or it could take that row as well.
    limpaInconsistenciaPedido(romaneio, pedido);
    registraInconsistencia(romaneio, static_cast<double>(pedido), mensagem, placa);
    return true;
}

void ImportacaoVisilog::registraInconsistencia(double romaneio, double pedido, const QString& mensagem,
                                               const QString& placa) {
    // Stored in the table, unlike in the common core, so the row outlives the import once
    // committed. Its id in key list 1 is how `releLista` finds it again.
    const double id = insereInconsistencia(romaneio, pedido, mensagem, m_contexto.codigoEmpresa, placa);
    frame::InsereClausulaIn(kChaveInconsistencias, id);
}

void ImportacaoVisilog::releLista() {
    // The literal 1 has to stay equal to `kChaveInconsistencias`. Sorting by order number puts the
    // route rows, which carry order 0, ahead of the rows of positive order numbers.
    Query leitura("SELECT I.ID_INCONSISTENCIA, I.SEQUENCIAL_ROMANEIO, I.SEQUENCIAL_PEDIDO, I.DESCRICAO_INCONSISTENCIA, "
                  "I.CODIGO_EMPRESA, I.DATA_IMPORTACAO, I.PLACA FROM KAVRO_VEN.RETORNO_ROTEIRIZADOR_INCONSIS I "
                  "WHERE I.ID_INCONSISTENCIA IN (SELECT C.NUMERO FROM KAVRO.CLAUSULA_IN C WHERE C.CHAVE = 1) "
                  "ORDER BY I.SEQUENCIAL_PEDIDO, I.ID_INCONSISTENCIA");
    leitura.exec();
    ListaInconsistencias& lista = *m_contexto.inconsistencias;
    lista.limpa();
    while (leitura.next()) {
        Inconsistencia linha;
        // Columns are read by position, so these indexes must follow the select list. A null
        // number becomes 0 and a null text an empty string.
        linha.idInconsistencia = leitura.value(0).toDouble();
        linha.sequencialRomaneio = leitura.value(1).toDouble();
        linha.sequencialPedido = leitura.value(2).toDouble();
        linha.descricao = leitura.value(3).toString();
        linha.codigoEmpresa = leitura.value(4).toInt();
        linha.dataImportacao = leitura.value(5).toDateTime();
        linha.placa = leitura.value(6).toString();
        lista.adiciona(linha);
    }
}

}  // namespace kavro::routing
