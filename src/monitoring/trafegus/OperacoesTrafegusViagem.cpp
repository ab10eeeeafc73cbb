#include "monitoring/trafegus/OperacoesTrafegusViagem.h"

#include "monitoring/core/ConfiguracaoIntegracao.h"
#include "monitoring/trafegus/DocumentoViagemTrafegus.h"
#include "monitoring/core/IdentificadorRetornado.h"
#include "monitoring/core/JsonCampos.h"
#include "monitoring/core/LogIntegracao.h"
#include "monitoring/core/OperacaoRest.h"
#include "monitoring/trafegus/OperacoesTrafegusCadastros.h"
#include "monitoring/core/RequisicaoRest.h"
#include "monitoring/trafegus/RespostasTrafegus.h"
#include "monitoring/core/ContextoMonitoramento.h"
#include "monitoring/core/ValoresJson.h"
#include "platform/DataSet.h"
#include "platform/Errors.h"
#include "platform/Query.h"

#include <exception>

namespace kavro::monitoring {

namespace {

using Json = nlohmann::ordered_json;

QString numeroRomaneioTrafegusViagem(const ContextoMonitoramento& tela) { return numeroCurto(tela.vSequencialRomaneio); }

QString enderecoDoRecursoTrafegusViagem(ContextoMonitoramento& tela, const QList<QPair<QString, QString>>& marcadores) {
    return montaEndereco(tela.Q_ParametrosIntegracao->field("recurso").toString(), marcadores);
}

// A call no operation can use: nothing read, or a server error.
void exigeRespostaTrafegusViagem(const RespostaRest& resposta) {
    if (!resposta.lida) throw AppError(resposta.erroRede.isEmpty() ? QStringLiteral("Falha de rede") : resposta.erroRede);
    if (resposta.status >= 500) throw AppError(QStringLiteral("Erro no servidor da Trafegus"));
}

Json objetoDaTrafegusViagem(const RespostaRest& resposta) {
    auto objeto = objetoTrafegus(resposta.texto);
    if (!objeto) throw AppError(QStringLiteral("A resposta da Trafegus não é um objeto JSON."));
    return std::move(*objeto);
}

// The trip reply's messages: its "mensagem" list, else its "error" list (as JSON text); neither
// gives "". A member of either name that is not a list cannot be read.
QString mensagensDaViagem(const Json& objeto) {
    for (const char* chave : {"mensagem", "error"}) {
        bool listaInvalida = false;
        const auto texto = textoDoMembro(objeto, chave, true, &listaInvalida);
        if (listaInvalida)
            throw AppError(QString("A resposta da Trafegus traz \"%1\" que não é uma lista.").arg(QLatin1String(chave)));
        if (texto) return *texto;
    }
    return {};
}

void gravaStatusTrafegusViagem(ContextoMonitoramento& tela, int status, const QVariant& idViagem = {}) {
    const auto romaneio = static_cast<qint64>(tela.vSequencialRomaneio);
    if (idViagem.isValid()) {
        platform::Query::execute(QStringLiteral("UPDATE kavro_ven.romaneio SET status_monitoramento = :status, "
                                                "id_viagem_trafegus = :id WHERE sequencial_romaneio = :romaneio"),
                                 {{":status", status}, {":id", idViagem}, {":romaneio", romaneio}});
        return;
    }
    platform::Query::execute(QStringLiteral("UPDATE kavro_ven.romaneio SET status_monitoramento = :status "
                                            "WHERE sequencial_romaneio = :romaneio"),
                             {{":status", status}, {":romaneio", romaneio}});
}

// The start and the cancellation: the same request with another status.
struct MudancaStatus {
    QString progresso;
    int idNovoStatus = 1;
    int statusRomaneio = 2;
    QString linhaSucesso;
    QString identificador;
    QString identificadorFalha;
    bool recusaGravaLog = true;   // an answer other than 201 leaves a (pending) row
    bool falhaAborta = true;      // else the pending row is written here and false returned
    QString prefixoFalha;
    QString sufixoFalha;
};

bool mudaStatusViagem(ContextoMonitoramento& tela, double AIdAPI, const QString& ARecurso,
                      const MudancaStatus& m) {
    const QByteArray codigo = preparaChamadaTrafegus(tela, AIdAPI, ARecurso, m.progresso, ARecurso);
    tela.CarregaDadosRomaneio(tela.vCodigoEmpresa, tela.vSequencialRomaneio);
    const QString idViagem = textoCampoOuVazio(tela.Q_Romaneio, QStringLiteral("id_viagem_trafegus"));
    const QString endereco = enderecoDoRecursoTrafegusViagem(tela, {{QStringLiteral(":id_viagem"), idViagem}});
    Json corpo = Json::object();
    corpo["status_viagem"] = Json::object({{"id_novo_status", m.idNovoStatus}});
    const QString envio = QString::fromStdString(corpo.dump());
    tela.vMsgRetorno.clear();
    RespostaRest resposta;
    bool enviada = false;
    try {
        // A trip never created has no code: "0" would name another trip, or none.
        if (idViagem.isEmpty() || idViagem == QLatin1String("0"))
            throw AppError(QStringLiteral("Romaneio sem código de viagem da Trafegus: nada foi enviado."));
        enviada = true;
        resposta = chamaTrafegus(tela, MetodoRest::Put, endereco, envio.toUtf8(), codigo);
        exigeRespostaTrafegusViagem(resposta);
        objetoDaTrafegusViagem(resposta);
        const QString retorno = mascarado(tela, resposta.texto);
        if (resposta.status == 201) {
            tela.vStatusCode = 201;
            gravaStatusTrafegusViagem(tela, m.statusRomaneio);
            tela.exibirLog(m.linhaSucesso, corVerde());
            tela.vMsgRetorno = QStringLiteral("Sucesso");
            tela.GravaLogIntegracao(ARecurso, Inclusao, m.identificador, retorno, envio, numeroRomaneioTrafegusViagem(tela), 201,
                                    AIdAPI);
            return true;
        }
        tela.exibirLog(retorno, corVermelha());
        tela.vMsgRetorno = QStringLiteral("Falha");
        if (m.recusaGravaLog) {
            tela.vStatusCode = resposta.status;
            tela.GravaLogIntegracao(ARecurso, Inclusao, m.identificador, retorno, envio, numeroRomaneioTrafegusViagem(tela),
                                    resposta.status, AIdAPI, true);
        }
        return true;
    } catch (...) {
        const QString cauda =
            enviada ? mascarado(tela, textoDaResposta(resposta)) : mensagemDe(std::current_exception());
        tela.vStatusCode = resposta.lida ? resposta.status : 0;
        tela.vRecurso = ARecurso;
        tela.vJsonEnvio = envio;
        tela.vJsonRetorno = enviada ? mascarado(tela, textoDaResposta(resposta)) : QString();
        tela.vIdentificador = m.identificadorFalha;
        tela.vMsgRetorno = QStringLiteral("Falha");
        tela.exibirLog(m.prefixoFalha + cauda + m.sufixoFalha, corVermelha());
    }
    if (m.falhaAborta) Abort();
    gravaFalhaPendente(tela, AIdAPI);
    return false;
}

}  // namespace

bool InserirViagem(ContextoMonitoramento& tela, double AIdAPI, const QString& ARecurso) {
    const QByteArray codigo = preparaChamadaTrafegus(tela, AIdAPI, ARecurso, QStringLiteral("Enviando Viagem"), ARecurso);
    const QString numero = numeroRomaneioTrafegusViagem(tela);
    const QString identificador = "InserirViagem Romaneio: " + numero;
    const QString endereco = enderecoDoRecursoTrafegusViagem(tela, {});
    QString documento;
    QString mensagens;
    RespostaRest resposta;
    bool enviada = false;
    try {
        documento = textoDocumentoViagemTrafegus(documentoViagemTrafegus(tela));
        enviada = true;
        resposta = chamaTrafegus(tela, MetodoRest::Post, endereco, documento.toUtf8(), codigo);
        exigeRespostaTrafegusViagem(resposta);
        mensagens = mensagensDaViagem(objetoDaTrafegusViagem(resposta));
        VerificaStatusHTTP(resposta.status);
        const CampoJson codigoLido = campoJson(resposta.texto, QStringLiteral("cod_viagem"));
        const QString retorno = mascarado(tela, resposta.texto);
        const QString envio = mascarado(tela, documento);
        if (codigoLido.tipo == CampoJson::Tipo::Nenhum ||
            (codigoLido.tipo == CampoJson::Tipo::Texto && codigoLido.texto.isEmpty())) {
            // Accepted without the trip's code: nothing can follow it, the send stops here. A
            // reply without messages is shown whole, so the refusal never reads as a blank line.
            tela.exibirLog(mensagens.isEmpty() ? retorno : mascarado(tela, mensagens), corVermelha());
            tela.vErro = true;
            tela.vMsgRetorno = QStringLiteral("Falha");
            tela.vStatusCode = 999;
            tela.GravaLogIntegracao(ARecurso, Inclusao, identificador, retorno, envio, numero, 999, AIdAPI, true);
            return true;
        }
        // A code that is no id (null, "null", an object, control characters) is a failure.
        const QString codViagem = identificadorValido(codigoLido, QStringLiteral("cod_viagem"));
        tela.vStatusCode = resposta.status;
        gravaStatusTrafegusViagem(tela, 1, codViagem);
        tela.exibirLog(QStringLiteral("Viagem enviado com sucesso!"), corVerde());
        tela.vMsgRetorno = QStringLiteral("Sucesso");
        tela.vViagemFaturada = true;
        tela.GravaLogIntegracao(ARecurso, Inclusao, identificador, retorno, envio, numero, resposta.status, AIdAPI);
        return true;
    } catch (...) {
        const std::exception_ptr erro = std::current_exception();
        // The reply's messages when it had them, else what was read, else why nothing was sent.
        QString cauda = mensagens;
        if (cauda.isEmpty()) cauda = enviada ? textoDaResposta(resposta) : mensagemDe(erro);
        tela.vStatusCode = resposta.lida ? resposta.status : 0;
        tela.vRecurso = ARecurso;
        tela.vJsonEnvio = mascarado(tela, documento);
        tela.vJsonRetorno = enviada ? mascarado(tela, textoDaResposta(resposta)) : QString();
        tela.vIdentificador = identificador;
        tela.vMsgRetorno = QStringLiteral("Falha");
        tela.exibirLog("Atenção! Falha no Envio de Viagem - " + mascarado(tela, cauda), corVermelha());
        std::rethrow_exception(erro);
    }
}

bool AtualizarViagem(ContextoMonitoramento& tela, double AIdAPI, const QString& ARecurso) {
    MudancaStatus m;
    m.progresso = QStringLiteral("Efetivando Viagem");
    m.idNovoStatus = 1;
    m.statusRomaneio = 2;
    m.linhaSucesso = QStringLiteral("Viagem Efetivada com sucesso!");
    m.identificador = QStringLiteral("Efetivando viagem");
    m.identificadorFalha = QStringLiteral("Efetivando viagem Pendente");
    m.prefixoFalha = QStringLiteral("Atenção! Falha na efetivação da viagem - ");
    return mudaStatusViagem(tela, AIdAPI, ARecurso, m);
}

bool CancelarViagem(ContextoMonitoramento& tela, double AIdAPI, const QString& ARecurso) {
    MudancaStatus m;
    m.progresso = QStringLiteral("CancelarViagem");
    m.idNovoStatus = 2;
    m.statusRomaneio = 3;
    m.linhaSucesso = QStringLiteral("Viagem Cancelada com sucesso!");
    m.identificador = QStringLiteral("Cancelamento viagem");
    m.identificadorFalha = QStringLiteral("Cancelamento viagem Pendente");
    m.recusaGravaLog = false;
    m.falhaAborta = false;
    m.prefixoFalha = QStringLiteral("Atenção! Falha no cancelamento da viagem - ");
    m.sufixoFalha = QStringLiteral(", verique no console de integração");
    return mudaStatusViagem(tela, AIdAPI, ARecurso, m);
}

}  // namespace kavro::monitoring
