#pragma once
#include "routing/import/ImportacaoRotas.h"
#include "routing/import/PedidosImportacao.h"
#include "routing/import/RotasVisilog.h"

#include <QString>

namespace kavro::routing {

// The import of Visilog's route reply: one load list per route with a plate, its orders placed
// in loading order (the last delivery loaded first). Unlike the file imports it is partial: every
// inconsistency is stored in KAVRO_VEN.RETORNO_ROTEIRIZADOR_INCONSIS at once, the orders that pass
// the checks are placed, and the transaction is committed all the same.
class ImportacaoVisilog {
public:
    // The company, its FRETE_PADRAO and the list the stored inconsistencies are shown in
    // (required); the toll expense type is not used.
    explicit ImportacaoVisilog(const ContextoImportacao& contexto);

    // Imports the reply text. Result: the new route plan's id when no inconsistency was counted
    // ("Arquivo importado com sucesso!"); 0 when some were (committed all the same, the list
    // holds the stored rows of this import by order number); -1 after an error, text that is
    // not JSON among them (rolled back, already shown).
    double processaRetorno(const QString& arquivoJSon);

    // The checks of an order, in their order; each stores its row (after deleting the order's
    // rows of the company's earlier imports) and returns true when the order fails it.
    bool pedidoNaoEhEmpresaCorrente(double romaneio, qint64 pedido, const QString& placa);
    bool pedidoTemRomaneio(double romaneio, qint64 pedido, const QString& placa);
    bool pedidoCancelado(double romaneio, qint64 pedido, const QString& placa);
    // The active vehicle with the plate ("-" and blanks ignored), or 0 after storing
    // "Veículo não cadastrado." for the route (not counted: its orders are placed all the same).
    int codigoVeiculo(double romaneio, const QString& placa);
    // The carrier of the vehicle's owner (same CNPJ/CPF), if there is one.
    static std::optional<qint64> transportadoraDoProprietario(int codigoVeiculo);
    void limpaInconsistenciaPedido(double romaneio, qint64 pedido);

    double idRetornoRoteirizador() const { return m_idPlano; }
    int totalInconsistencias() const { return m_total; }

    // The name the plan is recorded under.
    static constexpr const char* kNomeArquivo = "WSVisilog.txt";

private:
    void importa(const nlohmann::ordered_json& rotas);
    void importaRota(const nlohmann::ordered_json& rota, int posicao);
    bool recusa(double romaneio, qint64 pedido, const QString& placa, const QString& mensagem);
    void registraInconsistencia(double romaneio, double pedido, const QString& mensagem, const QString& placa);
    void releLista();

    ContextoImportacao m_contexto;
    QString m_usuario;
    double m_idPlano = 0;
    int m_total = 0;
    PedidosImportacao m_pedidos;
};

}  // namespace kavro::routing
