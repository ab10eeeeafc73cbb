#include "monitoring/core/ConfiguracaoIntegracao.h"
#include "monitoring/core/ContextoMonitoramento.h"
#include "monitoring/core/LogIntegracao.h"
#include "monitoring/core/OperacaoRest.h"
#include "platform/Dialogs.h"
#include "platform/MascaraSegredos.h"
#include "platform/TextoResposta.h"

namespace kavro::monitoring {

namespace {

// The route query's pointer moves only when a route import succeeds; a token's age is read from
// the "Authenticate" pointer, so only a stored token restarts it, never a failed request.
bool movePonteiro(const QString& recurso, bool falha) {
    if (recurso.compare(QStringLiteral("obterRotas"), Qt::CaseInsensitive) == 0) return false;
    if (falha && recurso.compare(QStringLiteral("Authenticate"), Qt::CaseInsensitive) == 0) return false;
    return true;
}

}  // namespace

void ContextoMonitoramento::GravaLogIntegracao(const QString& recurso, int tipo, const QString& identificador,
                                               const QString& retorno, const QString& envio, const QString& chave,
                                               int status, double idApi, bool falha) {
    const ConfiguracaoRecurso configuracao = configuracaoDaExecucao(idApi, recurso);
    if (!configuracao.encontrado) return;

    const QStringList segredos = segredosDoContexto(*this) +
                                 QStringList{configuracao.senha, configuracao.token,
                                             platform::credencialBasica(configuracao.usuario, configuracao.senha)};
    // Texts from outside may carry NUL and other control characters, which the database refuses.
    // The request and the reply are logged text: masked. The key and the identifier name what the
    // call was about (a load list's number, a plate, an id the service gave), which rows are
    // looked up by, and the Trafegus message is this system's own "Sucesso" or "Falha": all kept
    // as given, since a password may well occur in them ("1234" in the key "51234", "s" in
    // "Sucesso") without being there.
    const auto mascarado = [&segredos](const QString& texto) {
        return mascaraSegredos(platform::limpaControles(texto), segredos);
    };
    const ClasseStatus classe = classificaStatus(status, falha);
    LinhaLog linha;
    linha.idIntegracaoRecurso = configuracao.idIntegracaoRecurso;
    linha.timestampLog = platform::dialogs().localNow().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    linha.identificador = platform::limpaControles(identificadorComTipo(identificador, tipo));
    linha.chave = platform::limpaControles(chave);
    linha.situacao = classe.situacao;
    linha.jsonEnvio = mascarado(envio);
    linha.jsonRetorno = corta2000(mascarado(retorno));
    linha.mensagemRetorno = layoutIntegracao() == QLatin1String(kLayoutTrafegus)
                                ? corta2000(platform::limpaControles(vMsgRetorno))
                                : linha.jsonRetorno;
    linha.resolveIntegracao = classe.resolve;
    linha.movePonteiro = movePonteiro(recurso, falha);

    // Inside a unit of work that may be undone the row waits for its end, as it was built now
    // (its number taken now too). Written at once, it takes its number in its own insert.
    if (m_logAdiado.ativo()) {
        linha.idIntegracaoLog = static_cast<qint64>(Sequence(QStringLiteral("KAVRO_MAT.SQ_INTEGRACAO_LOG")));
        m_logAdiado.guarda(linha);
        return;
    }
    const quint64 movimentosAntes = movimentosDePonteiro();
    gravaLinhaLog(linha);
    if (linha.movePonteiro) ponteiroMovido(linha, movimentosAntes);
}

}  // namespace kavro::monitoring
