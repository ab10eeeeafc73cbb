/*
 * Registers in Ravex what an order depends on (customer type, customer, product), looks up the
 * Ravex ids of its state and city, and supplies the two queries that read the order and its
 * customer. Each call fills an Operacao from the context's current rows and hands it to
 * executaOperacao; its aoConcluir then stores the returned id in the local tables and records the
 * success. Order matters: the group and state ids feed later requests, and the city id is required
 * before a customer is sent. Ids are written to tables, not into Q_Pedido, so that row must be
 * read again before a step that uses a new one.
 */
#include "monitoring/ravex/OperacoesRavexCadastros.h"

#include "monitoring/core/IdentificadorRetornado.h"
#include "monitoring/core/LogIntegracao.h"
#include "monitoring/core/OperacaoRest.h"
#include "monitoring/core/ContextoMonitoramento.h"
#include "monitoring/core/ValoresJson.h"
#include "platform/DataSet.h"
#include "platform/Errors.h"

namespace kavro::monitoring {

namespace {

using Json = nlohmann::ordered_json;

const char* const kFimLinhaFalha = ", verifique no console de integração";

// Ordered JSON keeps keys as they were inserted, so the text shows the body in the order it was
// built. Callers take it once the body is complete; a key added afterwards would be missing from
// the success row.
QString textoEnvio(const Operacao& operacao) { return QString::fromStdString(operacao.corpo.dump()); }

// Builds the function that turns a failed reply into the line shown to the user. With the start
// "Atenção! Falha no Envio do Produto - " and a reply "X" it gives "Atenção! Falha no Envio do
// Produto - X, verifique no console de integração".
std::function<QString(const QString&)> linhaFalhaCom(const QString& inicio, const QString& fim = kFimLinhaFalha) {
    // Both texts are captured by value because the function is kept in the Operacao and called
    // after the temporaries passed in here are gone.
    return [inicio, fim](const QString& resposta) { return inicio + resposta + fim; };
}

// Reads the current row of Q_Pedido, so the caller must have it open on the order being sent. The
// column names are the aliases given in sqlPedidoRavex.
QString pedido(ContextoMonitoramento& contexto, const QString& coluna) {
    return textoCampo(contexto.Q_Pedido, coluna);
}

// The reference point's keys up to its group; the send adds the city.
Json corpoPontoReferencia(ContextoMonitoramento& contexto) {
    Json corpo = Json::object();
    corpo["codigo"] = textoJson(pedido(contexto, "codigo_cliente"));
    corpo["tipoPessoa"] = "F";
    corpo["cnPjCpf"] = textoJson(pedido(contexto, "cgc"));
    corpo["numeroIdentificacao"] = textoJson(pedido(contexto, "inscricao_estadual"));
    corpo["nome"] = textoJson(pedido(contexto, "razao_social"));
    corpo["telefone"] = textoJson(pedido(contexto, "TELEFONE"));
    corpo["email"] = textoJson(pedido(contexto, "e_mail"));
    corpo["contato"] = textoJson(pedido(contexto, "contato"));
    corpo["endereco"] = textoJson(pedido(contexto, "ENDERECO"));
    corpo["complemento"] = "";
    corpo["bairro"] = textoJson(pedido(contexto, "BAIRRO"));
    corpo["cep"] = textoJson(pedido(contexto, "CEP"));
    corpo["latitude"] = textoJson(pedido(contexto, "latitude"));
    corpo["longitude"] = textoJson(pedido(contexto, "longitude"));
    // The id of the customer's type, read from the order row: the type must have been sent, and
    // the row read after that, for the customer to reach Ravex inside its group.
    corpo["grupoReferenciaId"] = textoJson(pedido(contexto, "grupoReferenciaId"));
    return corpo;
}

// The state and city ids are kept where the address looked up comes from: the order's delivery
// place when it has a state, else the customer.
void gravaIdLocalizacao(ContextoMonitoramento& contexto, const QString& coluna, const QString& id) {
    const QVariant localEntrega = contexto.Q_Pedido->field("sequencial_local_entrega");
    // The text must match the one sqlPedidoRavex yields for IDENTIFICAUF. A delivery place with
    // its own state gives "localEntrega" and its row gets the id; a place without a state gives
    // "cliente", so the id goes to the customer whose state was used in the search.
    if (pedido(contexto, "identificaUF") == "localEntrega" && !localEntrega.isNull()) {
        // A column name cannot be a bound parameter, so it is joined to the statement and must
        // stay a constant from this code: id_uf_ravex or id_cidade_ravex. The values themselves
        // are bound.
        gravaIdentificador("UPDATE kavro_fin.local_entrega SET " + coluna +
                               " = :id WHERE sequencial_local_entrega = :chave",
                           id, localEntrega);
        return;
    }
    // The key is the customer of the order row, which is the remittance customer when the order
    // has one.
    gravaIdentificador("UPDATE kavro_fin.cliente SET " + coluna + " = :id WHERE codigo_cliente = :chave", id,
                       contexto.Q_Pedido->field("codigo_cliente"));
}

// The state and city look-ups: a refusal is a notice, a failure sets vErro and returns false
// (its pending row written by the runner), and nothing is sent while vErro is set.
Operacao consultaLocalizacao(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso,
                             const QString& nomeConsulta, const QString& coluna, const QString& linhaVerde,
                             const QString& naoEncontrada) {
    Operacao op;
    op.metodo = MetodoRest::Get;
    op.identificadorFalha = "Localiza " + nomeConsulta + " Pendente";
    op.linhaFalha = linhaFalhaCom("Atenção! Falha no " + nomeConsulta + " - ");
    op.falhaAborta = false;
    op.verificacoesAbortam = false;
    // Only the service's "not found" is one: any other failed look-up stops the customer's send.
    op.recusa = Operacao::Recusa::NaoEncontrado;
    // This Operacao runs after the function has returned, so the callbacks copy their texts and
    // hold only the context by reference. Nothing is stored here: the place or customer keeps the
    // id column as it was, and an empty city id later stops enviarPontoReferencia.
    op.aoRecusar = [&contexto, naoEncontrada](const RespostaRest&) {
        contexto.exibirLog(naoEncontrada, corDestaque());
        return true;
    };
    op.aoConcluir = [&contexto, AIdAPI, ARecurso, nomeConsulta, coluna, linhaVerde](const RespostaRest& resposta) {
        const QString id = identificadorObrigatorio(resposta, "id");
        contexto.vStatusCode = resposta.status;
        gravaIdLocalizacao(contexto, coluna, id);
        // A look-up sends no body of its own, so "{}" is recorded as the text sent, and the row is
        // identified by the order's number.
        registraSucesso(contexto, AIdAPI, ARecurso, resposta, "{}", linhaVerde, nomeConsulta,
                        pedido(contexto, "sequencial_pedido"));
    };
    return op;
}

// Sets vErro on failure but never clears it, so a success leaves an earlier error standing. The
// caller has to reset the flag before starting on work that should not inherit it.
bool executaConsultaLocalizacao(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso,
                                const Operacao& op) {
    const bool resultado = executaOperacao(contexto, AIdAPI, ARecurso, op);
    if (!resultado) contexto.vErro = true;
    return resultado;
}

}  // namespace

// The body and the name come from Q_Pedido, but the id is stored under vSequencialTipoCliente. The
// caller must have set that to the type of the same order's customer, or the id lands on another
// type.
bool enviarGrupoReferencia(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso) {
    Operacao op;
    op.linhaProgresso = "Enviando Tipo de Cliente...";
    op.recursoProprio = "enviarGrupoReferencia";
    op.metodo = MetodoRest::Post;
    // The group is named after the order's own customer type, the type its id is stored on.
    op.corpo["nome"] = textoJson(pedido(contexto, "descricao_tipo_cliente"));
    op.identificadorFalha = "Envio de Grupo de Referência Pendente";
    op.linhaFalha = linhaFalhaCom("Atenção! Falha no Envio do Grupo de Referência - ");
    // Copied out as text so that the callback can log the body without holding a reference to op.
    const QString envio = textoEnvio(op);
    op.aoConcluir = [&contexto, AIdAPI, ARecurso, envio](const RespostaRest& resposta) {
        const QString id = identificadorObrigatorio(resposta, "data");
        contexto.vStatusCode = resposta.status;
        gravaIdentificador(
            "UPDATE kavro_fin.tipo_cliente SET id_integracao_ravex = :id WHERE sequencial_tipo_cliente = :chave", id,
            static_cast<qint64>(contexto.vSequencialTipoCliente));
        registraSucesso(contexto, AIdAPI, ARecurso, resposta, envio, "Tipo de Cliente enviado com sucesso...",
                        "Confirmação de Envio do Grupo de Referência Concluído",
                        textoCampoOuVazio(contexto.Q_ValidaClienteRavex, "tipo_cliente_integracao_ravex"));
    };
    return executaOperacao(contexto, AIdAPI, ARecurso, op);
}

// Searches by the two-part key of state abbreviation and country, the country being fixed. An
// order whose address is in SP searches with ":sigla" = "SP" and ":pais" = "Brasil"; the id found
// goes where gravaIdLocalizacao decides.
bool ObterEstado(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso) {
    Operacao op = consultaLocalizacao(contexto, AIdAPI, ARecurso, "ObterEstado", "id_uf_ravex",
                                      "Estado encontrado com sucesso...", "Estado não encontrada");
    op.linhaProgresso = "Buscando Estado...";
    op.recursoProprio = "ObterEstado";
    op.marcadores = {{":sigla", pedido(contexto, "UF")}, {":pais", "Brasil"}};
    return executaConsultaLocalizacao(contexto, AIdAPI, ARecurso, op);
}

bool ObterCidade(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso) {
    // An error left by the state look-up ends this one before any check or message, since the city
    // is searched within the state's id.
    if (contexto.vErro) return false;
    // The progress line follows the checks: both run and report, and only a clean start searches.
    if (!configuracaoVerificada(contexto, AIdAPI, ARecurso, "obterCidade", false)) {
        contexto.vErro = true;
        return false;
    }
    // Shown here by hand, which is why linhaProgresso is not filled in below: the operation
    // carries no progress line of its own.
    contexto.exibirLog("Buscando Cidade...", corPreta());
    Operacao op = consultaLocalizacao(contexto, AIdAPI, ARecurso, "ObterCidade", "id_cidade_ravex",
                                      "Cidade encontrado com sucesso...", "Cidade não encontrada");
    op.recursoProprio = "obterCidade";
    // The state id is the one ObterEstado stored, as seen by the current order row; the city name
    // is the delivery place's, or the customer's when the place has none.
    op.marcadores = {{":estadoId", pedido(contexto, "id_uf_ravex")}, {":nome", pedido(contexto, "cidade")}};
    return executaConsultaLocalizacao(contexto, AIdAPI, ARecurso, op);
}

bool enviarPontoReferencia(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso) {
    const QString recursoProprio = "enviarPontoReferencia";
    contexto.exibirLog("Enviando Ponto de Referencia...", corPreta());
    // Checked ahead of the city test, so a configuration problem is reported before a missing
    // city.
    configuracaoVerificada(contexto, AIdAPI, ARecurso, recursoProprio);
    Operacao op;
    op.recursoProprio = recursoProprio;
    op.metodo = MetodoRest::Post;
    op.corpo = corpoPontoReferencia(contexto);
    // A customer whose city Ravex does not know would be refused: nothing is sent.
    if (pedido(contexto, "id_cidade_Ravex").isEmpty()) {
        contexto.exibirLog("cidadeId não encontrada, verifique se a cidade informada do cliente possui cadastro na "
                           "plataforma Ravex e envie novamente.",
                           corVermelha());
        // Leaves before executaOperacao is reached, so this function shows the red line but writes
        // no pending row for the customer.
        Abort();
    }
    // Added before the body is turned into text, so the logged request includes the city.
    op.corpo["cidadeId"] = textoJson(pedido(contexto, "id_cidade_Ravex"));
    op.identificadorFalha = "Envio de Ponto de Referência Pendente";
    op.linhaFalha = linhaFalhaCom("Atenção! Falha no Envio do Ponto de Referência - ");
    const QString envio = textoEnvio(op);
    op.aoConcluir = [&contexto, AIdAPI, ARecurso, envio](const RespostaRest& resposta) {
        const QString id = identificadorObrigatorio(resposta, "data");
        contexto.vStatusCode = resposta.status;
        // The body describes the customer in Q_Pedido while the id is stored under vCodigoCliente;
        // both must be the same customer. With a remittance customer on the order, that is the
        // remittance one.
        gravaIdentificador("UPDATE kavro_fin.cliente SET id_integracao_ravex = :id WHERE codigo_cliente = :chave", id,
                           static_cast<qint64>(contexto.vCodigoCliente));
        registraSucesso(contexto, AIdAPI, ARecurso, resposta, envio, "Ponto de Referência enviado com sucesso...",
                        "Envio de Ponto de Referência Concluído", id);
    };
    return executaOperacao(contexto, AIdAPI, ARecurso, op);
}

// Updates a customer already known to Ravex, using the same body as the first send but without
// cidadeId. Unlike the sends, which read the new id from "data", the reply's "id" is read and
// stored again on the customer.
bool alterarPontoReferencia(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso) {
    Operacao op;
    op.linhaProgresso = "Alterando Ponto de Referência...";
    op.recursoProprio = "AlterarPontoReferencia";
    op.metodo = MetodoRest::Put;
    // The customer's stored Ravex id says which reference point is changed, so the customer must
    // have been sent before and the order row read after that.
    op.anexo = pedido(contexto, "pontoReferenciaId");
    op.corpo = corpoPontoReferencia(contexto);
    // A failure is identified by the load list's number here, where the other operations use a
    // descriptive text.
    op.identificadorFalha = numeroCurto(contexto.vSequencialRomaneio);
    op.linhaFalha = linhaFalhaCom("Atenção! Falha na Alteração do Ponto de Referência - ", QString());
    const QString envio = textoEnvio(op);
    op.aoConcluir = [&contexto, AIdAPI, ARecurso, envio](const RespostaRest& resposta) {
        const QString id = identificadorObrigatorio(resposta, "id");
        contexto.vStatusCode = resposta.status;
        gravaIdentificador("UPDATE kavro_fin.cliente SET id_integracao_ravex = :id WHERE codigo_cliente = :chave", id,
                           static_cast<qint64>(contexto.vCodigoCliente));
        registraSucesso(contexto, AIdAPI, ARecurso, resposta, envio, "Ponto de Referência alterado com sucesso...",
                        "Update de Ponto de Referência Concluído", id);
    };
    return executaOperacao(contexto, AIdAPI, ARecurso, op);
}

// Describes the product from the current row of Q_ItemPedido but stores the id under
// vSequencialProduto, so the caller must move both together when going through the items.
bool enviarProdutos(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso) {
    const QString produto = numeroCurto(contexto.vSequencialProduto);
    const platform::DataSet* item = contexto.Q_ItemPedido;
    Operacao op;
    op.linhaProgresso = "Enviando Produto: " + produto;
    op.recursoProprio = "enviarProdutos";
    op.metodo = MetodoRest::Post;
    op.corpo["codigo"] = textoJson(textoCampo(item, "codigo_produto"));
    op.corpo["descricao"] = textoJson(textoCampo(item, "descricao"));
    op.corpo["unidade"] = textoJson(textoCampo(item, "unidade_medida_indea"));
    op.corpo["pesoLiquido"] = textoJson(textoCampo(item, "peso_liquido"));
    op.corpo["pesoBruto"] = textoJson(textoCampo(item, "peso_bruto"));
    op.identificadorFalha = "Envio de Produto Pendente";
    op.linhaFalha = linhaFalhaCom("Atenção! Falha no Envio do Produto - ");
    // A refused product stops the order's send without ending the action.
    op.falhaAborta = false;
    const QString envio = textoEnvio(op);
    op.aoConcluir = [&contexto, AIdAPI, ARecurso, envio, produto](const RespostaRest& resposta) {
        const QString id = identificadorObrigatorio(resposta, "data");
        contexto.vStatusCode = resposta.status;
        gravaIdentificador("UPDATE kavro_ven.produto SET id_integracao_ravex = :id WHERE sequencial_produto = :chave",
                           id, static_cast<qint64>(contexto.vSequencialProduto));
        registraSucesso(contexto, AIdAPI, ARecurso, resposta, envio, "Produto: " + produto + " enviado com sucesso!",
                        "Envio de Produto Concluído", produto);
    };
    return executaOperacao(contexto, AIdAPI, ARecurso, op);
}

// The customer is the remittance one when the order has it, else the order's own. Street, district
// and postal code switch together once a delivery place exists, while state, city and coordinates
// fall back one by one. For a place without a state and a customer in SP, UF is "SP", IDENTIFICAUF
// is "cliente" and both Ravex ids are the customer's. The customer type is an inner join: a
// customer without one yields no row.
QString sqlPedidoRavex() {
    // LE: the order's delivery place, when it has one; each address value falls back on the
    // customer's. The Ravex state and city ids come from where the state does (the place when it
    // has a state), never one from each: a place in another state must not travel under its
    // customer's city.
    return QStringLiteral(R"SQL(
SELECT P.SEQUENCIAL_PEDIDO, P.DATA_ENTREGA, P.DATA_EMISSAO, P.VALOR, P.OBSERVACAO,
       C.CODIGO_CLIENTE, C.CGC, C.INSCRICAO_ESTADUAL, C.RAZAO_SOCIAL, C.E_MAIL, C.CONTATO,
       SUBSTR(KAVRO.SO_NUMERO(PKG_ENTIDADE.TELEFONE_ENTIDADE(C.ID_ENTIDADE, NULL)), 1, 20) AS TELEFONE,
       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL
            THEN CONCAT(LE.ENDERECO, CASE WHEN LE.NUMERO IS NOT NULL THEN ', ' || LE.NUMERO END)
            ELSE CONCAT(C.ENDERECO, CASE WHEN C.NUMERO IS NOT NULL THEN ', ' || C.NUMERO END)
       END AS ENDERECO,
       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN COALESCE(LE.BAIRRO, ' ')
            ELSE COALESCE(C.BAIRRO, ' ')
       END AS BAIRRO,
       SUBSTR(KAVRO.SO_NUMERO(CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN LE.CEP ELSE C.CEP END), 1, 10)
         AS CEP,
       COALESCE(LE.LATITUDE, C.LATITUDE, '0') AS LATITUDE,
       COALESCE(LE.LONGITUDE, C.LONGITUDE, '0') AS LONGITUDE,
       COALESCE(LE.UF, C.UF) AS UF,
       COALESCE(LE.CIDADE, C.CIDADE) AS CIDADE,
       CASE WHEN LE.UF IS NOT NULL THEN 'localEntrega' ELSE 'cliente' END AS IDENTIFICAUF,
       CASE WHEN LE.UF IS NOT NULL THEN LE.ID_UF_RAVEX ELSE C.ID_UF_RAVEX END AS ID_UF_RAVEX,
       CASE WHEN LE.UF IS NOT NULL THEN LE.ID_CIDADE_RAVEX ELSE C.ID_CIDADE_RAVEX END AS ID_CIDADE_RAVEX,
       LE.SEQUENCIAL_LOCAL_ENTREGA,
       T.ID_INTEGRACAO_RAVEX AS GRUPOREFERENCIAID,
       T.DESCRICAO AS DESCRICAO_TIPO_CLIENTE,
       C.ID_INTEGRACAO_RAVEX AS PONTOREFERENCIAID,
       P.ID_INTEGRACAO_RAVEX AS PED_INTEGRACAO_RAVEX
  FROM KAVRO_VEN.PEDIDO P
  JOIN KAVRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = COALESCE(P.CODIGO_CLIENTE_REMESSA, P.CODIGO_CLIENTE)
  JOIN KAVRO_FIN.TIPO_CLIENTE T ON T.SEQUENCIAL_TIPO_CLIENTE = C.SEQUENCIAL_TIPO_CLIENTE
  LEFT JOIN KAVRO_FIN.LOCAL_ENTREGA LE ON LE.SEQUENCIAL_LOCAL_ENTREGA = P.SEQUENCIAL_LOCAL_ENTREGA
 WHERE P.CODIGO_EMPRESA = :codigo_empresa
   AND P.SEQUENCIAL_PEDIDO = :sequencial_pedido
)SQL");
}

// Shows what Ravex already knows of a customer: each id is null until the customer, or its type,
// has had one stored by the sends above. As the type is an inner join, a customer without a type
// gives no row at all, which is different from a row with null ids.
QString sqlValidaClienteRavex() {
    return QStringLiteral(R"SQL(
SELECT C.CODIGO_CLIENTE, C.SEQUENCIAL_TIPO_CLIENTE,
       C.ID_INTEGRACAO_RAVEX AS CLIENTE_INTEGRACAO_RAVEX,
       T.ID_INTEGRACAO_RAVEX AS TIPO_CLIENTE_INTEGRACAO_RAVEX
  FROM KAVRO_FIN.CLIENTE C
  JOIN KAVRO_FIN.TIPO_CLIENTE T ON T.SEQUENCIAL_TIPO_CLIENTE = C.SEQUENCIAL_TIPO_CLIENTE
 WHERE C.CODIGO_CLIENTE = :codigo_cliente
)SQL");
}

}  // namespace kavro::monitoring
