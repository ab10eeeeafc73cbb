#pragma once
#include "routing/import/GravacoesImportacao.h"
#include "routing/import/ListaInconsistencias.h"
#include "routing/import/PedidosImportacao.h"
#include "monitoring/core/Roteirizador.h"

#include "platform/Query.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace kavro::routing {

// What a file route import reads from the main screen.
struct ContextoImportacao {
    // CODIGO_EMPRESA of the company chosen on the main screen.
    int codigoEmpresa = 0;
    // FRETE_PADRAO of the company's parameters (`Q_Parametros`); empty or null reads as "0".
    QVariant fretePadrao;
    // The company's toll expense type; none or 0: tolls are not booked.
    std::optional<double> idTipoDespesaPedagio;
    // The import screen's list (`qryInconsistencias`); required. Emptied when an import starts.
    ListaInconsistencias* inconsistencias = nullptr;
};

// A load list written for a route.
struct RomaneioRota {
    double sequencialRomaneio = 0;
    int codigoVeiculo = 0;  // 0: the plate is not a registered active vehicle
    QString placa;          // the route's plate, carried by the route's inconsistencies
};

// The common core of the file route imports: the route plan, one load list per route, the
// per-order checks, the accepted orders' links and the transaction with its three ends. An
// importer parses its file first and then drives this core inside `executa`.
//
// Inside `executa` the links, key lists, coordinates and deletions of stored inconsistencies are
// held and written together after the last route, before the end is decided; the checks answer
// from the orders read by `preparaPedidos` and from what the import has placed. Every end is
// the one writing each row at once would give: the same rows, ids, messages and all-or-nothing.
class ImportacaoRotas {
public:
    ImportacaoRotas(const ContextoImportacao& contexto, Roteirizador roteirizador);

    // Runs the import in one transaction (an open one on Data_Base is joined) and ends it one of
    // three ways, each with its message box:
    // - no inconsistency counted: the route plan gets `arquivo` in ARQUIVO, the load lists are
    //   renumbered (`AjustaOrdemPedidos`), then the commit; "Arquivo importado com sucesso!";
    //   the plan's id.
    // - inconsistencies counted: everything is rolled back, the list keeps its rows; 0.
    // - any error, also of the held writes, the storing, the renumbering or the commit: rolled
    //   back; -1. When the routes stop on an error, a held write that fails is reported instead:
    //   it came first.
    // `rotas` writes the routes through the methods below.
    double executa(const QString& nomeArquivo, const QByteArray& arquivo, const std::function<void()>& rotas);

    double idRetornoRoteirizador() const { return m_idPlano; }
    int totalInconsistencias() const { return m_total; }
    int codigoEmpresa() const { return m_contexto.codigoEmpresa; }

    // A new load list for a route (distance in km, toll value; Roadnet passes toll 0), its
    // vehicle resolved as `codigoVeiculo` does; it names the import's plan (so undoing the plan
    // removes it even when it holds no order), goes to key list 2, and key list 3 starts empty.
    RomaneioRota criaRomaneio(const QString& placa, double distancia, double pedagio);
    // The active vehicle with this plate (the planner's plate rule), or 0 after recording
    // "Veículo não cadastrado." for the route.
    int codigoVeiculo(double romaneio, const QString& placa);

    // Every order number the file names, in the file's order, before the first route is
    // written: the orders are read (and locked) once, so the checks can answer from what was read
    // and from what this import has placed since. An order it was not given is read when checked.
    void preparaPedidos(const QVector<qint64>& pedidos);

    // Checks 1 to 4 in order, stopping at the first that fails; a failure counts one
    // inconsistency. True when the order may be placed on the route.
    bool pedidoAceito(const RomaneioRota& romaneio, qint64 pedido);
    // Each check records its message and returns true when the order fails it.
    bool pedidoNaoEhEmpresaCorrente(double romaneio, qint64 pedido, const QString& placa);
    bool pedidoTemRomaneio(double romaneio, qint64 pedido, const QString& placa);
    bool pedidoCancelado(double romaneio, qint64 pedido, const QString& placa);
    // Deletes the order's stored inconsistencies of earlier imports (rolled back with a failed
    // import, as a recorded inconsistency always ends in a rollback).
    void limpaInconsistenciaPedido(double romaneio, qint64 pedido);

    // Places an accepted order: its plan-order row (the plate given for the order), its load list
    // (and, for Roadnet, its loading and delivery order) and key list 3. Returns the order's
    // delivery place (0 when none).
    qint64 vinculaPedido(const RomaneioRota& romaneio, qint64 pedido, const QString& placaPedido,
                         qint64 ordemCarregamento, const std::optional<RotaMonitoramento>& monitoramento = {});
    // When the company's ATUALIZAR_COORDENADAS_CLIENTE is 1 and both coordinates are valid:
    // stores them on the delivery place (above 0) or else on the customer, when it exists.
    void atualizaCoordenadas(qint64 localEntrega, qint64 cliente, const QString& latitude, const QString& longitude);

    // Appends an inconsistency to the list and its id to key list 1 (it does not count).
    void registraInconsistencia(double romaneio, double pedido, const QString& mensagem, const QString& placa);
    // Counts one inconsistency without recording a row (the route's row stands for it).
    void contaInconsistencia() { ++m_total; }

    // Replaces the end with inconsistencies: after the rollback, `mensagem` is shown with the
    // error icon and the import's result is `resultado` (the monitoring layout's idRoute rule).
    void substituiFimComInconsistencias(const QString& mensagem, double resultado);

    // Renumbers the orders of every load list in key list 2 in the plan's loading order.
    static void AjustaOrdemPedidos();

    // The first row of a select of what the import itself never writes (company parameters,
    // registrations, vehicles), read once per import: the same statement with the same
    // parameters answers from the first read afterwards. Empty when there is no row.
    QVariantList linhaFixa(const QString& sql, platform::Params params = {});

private:
    // The import up to its commit (none) or its other end's result.
    std::optional<double> termina(const QString& nomeArquivo, const QByteArray& arquivo,
                                  const std::function<void()>& rotas);
    double terminaComInconsistencias();
    QString textoDoErroComGravacoes(const std::exception_ptr& erro);
    void gravaPlano(const QString& nomeArquivo);
    void guardaArquivo(const QByteArray& arquivo);
    bool recusa(double romaneio, qint64 pedido, const QString& placa, const QString& mensagem);
    void veiculoNaoCadastrado(double romaneio, const QString& placa);

    ContextoImportacao m_contexto;
    Roteirizador m_roteirizador;
    QString m_usuario;
    bool m_atualizaCoordenadas = false;
    double m_idPlano = 0;
    int m_total = 0;
    std::optional<std::pair<QString, double>> m_fimComInconsistencias;
    PedidosImportacao m_pedidos;
    GravacoesImportacao m_gravacoes;
    QHash<QString, QVariantList> m_linhasFixas;
};

// The three ends' texts.
inline constexpr const char* kImportadoComSucesso = "Arquivo importado com sucesso!";
inline constexpr const char* kPedidosComInconsistencias =
    "Os pedidos listados não foram importados, existe(m) inconsistência(s) nos dados! Favor verique.";
inline constexpr const char* kErroImportacao = "Não foi possível importar o arquivo. Ocorreu o seguinte erro: ";
inline constexpr const char* kVeiculoNaoCadastrado = "Veículo não cadastrado.";

// Shows the general error of an import with `texto` and returns its result, -1.
double erroImportacao(const QString& texto);
// The text an import's error is reported with.
QString textoDoErro(const std::exception_ptr& erro);
// Rolls the open transaction back, if any, without failing: the import's own error is the one
// reported, not a rollback that fails behind it.
void desfazSemFalhar();

}  // namespace kavro::routing
