/*
 * Builds and holds what the monitoring operations share: named data sets, one HTTP client and the
 * link to the progress panel. The constructor creates the data sets under one QObject parent,
 * through the same look-up by name that services use later to add their own. CarregaParametros
 * opens the company's parameters and picks the API of its layout; CarregaDadosRomaneio opens the
 * load list from the company and number already set on the context. The remaining methods hand the
 * work to the panel or to shared routines.
 */
#include "monitoring/core/ContextoMonitoramento.h"

#include "frame/DatabaseProcedures.h"
#include "monitoring/core/JsonCampos.h"
#include "platform/DataSet.h"
#include "platform/HttpClient.h"

namespace kavro::monitoring {

namespace {

// The company's monitoring parameters.
const char* const kSqlParametros =
    "SELECT layout_integracao, id_api_carga_pathfind, id_api_carga_trafegus, codigo_pgr_padrao, id_api_ravex, "
    "id_empresa_ravex, id_embarcador_ravex, id_api_apisul, cnpj_embarcador_apisullog "
    "FROM kavro_ven.parametros WHERE codigo_empresa = :codigo_empresa";

// One row per order of the load list, with its vehicle and (when there is one) its driver. The
// wheel type is given as the Trafegus vehicle type.
const char* const kSqlRomaneio =
    "SELECT COALESCE(r.id_viagem_trafegus, '0') AS id_viagem_trafegus, "
    "COALESCE(p.rota_monitoramento_id, '0') AS rota_monitoramento_id, "
    "lpad(p.sequencial_pedido::text, 15, '0') AS sequencial_pedido, "
    "COALESCE(r.status_monitoramento, 0) AS status_monitoramento, r.sequencial_romaneio, "
    "CASE WHEN p.rota_monitoramento_id IS NULL THEN 1 ELSE 0 END AS rota_monitoramento_pendente, "
    "r.codigo_veiculo, r.codigo_motorista, replace(r.placa_veiculo, ' ', '') AS placa_veiculo, "
    "CASE e.tipo_rodado WHEN '00' THEN 1 WHEN '03' THEN 2 WHEN '01' THEN 3 WHEN '04' THEN 5 WHEN '05' THEN 6 "
    "WHEN '02' THEN 7 END AS tipo_rodado, "
    "ent.cpf_cnpj AS cpf_cnpj_motorista, f.nome, f.id_entidade AS id_entidade_motorista, f.id_motorista_trafegus, "
    "r.polyline_roteirizador "
    "FROM kavro_ven.romaneio r "
    "JOIN kavro_ven.pedido p ON p.sequencial_romaneio = r.sequencial_romaneio "
    "JOIN kavro_fro.equipamento e ON e.codigo_equipamento = r.codigo_veiculo "
    "LEFT JOIN kavro_rh.funcionario f ON f.codigo_funcionario = r.codigo_motorista "
    "LEFT JOIN kavro_ven.entidade ent ON ent.id_entidade = f.id_entidade "
    "WHERE r.codigo_empresa = :codigo_empresa AND r.sequencial_romaneio = :sequencial_romaneio "
    "ORDER BY p.sequencial_pedido";

}  // namespace

// The panel is kept as a reference, while the HTTP client is made here and belongs to the context.
ContextoMonitoramento::ContextoMonitoramento(PainelProgresso& painel)
    : m_painel(painel), m_http(std::make_unique<platform::HttpClient>()) {
    const auto dataSet = [this](const char* nome, const char* sql = "") {
        return &consultaNomeada(QString::fromLatin1(nome), QString::fromLatin1(sql));
    };
    // This one and Q_Romaneio get their select here. The others start without one, and the code
    // that uses them sets it, as leConfiguracaoEm does for Q_ParametrosIntegracao.
    Q_Parametros = dataSet("Q_Parametros", kSqlParametros);
    Q_ParametrosIntegracao = dataSet("Q_ParametrosIntegracao");
    Q_ValidaToken = dataSet("Q_ValidaToken");
    Q_ValidaStatusRomaneio = dataSet("Q_ValidaStatusRomaneio");
    Q_ValidaRotaIdRomaneio = dataSet("Q_ValidaRotaIdRomaneio");
    Q_ValidaRotaMonitoramentoPOI = dataSet("Q_ValidaRotaMonitoramentoPOI");
    Q_Romaneio = dataSet("Q_Romaneio", kSqlRomaneio);
    Q_Pedido = dataSet("Q_Pedido");
    Q_ValidaClienteRavex = dataSet("Q_ValidaClienteRavex");
    Q_ItemPedido = dataSet("Q_ItemPedido");
    Q_PedidoIntegracao = dataSet("Q_PedidoIntegracao");
    Q_TipoVeiculo = dataSet("Q_TipoVeiculo");
    Q_Veiculo = dataSet("Q_Veiculo");
    Q_Peso = dataSet("Q_Peso");
}

// Defined here because the header only declares HttpClient, and unique_ptr needs the complete type
// to delete it.
ContextoMonitoramento::~ContextoMonitoramento() = default;

platform::DataSet* ContextoMonitoramento::consulta(const QString& nome) const {
    return m_consultas.findChild<platform::DataSet*>(nome, Qt::FindDirectChildrenOnly);
}

// The name decides: a data set that exists is returned with the select it already has, and `sql`
// is ignored. Asking for "Q_Pedido" with a new select therefore gives back the one made by the
// constructor, unchanged.
platform::DataSet& ContextoMonitoramento::consultaNomeada(const QString& nome, const QString& sql) {
    if (platform::DataSet* existente = consulta(nome)) return *existente;
    // The parent deletes it together with the context, so callers must not delete it or keep it
    // longer.
    auto* dados = new platform::DataSet(&m_consultas);
    dados->setObjectName(nome);
    if (!sql.isEmpty()) dados->setSql(sql);
    return *dados;
}

// One client serves all callers, so the authorisation put on it applies to the calls that follow.
platform::HttpClient& ContextoMonitoramento::restClient() {
    return *m_http;
}

// Needs vCodigoEmpresa set beforehand. The data set is closed first so that a repeated call reads
// the parameters of the current company.
void ContextoMonitoramento::CarregaParametros() {
    Q_Parametros->close();
    Q_Parametros->setParam(":codigo_empresa", vCodigoEmpresa);
    Q_Parametros->open();
    struct ApiDoLayout {
        const char* layout;
        const char* coluna;
    };
    // Pairs each layout with the parameter column that holds its API's key: with layout "T",
    // vIdApi is taken from id_api_carga_trafegus.
    static const ApiDoLayout kApis[] = {
        {kLayoutPathfind, "id_api_carga_pathfind"},
        {kLayoutTrafegus, "id_api_carga_trafegus"},
        {kLayoutRavex, "id_api_ravex"},
        {kLayoutApisul, "id_api_apisul"},
    };
    // Read after the open, since it comes from the row just loaded. A company without parameters
    // gives "", which matches no entry, so no field is read from an empty data set.
    const QString layout = layoutIntegracao();
    for (const ApiDoLayout& api : kApis)
        if (layout == api.layout) vIdApi = Q_Parametros->field(api.coluna).toInt();
}

// Can be called before CarregaParametros: a closed or empty data set gives "". GravaLogIntegracao
// relies on this when it chooses the return message of a log row.
QString ContextoMonitoramento::layoutIntegracao() const {
    if (!Q_Parametros->isOpen() || Q_Parametros->eof()) return {};
    return Q_Parametros->field("layout_integracao").toString();
}

// The arguments are not used: the filter comes from vCodigoEmpresa and vSequencialRomaneio, which
// must be set before the call. The number is held as a double and bound as an integer, 4512.0 as
// 4512.
void ContextoMonitoramento::CarregaDadosRomaneio(double /*CodigoEmpresa*/, double /*SequencialRomaneio*/) {
    Q_Romaneio->close();
    Q_Romaneio->setParam(":codigo_empresa", vCodigoEmpresa);
    Q_Romaneio->setParam(":sequencial_romaneio", static_cast<qint64>(vSequencialRomaneio));
    Q_Romaneio->open();
}

QString ContextoMonitoramento::textoDoProgresso() const {
    return m_painel.textoDasLinhas();
}

// The copy lives in the panel, not in the context, and requisicaoGuardada reads it back from
// there.
void ContextoMonitoramento::guardaRequisicao(const QString& requisicao) {
    m_painel.defineCopiaRequisicao(requisicao);
}

QString ContextoMonitoramento::requisicaoGuardada() const {
    return m_painel.copiaRequisicao();
}

// The namespace must be written out: the bare name would find this method and call itself without
// end.
QString ContextoMonitoramento::getCamposJsonString(const QString& json, const QString& value) const {
    return monitoring::getCamposJsonString(json, value);
}

// Each call takes a number from the sequence, so call it once per row and keep the result. A
// double holds whole numbers exactly up to 2^53, which lets callers convert it to qint64.
double ContextoMonitoramento::Sequence(const QString& ANome_Sequence) {
    return frame::ProximoSequencial(ANome_Sequence);
}

}  // namespace kavro::monitoring
