/*
 * Takes the writes of an import and either makes them at once or collects them for a few set-based
 * statements. Each public write method checks the same flag: off, it goes straight to the
 * database; on, it adds to the containers that grava later empties. Those containers fold repeated
 * calls as they arrive or when they are written, so that clearing a list drops its earlier entries
 * and the last link or coordinates win. A run is therefore configura, any number of writes, then
 * grava, or descarta to give them up.
 */
#include "routing/import/GravacoesImportacao.h"

#include "frame/DatabaseProcedures.h"
#include "monitoring/core/LinhasRetorno.h"
#include "platform/PgArray.h"
#include "platform/Query.h"

namespace kavro::routing {

using platform::pgArrayLiteral;
using platform::Query;

namespace {

// The position in the two-element coordinate arrays; every access to them goes through this
// mapping or covers both positions.
int indice(DestinoCoordenadas destino) { return destino == DestinoCoordenadas::LocalEntrega ? 0 : 1; }

// The table and key column of each destination.
const char* tabela(DestinoCoordenadas destino) {
    // Table and key column must be chosen for the same destination, since the coordinate updates
    // join the two into one statement.
    return destino == DestinoCoordenadas::LocalEntrega ? "KAVRO_FIN.LOCAL_ENTREGA" : "KAVRO_FIN.CLIENTE";
}
const char* colunaChave(DestinoCoordenadas destino) {
    return destino == DestinoCoordenadas::LocalEntrega ? "SEQUENCIAL_LOCAL_ENTREGA" : "CODIGO_CLIENTE";
}

}  // namespace

// Only the settings change here. Writes already held stay held, and they will use the plan and
// user set at the time grava runs, not those at the time they were added.
void GravacoesImportacao::configura(double idPlano, const QString& usuario, bool adia) {
    m_idPlano = idPlano;
    m_usuario = usuario;
    m_adia = adia;
}

void GravacoesImportacao::descarta() {
    // Turning the flag off matters as much as emptying the containers: a write made after this
    // goes to the database at once instead of waiting for a grava that may not come.
    m_adia = false;
    m_chavesLimpas.clear();
    m_chaves.clear();
    m_inconsistenciasLimpas.clear();
    m_vinculos.clear();
    for (int i = 0; i < 2; ++i) {
        m_coordenadas[i].clear();
        m_ordemCoordenadas[i].clear();
    }
}

bool GravacoesImportacao::temPendentes() const {
    // The coordinate maps need no check of their own, because a key enters a map only together
    // with its entry in the order list.
    return !m_chavesLimpas.isEmpty() || !m_chaves.isEmpty() || !m_inconsistenciasLimpas.isEmpty() ||
           !m_vinculos.isEmpty() || !m_ordemCoordenadas[0].isEmpty() || !m_ordemCoordenadas[1].isEmpty();
}

void GravacoesImportacao::grava() {
    if (!temPendentes()) return;
    // Kept aside because descarta switches holding off. After a successful write the former mode
    // is restored, so an import can call grava midway and go on holding; after a failure it stays
    // off.
    const bool adia = m_adia;
    try {
        gravaChaves();
        gravaInconsistenciasLimpas();
        gravaPlanoPedidos();
        gravaPedidos();
        gravaCoordenadas(DestinoCoordenadas::LocalEntrega);
        gravaCoordenadas(DestinoCoordenadas::Cliente);
    } catch (...) {
        // The import ends on this error; nothing held is tried again.
        descarta();
        throw;
    }
    descarta();
    m_adia = adia;
}

// --- what is held ---------------------------------------------------------------------------

void GravacoesImportacao::limpaChave(int chave) {
    if (!m_adia) {
        frame::LimpaClausulaIn(chave);
        return;
    }
    // The clearing is remembered for the database, and entries still waiting for the list are
    // dropped. Example: add 10 to list 3, clear list 3, add 20; what remains is one clearing and
    // the entry 20.
    m_chavesLimpas.insert(chave);
    m_chaves.remove(chave);
}

void GravacoesImportacao::insereChave(int chave, double numero) {
    if (!m_adia) {
        frame::InsereClausulaIn(chave, numero);
        return;
    }
    // Repeated numbers are kept, and the list is created on its first entry.
    m_chaves[chave].append(numero);
}

void GravacoesImportacao::limpaInconsistencias(qint64 pedido) {
    if (!m_adia) {
        Query::execute("DELETE FROM KAVRO_VEN.RETORNO_ROTEIRIZADOR_INCONSIS WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO",
                       {{"SEQUENCIAL_PEDIDO", pedido}});
        return;
    }
    // An order may be added more than once; the delete by ANY is unaffected by repeats.
    m_inconsistenciasLimpas.append(pedido);
}

void GravacoesImportacao::vincula(const VinculoPedido& vinculo) {
    if (!m_adia) {
        vinculaAgora(vinculo);
        return;
    }
    m_vinculos.append(vinculo);
    // The entry goes to the held key list and not to the database, so a later limpaChave of that
    // list drops it in the right order.
    m_chaves[kChavePedidosDaRota].append(static_cast<double>(vinculo.pedido));
}

void GravacoesImportacao::coordenadas(DestinoCoordenadas destino, qint64 chave, const QString& latitude,
                                      const QString& longitude) {
    if (!m_adia) {
        coordenadasAgora(destino, chave, {latitude, longitude});
        return;
    }
    const int i = indice(destino);
    // A key is queued once, at its first appearance, while its values are overwritten. Example:
    // places 7, 9, 7 give the order 7, 9, with place 7 holding its second coordinates.
    if (!m_coordenadas[i].contains(chave)) m_ordemCoordenadas[i].append(chave);
    m_coordenadas[i].insert(chave, {latitude, longitude});
}

// --- each write at once -----------------------------------------------------------------------

void GravacoesImportacao::vinculaAgora(const VinculoPedido& vinculo) {
    inserePlanoPedido(m_idPlano, m_codigoEmpresa, vinculo.placa, vinculo.ordemCarregamento, vinculo.pedido);
    // The plan row above takes the loading order for every planner, but the order itself receives
    // it only for Roadnet; otherwise the empty optional is passed.
    const auto ordem = m_roteirizador == Roteirizador::Roadnet ? std::optional<qint64>(vinculo.ordemCarregamento)
                                                               : std::nullopt;
    vinculaPedidoRomaneio(vinculo.pedido, vinculo.romaneio, m_usuario, ordem, vinculo.monitoramento);
    frame::InsereClausulaIn(kChavePedidosDaRota, static_cast<double>(vinculo.pedido));
}

void GravacoesImportacao::coordenadasAgora(DestinoCoordenadas destino, qint64 chave, const Coordenadas& valores) {
    // Table and column names cannot be bound as parameters, so they are put into the text from the
    // fixed names above; the values are bound.
    Query::execute(QString("UPDATE %1 SET LATITUDE = :LATITUDE, LONGITUDE = :LONGITUDE WHERE %2 = :CHAVE")
                       .arg(tabela(destino), colunaChave(destino)),
                   {{"LATITUDE", valores.latitude}, {"LONGITUDE", valores.longitude}, {"CHAVE", chave}});
}

// --- what was held, over all its rows ---------------------------------------------------------

void GravacoesImportacao::gravaChaves() {
    // Clearings must run before the inserts: the held entries were all added after their list's
    // last clearing and would be lost the other way round.
    for (int chave : m_chavesLimpas) frame::LimpaClausulaIn(chave);
    for (auto it = m_chaves.cbegin(); it != m_chaves.cend(); ++it) frame::InsereClausulaInNumeros(it.key(), it.value());
}

void GravacoesImportacao::gravaInconsistenciasLimpas() {
    if (m_inconsistenciasLimpas.isEmpty()) return;
    Query::execute("DELETE FROM KAVRO_VEN.RETORNO_ROTEIRIZADOR_INCONSIS "
                   "WHERE SEQUENCIAL_PEDIDO = ANY (CAST(:PEDIDOS AS bigint[]))",
                   {{"PEDIDOS", pgArrayLiteral(m_inconsistenciasLimpas)}});
}

void GravacoesImportacao::gravaPlanoPedidos() {
    if (m_vinculos.isEmpty()) return;
    QStringList placas;
    QVector<qint64> ordens, pedidos;
    // The three arrays are filled in step, because unnest pairs them by position. An order linked
    // twice gets two plan rows here, as each link writes its own.
    for (const VinculoPedido& v : m_vinculos) {
        placas << v.placa;
        ordens << v.ordemCarregamento;
        pedidos << v.pedido;
    }
    // The ids are taken row by row in the order the orders were accepted, as one at a time would.
    Query::execute("INSERT INTO KAVRO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO (ID_RETORNO_ROTEIRIZADOR_PEDIDO, "
                   "ID_RETORNO_ROTEIRIZADOR, CODIGO_EMPRESA, PLACA, ORDEM_CARREGAMENTO, SEQUENCIAL_PEDIDO) "
                   "SELECT nextval('KAVRO_VEN.SQ_RETORNO_ROTEIRIZADOR_PEDIDO'), :ID_RETORNO_ROTEIRIZADOR, "
                   ":CODIGO_EMPRESA, T.PLACA, T.ORDEM, T.PEDIDO "
                   "FROM unnest(CAST(:PLACAS AS text[]), CAST(:ORDENS AS bigint[]), CAST(:PEDIDOS AS bigint[])) "
                   "WITH ORDINALITY AS T(PLACA, ORDEM, PEDIDO, N) ORDER BY T.N",
                   {{"ID_RETORNO_ROTEIRIZADOR", m_idPlano},
                    {"CODIGO_EMPRESA", m_codigoEmpresa},
                    {"PLACAS", pgArrayLiteral(placas)},
                    {"ORDENS", pgArrayLiteral(ordens)},
                    {"PEDIDOS", pgArrayLiteral(pedidos)}});
}

void GravacoesImportacao::gravaPedidos() {
    if (m_vinculos.isEmpty()) return;
    // An order linked twice ends with its last link, as writing each link in turn would.
    QHash<qint64, qsizetype> ultimo;
    for (qsizetype i = 0; i < m_vinculos.size(); ++i) ultimo.insert(m_vinculos[i].pedido, i);
    // These pointers refer into m_vinculos, which must not change until both updates below are
    // done.
    QVector<const VinculoPedido*> semRota, comRota;
    for (qsizetype i = 0; i < m_vinculos.size(); ++i) {
        const VinculoPedido& v = m_vinculos[i];
        // Each order must appear once in the joined rows, since PostgreSQL applies just one of
        // several matches and does not say which. With order 50 at positions 0 and 2, the map
        // holds 2 and position 0 is skipped.
        if (ultimo.value(v.pedido) != i) continue;
        (v.monitoramento ? comRota : semRota).append(&v);
    }
    // Two statements are needed because the monitoring columns appear in the SET list only for
    // links that carry a route; for the others those columns keep their stored values.
    gravaPedidos(semRota, false);
    gravaPedidos(comRota, true);
}

void GravacoesImportacao::gravaPedidos(const QVector<const VinculoPedido*>& vinculos, bool comMonitoramento) {
    if (vinculos.isEmpty()) return;
    QVector<qint64> pedidos, romaneios, ordens;
    QStringList ids, codigos, pois;
    for (const VinculoPedido* v : vinculos) {
        pedidos << v->pedido;
        romaneios << static_cast<qint64>(v->romaneio);
        ordens << v->ordemCarregamento;
        // Without monitoring the three text arrays stay empty. Unnest fills the shorter arrays
        // with NULL, and no column of that statement reads them.
        if (!comMonitoramento) continue;
        ids << v->monitoramento->id;
        codigos << v->monitoramento->codigo;
        pois << v->monitoramento->poi;
    }
    QString sql = "UPDATE KAVRO_VEN.PEDIDO P SET SEQUENCIAL_ROMANEIO = T.ROMANEIO, USUARIO_INCLUSAO_ROMANEIO = :USUARIO, "
                  "DATA_INCLUSAO_ROMANEIO = kavro.sysdate()";
    // The same number becomes both loading and delivery order. For other planners the array is
    // still sent, but neither column is touched.
    if (m_roteirizador == Roteirizador::Roadnet) sql += ", ORDEM_CARREGAMENTO = T.ORDEM, ORDEM_ENTREGA = T.ORDEM";
    if (comMonitoramento)
        sql += ", ROTA_MONITORAMENTO_ID = T.ROTA_ID, ROTA_MONITORAMENTO_CODIGO = T.ROTA_CODIGO, "
               "ROTA_MONITORAMENTO_POI = T.ROTA_POI";
    sql += " FROM unnest(CAST(:PEDIDOS AS bigint[]), CAST(:ROMANEIOS AS bigint[]), CAST(:ORDENS AS bigint[]), "
           "CAST(:ROTA_IDS AS text[]), CAST(:ROTA_CODIGOS AS text[]), CAST(:ROTA_POIS AS text[])) "
           "AS T(PEDIDO, ROMANEIO, ORDEM, ROTA_ID, ROTA_CODIGO, ROTA_POI) WHERE P.SEQUENCIAL_PEDIDO = T.PEDIDO";
    Query::execute(sql, {{"USUARIO", m_usuario},
                         {"PEDIDOS", pgArrayLiteral(pedidos)},
                         {"ROMANEIOS", pgArrayLiteral(romaneios)},
                         {"ORDENS", pgArrayLiteral(ordens)},
                         {"ROTA_IDS", pgArrayLiteral(ids)},
                         {"ROTA_CODIGOS", pgArrayLiteral(codigos)},
                         {"ROTA_POIS", pgArrayLiteral(pois)}});
}

void GravacoesImportacao::gravaCoordenadas(DestinoCoordenadas destino) {
    const int i = indice(destino);
    if (m_ordemCoordenadas[i].isEmpty()) return;
    QStringList latitudes, longitudes;
    for (qint64 chave : m_ordemCoordenadas[i]) {
        // The key is present for certain, as coordenadas fills the map whenever it extends the
        // order list. Each key occurs once, so a row is matched by one pair of coordinates.
        const Coordenadas& c = m_coordenadas[i][chave];
        latitudes << c.latitude;
        longitudes << c.longitude;
    }
    Query::execute(QString("UPDATE %1 D SET LATITUDE = T.LATITUDE, LONGITUDE = T.LONGITUDE "
                           "FROM unnest(CAST(:CHAVES AS bigint[]), CAST(:LATITUDES AS text[]), "
                           "CAST(:LONGITUDES AS text[])) AS T(CHAVE, LATITUDE, LONGITUDE) WHERE D.%2 = T.CHAVE")
                       .arg(tabela(destino), colunaChave(destino)),
                   {{"CHAVES", pgArrayLiteral(m_ordemCoordenadas[i])},
                    {"LATITUDES", pgArrayLiteral(latitudes)},
                    {"LONGITUDES", pgArrayLiteral(longitudes)}});
}

}  // namespace kavro::routing
