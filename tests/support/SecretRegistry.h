#pragma once
#include <QString>

namespace kavro::test {

// Every password a test uses (right or wrong) is written, with a label, to a private file of the
// build folder (test-secrets/<program>.tsv, "label<TAB>value" lines), so that the server-log
// scan (scripts/scan-secrets) looks for exactly the values the tests sent, without a second copy
// of them. Returns the value, so a fixture can register where it defines.
QString registerSecret(const QString& label, const QString& value);

// A service may echo a credential in its answer, and the system keeps answers as they came. A
// test that stores such an answer on purpose registers the secret with its own database (the
// run's, by default): there the scan does not count the value in the server log; in any other
// database and in the captured output it still counts. Returns the value.
QString registerStoredEcho(const QString& label, const QString& value, const QString& database = QString());

// The folder of those files.
QString secretRegistryFolder();

}  // namespace kavro::test
