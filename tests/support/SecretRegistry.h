#pragma once
#include <QString>

namespace kavro::test {

// Every password a test uses (right or wrong) is written, with a label, to a private file of the
// build folder (test-secrets/<program>.tsv, "label<TAB>value" lines), so that the server-log
// scan (scripts/scan-secrets) looks for exactly the values the tests sent, without a second copy
// of them. Returns the value, so a fixture can register where it defines.
QString registerSecret(const QString& label, const QString& value);

// The folder of those files.
QString secretRegistryFolder();

}  // namespace kavro::test
