/*
 * Turns the screen's company and load list into a claim name, tries the claim while the guard is
 * built and tells the user when it is refused.
 */
#include "monitoring/screen/ReservaRomaneio.h"

#include "monitoring/core/LogIntegracao.h"
#include "monitoring/screen/TF_IntegracaoMonitoramentoViagens.h"
#include "monitoring/core/ValoresJson.h"

namespace kavro::monitoring {

// The cast keeps the number in plain digits: company 3 and load list 1234567 end in `/3/1234567`,
// where a double could print as an exponent.
QString nomeReservaRomaneio(int codigoEmpresa, double sequencialRomaneio) {
    return QStringLiteral("kavro.monitoramento.romaneio/%1/%2")
        .arg(codigoEmpresa)
        .arg(static_cast<qint64>(sequencialRomaneio));
}

ReservaRomaneio::ReservaRomaneio(TF_IntegracaoMonitoramentoViagens& tela)
    : m_reserva(nomeReservaRomaneio(tela.vCodigoEmpresa, tela.vSequencialRomaneio)) {
    if (obtida()) return;
    tela.exibirLog(QStringLiteral("Outro usuário está trabalhando no romaneio ") + numeroCurto(tela.vSequencialRomaneio) +
                       QStringLiteral(": aguarde o fim da ação dele e tente de novo."),
                   corVermelha());
}

}  // namespace kavro::monitoring
