#include "support/LoginPassword.h"

#include "support/TestDatabase.h"

#include <QFile>

namespace kavro::test {

std::optional<QString> loginPassword() {
    QFile passfile(TestDatabase::instance().env().passfile);
    if (!passfile.open(QIODevice::ReadOnly)) return std::nullopt;
    return QString::fromUtf8(passfile.readAll()).trimmed().section(':', 4);
}

}  // namespace kavro::test
