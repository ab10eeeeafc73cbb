/*
 * Turns each ticked row of the sent orders into Visilog records and passes that row builder, with
 * its own question and the Regrava mode, to the shared run executaRemessa.
 */
#include "routing/export/ReenvioPedidos.h"

#include "routing/export/MontaRegistrosExportacao.h"

namespace kavro::routing {

namespace {
constexpr int kLarguraNumero = 15;
constexpr char kAlterado[] = "A";
}  // namespace

void montaVisilogReenvio(const platform::DataSet& linhas, int linha, ListaPedidosRastreador& pedidos,
                         ListaClientesRastreador& clientes) {
    auto pedido = montaPedidoRastreador(linhas, linha);
    pedido->FNumero = pedido->FNumero.left(kLarguraNumero);
    // Both keys are copied out first: adiciona takes the record over, so pedido is already null
    // when the customer's code is looked up and stored.
    const QString documento = pedido->FDocumento;
    const QString codigoCliente = pedido->FCNPJCliente;
    pedidos.adiciona(documento, std::move(pedido));
    if (clientes.contem(codigoCliente)) return;
    auto cliente = montaClienteRastreador(linhas, linha, kAlterado);
    cliente->FNumero = cliente->FNumero.left(kLarguraNumero);
    clientes.adiciona(codigoCliente, std::move(cliente));
}

bool geraArquivosReenvio(const ContextoExportacao& contexto) {
    // The orders were sent already: they are recorded again under the new files, not claimed.
    return executaRemessa(contexto, kConfirmacaoReenvio, montaVisilogReenvio, ModoRegistro::Regrava);
}

}  // namespace kavro::routing
