/*
 * Turns one row of the pending orders into the order and customer records of the planner, tracker
 * and Roadnet exports. The builders read their columns through the text and number helpers of the
 * unnamed namespace, and codes of the planner and Roadnet records then pass through one common
 * padding step. A problem is raised as an AppError that names the order through `donoDaLinha`, so
 * the row needs a readable SEQUENCIAL_PEDIDO for a useful message. Nothing is kept between calls:
 * the caller owns the returned record, and the data set is only read.
 */
#include "routing/export/MontaRegistrosExportacao.h"

#include "platform/DataSet.h"
#include "platform/Errors.h"
#include "platform/Regional.h"
#include "routing/export/FixedWidth.h"

#include <QLocale>
#include <cmath>

namespace kavro::routing {

namespace {
constexpr const char* kEnviado = "E";
// The record's customer id and the lookup key from `chaveClienteRoteirizador` both use this width;
// giving them different widths would make equal customers look different.
constexpr int kLarguraCodigo = 15;

QString textoMontaRegistrosExportacao(const platform::DataSet& pedidos, int linha, const QString& campo) {
    const QVariant valor = pedidos.value(linha, campo);
    return valor.isNull() ? QString() : valor.toString();
}

// `ok` starts false and the null branch never sets it, so a null takes the same throw as a text
// that is not a number; the 0 there only fills the expression and is not returned.
double numeroMontaRegistrosExportacao(const platform::DataSet& pedidos, int linha, const QString& campo) {
    const QVariant valor = pedidos.value(linha, campo);
    bool ok = false;
    const double result = valor.isNull() ? 0 : valor.toDouble(&ok);
    if (!ok) throw AppError(QString("%1: o campo %2 não tem um valor numérico.").arg(donoDaLinha(pedidos, linha), campo));
    return result;
}

// A code right-aligned in 15; with `valida`, a code longer than the field stops the run.
QString codigoEm15(const platform::DataSet& pedidos, int linha, const QString& campo, bool valida) {
    const QString codigo = textoMontaRegistrosExportacao(pedidos, linha, campo);
    // Called only for the exception it raises on a code that is too long; its result is dropped
    // and the padded text comes from the next line in both modes.
    if (valida) ajustaNumero(codigo, kLarguraCodigo, campo, donoDaLinha(pedidos, linha));
    return completaEsquerda(codigo, kLarguraCodigo);
}
}  // namespace

QString donoDaLinha(const platform::DataSet& pedidos, int linha) {
    return "Pedido " + textoMontaRegistrosExportacao(pedidos, linha, "SEQUENCIAL_PEDIDO");
}

QString formataPesoVolume(double valor, const QString& campo, const QString& dono) {
    // The C locale gives a "." and no thousands grouping, so the cuts at "." below work on every
    // workstation: 1234.5 becomes "1234.500000".
    const QString absoluto = QLocale::c().toString(std::fabs(valor), 'f', 6);
    // The sign is judged after rounding to six decimals: -0.0000001 prints as "0.000000" and
    // passes as zero, while -0.5 is refused. The sign was already removed by `fabs`, so without
    // this test a negative weight would be written as a positive one.
    if (valor < 0 && absoluto != QLatin1String("0.000000"))
        throw numeroNegativo(dono, campo, platform::Regional::formatNumber(valor, 6, false));
    QString inteiros = absoluto.section(u'.', 0, 0);
    // The digits are counted on the rounded text, so a value that rounds up to 1000000000 is
    // refused too. The 16 is the whole field: nine integer digits, the separator and six decimals.
    if (inteiros.size() > 9) throw numeroNaoCabe(dono, campo, platform::Regional::formatNumber(valor, 6, false), 16);
    // 1234.5 gives "000001234", then the workstation's separator, then "500000".
    return inteiros.rightJustified(9, u'0') + platform::Regional::decimalSeparator + absoluto.section(u'.', 1, 1);
}

std::unique_ptr<TPedidoRoteirizador> montaPedidoRoteirizador(const platform::DataSet& pedidos, int linha,
                                                             bool validaLarguras) {
    const QString dono = donoDaLinha(pedidos, linha);
    auto pedido = std::make_unique<TPedidoRoteirizador>();
    pedido->FIdCliente = codigoEm15(pedidos, linha, "CODIGO_CLIENTE", validaLarguras);
    pedido->FNumeroPedido = codigoEm15(pedidos, linha, "SEQUENCIAL_PEDIDO", validaLarguras);
    // Only an exact "S" marks the order inactive; a null, an empty text or a lowercase "s" gives
    // the blank.
    pedido->FPedidoInativo = textoMontaRegistrosExportacao(pedidos, linha, "PEDIDO_INATIVO") == QLatin1String("S") ? "S" : " ";
    // Both numbers are read before the branch, so an empty or non-numeric weight or quantity stops
    // the run even when the widths are not checked.
    const double peso = numeroMontaRegistrosExportacao(pedidos, linha, "TOTAL_PESO");
    const double volume = numeroMontaRegistrosExportacao(pedidos, linha, "TOTAL_QTDE");
    if (validaLarguras) {
        // This form also refuses negative values and more than nine integer digits; the other
        // branch formats them without either check.
        pedido->FPeso = formataPesoVolume(peso, "TOTAL_PESO", dono);
        pedido->FVolume = formataPesoVolume(volume, "TOTAL_QTDE", dono);
    } else {
        // Not written to any file by the layouts that skip the check; kept in the same form.
        pedido->FPeso = platform::Regional::formatNumber(peso, 6, false);
        pedido->FVolume = platform::Regional::formatNumber(volume, 6, false);
    }
    pedido->FSituacaoPedido = textoMontaRegistrosExportacao(pedidos, linha, "SITUACAO");
    pedido->FSituacaoIntegracao = kEnviado;
    return pedido;
}

// Gives the same text as the `FId` set by `montaClienteRoteirizador`, so a customer can be looked
// up before its record is built. It makes no width check and therefore does not stop on a long
// code.
QString chaveClienteRoteirizador(const platform::DataSet& pedidos, int linha) {
    return completaEsquerda(textoMontaRegistrosExportacao(pedidos, linha, "CODIGO_CLIENTE"), kLarguraCodigo);
}

std::unique_ptr<TClienteRoteirizador> montaClienteRoteirizador(const platform::DataSet& pedidos, int linha) {
    auto cliente = std::make_unique<TClienteRoteirizador>();
    // The customer code is the one field here whose width is checked, because it links the
    // customer to its orders; the other columns go straight to the padding functions.
    cliente->FId = codigoEm15(pedidos, linha, "CODIGO_CLIENTE", true);
    cliente->FNome = completaDireita(textoMontaRegistrosExportacao(pedidos, linha, "RAZAO_SOCIAL"), 60);
    cliente->FEndereco = completaDireita(textoMontaRegistrosExportacao(pedidos, linha, "ENDERECO"), 50);
    cliente->FCidade = completaDireita(textoMontaRegistrosExportacao(pedidos, linha, "CIDADE"), 30);
    cliente->FEstado = completaDireita(textoMontaRegistrosExportacao(pedidos, linha, "ESTADO"), 20);
    // The postal code and the two phone numbers are filled on the left, like the codes, unlike the
    // name and address texts above.
    cliente->FCep = completaEsquerda(textoMontaRegistrosExportacao(pedidos, linha, "CEP"), 10);
    cliente->FTelefone = completaEsquerda(textoMontaRegistrosExportacao(pedidos, linha, "TELEFONE"), 20);
    cliente->FFax = completaEsquerda(textoMontaRegistrosExportacao(pedidos, linha, "FAX"), 20);
    return cliente;
}

std::unique_ptr<TPedidoRastreador> montaPedidoRastreador(const platform::DataSet& pedidos, int linha) {
    auto pedido = std::make_unique<TPedidoRastreador>();
    pedido->FDocumento = textoMontaRegistrosExportacao(pedidos, linha, "SEQUENCIAL_PEDIDO");
    pedido->FCNPJCliente = textoMontaRegistrosExportacao(pedidos, linha, "CODIGO_CLIENTE");
    // The order carries the trade name column, whereas `montaClienteRastreador` takes
    // RAZAO_SOCIAL; both are cut to 50 characters.
    pedido->FNome = textoMontaRegistrosExportacao(pedidos, linha, "NOME_FANTAZIA").left(50);
    const QVariant entrega = pedidos.value(linha, "DATA_ENTREGA");
    // A null delivery date leaves the field as the new record has it; `planilhaPedidosVisilog`
    // fills the date cell only when the date is valid.
    if (!entrega.isNull()) pedido->FDTPrevistaOperacao = entrega.toDateTime();
    // These four columns are required: a null in one of them stops the run instead of counting as
    // zero.
    pedido->FPeso = numeroMontaRegistrosExportacao(pedidos, linha, "TOTAL_PESO");
    pedido->FVolume = numeroMontaRegistrosExportacao(pedidos, linha, "TOTAL_QTDE");
    pedido->FValor = numeroMontaRegistrosExportacao(pedidos, linha, "VALOR_TOTAL");
    pedido->FTempoServico = numeroMontaRegistrosExportacao(pedidos, linha, "TEMPO_SERVICO");
    pedido->FEndereco = textoMontaRegistrosExportacao(pedidos, linha, "ENDERECO").left(50);
    pedido->FNumero = textoMontaRegistrosExportacao(pedidos, linha, "NUMERO");
    pedido->FBairro = textoMontaRegistrosExportacao(pedidos, linha, "BAIRRO").left(30);
    pedido->FCidade = textoMontaRegistrosExportacao(pedidos, linha, "CIDADE").left(30);
    pedido->FEstadoUF = textoMontaRegistrosExportacao(pedidos, linha, "UF");
    pedido->FCEP = textoMontaRegistrosExportacao(pedidos, linha, "CEP");
    pedido->FSituacaoPedido = textoMontaRegistrosExportacao(pedidos, linha, "SITUACAO");
    pedido->FSituacaoIntegracao = kEnviado;
    return pedido;
}

std::unique_ptr<TClienteRastreador> montaClienteRastreador(const platform::DataSet& pedidos, int linha,
                                                           const QString& idEntrada) {
    auto cliente = std::make_unique<TClienteRastreador>();
    cliente->FIDEntrada = idEntrada;
    // Same column as `FCNPJCliente` of the tracker order, so the rows of the two sheets can be
    // matched by this value.
    cliente->FCNPJ = textoMontaRegistrosExportacao(pedidos, linha, "CODIGO_CLIENTE");
    cliente->FNome = textoMontaRegistrosExportacao(pedidos, linha, "RAZAO_SOCIAL").left(50);
    cliente->FEndereco = textoMontaRegistrosExportacao(pedidos, linha, "ENDERECO").left(50);
    cliente->FNumero = textoMontaRegistrosExportacao(pedidos, linha, "NUMERO");
    cliente->FBairro = textoMontaRegistrosExportacao(pedidos, linha, "BAIRRO").left(30);
    cliente->FCidade = textoMontaRegistrosExportacao(pedidos, linha, "CIDADE").left(30);
    cliente->FEstadoUF = textoMontaRegistrosExportacao(pedidos, linha, "UF");
    cliente->FCEP = textoMontaRegistrosExportacao(pedidos, linha, "CEP");
    cliente->FCodRegiao = textoMontaRegistrosExportacao(pedidos, linha, "SEQUENCIAL_REGIAO_VENDA");
    cliente->FDescRegiao = textoMontaRegistrosExportacao(pedidos, linha, "NOME").left(30);
    cliente->FSituacaoIntegracao = kEnviado;
    return cliente;
}

std::unique_ptr<TPedidoRoadnet> montaPedidoRoadnet(const platform::DataSet& pedidos, int linha) {
    auto pedido = std::make_unique<TPedidoRoadnet>();
    // Codes are padded without the width check and no numeric column is read, so an empty weight
    // does not stop this record.
    pedido->FNumeroPedido = codigoEm15(pedidos, linha, "SEQUENCIAL_PEDIDO", false);
    pedido->FCodigoCliente = codigoEm15(pedidos, linha, "CODIGO_CLIENTE", false);
    pedido->FSituacaoPedido = textoMontaRegistrosExportacao(pedidos, linha, "SITUACAO");
    pedido->FSituacaoIntegracao = kEnviado;
    return pedido;
}

}  // namespace kavro::routing
