/*
 * Reads per-installation settings from the environment or from a small text file.
 */
#include "frame/InstallationSetting.h"

#include "platform/Errors.h"

#include <QDir>
#include <QFile>

namespace kavro::frame {

namespace {
QString settingFile(const char* fileName) {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty()) base = QDir::homePath() + "/.config";
    return base + "/kavro/" + QString::fromUtf8(fileName);
}
}  // namespace

QString installationSetting(const char* variable, const char* fileName) {
    // A variable that is set but empty counts as not set, so the file is still consulted.
    const QString fromEnvironment = qEnvironmentVariable(variable);
    if (!fromEnvironment.isEmpty()) return fromEnvironment;
    QFile file(settingFile(fileName));
    if (file.open(QIODevice::ReadOnly)) return QString::fromUtf8(file.readLine()).trimmed();
    return {};
}

QString requiredInstallationSetting(const char* variable, const char* fileName, const QString& missingText) {
    const QString value = installationSetting(variable, fileName);
    // A file whose first line holds only blanks is trimmed to empty and therefore counts as
    // missing too.
    if (value.isEmpty()) throw AppError(missingText);
    return value;
}

}  // namespace kavro::frame
