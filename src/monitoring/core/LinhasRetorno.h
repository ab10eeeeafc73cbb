#pragma once
#include "monitoring/core/Roteirizador.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace kavro::routing {

// The rows every route import writes (the file returns and the monitoring planner alike), each
// written here once: the route plan, the load list of a route, an accepted order's plan-order row
// and its link to the load list, a stored inconsistency, the vehicle of a plate and the three
// questions asked of an order before it is placed. Each function is one statement on Data_Base,
// inside whatever transaction is open.
// They live in monitoring/core, the lower of the two layers that write them, and keep the
// route-planning namespace of the file imports, which are most of their callers.

// The plate rule of the vehicle look-up, as a condition on E.NUMERO_PLACA against :placa.
// Pathfind: "-" read as a blank, ends trimmed, inner blanks count ("ABC-1234" is "ABC 1234" but
// not "ABC1234"). Roadnet: every "-" and every blank removed.
QString condicaoPlaca(Roteirizador regra);
// The active vehicle with the plate bound as :placa (the lowest code first), one column.
QString sqlVeiculoPorPlaca(Roteirizador regra);
// The active vehicle's code; nullopt when none (a blank plate is never a vehicle).
std::optional<int> veiculoPorPlaca(Roteirizador regra, const QString& placa);

// The route plan: SITUACAO "F", imported now by the server's clock.
void inserePlano(double idPlano, int codigoEmpresa, const QString& nomeArquivo);

// A route's load list, with the zero and fixed columns of a planned route.
struct LinhaRomaneio {
    int codigoEmpresa = 0;
    QVariant fretePadrao;    // FRETE_PADRAO; empty or null is written "0"
    QVariant km;             // KM_FINAL and KM_TOTAL_VIAGEM_ROTEIRIZACAO (a number or its text)
    double pedagio = 0;      // VALOR_PEDAGIO
    QString usuario;         // USUARIO_VISTO
    double idPlano = 0;      // ID_RETORNO_ROTEIRIZADOR; 0 writes none
    // The number already taken; none: the next of KAVRO_VEN.SQ_ROMANEIO in the statement itself.
    std::optional<double> sequencial;
    // The vehicle already found; none: looked up by `placa` with `regraPlaca` in the statement
    // (null when the plate is not an active vehicle).
    std::optional<int> codigoVeiculo;
    QString placa;
    Roteirizador regraPlaca = Roteirizador::Pathfind;
    QString idIntegracaoRavex;  // ID_INTEGRACAO_RAVEX; empty writes none
    // Visilog's load list: TIPO_TRANSPORTE "TE"; no FRETE, VALOR_PEDAGIO or
    // KM_TOTAL_VIAGEM_ROTEIRIZACAO; an empty FRETE_PADRAO writes no freight mode; the plate in
    // PLACA_VEICULO and the carrier of the vehicle's owner, when one was found.
    bool visilog = false;
    std::optional<qint64> sequencialTransportadora;
};
struct RomaneioInserido {
    double sequencial = 0;
    int codigoVeiculo = 0;  // 0: no vehicle
};
RomaneioInserido insereRomaneio(const LinhaRomaneio& linha);

// An accepted order's row in the plan; a null loading order is stored as null. Visilog gives the
// order's route code (CODIGO_ROTA_VISILOG); none writes no value.
void inserePlanoPedido(double idPlano, int codigoEmpresa, const QString& placa, const QVariant& ordemCarregamento,
                       qint64 pedido, const std::optional<double>& codigoRotaVisilog = {});

// An accepted order placed on its load list by the database user, now by the server's clock;
// `ordem` is its loading order and, unless `ordemSoDeCarregamento` (Visilog), also its delivery
// order (Roadnet); `monitoramento` its monitoring route.
void vinculaPedidoRomaneio(qint64 pedido, double romaneio, const QString& usuario,
                           const std::optional<qint64>& ordem = {},
                           const std::optional<RotaMonitoramento>& monitoramento = {},
                           bool ordemSoDeCarregamento = false);

// Deletes the stored inconsistencies of the order that the company's earlier imports left,
// never one raised by the import running (their ids are in key list 1) nor a route's own rows
// (order 0).
void limpaInconsistenciasAnteriores(qint64 pedido, int codigoEmpresa);

// A stored inconsistency (order 0 for the route itself), dated by the server's clock; its id.
double insereInconsistencia(double romaneio, double pedido, const QString& descricao, int codigoEmpresa,
                            const QString& placa);

// The questions asked of an order before it is placed.
bool pedidoDaEmpresa(qint64 pedido, int codigoEmpresa);
// The load list the order is on, read from the order's row locked first: an import running
// beside this one is waited for, and the load list it gave the order is seen.
std::optional<qint64> romaneioDoPedido(qint64 pedido, int codigoEmpresa);
bool pedidoCanceladoOuReprovado(qint64 pedido, int codigoEmpresa);

}  // namespace kavro::routing
