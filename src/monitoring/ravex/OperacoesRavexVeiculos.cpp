/*
 * Registers a vehicle at Ravex: its type, its carrier found by tax number, and the vehicle itself,
 * created or updated. Bodies are built from the current rows of `Q_TipoVeiculo` and `Q_Veiculo`,
 * `executaOperacao` makes the request, and the completion callback writes the returned id on the
 * matching local row. The vehicle's body names type and carrier by their Ravex ids, so those steps
 * come first and `Q_Veiculo` must be read again before the vehicle goes. The carrier look-up also
 * leaves its outcome in `vExisteTransportadora`.
 */
#include "monitoring/ravex/OperacoesRavexVeiculos.h"

#include "monitoring/core/IdentificadorRetornado.h"
#include "monitoring/core/OperacaoRest.h"
#include "monitoring/core/ContextoMonitoramento.h"
#include "monitoring/core/ValoresJson.h"
#include "platform/DataSet.h"

namespace kavro::monitoring {

namespace {

using Json = nlohmann::ordered_json;

// Takes the body as it is at the moment of the call, so callers use it after setting the last
// field.
QString textoEnvioRavexVeiculos(const Operacao& operacao) { return QString::fromStdString(operacao.corpo.dump()); }

// The returned function owns a copy of the opening text and can run after the caller's string is
// gone. A reply "X" gives the opening, then "X", then the fixed ending.
std::function<QString(const QString&)> linhaFalhaVeiculoCom(const QString& inicio) {
    return [inicio](const QString& resposta) {
        return inicio + resposta + ", verifique no console de integração";
    };
}

// Reads the row that is current at the moment of the call; inside a callback that is the row
// current when the reply arrives.
QString veiculo(ContextoMonitoramento& contexto, const QString& coluna) {
    return textoCampo(contexto.Q_Veiculo, coluna);
}

// The vehicle's id goes on the equipment row, whichever of the send and the update got it.
void gravaIdVeiculo(ContextoMonitoramento& contexto, const QString& id) {
    // The key is read from `Q_Veiculo` only once the reply is in, so the cursor must still stand
    // on the vehicle that was sent.
    gravaIdentificador(
        "UPDATE kavro_fro.equipamento SET id_integracao_ravex = :id WHERE codigo_equipamento = :chave", id,
        contexto.Q_Veiculo->field("CODIGO_EQUIPAMENTO"));
}

// Completion shared by `enviarVeiculoRavex` and `alterarVeiculoRavex`. Resource and body text are
// copied into the closure because it runs after this function has returned; the context is held by
// reference.
std::function<void(const RespostaRest&)> concluiVeiculo(ContextoMonitoramento& contexto, double AIdAPI,
                                                         const QString& ARecurso, const QString& envio) {
    return [&contexto, AIdAPI, ARecurso, envio](const RespostaRest& resposta) {
        const QString id = identificadorObrigatorio(resposta, "data");
        contexto.vStatusCode = resposta.status;
        gravaIdVeiculo(contexto, id);
        registraSucesso(contexto, AIdAPI, ARecurso, resposta, envio, "Veículo enviado com sucesso...", id,
                        veiculo(contexto, "CODIGO_EQUIPAMENTO"));
    };
}

}  // namespace

// Sends the type of the vehicle in `Q_TipoVeiculo`. The reply's id is stored on the type, not on
// the vehicle, so vehicles sharing that type read the same id through the TIPO_FROTA join.
bool enviarTipoVeiculo(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso) {
    const platform::DataSet* tipo = contexto.Q_TipoVeiculo;
    Operacao op;
    op.linhaProgresso = "Enviando Tipo Veículo...";
    op.recursoProprio = "enviarTipoVeiculo";
    op.metodo = MetodoRest::Post;
    op.corpo["nome"] = textoJson(textoCampo(tipo, "nome"));
    op.corpo["peso"] = textoJson(textoCampo(tipo, "peso"));
    op.corpo["cubagem"] = textoJson(textoCampo(tipo, "cubagem"));
    op.corpo["tara"] = textoJson(textoCampo(tipo, "tara"));
    // Fixed values: these two fields do not depend on the row.
    op.corpo["descricao"] = "";
    op.corpo["ehCavalo"] = false;
    op.identificadorFalha = "Envio de Tipo Veículo Pendente";
    op.linhaFalha = linhaFalhaVeiculoCom("Atenção! Falha no Envio do Tipo Veículo - ");
    const QString envio = textoEnvioRavexVeiculos(op);
    op.aoConcluir = [&contexto, AIdAPI, ARecurso, envio](const RespostaRest& resposta) {
        const QString id = identificadorObrigatorio(resposta, "data");
        contexto.vStatusCode = resposta.status;
        // The key comes from the dataset when the reply arrives, so `Q_TipoVeiculo` must not have
        // moved since the body was built.
        gravaIdentificador("UPDATE kavro_fro.tipo_frota SET id_integracao_ravex = :id WHERE codigo_tipo = :chave", id,
                           contexto.Q_TipoVeiculo->field("codigo_tipo"));
        registraSucesso(contexto, AIdAPI, ARecurso, resposta, envio, "Tipo Veículo enviado com sucesso...",
                        "Envio de Tipo Veículo Concluído", textoCampo(contexto.Q_TipoVeiculo, "codigo_tipo"));
    };
    return executaOperacao(contexto, AIdAPI, ARecurso, op);
}

// Has three outcomes. Found: the id goes on the owner's row and `vExisteTransportadora` becomes
// true. Not found: the flag becomes false and the operation still counts as done. Other failure:
// the callbacks here leave the flag as it was, so the return value has to be checked before the
// flag is read.
bool localizarTransportadora(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso) {
    Operacao op;
    op.linhaProgresso = "Localizando Transportadora...";
    op.recursoProprio = "localizarTransportadora";
    op.metodo = MetodoRest::Get;
    // The tax number as stored, dots, slash and dash included (encoded as one component).
    op.anexo = textoCampo(contexto.Q_TipoVeiculo, "CNPJ_CPF");
    op.identificadorFalha = "Consulta de Transportadora Pendente";
    op.linhaFalha = linhaFalhaVeiculoCom("Atenção! Falha na Consulta da Transportadora - ");
    // A carrier Ravex does not know is no failure: the flow reports it and goes on.
    // Only the service's "not found" is one: a failed look-up stops the vehicle's send.
    op.recusa = Operacao::Recusa::NaoEncontrado;
    // Returning true marks the reply as dealt with, so it is not reported as a failure.
    op.aoRecusar = [&contexto](const RespostaRest&) {
        contexto.vExisteTransportadora = false;
        return true;
    };
    op.aoConcluir = [&contexto, AIdAPI, ARecurso](const RespostaRest& resposta) {
        // The look-up's reply carries the id under "id", where the sends read it from "data".
        const QString id = identificadorObrigatorio(resposta, "id");
        contexto.vStatusCode = resposta.status;
        // The tax number was taken from `Q_TipoVeiculo` but the key comes from `Q_Veiculo`; both
        // must be open for the same vehicle, or the id goes to another owner.
        gravaIdentificador(
            "UPDATE kavro_fro.proprietario SET id_integracao_ravex = :id WHERE codigo_proprietario = :chave", id,
            contexto.Q_Veiculo->field("codigo_proprietario"));
        contexto.vExisteTransportadora = true;
        registraSucesso(contexto, AIdAPI, ARecurso, resposta, "{}", "Atualização Transportadora enviado com sucesso...",
                        id, veiculo(contexto, "codigo_proprietario"));
    };
    return executaOperacao(contexto, AIdAPI, ARecurso, op);
}

// Creates the vehicle. It relies on the Ravex ids of type and carrier being in the `Q_Veiculo` row
// already, and does not check for them.
bool enviarVeiculoRavex(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso) {
    Operacao op;
    op.linhaProgresso = "Enviando Veículo";
    op.recursoProprio = "enviarVeiculo";
    op.metodo = MetodoRest::Post;
    op.corpo["transportadoraId"] = textoJson(veiculo(contexto, "transportadorid"));
    op.corpo["tipoVeiculoId"] = textoJson(veiculo(contexto, "tipoVeiculoId"));
    op.corpo["frota"] = textoJson(veiculo(contexto, "frota"));
    op.corpo["placa"] = textoJson(veiculo(contexto, "placa"));
    op.corpo["peso"] = textoJson(comPontoDecimal(contexto.Q_Veiculo->field("peso")));
    op.corpo["cubagem"] = textoJson(veiculo(contexto, "cubagem"));
    op.corpo["tara"] = textoJson(comPontoDecimal(contexto.Q_Veiculo->field("tara")));
    // The select has already reduced the wheel set to an axle count of 2 or 3.
    op.corpo["eixos"] = textoJson(veiculo(contexto, "tipo_rodado"));
    op.corpo["spot"] = false;
    op.corpo["estrangeiro"] = false;
    op.identificadorFalha = "Envio de Veículo Pendente";
    op.linhaFalha = linhaFalhaVeiculoCom("Atenção! Falha no Envio do Veículo - ");
    // The body text is taken here, as the argument is evaluated. A field added below this line
    // would be sent but not appear in the recorded text.
    op.aoConcluir = concluiVeiculo(contexto, AIdAPI, ARecurso, textoEnvioRavexVeiculos(op));
    return executaOperacao(contexto, AIdAPI, ARecurso, op);
}

// Updates a vehicle Ravex already knows: its own id is appended to the address, so the vehicle
// must have been created and `Q_Veiculo` read after that. The body leaves out plate, carrier and
// axles, which are set at creation.
bool alterarVeiculoRavex(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso) {
    Operacao op;
    op.linhaProgresso = "Enviando Atualização Veículo...";
    op.recursoProprio = "alterarVeiculo";
    op.metodo = MetodoRest::Put;
    // The vehicle's own id at Ravex: the update is of this vehicle, not of its carrier.
    op.anexo = veiculo(contexto, "equipamentoId");
    op.corpo["tipoVeiculoId"] = textoJson(veiculo(contexto, "tipoVeiculoId"));
    op.corpo["frota"] = textoJson(veiculo(contexto, "frota"));
    op.corpo["peso"] = textoJson(veiculo(contexto, "peso"));
    op.corpo["cubagem"] = textoJson(veiculo(contexto, "cubagem"));
    op.corpo["tara"] = textoJson(veiculo(contexto, "tara"));
    op.corpo["spot"] = true;
    op.identificadorFalha = "Atualização de Veículo Pendente";
    op.linhaFalha = linhaFalhaVeiculoCom("Atenção! Falha na Atualização do Veículo - ");
    // The same completion as the creation, so the update's reply must also carry an id under
    // "data", which is written over the stored one.
    op.aoConcluir = concluiVeiculo(contexto, AIdAPI, ARecurso, textoEnvioRavexVeiculos(op));
    return executaOperacao(contexto, AIdAPI, ARecurso, op);
}

// The tare belongs to the type here: the highest among its vehicles, so tares of 7000 and 7400
// give 7400. The inner joins mean that a vehicle without a type or an owner yields no row.
QString sqlTipoVeiculo() {
    return QStringLiteral(R"SQL(
SELECT PR.CNPJ_CPF,
       PR.ID_INTEGRACAO_RAVEX AS TRANSPORTADORID,
       TF.ID_INTEGRACAO_RAVEX AS TIPOVEICULOID,
       TF.ID_INTEGRACAO_RAVEX,
       E.NUMERO_PATRIMONIO AS FROTA,
       E.NUMERO_PLACA,
       TF.CAPACIDADE_KG AS PESO,
       TF.CAPACIDADE_M3 AS CUBAGEM,
       (SELECT MAX(O.TARA_KG) FROM KAVRO_FRO.V_EQUIPAMENTO O WHERE O.CODIGO_TIPO = E.CODIGO_TIPO) AS TARA,
       TF.CODIGO_TIPO,
       PR.DESCRICAO AS NOME,
       PR.CODIGO_PROPRIETARIO
  FROM KAVRO_FRO.V_EQUIPAMENTO E
  JOIN KAVRO_FRO.TIPO_FROTA TF ON TF.CODIGO_TIPO = E.CODIGO_TIPO
  JOIN KAVRO_FRO.PROPRIETARIO PR ON PR.CODIGO_PROPRIETARIO = E.CODIGO_PROPRIETARIO
 WHERE E.CODIGO_EQUIPAMENTO = :CODIGO_EQUIPAMENTO
)SQL");
}

// The pattern test guards the cast, which would fail on text: " 05 " is 5 and gives 2 axles, "4"
// gives 3, and "X" or a null gives 3 without being cast. The tare is the vehicle's own, unlike in
// `sqlTipoVeiculo`.
QString sqlVeiculo() {
    // Two or five as the wheel set (its code compared as a number) is a two-axle vehicle.
    return QStringLiteral(R"SQL(
SELECT PR.ID_INTEGRACAO_RAVEX AS TRANSPORTADORID,
       PR.ID_INTEGRACAO_RAVEX,
       TF.ID_INTEGRACAO_RAVEX AS TIPOVEICULOID,
       E.NUMERO_PATRIMONIO AS FROTA,
       E.NUMERO_PLACA AS PLACA,
       TF.CAPACIDADE_KG AS PESO,
       TF.CAPACIDADE_M3 AS CUBAGEM,
       E.TARA_KG AS TARA,
       CASE WHEN E.TIPO_RODADO ~ '^\s*[0-9]+\s*$'
            THEN CASE WHEN CAST(TRIM(E.TIPO_RODADO) AS NUMERIC) IN (2, 5) THEN 2 ELSE 3 END
            ELSE 3
       END AS TIPO_RODADO,
       PR.CODIGO_PROPRIETARIO,
       PR.CNPJ_CPF,
       E.CODIGO_EQUIPAMENTO,
       E.ID_INTEGRACAO_RAVEX AS EQUIPAMENTOID
  FROM KAVRO_FRO.V_EQUIPAMENTO E
  JOIN KAVRO_FRO.TIPO_FROTA TF ON TF.CODIGO_TIPO = E.CODIGO_TIPO
  JOIN KAVRO_FRO.PROPRIETARIO PR ON PR.CODIGO_PROPRIETARIO = E.CODIGO_PROPRIETARIO
 WHERE E.CODIGO_EQUIPAMENTO = :CODIGO_EQUIPAMENTO
)SQL");
}

}  // namespace kavro::monitoring
