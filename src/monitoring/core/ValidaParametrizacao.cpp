#include "monitoring/core/ContextoMonitoramento.h"
#include "monitoring/core/LogIntegracao.h"
#include "monitoring/core/StatusRomaneio.h"
#include "monitoring/core/ValoresJson.h"
#include "platform/DataSet.h"

namespace kavro::monitoring {

namespace {

// The load list's orders that lack the monitoring service's route id.
const char* const kSqlValidaRotaIdRomaneio =
    "SELECT p.rota_monitoramento_id, p.sequencial_pedido "
    "FROM kavro_ven.pedido p JOIN kavro_ven.romaneio r ON r.sequencial_romaneio = p.sequencial_romaneio "
    "WHERE r.codigo_empresa = :codigo_empresa AND r.sequencial_romaneio = :sequencial_romaneio "
    "AND p.rota_monitoramento_id IS NULL ORDER BY p.sequencial_pedido";

// The route points of the load list's orders, once each (sent by the load confirmation).
const char* const kSqlValidaRotaMonitoramentoPOI =
    "SELECT DISTINCT p.rota_monitoramento_poi, p.rota_monitoramento_id "
    "FROM kavro_ven.pedido p JOIN kavro_ven.romaneio r ON r.sequencial_romaneio = p.sequencial_romaneio "
    "WHERE r.codigo_empresa = :codigo_empresa AND r.sequencial_romaneio = :sequencial_romaneio "
    "AND p.rota_monitoramento_poi IS NOT NULL ORDER BY p.rota_monitoramento_poi, p.rota_monitoramento_id";

QString textoApiNaoParametrizada() { return QStringLiteral(
    "Atenção, API para comunicação com sistema de monitoramento não parametrizada. Verifique nos Parâmetros "
    "Comerciais, aba Sistema Monitoramento"); }
QString textoPgrNaoParametrizado() { return QStringLiteral(
    "Atenção, Código PGR Padrão para comunicação com sistema de monitoramento não parametrizada. Verifique nos "
    "Parâmetros Comerciais, aba Sistema Monitoramento"); }
QString recursoParametrizacao() { return QStringLiteral("Parametrização"); }
QString recursoPathfind() { return QStringLiteral("Validação Romaneio Pathfind"); }
QString recursoTrafegus() { return QStringLiteral("Validação Romaneio Trafegus"); }
QString recursoRomaneio() { return QStringLiteral("Validação Romaneio"); }

void abreDoRomaneioValidaParametrizacao(platform::DataSet& consulta, const char* sql, int empresa, double romaneio) {
    consulta.close();
    if (consulta.sql().isEmpty()) consulta.setSql(QString::fromUtf8(sql));
    consulta.setParam(QStringLiteral(":codigo_empresa"), empresa);
    consulta.setParam(QStringLiteral(":sequencial_romaneio"), romaneio);
    consulta.open();
}

// A parameter of the company; empty when the company has no parameters row.
QString parametro(const platform::DataSet& parametros, const QString& campo) {
    if (!parametros.isOpen() || parametros.eof()) return {};
    const QVariant valor = parametros.field(campo);
    return valor.isNull() ? QString() : valor.toString().trimmed();
}

}  // namespace

// Every refusal writes its red line and the checks go on, so one call shows every reason at
// once; nothing is sent and no log row is written for a refusal.
bool ContextoMonitoramento::ValidaParametrizacao(double /*AIdAPI*/, const QString& AIntegracao) {
    const bool pathfind = AIntegracao == QLatin1String(kLayoutPathfind);
    const bool trafegus = AIntegracao == QLatin1String(kLayoutTrafegus);
    const bool ravex = AIntegracao == QLatin1String(kLayoutRavex);
    const bool envia = actionButton == QLatin1String("Envia");
    const bool resolve = actionButton == QLatin1String("Resolve");
    const bool cancela = actionButton == QLatin1String("Cancela");
    const QString numero = numeroCurto(vSequencialRomaneio);
    bool resultado = true;

    auto recusa = [&](const QString& recurso, const QString& identificador, const QString& linha) {
        vStatusCode = 999;
        vRecurso = recurso;
        vJsonEnvio.clear();
        vIdentificador = identificador;
        exibirLog(linha, corVermelha());
        vErro = true;
        resultado = false;
    };
    // The resource of a status refusal; a layout other than Pathfind and Trafegus keeps the last one.
    auto recursoDoLayout = [&] { return pathfind ? recursoPathfind() : trafegus ? recursoTrafegus() : vRecurso; };

    abreDoRomaneioValidaParametrizacao(*Q_ValidaStatusRomaneio, kSqlStatusRomaneio, vCodigoEmpresa, vSequencialRomaneio);
    // The status as text is empty without a load-list row; as a number it is then 0.
    const bool temRomaneio = !Q_ValidaStatusRomaneio->isEmpty();
    const int statusNumero = temRomaneio ? Q_ValidaStatusRomaneio->value(0, "status_monitoramento").toInt() : 0;
    const QString status = temRomaneio ? QString::number(statusNumero) : QString();

    if (pathfind) {
        if (parametro(*Q_Parametros, "id_api_carga_pathfind").isEmpty())
            recusa(recursoParametrizacao(), QStringLiteral("API não encontrada"), textoApiNaoParametrizada());
        else if (statusNumero != 3 && cancela)
            recusa(QStringLiteral("Validação Romaneio "), QStringLiteral("Viagem não liberada"),
                   QStringLiteral("Atenção viagem não liberada!"));
    }
    if (ravex && parametro(*Q_Parametros, "id_api_ravex").isEmpty())
        recusa(recursoParametrizacao(), QStringLiteral("API não encontrada"), textoApiNaoParametrizada());
    if (trafegus) {
        if (parametro(*Q_Parametros, "id_api_carga_trafegus").isEmpty())
            recusa(recursoParametrizacao(), QStringLiteral("API não encontrada"), textoApiNaoParametrizada());
        else if (parametro(*Q_Parametros, "codigo_pgr_padrao").isEmpty())
            recusa(recursoParametrizacao(), QStringLiteral("Código PGR Padrão não encontrada"), textoPgrNaoParametrizado());
    }
    if (trafegus && status == QLatin1String("1") && envia)
        recusa(recursoTrafegus(), numero, QStringLiteral("Atenção Viagem Agendada, utilize a opção resolve!"));
    if (trafegus && status == QLatin1String("3") && cancela)
        recusa(recursoTrafegus(), numero, QStringLiteral("Atenção, Viagem Cancelada"));
    if (!ravex && status == QLatin1String("0") && resolve)
        recusa(recursoDoLayout(), numero, QStringLiteral("Atenção, viagem não enviada, utilize o botão Envia"));

    // A released (3) or releasing (2) trip cannot be sent again; for a layout without these
    // rules only the failure fields are set.
    auto recusaPorStatus = [&](const QString& linhaPathfind, const QString& linhaTrafegus) {
        if (pathfind) return recusa(recursoPathfind(), numero, linhaPathfind);
        if (trafegus) return recusa(recursoTrafegus(), numero, linhaTrafegus);
        vStatusCode = 999;
        vIdentificador = numero;
    };
    if (!ravex && status == QLatin1String("3") && (envia || resolve))
        recusaPorStatus(QStringLiteral("Viagem Liberada"), QStringLiteral("Atenção Viagem Cancelada"));
    if (!ravex && status == QLatin1String("2") && envia)
        recusaPorStatus(QStringLiteral("Viagem em Liberação, utilize a opção Resolve"),
                        QStringLiteral("Atenção Viagem Enviada!"));

    if (!pathfind) return resultado;

    // Pathfind also needs the service's route id and route points on the load list's orders.
    abreDoRomaneioValidaParametrizacao(*Q_ValidaRotaIdRomaneio, kSqlValidaRotaIdRomaneio, vCodigoEmpresa, vSequencialRomaneio);
    const QString pedidoSemId = Q_ValidaRotaIdRomaneio->isEmpty()
                                    ? QString()
                                    : QString::number(Q_ValidaRotaIdRomaneio->value(0, "sequencial_pedido").toLongLong());
    if (!Q_ValidaRotaIdRomaneio->isEmpty())
        recusa(recursoRomaneio(), QStringLiteral("Pedido sem id de monitoramento"),
               QStringLiteral("Atenção, pedido ") + pedidoSemId + QStringLiteral(" não possui id de monitoramento informado "));
    if (!resultado) return false;

    abreDoRomaneioValidaParametrizacao(*Q_ValidaRotaMonitoramentoPOI, kSqlValidaRotaMonitoramentoPOI, vCodigoEmpresa, vSequencialRomaneio);
    // Reached only when no order lacks its route id, so the order named is always empty.
    if (Q_ValidaRotaMonitoramentoPOI->isEmpty())
        recusa(recursoRomaneio(), QStringLiteral("Pedido sem poi de monitoramento"),
               QStringLiteral("Atenção, pedido ") + pedidoSemId + QStringLiteral(" não possui poi de monitoramento informado "));
    return resultado;
}

}  // namespace kavro::monitoring
