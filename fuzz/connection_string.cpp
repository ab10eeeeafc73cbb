// The host's connection string: refused with a text for the user, or handed to libpq as written.
// Qt's PostgreSQL driver puts a blank in front of the connect options; for every string the host
// accepts, libpq must read the same settings with that blank as without it.
#include "ConnectionString.h"
#include "FuzzText.h"

#include <libpq-fe.h>

#include <QByteArray>
#include <QList>
#include <QPair>

#include <stdexcept>

using kavro::fuzz::require;

namespace {

// libpq's reading of a connection string: its settings, or nothing when libpq refuses it.
struct Reading {
    bool read = false;
    QList<QPair<QByteArray, QByteArray>> settings;
    bool operator==(const Reading&) const = default;
};

Reading libpqReads(const QByteArray& conninfo) {
    Reading reading;
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(conninfo.constData(), &error);
    if (error) PQfreemem(error);
    if (!options) return reading;
    reading.read = true;
    for (PQconninfoOption* o = options; o->keyword; ++o)
        if (o->val) reading.settings.append({QByteArray(o->keyword), QByteArray(o->val)});
    PQconninfoFree(options);
    return reading;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString conninfo = kavro::fuzz::textOf(data, size);
    QString options;
    try {
        options = qpsqlConnectOptions(conninfo);
    } catch (const std::invalid_argument& refused) {
        require(QByteArray(refused.what()).size() > 0, "a refusal says why", conninfo);
        return 0;
    }
    require(options == conninfo, "an accepted string is handed over unchanged", conninfo);
    require(!options.contains(u';'), "an accepted string has no ';'", conninfo);
    require(!options.trimmed().isEmpty(), "an accepted string is not empty", conninfo);
    const QByteArray bytes = options.toUtf8();
    if (bytes.contains('\0')) return 0;  // libpq reads a C string: it ends at the first NUL
    require(libpqReads(" " + bytes) == libpqReads(bytes), "the driver's leading blank changes nothing", conninfo);
    return 0;
}
