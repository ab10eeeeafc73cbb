#include "routing/screen/ConsultasPedidos.h"

#include <QMap>
#include <QStringList>

namespace kavro::routing {

namespace {

// The order's date that the company's parameter ROTEIRIZAR_PEDIDOS_FILTRO names, within the period.
const char* const kFiltroPeriodo = R"SQL(
   AND CASE PV.ROTEIRIZAR_PEDIDOS_FILTRO
         WHEN 'F' THEN P.DATA_FATURAMENTO
         WHEN 'E' THEN P.DATA_EMISSAO
         WHEN 'T' THEN P.DATA_ENTREGA
       END BETWEEN CAST(:DATA_INICIAL AS TIMESTAMP) AND CAST(:DATA_FINAL AS TIMESTAMP))SQL";

// Waiting for a route and never sent, or cancelled after being sent.
const char* const kSituacaoRoteirizar = R"SQL(
   AND (   (P.SITUACAO = PV.ROTEIRIZAR_PEDIDOS
            AND NOT EXISTS (SELECT 1 FROM KAVRO_VEN.PEDIDO_INTEGRACAO PI
                             WHERE PI.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO))
        OR (P.SITUACAO = 'C'
            AND EXISTS (SELECT 1 FROM KAVRO_VEN.PEDIDO_INTEGRACAO PI
                         WHERE PI.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO
                           AND PI.SITUACAO_PEDIDO <> 'C'))))SQL";

// A company that produces to order routes only orders whose production is planned or finished.
const char* const kProducaoEncomenda = R"SQL(
   AND (COALESCE(PP.UTILIZA_PRODUCAO_ENCOMENDA, 0) <> 1
        OR COALESCE(P.SITUACAO_PRODUCAO, 'ES') IN ('ES', 'FI')))SQL";

// The volume divisor of an item sold by weight: its average stock weight, else the product's net weight.
const char* const kDivisorVolume = "COALESCE(I.PESO_MEDIO_ESTOQUE, PR.PESO_LIQUIDO, 0)";

// Totals over the items of each candidate order; only orders with an unlabelled item are kept.
// Summed per order beside it (a lateral join over the items' index) rather than in a common table
// over every candidate: that one made the server keep the candidates' whole rows aside, and its
// hashed totals outgrew the memory and spilled to disk at some thousands of orders.
QString totaisItens() {
    const QString divisor = kDivisorVolume;
    return QString(R"SQL(
    CROSS JOIN LATERAL (
  SELECT I.SEQUENCIAL_PEDIDO,
         SUM(CASE
               WHEN I.EXPEDIDO = 1 THEN COALESCE(NULLIF(I.QUANTIDADE_EXPEDIDO, 0), I.QUANTIDADE)
               WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN COALESCE(I.QUANTIDADE, 1)
               WHEN %1 = 0 THEN 1
               WHEN I.QUANTIDADE / %1 >= 1 THEN I.QUANTIDADE / %1
               ELSE 1
             END) AS TOTAL_QTDE,
         SUM(CASE
               WHEN I.EXPEDIDO = 1 AND COALESCE(I.MODO_EMBARQUE, ' ') <> 'B'
                 THEN COALESCE(NULLIF(I.QUANTIDADE_PESO, 0), I.QUANTIDADE)
               WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN I.QUANTIDADE * %1
               ELSE COALESCE(I.QUANTIDADE, 0)
             END) AS TOTAL_PESO,
         SUM(COALESCE(ROUND(
               CASE
                 WHEN I.EXPEDIDO = 1 AND I.TIPO_UNIDADE_MEDIDA = 'U'
                      AND COALESCE(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'
                   THEN COALESCE(NULLIF(I.QUANTIDADE_PESO, 0), I.QUANTIDADE * PR.PESO_LIQUIDO)
                 WHEN I.EXPEDIDO = 1 AND I.TIPO_UNIDADE_MEDIDA = 'U'
                   THEN COALESCE(NULLIF(I.QUANTIDADE_EXPEDIDO, 0), I.QUANTIDADE)
                 WHEN I.EXPEDIDO = 1
                   THEN COALESCE(NULLIF(I.QUANTIDADE_PESO, 0), I.QUANTIDADE)
                 WHEN I.TIPO_UNIDADE_MEDIDA = 'U'
                      AND COALESCE(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'
                   THEN I.QUANTIDADE * PR.PESO_LIQUIDO
                 ELSE I.QUANTIDADE
               END * I.VALOR_UNITARIO, 2), 0)) AS VALOR_TOTAL
    FROM KAVRO_VEN.ITEM_PEDIDO I
    LEFT JOIN KAVRO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
   WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO
   GROUP BY I.SEQUENCIAL_PEDIDO
  HAVING COUNT(*) FILTER (WHERE COALESCE(I.ROTULO, '') = '') > 0
    ) T)SQL")
        .arg(divisor);
}

// The customer (the remittance customer when the order has one), the delivery place, their
// states, the sales region, the representative, the delivery sector and the customer's telephone.
// The telephone (shown as TELEFONE and FAX) is looked up once per row: the routine cannot be
// inlined, and without the OFFSET the server would copy the call into both columns.
const char* const kJuncoes = R"SQL(
    JOIN KAVRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = COALESCE(P.CODIGO_CLIENTE_REMESSA, P.CODIGO_CLIENTE)
    JOIN KAVRO_MAT.ESTADO EC ON EC.UF = C.UF
    LEFT JOIN KAVRO_FIN.LOCAL_ENTREGA L ON L.SEQUENCIAL_LOCAL_ENTREGA = P.SEQUENCIAL_LOCAL_ENTREGA
    LEFT JOIN KAVRO_MAT.ESTADO EL ON EL.UF = L.UF
    LEFT JOIN KAVRO_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = C.SEQUENCIAL_REGIAO_VENDA
    JOIN KAVRO_FIN.REPRESENTANTE RP ON RP.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE
    LEFT JOIN KAVRO_VEN.SETOR_ENTREGA SE ON SE.ID_SETOR_ENTREGA = C.ID_SETOR_ENTREGA
    CROSS JOIN LATERAL (
  SELECT SUBSTR(KAVRO.SO_NUMERO(PKG_ENTIDADE.TELEFONE_ENTIDADE(C.ID_ENTIDADE, NULL)), 1, 20) AS TELEFONE
  OFFSET 0
    ) F)SQL";

const char* const kJuncoesCategoria = R"SQL(
    JOIN KAVRO_VEN.CATEGORIA_PEDIDO CP ON CP.ID_CATEGORIA_PEDIDO = P.ID_CATEGORIA_PEDIDO
    LEFT JOIN KAVRO_FIN.TIPO_CLIENTE TC ON TC.SEQUENCIAL_TIPO_CLIENTE = C.SEQUENCIAL_TIPO_CLIENTE)SQL";

// 0 lists every window; otherwise the customer's window must be the one asked for.
const char* const kFiltroJanela = R"SQL(
   AND (CAST(:ID_JANELA_ENTREGA AS BIGINT) = 0
        OR COALESCE(C.ID_JANELA_ENTREGA, 0) = CAST(:ID_JANELA_ENTREGA AS BIGINT)))SQL";

// The address of the delivery place when the order has one, else the customer's.
QString doLocalPedidos(const QString& coluna) {
    return QString("CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN L.%1 ELSE C.%1 END").arg(coluna);
}

QString enderecoComNumero(const QString& tabela) {
    return QString("NULLIF(CONCAT(%1.ENDERECO, CASE WHEN COALESCE(%1.NUMERO, '') <> '' THEN ', ' || %1.NUMERO END), '')")
        .arg(tabela);
}

// Every column the lists select, by name, with the expression that computes it.
const QMap<QString, QString>& expressoes() {
    static const QMap<QString, QString> map = [] {
        QMap<QString, QString> m;
        m["SELECIONADO"] = "0";
        for (const char* c : {"SEQUENCIAL_PEDIDO", "SITUACAO", "SITUACAO_SINTEGRA", "DATA_EMISSAO", "DATA_ENTREGA",
                              "SEQUENCIAL_ROMANEIO", "CODIGO_EMPRESA"})
            m[c] = QString("P.") + c;
        m["PEDIDO_INATIVO"] = "CASE WHEN P.SITUACAO = 'C' THEN 'S' END";
        m["OBSERVACAO_PEDIDO"] = "SUBSTR(COALESCE(NULLIF(P.OBSERVACAO, ''), C.NOME_FANTAZIA), 1, 20)";
        m["TEMPO_SERVICO"] = "COALESCE(EXTRACT(EPOCH FROM (P.HORA_FINAL - P.HORA_INICIAL)) / 86400, 20)";
        m["TOTAL_QTDE"] = "T.TOTAL_QTDE";
        m["TOTAL_PESO"] = "T.TOTAL_PESO";
        m["VALOR_TOTAL"] = "T.VALOR_TOTAL";
        for (const char* c : {"CODIGO_CLIENTE", "RAZAO_SOCIAL", "NOME_FANTAZIA", "CGC", "TIPO_PESSOA",
                              "INSCRICAO_ESTADUAL", "E_MAIL", "CONTATO", "ID_INTEGRACAO_RAVEX", "ID_SETOR_ENTREGA"})
            m[c] = QString("C.") + c;
        m["ENDERECO"] = QString("CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN %1 ELSE %2 END")
                            .arg(enderecoComNumero("L"), enderecoComNumero("C"));
        m["NUMERO"] = QString("COALESCE(%1, '0')").arg(doLocalPedidos("NUMERO"));
        m["BAIRRO"] = QString("COALESCE(%1, ' ')").arg(doLocalPedidos("BAIRRO"));
        m["CIDADE"] = QString("COALESCE(%1, ' ')").arg(doLocalPedidos("CIDADE"));
        m["UF"] = QString("COALESCE(%1, ' ')").arg(doLocalPedidos("UF"));
        m["ESTADO"] = "COALESCE(CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN EL.NOME ELSE EC.NOME END, ' ')";
        m["CEP"] = QString("SUBSTR(KAVRO.SO_NUMERO(%1), 1, 10)").arg(doLocalPedidos("CEP"));
        m["TELEFONE"] = "F.TELEFONE";
        m["FAX"] = m["TELEFONE"];
        m["ID_ENTRADA"] = "'A'";
        m["SEQUENCIAL_REGIAO_VENDA"] = "RV.SEQUENCIAL_REGIAO_VENDA";
        m["NOME"] = "RV.NOME";
        m["REPRESENTANTE"] = "RP.NOME_FANTASIA";
        m["CODIGO_REPRESENTANTE"] = "RP.CODIGO_REPRESENTANTE";
        m["CONSULTA_SEFAZ"] = "COALESCE(CP.CONSULTA_SIT_CLIENTE_SEFAZ, 0)";
        m["DESCRICAO_TIPO_CLIENTE"] = "TC.DESCRICAO";
        m["DESCRICAO_SETOR_ENTREGA"] = "SE.DESCRICAO";
        m["NOME_ARQUIVO"] = "P.NOME_ARQUIVO";
        return m;
    }();
    return map;
}

QString colunasConsultaPedidos(const QStringList& nomes, const QMap<QString, QString>& proprias = {}) {
    QStringList linhas;
    for (const QString& nome : nomes) {
        const QString expressao = proprias.contains(nome) ? proprias.value(nome) : expressoes().value(nome);
        Q_ASSERT(!expressao.isEmpty());
        linhas << QString("       %1 AS %2").arg(expressao, nome);
    }
    return linhas.join(",\n");
}

const QStringList& colunasPendentesConsulta() {
    static const QStringList nomes = {
        "SELECIONADO", "SEQUENCIAL_PEDIDO", "SITUACAO", "SITUACAO_SINTEGRA", "DATA_EMISSAO", "DATA_ENTREGA",
        "SEQUENCIAL_ROMANEIO", "CODIGO_EMPRESA", "PEDIDO_INATIVO", "OBSERVACAO_PEDIDO", "TEMPO_SERVICO",
        "TOTAL_QTDE", "TOTAL_PESO", "VALOR_TOTAL", "CODIGO_CLIENTE", "RAZAO_SOCIAL", "NOME_FANTAZIA", "CGC",
        "TIPO_PESSOA", "INSCRICAO_ESTADUAL", "E_MAIL", "CONTATO", "ID_INTEGRACAO_RAVEX", "ID_SETOR_ENTREGA",
        "ENDERECO", "NUMERO", "BAIRRO", "CIDADE", "UF", "ESTADO", "CEP", "TELEFONE", "FAX", "ID_ENTRADA",
        "SEQUENCIAL_REGIAO_VENDA", "NOME", "REPRESENTANTE", "CODIGO_REPRESENTANTE", "CONSULTA_SEFAZ",
        "DESCRICAO_TIPO_CLIENTE", "DESCRICAO_SETOR_ENTREGA"};
    return nomes;
}

QStringList colunasInconsistentesConsulta() {
    QStringList nomes = colunasPendentesConsulta();
    for (const char* fora : {"CGC", "CODIGO_EMPRESA", "TIPO_PESSOA", "CONSULTA_SEFAZ", "DESCRICAO_TIPO_CLIENTE",
                             "INSCRICAO_ESTADUAL", "E_MAIL", "CONTATO", "ID_INTEGRACAO_RAVEX", "CODIGO_REPRESENTANTE"})
        nomes.removeAll(fora);
    return nomes;
}

// NUMERO is not shown; the Visilog re-send writes it (cut to 15) in both workbooks.
const QStringList& colunasEnviadosConsulta() {
    static const QStringList nomes = {
        "SELECIONADO", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_ROMANEIO", "PEDIDO_INATIVO", "SITUACAO", "DATA_EMISSAO",
        "DATA_ENTREGA", "NOME_ARQUIVO", "OBSERVACAO_PEDIDO", "TEMPO_SERVICO", "TOTAL_QTDE", "TOTAL_PESO",
        "VALOR_TOTAL", "CODIGO_CLIENTE", "RAZAO_SOCIAL", "ENDERECO", "NUMERO", "BAIRRO", "CIDADE", "UF", "ESTADO",
        "CEP", "TELEFONE", "FAX", "ID_ENTRADA", "SEQUENCIAL_REGIAO_VENDA", "NOME", "NOME_FANTAZIA", "REPRESENTANTE",
        "ID_SETOR_ENTREGA", "DESCRICAO_SETOR_ENTREGA"};
    return nomes;
}

// Closed orders of the company in the period whose situation asks for a route.
QString candidatosRoteirizar(bool comProducaoEncomenda) {
    return QString(R"SQL(
CANDIDATOS AS (
  SELECT P.*
    FROM KAVRO_VEN.PEDIDO P
    JOIN KAVRO_VEN.PARAMETROS PV ON PV.CODIGO_EMPRESA = P.CODIGO_EMPRESA
    LEFT JOIN KAVRO_PCP.PARAMETROS PP ON PP.CODIGO_EMPRESA = P.CODIGO_EMPRESA
   WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA
     AND P.FECHADO = 1%1%2%3
))SQL")
        .arg(QString(kFiltroPeriodo), QString(comProducaoEncomenda ? kProducaoEncomenda : ""),
             QString(kSituacaoRoteirizar));
}

}  // namespace

QString sqlEmpresas() {
    return R"SQL(SELECT E.CODIGO_EMPRESA,
       TO_CHAR(E.CODIGO_EMPRESA, '09') || ' - ' || COALESCE(E.RAZAO_SOCIAL, '') AS RAZAO_SOCIAL
  FROM KAVRO_FIS.EMPRESA E
 WHERE KAVRO.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1
 ORDER BY 2)SQL";
}

QString sqlParametros() {
    return "SELECT * FROM KAVRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA";
}

QString sqlPedidosPendentes() {
    return "WITH" + candidatosRoteirizar(true) + "\nSELECT\n" + colunasConsultaPedidos(colunasPendentesConsulta()) +
           "\n  FROM CANDIDATOS P" + totaisItens() + kJuncoes + kJuncoesCategoria + R"SQL(
 WHERE P.SITUACAO NOT IN ('C', 'R')
   AND COALESCE(P.SITUACAO_SINTEGRA, 'N') <> 'B')SQL" +
           kFiltroJanela + "\n ORDER BY P.SEQUENCIAL_PEDIDO";
}

QString sqlPedidosInconsistentes() {
    const QMap<QString, QString> motivo = {{"SITUACAO_SINTEGRA", "'Bloqueado na SEFAZ'"}};
    return "WITH" + candidatosRoteirizar(false) + "\nSELECT\n" +
           colunasConsultaPedidos(colunasInconsistentesConsulta(), motivo) + "\n  FROM CANDIDATOS P" + totaisItens() + kJuncoes + R"SQL(
 WHERE P.SITUACAO NOT IN ('C', 'R')
   AND P.SITUACAO_SINTEGRA = 'B')SQL" +
           kFiltroJanela + "\n ORDER BY P.SEQUENCIAL_PEDIDO";
}

QString sqlPedidosEnviados() {
    const QString candidatos = QString(R"SQL(
CANDIDATOS AS (
  SELECT P.*, PI.NOME_ARQUIVO
    FROM KAVRO_VEN.PEDIDO P
    JOIN KAVRO_VEN.PARAMETROS PV ON PV.CODIGO_EMPRESA = P.CODIGO_EMPRESA
    JOIN KAVRO_VEN.PEDIDO_INTEGRACAO PI ON PI.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO
   WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA
     AND PI.SITUACAO_INTEGRACAO = 'E'%1
))SQL")
                                   .arg(QString(kFiltroPeriodo));
    return "WITH" + candidatos + "\nSELECT\n" + colunasConsultaPedidos(colunasEnviadosConsulta()) +
           "\n  FROM CANDIDATOS P" + totaisItens() + kJuncoes + "\n WHERE 1 = 1" + kFiltroJanela +
           "\n ORDER BY P.SEQUENCIAL_PEDIDO";
}

QString sqlRetornosRoteirizador() {
    return R"SQL(SELECT R.CODIGO_EMPRESA,
       R.ID_RETORNO_ROTEIRIZADOR,
       R.DATA_IMPORTACAO,
       CASE R.SITUACAO WHEN 'P' THEN 'Pendente' WHEN 'F' THEN 'Finalizado' END AS SITUACAODESC,
       R.SITUACAO,
       R.ARQUIVO,
       R.NOME_ARQUIVO,
       R.INCONSISTENCIAS
  FROM KAVRO_VEN.RETORNO_ROTEIRIZADOR R
 WHERE R.CODIGO_EMPRESA = :codigo_empresa
   AND DATE_TRUNC('day', R.DATA_IMPORTACAO) BETWEEN CAST(:data_inicial AS TIMESTAMP) AND CAST(:data_final AS TIMESTAMP)
 ORDER BY R.ID_RETORNO_ROTEIRIZADOR)SQL";
}

QString sqlJanelasEntrega() {
    return R"SQL(SELECT '<Todas>' AS "Descrição", 0 AS "Código"
UNION
SELECT J.DESCRICAO, J.ID_JANELA_ENTREGA
  FROM KAVRO_VEN.JANELA_ENTREGA J
 WHERE COALESCE(J.ATIVO, 0) = 1
ORDER BY 2)SQL";
}

}  // namespace kavro::routing
