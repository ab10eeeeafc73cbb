#pragma once
#include <QString>

namespace kavro::frame {

// The password of the suite's database role is an installation setting, never part of the code:
// the environment variable KAVRO_ROLE_PASSWORD, else the first line of the protected file
// $XDG_CONFIG_HOME/kavro/role_password (~/.config/kavro/role_password). Never shown or logged.
QString rolePasswordSetting();

}  // namespace kavro::frame
