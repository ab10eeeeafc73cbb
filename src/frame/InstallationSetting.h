#pragma once
#include <QString>

namespace kavro::frame {

// An installation setting, never part of the code: the environment variable `variable`, else
// the first line of the file $XDG_CONFIG_HOME/kavro/<fileName> (~/.config/kavro/<fileName>).
// Empty when neither is set. Secret settings are never shown or logged by their callers.
QString installationSetting(const char* variable, const char* fileName);

// The same, raising `missingText` (the user's text) when the setting is empty.
QString requiredInstallationSetting(const char* variable, const char* fileName, const QString& missingText);

}  // namespace kavro::frame
