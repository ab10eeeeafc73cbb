#pragma once
#include <QString>
#include <QUrl>

namespace kavro::services {

// The address of a web service from its host setting: the setting carries its scheme ("https"
// when it names none; only "http" and "https" are accepted), the service's fixed path is
// appended. Raises AppError with `missingText` when the setting is empty, and a clear error when
// it is no usable address.
QUrl serviceUrl(const QString& hostSetting, const QString& path, const QString& missingText);

// The time-out of each call to the outside services other than the tax registry (the monitoring
// services with their token requests, Visilog's routes, the postal codes), in milliseconds, read
// anew at each call: KAVRO_WS_TIMEOUT_MS, else the setting file "ws_timeout_ms", else 30000 (a
// value that is not a positive number of milliseconds falls back to 30000).
int webServiceTimeoutMs();

}  // namespace kavro::services
