#include "monitoring/apisul/OperacoesApisulViagem.h"

#include "monitoring/core/ConfiguracaoIntegracao.h"
#include "monitoring/core/IdentificadorRetornado.h"
#include "monitoring/apisul/ConsultasApisul.h"
#include "monitoring/core/LogIntegracao.h"
#include "monitoring/core/OperacaoRest.h"
#include "monitoring/apisul/SmpApisul.h"
#include "monitoring/core/ContextoMonitoramento.h"
#include "monitoring/core/ValoresJson.h"
#include "platform/DataSet.h"
#include "platform/Errors.h"
#include "platform/MascaraSegredos.h"
#include "platform/Query.h"
#include "services/ApisulSmp.h"
#include "services/ApisulSmpLeitura.h"

namespace kavro::monitoring {

using namespace kavro::services;

namespace {

// The resource the risk-management calls are configured and logged under.
const char* const kRecursoSmp = "SMP";

const char* const kIdentificadorInsere = "InsereSMP";
const char* const kIdentificadorBusca = "BuscaSMP";
const char* const kIdentificadorCancela = "CancelamentoSMP";

QString textoSemSmp() { return QStringLiteral("Romaneio não possui SMP, necessita ser enviado"); }

// The context's own SOAP client of the risk-management service: made on first use, it lives and
// dies with the context. Before each request it leaves the request's copy (the token masked by
// the client) with the panel, so a failed send can be logged with what went.
std::shared_ptr<platform::SoapClient> HTTPRIO(ContextoMonitoramento& contexto) {
    if (!contexto.clienteSoap) {
        contexto.clienteSoap = std::make_shared<platform::SoapClient>(QUrl(), tempoLimiteMs());
        contexto.clienteSoap->setReadLimits(smpReadLimits());
        contexto.clienteSoap->setBeforeExecute([&contexto](const QString& /*operacao*/, const QByteArray& requisicao) {
            contexto.guardaRequisicao(QString::fromUtf8(requisicao));
        });
    }
    contexto.clienteSoap->setTimeoutMs(tempoLimiteMs());
    return contexto.clienteSoap;
}

// The look-up and the cancel run on a client of their own, without the request copy.
std::shared_ptr<platform::SoapClient> clienteAvulso() {
    auto cliente = std::make_shared<platform::SoapClient>(QUrl(), tempoLimiteMs());
    cliente->setReadLimits(smpReadLimits());
    return cliente;
}

// The service's access token, the API row's TOKEN of the resource "SMP". It is a secret: a
// value that is not a whole number is refused without being repeated.
qint32 leToken(ContextoMonitoramento& contexto) {
    const ConfiguracaoRecurso configuracao = leConfiguracao(contexto, contexto.vIdApi, QLatin1String(kRecursoSmp));
    const auto numero = inteiroDoTexto(configuracao.token);
    if (!numero || *numero < std::numeric_limits<qint32>::min() || *numero > std::numeric_limits<qint32>::max())
        throw AppError(QStringLiteral("O token do serviço de gerenciamento de risco (ApisulLog) cadastrado na API não é "
                                      "um número inteiro válido. Verifique o token no Cadastro de API."));
    return static_cast<qint32>(*numero);
}

// The text of the failure being handled, for a line and a row. A service may echo the request in
// its fault, the token it carries included: the SMP's token (and the API row's credentials) are
// masked with the context's own secrets.
QString textoDaFalhaMascarado(ContextoMonitoramento& contexto) {
    const std::exception_ptr falha = std::current_exception();
    QStringList segredos = segredosDoContexto(contexto);
    try {
        const ConfiguracaoRecurso configuracao = leConfiguracao(contexto, contexto.vIdApi, QLatin1String(kRecursoSmp));
        segredos << configuracao.token << configuracao.senha
                 << platform::credencialBasica(configuracao.usuario, configuracao.senha);
    } catch (...) {
        // No configuration to read: no token of it was sent either.
    }
    return platform::mascaraSegredos(textoDaFalha(falha), segredos);
}

QString chave(const ContextoMonitoramento& contexto) { return numeroCurto(contexto.vSequencialRomaneio); }
QString logDoContexto(const ContextoMonitoramento& contexto) { return contexto.textoDoProgresso(); }
QString copiaRequisicao(const ContextoMonitoramento& contexto) { return contexto.requisicaoGuardada(); }

void gravaLinha(ContextoMonitoramento& contexto, const char* identificador, int status, const QString& envio,
                const QString& retorno, bool falha) {
    contexto.GravaLogIntegracao(QLatin1String(kRecursoSmp), Inclusao, QLatin1String(identificador), retorno, envio,
                                chave(contexto), status, contexto.vIdApi, falha);
}

// The number and year of the load list's SMP as the service takes them; a text that is not a
// whole number of the field's range raises.
qint32 numeroSmp(const platform::DataSet& status) {
    const auto numero = inteiroDoTexto(status.field(QStringLiteral("numerosmp")).toString());
    if (!numero) throw AppError(QStringLiteral("O número do SMP do romaneio não é um número inteiro."));
    return toXsInt(*numero, QStringLiteral("NumeroSMP"));
}

qint16 anoSmp(const platform::DataSet& status) {
    const auto ano = inteiroDoTexto(status.field(QStringLiteral("anosmp")).toString());
    if (!ano) throw AppError(QStringLiteral("O ano do SMP do romaneio não é um número inteiro."));
    return toXsShort(*ano, QStringLiteral("AnoSMP"));
}

bool semSmp(const platform::DataSet& status, const char* coluna) {
    return status.eof() || status.field(QLatin1String(coluna)).isNull();
}

// Frees the load list for a new SMP (status 0, no SMP text).
void liberaRomaneio(const ContextoMonitoramento& contexto) {
    platform::Query::execute(
        QStringLiteral("UPDATE kavro_ven.romaneio SET status_monitoramento = 0, id_integracao_apisul = NULL "
                       "WHERE sequencial_romaneio = :sequencial_romaneio"),
        {{QStringLiteral(":sequencial_romaneio"), static_cast<qint64>(contexto.vSequencialRomaneio)}});
}

void mostraMensagens(ContextoMonitoramento& contexto, const CampoLista<RetornoMensagem>& mensagens,
                     const QString& separador, const QColor& cor) {
    if (!mensagens) return;
    for (const RetornoMensagem& m : *mensagens)
        contexto.exibirLog(QStringLiteral("Código: ") + QString::number(m.Codigo.value_or(0)) + separador +
                               m.Mensagem.value_or(QString()),
                           cor);
}

void mostraErros(ContextoMonitoramento& contexto, const CampoLista<RetornoMensagem>& erros) {
    mostraMensagens(contexto, erros, QStringLiteral(" - Mensagem: "), corVermelha());
}

// One part of the SMP's id (its number or its year) as an identifier: present and above zero (the
// service numbers from 1), else raises as any id that is none, naming the field.
template <class Inteiro>
QString parteDoSmp(const std::optional<Inteiro>& valor, const char* campo) {
    CampoJson lido;
    if (valor) lido = {QString::number(*valor), *valor > 0 ? CampoJson::Tipo::Numero : CampoJson::Tipo::Literal};
    return identificadorValido(lido, QLatin1String(campo));
}

// The reply of an accepted send: the SMP is kept on the load list under "number/year", so that it
// can be looked up and cancelled later. An accepted reply without both is a failure of the send:
// nothing is kept, nothing said green, and the send stays pending.
void registraSmpInserido(ContextoMonitoramento& contexto, const RetornoInsereSMP& retorno) {
    const QString smp = parteDoSmp(retorno.NumeroSMP, "NumeroSMP") + QLatin1Char('/') +
                        parteDoSmp(retorno.AnoSMP, "AnoSMP");
    mostraMensagens(contexto, retorno.MensagensSucesso, QStringLiteral(" - "), corVerde());
    platform::Query::execute(
        QStringLiteral("UPDATE kavro_ven.romaneio SET status_monitoramento = 7, "
                       "id_integracao_apisul = :id_integracao_apisul WHERE sequencial_romaneio = :sequencial_romaneio"),
        {{QStringLiteral(":id_integracao_apisul"), smp},
         {QStringLiteral(":sequencial_romaneio"), static_cast<qint64>(contexto.vSequencialRomaneio)}});
    mostraMensagens(contexto, retorno.MensagensAviso, QStringLiteral(" - "), corAzul());
    contexto.exibirLog(QStringLiteral("SMP Inserido"), corVerde());
    gravaLinha(contexto, kIdentificadorInsere, 200, copiaRequisicao(contexto), logDoContexto(contexto), false);
}

// Sends the SMP. A failed call is reported once (its line and its row) and ends the send.
void insereSmp(ContextoMonitoramento& contexto) {
    contexto.exibirLog(QStringLiteral("Enviando Romaneio:") + chave(contexto), corPreta());
    const qint32 token = leToken(contexto);
    const SMPModeloIntegracao smp = montaSmpDoRomaneio(contexto);

    std::unique_ptr<RetornoInsereSMP> retorno;
    try {
        retorno = GetISMP(false, QString(), HTTPRIO(contexto))->InsereSMP(token, &smp);
    } catch (...) {
        const QString erro = QStringLiteral("Erro: ") + textoDaFalhaMascarado(contexto);
        contexto.exibirLog(erro, corVermelha());
        gravaLinha(contexto, kIdentificadorInsere, 500, copiaRequisicao(contexto), erro, true);
        return;
    }
    if (retorno->TransacaoOk.value_or(false)) {
        registraSmpInserido(contexto, *retorno);
        return;
    }
    mostraErros(contexto, retorno->MensagensErro);
    gravaLinha(contexto, kIdentificadorInsere, 400, copiaRequisicao(contexto), logDoContexto(contexto), true);
}

// A failed look-up or cancel call: its line and row, then the silent abort the button handler
// receives.
[[noreturn]] void falhaNaChamada(ContextoMonitoramento& contexto, const char* identificador, int status) {
    const QString erro = QStringLiteral("Erro: ") + textoDaFalhaMascarado(contexto);
    contexto.exibirLog(erro, corVermelha());
    gravaLinha(contexto, identificador, status, QString(), erro, true);
    Abort();
}

}  // namespace

void enviaApisul(ContextoMonitoramento& contexto) {
    const platform::DataSet& status = abreStatusSmp(contexto);
    if (!semSmp(status, "anosmp")) {
        contexto.exibirLog(QStringLiteral("Romaneio já possui SMP"), corVerde());
        return;
    }
    try {
        insereSmp(contexto);
    } catch (...) {
        const QString erro = QStringLiteral("Erro: ") + textoDaFalhaMascarado(contexto);
        contexto.exibirLog(erro, corVermelha());
        gravaLinha(contexto, kIdentificadorInsere, 500, copiaRequisicao(contexto), erro, true);
    }
}

void buscaApisul(ContextoMonitoramento& contexto) {
    const platform::DataSet& status = abreStatusSmp(contexto);
    if (semSmp(status, "numerosmp")) {
        contexto.exibirLog(textoSemSmp(), corAzul());
        return;
    }
    contexto.exibirLog(QStringLiteral("Iniciando Busca Romaneio:") + chave(contexto), corPreta());
    const qint32 token = leToken(contexto);
    BuscaSMPModeloIntegracao busca;
    busca.NumeroSMP = numeroSmp(status);
    busca.AnoSMP = anoSmp(status);

    std::unique_ptr<RetornoBuscaSMP> retorno;
    try {
        retorno = GetISMP(false, QString(), clienteAvulso())->BuscaSMP(token, &busca);
    } catch (...) {
        falhaNaChamada(contexto, kIdentificadorBusca, 500);
    }
    if (!retorno->TransacaoOk.value_or(false)) {
        mostraErros(contexto, retorno->MensagensErro);
        gravaLinha(contexto, kIdentificadorBusca, 400, QString(), logDoContexto(contexto), true);
        return;
    }
    if (!retorno->SMP) {
        // Accepted without the SMP: nothing to read its state from, so nothing changes.
        contexto.exibirLog(QStringLiteral("A consulta não retornou o SMP do romaneio; nada foi alterado"), corAzul());
    } else {
        const QString situacao = retorno->SMP->Status.value_or(QString());
        contexto.exibirLog(situacao, corVerde());
        if (situacao == QLatin1String("Cancelada") || situacao == QStringLiteral("Não aprovada") ||
            situacao == QLatin1String("Recusada")) {
            contexto.exibirLog(QStringLiteral("Executando update para reutilização do SMP"), corAzul());
            liberaRomaneio(contexto);
            contexto.exibirLog(QStringLiteral("Update concluído"), corVerde());
        }
    }
    gravaLinha(contexto, kIdentificadorBusca, 200, QString(), logDoContexto(contexto), false);
}

void cancelaApisul(ContextoMonitoramento& contexto) {
    const qint32 token = leToken(contexto);
    const platform::DataSet& status = abreStatusSmp(contexto);
    if (semSmp(status, "numerosmp")) {
        contexto.exibirLog(textoSemSmp(), corAzul());
        return;
    }
    contexto.exibirLog(QStringLiteral("Cancelando Romaneio:") + chave(contexto), corPreta());
    CancelaSMPModeloIntegracao cancela;
    cancela.NumeroSMP = numeroSmp(status);
    cancela.AnoSMP = anoSmp(status);

    std::unique_ptr<RetornoCancelaSMP> retorno;
    try {
        retorno = GetISMP(false, QString(), clienteAvulso())->CancelaSMP(token, &cancela);
    } catch (...) {
        falhaNaChamada(contexto, kIdentificadorCancela, 400);
    }
    if (!retorno->TransacaoOk.value_or(false)) {
        mostraErros(contexto, retorno->MensagensErro);
        gravaLinha(contexto, kIdentificadorCancela, 400, QString(), logDoContexto(contexto), true);
        return;
    }
    if (!retorno->SMPCancelada.value_or(false)) return;
    liberaRomaneio(contexto);
    gravaLinha(contexto, kIdentificadorCancela, 200, QString(), logDoContexto(contexto), false);
    contexto.exibirLog(QStringLiteral("Cancelamento SMP Concluído"), corVerde());
}

}  // namespace kavro::monitoring
