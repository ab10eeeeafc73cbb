#include "frame/RolePasswordSetting.h"

#include "platform/Errors.h"

#include <QDir>
#include <QFile>

namespace kavro::frame {

namespace {
QString settingFile() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty()) base = QDir::homePath() + "/.config";
    return base + "/kavro/role_password";
}
}  // namespace

QString rolePasswordSetting() {
    const QString fromEnvironment = qEnvironmentVariable("KAVRO_ROLE_PASSWORD");
    if (!fromEnvironment.isEmpty()) return fromEnvironment;
    QFile file(settingFile());
    if (file.open(QIODevice::ReadOnly)) {
        const QString password = QString::fromUtf8(file.readLine()).trimmed();
        if (!password.isEmpty()) return password;
    }
    throw AppError("A senha do papel KAVRO_USER não está configurada nesta instalação.");
}

}  // namespace kavro::frame
