#include "routing/export/LayoutsPathfind.h"

#include "frame/StringProcedures.h"
#include "platform/DataSet.h"
#include "routing/export/FixedWidth.h"

namespace kavro::routing {

namespace {
constexpr int kLarguraEndereco = 50;

// One record being built from one row: texts and numbers formatted field by field.
class Registro {
public:
    Registro(const platform::DataSet& consulta, int linha, QString dono)
        : m_consulta(consulta), m_linha(linha), m_dono(std::move(dono)) {}

    QString valor(const QString& campo) const {
        const QVariant v = m_consulta.value(m_linha, campo);
        return v.isNull() ? QString() : v.toString();
    }
    Registro& fixo(const QString& texto) { m_texto += texto; return *this; }
    Registro& brancos(int largura) { return fixo(formataCampo(QString(), u'A', largura, true)); }
    Registro& zeros(int largura) { return fixo(formataCampo(QString(), u'N', largura, true)); }
    Registro& texto(const QString& campo, int largura) { return textoLivre(valor(campo), largura); }
    Registro& textoLivre(const QString& texto, int largura) { return fixo(formataCampo(texto, u'A', largura, true)); }
    Registro& textoLimpo(const QString& campo, int largura) { return textoLivre(frame::RemoveAcentos(valor(campo), 1), largura); }
    // A code held as text ('A') that must not be cut.
    Registro& codigo(const QString& campo, int largura, const QString& texto) {
        return fixo(formataCampo(ajustaNumero(texto, largura, campo, m_dono), u'A', largura, true));
    }
    Registro& codigo(const QString& campo, int largura) { return codigo(campo, largura, valor(campo)); }
    Registro& numero(const QString& campo, int largura) {
        return fixo(formataNumero(valor(campo), u'N', largura, campo, m_dono));
    }
    const QString& resultado() const { return m_texto; }

private:
    const platform::DataSet& m_consulta;
    int m_linha;
    QString m_dono;
    QString m_texto;
};

QString texto(const platform::DataSet& consulta, int linha, const QString& campo) {
    const QVariant v = consulta.value(linha, campo);
    return v.isNull() ? QString() : v.toString();
}
}  // namespace

QString enderecoPathfind(const QString& rua, const QString& numero) {
    QString a = frame::RemoveAcentos(rua, 1).trimmed();
    const QString n = frame::RemoveAcentos(numero, 1).trimmed();
    if (a.size() + 1 + n.size() > kLarguraEndereco) a = a.left(qMax<qsizetype>(0, qMin<qsizetype>(a.size(), 49) - n.size()));
    return a + u',' + n;
}

QString linhaClientePathfind(const platform::DataSet& clientes, int linha) {
    Registro r(clientes, linha, "Cliente " + texto(clientes, linha, "CODIGO_CLIENTE"));
    const QString codigo = frame::RemoveAcentos(r.valor("CODIGO_CLIENTE"), 1);
    r.fixo("10")
        .codigo("CODIGO_CLIENTE", 15, codigo)
        .textoLimpo("RAZAO_SOCIAL", 30)
        .textoLivre(enderecoPathfind(r.valor("ENDERECO"), r.valor("NUMERO")), kLarguraEndereco)
        .textoLimpo("MUNICIPIO", 30)
        .textoLimpo("BAIRRO", 30)
        .textoLimpo("ESTADO", 20)
        .texto("CEP", 10)
        .texto("CANAL", 5)
        .texto("SITUACAO", 1)
        .texto("LATITUDE", 10)
        .fixo(" ")
        .texto("LONGITUDE", 10)
        .fixo(" ")
        .texto("HORA_INICIAL", 4)
        .texto("HORA_FINAL", 4)
        .texto("CNPJ", 14);
    return r.resultado();
}

QString linhaProdutoPathfind(const platform::DataSet& produtos, int linha) {
    Registro r(produtos, linha,
               QString("Produto %1 (pedido %2)").arg(texto(produtos, linha, "CODIGO_PRODUTO"),
                                                     texto(produtos, linha, "SEQUENCIAL_PEDIDO")));
    r.texto("CODIGO_PRODUTO", 15)
        .codigo("SEQUENCIAL_LINHA", 10)
        .texto("DESCRICAO", 60)
        .brancos(2)
        .numero("QUANTIDADE_CAIXA", 5)
        .numero("PESO_BRUTO", 15)
        .numero("PESO_LIQUIDO", 15)
        .zeros(15)
        .zeros(15)
        .texto("SITUACAO", 1);
    return r.resultado();
}

QString partePedidoPathfind(const platform::DataSet& pedidos, int linha) {
    Registro r(pedidos, linha, "Pedido " + texto(pedidos, linha, "SEQUENCIAL_PEDIDO"));
    r.brancos(15)
        .brancos(1)
        .brancos(3)
        .codigo("CODIGO_CLIENTE", 15)
        .texto("TIPO_ENTREGA", 1)
        .numero("ANO", 4)
        .numero("MES", 2)
        .numero("DIA", 2)
        .numero("SEQUENCIAL_PEDIDO", 15)
        .brancos(3)
        .numero("CODIGO_REPRESENTANTE", 8)
        .texto("NOME_REPRESENTANTE", 40)
        .numero("VALOR_TOTAL", 9);
    return r.resultado();
}

QString parteItemPathfind(const platform::DataSet& itens, int linha) {
    Registro r(itens, linha,
               QString("Pedido %1, produto %2").arg(texto(itens, linha, "SEQUENCIAL_PEDIDO"),
                                                    texto(itens, linha, "CODIGO_PRODUTO")));
    r.texto("CODIGO_PRODUTO", 15).numero("PESO_BRUTO", 15).numero("VOLUME", 15).zeros(16).numero("QUANTIDADE_CAIXA", 7);
    return r.resultado();
}

QString linhaVeiculoPathfind(const platform::DataSet& veiculos, int linha) {
    Registro r(veiculos, linha, "Veículo " + texto(veiculos, linha, "NUMERO_PLACA"));
    r.texto("NUMERO_PLACA", 20)
        .numero("CODIGO", 15)
        .numero("SITUACAO", 3)
        .numero("CAPACIDADE_CARGA", 9)
        .zeros(4)
        .zeros(3)
        .zeros(7)
        .numero("CAPACIDADE_M3", 10);
    return r.resultado();
}

}  // namespace kavro::routing
