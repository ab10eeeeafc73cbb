/*
 * Builds service addresses and the call time-out from installation settings, refusing a bad
 * address but replacing a bad time-out with the default.
 */
#include "services/ServiceSettings.h"

#include "frame/InstallationSetting.h"
#include "platform/Errors.h"

namespace kavro::services {

namespace {
constexpr int kTempoLimitePadraoMs = 30000;
}

QUrl serviceUrl(const QString& hostSetting, const QString& path, const QString& missingText) {
    QString texto = hostSetting.trimmed();
    if (texto.isEmpty()) throw AppError(missingText);
    if (!texto.contains(QStringLiteral("://"))) texto = QStringLiteral("https://") + texto;
    while (texto.endsWith('/')) texto.chop(1);
    QUrl url(texto + path, QUrl::StrictMode);
    const QString esquema = url.scheme().toLower();
    // Credentials, a query or a fragment in the setting are refused, as the path is appended to
    // its end.
    if (!url.isValid() || url.host().isEmpty() || (esquema != u"http" && esquema != u"https") ||
        !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        throw AppError(QStringLiteral("O endereço configurado para o serviço não é válido (use https://servidor[:porta])."));
    return url;
}

int webServiceTimeoutMs() {
    bool ok = false;
    // Text that is not a number clears ok, so "abc", "0" and "-5" all give 30000.
    const int ms = frame::installationSetting("KAVRO_WS_TIMEOUT_MS", "ws_timeout_ms").trimmed().toInt(&ok);
    return ok && ms > 0 ? ms : kTempoLimitePadraoMs;
}

}  // namespace kavro::services
