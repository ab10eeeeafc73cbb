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

QString numeroRomaneioTrafegusViagem(const ContextoMonitoramento& contexto) {
    return numeroCurto(contexto.vSequencialRomaneio);
}

QString enderecoDoRecursoTrafegusViagem(ContextoMonitoramento& contexto,
                                        const QList<QPair<QString, QString>>& marcadores) {
    return montaEndereco(contexto.Q_ParametrosIntegracao->field("recurso").toString(), marcadores);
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

void gravaStatusTrafegusViagem(ContextoMonitoramento& contexto, int status, const QVariant& idViagem = {}) {
    const auto romaneio = static_cast<qint64>(contexto.vSequencialRomaneio);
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

bool mudaStatusViagem(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso,
                      const MudancaStatus& m) {
    const QByteArray codigo = preparaChamadaTrafegus(contexto, AIdAPI, ARecurso, m.progresso, ARecurso);
    contexto.CarregaDadosRomaneio(contexto.vCodigoEmpresa, contexto.vSequencialRomaneio);
    const QString idViagem = textoCampoOuVazio(contexto.Q_Romaneio, QStringLiteral("id_viagem_trafegus"));
    const QString endereco = enderecoDoRecursoTrafegusViagem(contexto, {{QStringLiteral(":id_viagem"), idViagem}});
    Json corpo = Json::object();
    corpo["status_viagem"] = Json::object({{"id_novo_status", m.idNovoStatus}});
    const QString envio = QString::fromStdString(corpo.dump());
    contexto.vMsgRetorno.clear();
    RespostaRest resposta;
    bool enviada = false;
    try {
        // A trip never created has no code: "0" would name another trip, or none.
        if (idViagem.isEmpty() || idViagem == QLatin1String("0"))
            throw AppError(QStringLiteral("Romaneio sem código de viagem da Trafegus: nada foi enviado."));
        enviada = true;
        resposta = chamaTrafegus(contexto, MetodoRest::Put, endereco, envio.toUtf8(), codigo);
        exigeRespostaTrafegusViagem(resposta);
        objetoDaTrafegusViagem(resposta);
        const QString retorno = mascarado(contexto, resposta.texto);
        if (resposta.status == 201) {
            contexto.vStatusCode = 201;
            gravaStatusTrafegusViagem(contexto, m.statusRomaneio);
            contexto.exibirLog(m.linhaSucesso, corVerde());
            contexto.vMsgRetorno = QStringLiteral("Sucesso");
            contexto.GravaLogIntegracao(ARecurso, Inclusao, m.identificador, retorno, envio,
                                        numeroRomaneioTrafegusViagem(contexto), 201, AIdAPI);
            return true;
        }
        contexto.exibirLog(retorno, corVermelha());
        contexto.vMsgRetorno = QStringLiteral("Falha");
        if (m.recusaGravaLog) {
            contexto.vStatusCode = resposta.status;
            contexto.GravaLogIntegracao(ARecurso, Inclusao, m.identificador, retorno, envio,
                                        numeroRomaneioTrafegusViagem(contexto), resposta.status, AIdAPI, true);
        }
        return true;
    } catch (...) {
        const QString cauda =
            enviada ? mascarado(contexto, textoDaResposta(resposta)) : mensagemDe(std::current_exception());
        contexto.vStatusCode = resposta.lida ? resposta.status : 0;
        contexto.vRecurso = ARecurso;
        contexto.vJsonEnvio = envio;
        contexto.vJsonRetorno = enviada ? mascarado(contexto, textoDaResposta(resposta)) : QString();
        contexto.vIdentificador = m.identificadorFalha;
        contexto.vMsgRetorno = QStringLiteral("Falha");
        contexto.exibirLog(m.prefixoFalha + cauda + m.sufixoFalha, corVermelha());
    }
    if (m.falhaAborta) Abort();
    gravaFalhaPendente(contexto, AIdAPI);
    return false;
}

}  // namespace

bool InserirViagem(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso) {
    const QByteArray codigo =
        preparaChamadaTrafegus(contexto, AIdAPI, ARecurso, QStringLiteral("Enviando Viagem"), ARecurso);
    const QString numero = numeroRomaneioTrafegusViagem(contexto);
    const QString identificador = "InserirViagem Romaneio: " + numero;
    const QString endereco = enderecoDoRecursoTrafegusViagem(contexto, {});
    QString documento;
    QString mensagens;
    RespostaRest resposta;
    bool enviada = false;
    try {
        documento = textoDocumentoViagemTrafegus(documentoViagemTrafegus(contexto));
        enviada = true;
        resposta = chamaTrafegus(contexto, MetodoRest::Post, endereco, documento.toUtf8(), codigo);
        exigeRespostaTrafegusViagem(resposta);
        mensagens = mensagensDaViagem(objetoDaTrafegusViagem(resposta));
        VerificaStatusHTTP(resposta.status);
        const CampoJson codigoLido = campoJson(resposta.texto, QStringLiteral("cod_viagem"));
        const QString retorno = mascarado(contexto, resposta.texto);
        const QString envio = mascarado(contexto, documento);
        if (codigoLido.tipo == CampoJson::Tipo::Nenhum ||
            (codigoLido.tipo == CampoJson::Tipo::Texto && codigoLido.texto.isEmpty())) {
            // Accepted without the trip's code: nothing can follow it, the send stops here. A
            // reply without messages is shown whole, so the refusal never reads as a blank line.
            contexto.exibirLog(mensagens.isEmpty() ? retorno : mascarado(contexto, mensagens), corVermelha());
            contexto.vErro = true;
            contexto.vMsgRetorno = QStringLiteral("Falha");
            contexto.vStatusCode = 999;
            contexto.GravaLogIntegracao(ARecurso, Inclusao, identificador, retorno, envio, numero, 999, AIdAPI, true);
            return true;
        }
        // A code that is no id (null, "null", an object, control characters) is a failure.
        const QString codViagem = identificadorValido(codigoLido, QStringLiteral("cod_viagem"));
        contexto.vStatusCode = resposta.status;
        gravaStatusTrafegusViagem(contexto, 1, codViagem);
        contexto.exibirLog(QStringLiteral("Viagem enviado com sucesso!"), corVerde());
        contexto.vMsgRetorno = QStringLiteral("Sucesso");
        contexto.vViagemFaturada = true;
        contexto.GravaLogIntegracao(ARecurso, Inclusao, identificador, retorno, envio, numero, resposta.status, AIdAPI);
        return true;
    } catch (...) {
        const std::exception_ptr erro = std::current_exception();
        // The reply's messages when it had them, else what was read, else why nothing was sent.
        QString cauda = mensagens;
        if (cauda.isEmpty()) cauda = enviada ? textoDaResposta(resposta) : mensagemDe(erro);
        contexto.vStatusCode = resposta.lida ? resposta.status : 0;
        contexto.vRecurso = ARecurso;
        contexto.vJsonEnvio = mascarado(contexto, documento);
        contexto.vJsonRetorno = enviada ? mascarado(contexto, textoDaResposta(resposta)) : QString();
        contexto.vIdentificador = identificador;
        contexto.vMsgRetorno = QStringLiteral("Falha");
        contexto.exibirLog("Atenção! Falha no Envio de Viagem - " + mascarado(contexto, cauda), corVermelha());
        std::rethrow_exception(erro);
    }
}

bool AtualizarViagem(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso) {
    MudancaStatus m;
    m.progresso = QStringLiteral("Efetivando Viagem");
    m.idNovoStatus = 1;
    m.statusRomaneio = 2;
    m.linhaSucesso = QStringLiteral("Viagem Efetivada com sucesso!");
    m.identificador = QStringLiteral("Efetivando viagem");
    m.identificadorFalha = QStringLiteral("Efetivando viagem Pendente");
    m.prefixoFalha = QStringLiteral("Atenção! Falha na efetivação da viagem - ");
    return mudaStatusViagem(contexto, AIdAPI, ARecurso, m);
}

bool CancelarViagem(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso) {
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
    return mudaStatusViagem(contexto, AIdAPI, ARecurso, m);
}

}  // namespace kavro::monitoring
