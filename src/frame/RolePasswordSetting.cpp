/*
 * Delegates the lookup of the role password, passing the variable name, file name and a user
 * message.
 */
#include "frame/RolePasswordSetting.h"

#include "frame/InstallationSetting.h"

namespace kavro::frame {

QString rolePasswordSetting() {
    return requiredInstallationSetting("KAVRO_ROLE_PASSWORD", "role_password",
                                       "A senha do papel KAVRO_USER não está configurada nesta instalação.");
}

}  // namespace kavro::frame
