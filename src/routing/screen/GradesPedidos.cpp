#include "routing/screen/GradesPedidos.h"

namespace kavro::routing {

namespace {
using platform::GridColumn;

GridColumn texto(const char* campo, const char* titulo) {
    GridColumn c;
    c.field = campo;
    c.caption = titulo;
    return c;
}

GridColumn numero(const char* campo, const char* titulo, int decimais = -1) {
    GridColumn c = texto(campo, titulo);
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    c.decimals = decimais;
    return c;
}

GridColumn marca() {
    GridColumn c = texto("SELECIONADO", "");
    c.checkBox = true;
    c.alignment = Qt::AlignCenter;
    return c;
}

// Weight as "##,##0.00" and volumes as "##,##0".
QVector<GridColumn> finalComum() {
    return {texto("NOME_FANTAZIA", "Nome Fantasia"), texto("BAIRRO", "Bairro"), texto("CIDADE", "Cidade"),
            texto("REPRESENTANTE", "Vendedor"), texto("DESCRICAO_SETOR_ENTREGA", "Setor Entrega"),
            texto("DATA_EMISSAO", "Emissão"), texto("DATA_ENTREGA", "Entrega"), numero("TOTAL_PESO", "Peso", 2),
            numero("TOTAL_QTDE", "Volumes", 0)};
}
}  // namespace

QVector<GridColumn> colunasPendentes() {
    QVector<GridColumn> c = {marca(), numero("SEQUENCIAL_PEDIDO", "Pedido"), numero("SEQUENCIAL_ROMANEIO", "Romaneio"),
                             texto("RAZAO_SOCIAL", "Razão Social")};
    c << finalComum() << texto("NOME", "Região Venda");
    return c;
}

QVector<GridColumn> colunasInconsistentes() {
    QVector<GridColumn> c = {numero("SEQUENCIAL_PEDIDO", "Pedido"), numero("SEQUENCIAL_ROMANEIO", "Romaneio"),
                             texto("SITUACAO_SINTEGRA", "Motivo"), texto("RAZAO_SOCIAL", "Razão Social")};
    c << finalComum() << texto("NOME", "Região Venda");
    return c;
}

QVector<GridColumn> colunasEnviados() {
    QVector<GridColumn> c = {marca(), numero("SEQUENCIAL_PEDIDO", "Pedido"), numero("SEQUENCIAL_ROMANEIO", "Romaneio"),
                             texto("RAZAO_SOCIAL", "Cliente")};
    c << finalComum() << texto("NOME_ARQUIVO", "Arquivo");
    return c;
}

QVector<GridColumn> colunasRoteirizados() {
    return {numero("ID_RETORNO_ROTEIRIZADOR", "Código"), texto("DATA_IMPORTACAO", "Data Importação"),
            texto("INCONSISTENCIAS", "Inconsistências")};
}

QVector<GridColumn> colunasCargaProdutos() {
    GridColumn grupo = numero("CODIGO_GRUPO", "CODIGO_GRUPO");
    GridColumn familia = numero("CODIGO_FAMILIA", "CODIGO_FAMILIA");
    grupo.visible = familia.visible = false;
    return {marca(), texto("FAMILIA", "Família"), texto("GRUPO", "Grupo"), grupo, familia};
}

QVector<GridColumn> colunasCargaVeiculos(bool comIdRavex) {
    GridColumn idRavex = texto("ID_INTEGRACAO_RAVEX", "ID Ravex");
    idRavex.visible = comIdRavex;
    return {marca(), numero("CODIGO", "Código"), idRavex, texto("DENOMINACAO", "Descrição"),
            texto("NUMERO_PLACA", "Placa"), texto("UF_PLACA", "UF"), texto("MODELO", "Modelo"),
            texto("PROPRIETARIO", "Proprietário")};
}

QVector<GridColumn> colunasCargaClientes() {
    return {numero("CODIGO_CLIENTE", "Código"), texto("RAZAO_SOCIAL", "Razão Social"), texto("ENDERECO", "Endereço"),
            texto("CEP", "CEP"), texto("MUNICIPIO", "Cidade"), texto("ESTADO", "UF")};
}

std::function<QColor(int)> corPorSituacao(const platform::DataSet* lista, const QStringList& situacoesVermelhas) {
    return [lista, situacoesVermelhas](int linha) {
        if (situacoesVermelhas.contains(lista->value(linha, "SITUACAO").toString())) return QColor(Qt::red);
        return QColor(Qt::black);
    };
}

}  // namespace kavro::routing
