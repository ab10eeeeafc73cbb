#include "routing/import/RetornoPathfind.h"

#include "routing/import/NumeroRetorno.h"

namespace kavro::routing {

namespace {

constexpr int kTamanhoCabecalho = 90;

// A field by its 1-based columns, as its text and for its messages.
struct Campo {
    const char* nome;  // with its article, as it reads in a sentence
    int inicio;
    int fim;
};

constexpr Campo kEntregas{"a quantidade de entregas", 25, 26};
constexpr Campo kDistancia{"a distância", 76, 83};
constexpr Campo kPedagio{"o valor do pedágio", 84, 90};
constexpr Campo kOrdem{"a ordem de carregamento", 17, 19};
constexpr Campo kCliente{"o cliente", 20, 34};
constexpr Campo kPedido{"o pedido", 44, 58};

bool brancoOuControle(QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; }

QString aparado(QStringView texto) {
    qsizetype inicio = 0, fim = texto.size();
    while (inicio < fim && brancoOuControle(texto[inicio])) ++inicio;
    while (fim > inicio && brancoOuControle(texto[fim - 1])) --fim;
    return texto.sliced(inicio, fim - inicio).toString();
}

QString colunas(const QString& linha, int inicio, int fim) {
    return aparado(QStringView(linha).mid(inicio - 1, fim - inicio + 1));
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
    if (linha.size() < campo.inicio)
        throw ArquivoRetornoRecusado(
            QString("Linha %1: a linha termina antes d%2.").arg(numeroLinha).arg(nomeCampo(campo)));
    return colunas(linha, campo.inicio, campo.fim);
}

double numero(const QString& linha, int numeroLinha, const Campo& campo) {
    const auto valor = numeroRetorno(textoNumerico(linha, numeroLinha, campo));
    if (!valor) throw ArquivoRetornoRecusado(descricao(numeroLinha, campo) + " não é um número.");
    return *valor;
}

qint64 inteiro(const QString& linha, int numeroLinha, const Campo& campo) {
    const QString texto = textoNumerico(linha, numeroLinha, campo);
    if (!numeroRetorno(texto)) throw ArquivoRetornoRecusado(descricao(numeroLinha, campo) + " não é um número.");
    const auto valor = inteiroRetorno(texto);
    if (!valor) throw ArquivoRetornoRecusado(descricao(numeroLinha, campo) + " não é um número inteiro.");
    return *valor;
}

bool ehCabecalho(const QString& linha) { return colunas(linha, 1, 7) == u"HEADER"; }
bool ehDesenho(const QString& linha) { return aparado(QStringView(linha).left(16)).startsWith(u"POLY"); }

void validaPrimeiraLinha(const QString& linha) {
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
    rota.entregas = inteiro(linha, numeroLinha, kEntregas);
    rota.distancia = numero(linha, numeroLinha, kDistancia);
    rota.pedagio = numero(linha, numeroLinha, kPedagio);
    return rota;
}

PedidoPathfind lePedido(const QString& linha, int numeroLinha) {
    PedidoPathfind pedido;
    pedido.linha = numeroLinha;
    pedido.placa = colunas(linha, 8, 15);
    pedido.ordemCarregamento = inteiro(linha, numeroLinha, kOrdem);
    pedido.cliente = inteiro(linha, numeroLinha, kCliente);
    pedido.pedido = inteiro(linha, numeroLinha, kPedido);
    pedido.latitude = colunas(linha, 62, 71);
    pedido.longitude = colunas(linha, 73, 82);
    return pedido;
}

}  // namespace

RetornoPathfind interpretaRetornoPathfind(const QByteArray& bytes) {
    const QStringList linhas = linhasRetorno(bytes);
    validaPrimeiraLinha(linhas.first());
    RetornoPathfind retorno;
    for (int i = 0; i < linhas.size(); ++i) {
        const QString& linha = linhas.at(i);
        const int numeroLinha = i + 1;
        const bool cabecalho = ehCabecalho(linha);
        const bool desenho = ehDesenho(linha);
        if (cabecalho) retorno.rotas.append(leCabecalho(linha, numeroLinha));
        if (desenho) retorno.rotas.last().desenho = linha.mid(16);
        if (!cabecalho && !desenho) retorno.rotas.last().pedidos.append(lePedido(linha, numeroLinha));
    }
    return retorno;
}

}  // namespace kavro::routing
