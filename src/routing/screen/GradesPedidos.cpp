/*
 * Describes the columns of the order, route and initial-load grids, and the rule that colours
 * their rows. Small helpers build one text, number or tick column each, and the public functions
 * put them together in display order. Field names must match the column aliases of the list
 * queries, because they are the link between a grid column and its data.
 */
#include "routing/screen/GradesPedidos.h"

namespace kavro::routing {

namespace {
using platform::GridColumn;

// Sets only field and caption; every other property keeps the GridColumn default. The number and
// tick columns start from this one.
GridColumn textoGradesPedidos(const char* campo, const char* titulo) {
    GridColumn c;
    c.field = campo;
    c.caption = titulo;
    return c;
}

// `decimais` is passed on as given: weight uses 2, volumes 0, and codes such as the order number
// leave it at -1.
GridColumn numeroGradesPedidos(const char* campo, const char* titulo, int decimais = -1) {
    GridColumn c = textoGradesPedidos(campo, titulo);
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    c.decimals = decimais;
    return c;
}

// Bound to SELECIONADO, which the order, product and vehicle queries return as 0, so rows start
// unticked.
GridColumn marca() {
    GridColumn c = textoGradesPedidos("SELECIONADO", "");
    c.checkBox = true;
    c.alignment = Qt::AlignCenter;
    return c;
}

// Weight as "##,##0.00" and volumes as "##,##0".
QVector<GridColumn> finalComum() {
    return {textoGradesPedidos("NOME_FANTAZIA", "Nome Fantasia"), textoGradesPedidos("BAIRRO", "Bairro"), textoGradesPedidos("CIDADE", "Cidade"),
            textoGradesPedidos("REPRESENTANTE", "Vendedor"), textoGradesPedidos("DESCRICAO_SETOR_ENTREGA", "Setor Entrega"),
            textoGradesPedidos("DATA_EMISSAO", "Emissão"), textoGradesPedidos("DATA_ENTREGA", "Entrega"), numeroGradesPedidos("TOTAL_PESO", "Peso", 2),
            numeroGradesPedidos("TOTAL_QTDE", "Volumes", 0)};
}
}  // namespace

QVector<GridColumn> colunasPendentes() {
    QVector<GridColumn> c = {marca(), numeroGradesPedidos("SEQUENCIAL_PEDIDO", "Pedido"), numeroGradesPedidos("SEQUENCIAL_ROMANEIO", "Romaneio"),
                             textoGradesPedidos("RAZAO_SOCIAL", "Razão Social")};
    // NOME is the sales region's name (RV.NOME in the order queries), not the customer's.
    c << finalComum() << textoGradesPedidos("NOME", "Região Venda");
    return c;
}

// There is no tick column here, although the query also returns SELECIONADO. "Motivo" shows
// SITUACAO_SINTEGRA, which this list's query replaces with the fixed text 'Bloqueado na SEFAZ'.
QVector<GridColumn> colunasInconsistentes() {
    QVector<GridColumn> c = {numeroGradesPedidos("SEQUENCIAL_PEDIDO", "Pedido"), numeroGradesPedidos("SEQUENCIAL_ROMANEIO", "Romaneio"),
                             textoGradesPedidos("SITUACAO_SINTEGRA", "Motivo"), textoGradesPedidos("RAZAO_SOCIAL", "Razão Social")};
    c << finalComum() << textoGradesPedidos("NOME", "Região Venda");
    return c;
}

QVector<GridColumn> colunasEnviados() {
    QVector<GridColumn> c = {marca(), numeroGradesPedidos("SEQUENCIAL_PEDIDO", "Pedido"), numeroGradesPedidos("SEQUENCIAL_ROMANEIO", "Romaneio"),
                             textoGradesPedidos("RAZAO_SOCIAL", "Cliente")};
    // Of the order lists, only the sent one selects NOME_ARQUIVO, so this column cannot move into
    // finalComum.
    c << finalComum() << textoGradesPedidos("NOME_ARQUIVO", "Arquivo");
    return c;
}

// INCONSISTENCIAS has to stay visible: when an undo is refused, desfazRotaImportada tells the user
// to read the reason there.
QVector<GridColumn> colunasRoteirizados() {
    return {numeroGradesPedidos("ID_RETORNO_ROTEIRIZADOR", "Código"), textoGradesPedidos("DATA_IMPORTACAO", "Data Importação"),
            textoGradesPedidos("INCONSISTENCIAS", "Inconsistências")};
}

QVector<GridColumn> colunasCargaProdutos() {
    GridColumn grupo = numeroGradesPedidos("CODIGO_GRUPO", "CODIGO_GRUPO");
    GridColumn familia = numeroGradesPedidos("CODIGO_FAMILIA", "CODIGO_FAMILIA");
    grupo.visible = familia.visible = false;
    return {marca(), textoGradesPedidos("FAMILIA", "Família"), textoGradesPedidos("GRUPO", "Grupo"), grupo, familia};
}

QVector<GridColumn> colunasCargaVeiculos(bool comIdRavex) {
    GridColumn idRavex = textoGradesPedidos("ID_INTEGRACAO_RAVEX", "ID Ravex");
    // Hidden rather than left out, so the column keeps its place in the order for either planner.
    idRavex.visible = comIdRavex;
    return {marca(), numeroGradesPedidos("CODIGO", "Código"), idRavex, textoGradesPedidos("DENOMINACAO", "Descrição"),
            textoGradesPedidos("NUMERO_PLACA", "Placa"), textoGradesPedidos("UF_PLACA", "UF"), textoGradesPedidos("MODELO", "Modelo"),
            textoGradesPedidos("PROPRIETARIO", "Proprietário")};
}

QVector<GridColumn> colunasCargaClientes() {
    return {numeroGradesPedidos("CODIGO_CLIENTE", "Código"), textoGradesPedidos("RAZAO_SOCIAL", "Razão Social"), textoGradesPedidos("ENDERECO", "Endereço"),
            textoGradesPedidos("CEP", "CEP"), textoGradesPedidos("MUNICIPIO", "Cidade"), textoGradesPedidos("ESTADO", "UF")};
}

// The returned function keeps the `lista` pointer, so the data set must outlive it, but holds its
// own copy of the situations. SITUACAO is read at each call, so the colour follows the current
// data. The match is exact and case-sensitive: with {"C"}, a row holding "C" is red and one
// holding "c" is black.
std::function<QColor(int)> corPorSituacao(const platform::DataSet* lista, const QStringList& situacoesVermelhas) {
    return [lista, situacoesVermelhas](int linha) {
        if (situacoesVermelhas.contains(lista->value(linha, "SITUACAO").toString())) return QColor(Qt::red);
        return QColor(Qt::black);
    };
}

}  // namespace kavro::routing
