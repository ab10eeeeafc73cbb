/*
 * Parses a fixed-column return file into routes with their orders, throwing at the first line it
 * cannot read. The first line must pass the header check; every line is then classed as header,
 * drawing or order, and the last two kinds attach to the route opened most recently. Column tables
 * drive the reading of fields, and the layout chooses the table for order lines. Number fields
 * must be present and well formed, while text fields may be blank. A final pass over the finished
 * routes finds the file's idRoute.
 */
#include "routing/import/RetornoPathfind.h"

#include "routing/import/CamposRetorno.h"
#include "routing/import/NumeroRetorno.h"

namespace kavro::routing {

namespace {

constexpr int kTamanhoCabecalho = 90;

// A field by its 1-based columns, as its text and for its messages.
struct Campo {
    const char* nome;  // with its article, as it reads in a sentence
    // Both ends are inclusive, so columns 8 to 15 hold eight characters.
    int inicio;
    int fim;
};

constexpr Campo kEntregas{"a quantidade de entregas", 25, 26};
constexpr Campo kDistancia{"a distância", 76, 83};
constexpr Campo kPedagio{"o valor do pedágio", 84, 90};

// Where an order line's fields are; a text field with `inicio` 0 is not in the layout.
struct ColunasPedido {
    // The tables below fill these members by position, so adding or moving one means changing both
    // tables in step.
    Campo placa;
    Campo ordem;
    Campo cliente;
    Campo pedido;
    Campo latitude;
    Campo longitude;
    Campo codigoRota;
    Campo idRoute;
    Campo poi;
};

constexpr Campo kAusente{"", 0, 0};

constexpr ColunasPedido kPedidoSimples{
    {"a placa", 8, 15},        {"a ordem de carregamento", 17, 19}, {"o cliente", 20, 34},
    {"o pedido", 44, 58},      {"a latitude", 62, 71},              {"a longitude", 73, 82},
    kAusente,                  kAusente,                            kAusente};

constexpr ColunasPedido kPedidoMonitoramento{
    {"a placa", 35, 42},       {"a ordem de carregamento", 44, 46}, {"o cliente", 47, 61},
    {"o pedido", 71, 85},      {"a latitude", 105, 114},            {"a longitude", 116, 125},
    {"o código da rota", 1, 9}, {"o idRoute", 10, 34},              {"o ponto de interesse", 87, 101}};

const ColunasPedido& colunasPedido(LayoutPathfind layout) {
    return layout == LayoutPathfind::Monitoramento ? kPedidoMonitoramento : kPedidoSimples;
}

// Converts 1-based inclusive columns to an offset and a length: 8 to 15 becomes mid(7, 8). A line
// that ends inside the range gives the characters it has, and one that ends before it gives an
// empty text.
QString colunas(const QString& linha, int inicio, int fim) {
    return aparado(QStringView(linha).mid(inicio - 1, fim - inicio + 1));
}

// A text field, trimmed; empty when the line ends before it or the layout has none.
QString textoRetornoPathfind(const QString& linha, const Campo& campo) {
    if (campo.inicio == 0) return {};
    return colunas(linha, campo.inicio, campo.fim);
}

// "o pedido (colunas 44 a 58)"
QString nomeCampo(const Campo& campo) {
    return QString("%1 (colunas %2 a %3)").arg(QString::fromUtf8(campo.nome)).arg(campo.inicio).arg(campo.fim);
}

QString descricao(int numeroLinha, const Campo& campo) {
    return QString("Linha %1: %2").arg(numeroLinha).arg(nomeCampo(campo));
}

// The field's text, refusing a line that ends before the field begins.
QString textoNumerico(const QString& linha, int numeroLinha, const Campo& campo) {
    // Only a line that stops before the first column is refused here; one that stops inside the
    // field is read with what it has. The message joins "d" to the article in the field's name, so
    // "a distância" reads "da distância".
    if (linha.size() < campo.inicio)
        throw ArquivoRetornoRecusado(
            QString("Linha %1: a linha termina antes d%2.").arg(numeroLinha).arg(nomeCampo(campo)));
    return colunas(linha, campo.inicio, campo.fim);
}

double numeroRetornoPathfind(const QString& linha, int numeroLinha, const Campo& campo) {
    const auto valor = numeroRetorno(textoNumerico(linha, numeroLinha, campo));
    if (!valor) throw ArquivoRetornoRecusado(descricao(numeroLinha, campo) + " não é um número.");
    return *valor;
}

qint64 inteiro(const QString& linha, int numeroLinha, const Campo& campo) {
    const QString textoRetornoPathfind = textoNumerico(linha, numeroLinha, campo);
    // Two checks give two messages: "12A" is not a number, while "12.5" is a number but not a
    // whole one. A value too large for 64 bits also gets the second message.
    if (!numeroRetorno(textoRetornoPathfind)) throw ArquivoRetornoRecusado(descricao(numeroLinha, campo) + " não é um número.");
    const auto valor = inteiroRetorno(textoRetornoPathfind);
    if (!valor) throw ArquivoRetornoRecusado(descricao(numeroLinha, campo) + " não é um número inteiro.");
    return *valor;
}

bool ehCabecalho(const QString& linha) { return colunas(linha, 1, 7) == u"HEADER"; }
bool ehDesenho(const QString& linha) { return aparado(QStringView(linha).left(16)).startsWith(u"POLY"); }

void validaPrimeiraLinha(const QString& linha) {
    // The exact length is demanded of the first line only. Later headers are held just to having
    // their number fields, the last of which begins at column 84.
    if (linha.size() != kTamanhoCabecalho)
        throw CabecalhoPathfindInvalido("O arquivo selecionado não é válido. Cabeçalho com tamanho diferente de 90");
    if (!ehCabecalho(linha))
        throw CabecalhoPathfindInvalido(
            "O arquivo selecionado não é um arquivo de retorno. Cabeçalho não inicia como HEADER");
}

RotaPathfind leCabecalho(const QString& linha, int numeroLinha) {
    RotaPathfind rota;
    rota.linha = numeroLinha;
    rota.placa = colunas(linha, 8, 15);
    // The declared number of deliveries is kept as read and is not compared here with the order
    // lines that follow.
    rota.entregas = inteiro(linha, numeroLinha, kEntregas);
    rota.distancia = numeroRetornoPathfind(linha, numeroLinha, kDistancia);
    rota.pedagio = numeroRetornoPathfind(linha, numeroLinha, kPedagio);
    return rota;
}

// The order of the reads decides which field is named when several are bad: loading order, then
// customer, then order number. The coordinates are not converted, so a malformed one passes
// through as text.
PedidoPathfind lePedido(const QString& linha, int numeroLinha, const ColunasPedido& c) {
    PedidoPathfind pedido;
    pedido.linha = numeroLinha;
    pedido.codigoRota = textoRetornoPathfind(linha, c.codigoRota);
    pedido.idRoute = textoRetornoPathfind(linha, c.idRoute);
    pedido.placa = textoRetornoPathfind(linha, c.placa);
    pedido.ordemCarregamento = inteiro(linha, numeroLinha, c.ordem);
    pedido.cliente = inteiro(linha, numeroLinha, c.cliente);
    pedido.pedido = inteiro(linha, numeroLinha, c.pedido);
    pedido.poi = textoRetornoPathfind(linha, c.poi);
    pedido.latitude = textoRetornoPathfind(linha, c.latitude);
    pedido.longitude = textoRetornoPathfind(linha, c.longitude);
    return pedido;
}

// The first non-empty idRoute of the file's orders, whichever route they are on.
QString idRouteDoArquivo(const RetornoPathfind& retorno) {
    // Blank values are skipped, so one order without an idRoute does not hide the value carried by
    // a later one.
    for (const RotaPathfind& rota : retorno.rotas)
        for (const PedidoPathfind& pedido : rota.pedidos)
            if (!pedido.idRoute.isEmpty()) return pedido.idRoute;
    return {};
}

}  // namespace

RetornoPathfind interpretaRetornoPathfind(const QByteArray& bytes, LayoutPathfind layout) {
    const ColunasPedido& colunasDoPedido = colunasPedido(layout);
    const QStringList linhas = linhasRetorno(bytes);
    // This check must come before the loop: it guarantees that the first line opens a route, and
    // without one the calls to rotas.last() below would act on an empty vector.
    validaPrimeiraLinha(linhas.first());
    RetornoPathfind retorno;
    for (int i = 0; i < linhas.size(); ++i) {
        const QString& linha = linhas.at(i);
        const int numeroLinha = i + 1;
        const bool cabecalho = ehCabecalho(linha);
        const bool desenho = ehDesenho(linha);
        if (cabecalho) retorno.rotas.append(leCabecalho(linha, numeroLinha));
        // A drawing line with nothing from column 17 on still sets desenho, to an empty text,
        // which stays distinct from a route with no drawing line. A second drawing line replaces
        // the first.
        if (desenho) retorno.rotas.last().desenho = linha.mid(16);
        if (!cabecalho && !desenho) retorno.rotas.last().pedidos.append(lePedido(linha, numeroLinha, colunasDoPedido));
    }
    retorno.idRoute = idRouteDoArquivo(retorno);
    return retorno;
}

}  // namespace kavro::routing
