/*
 * Checks a libpq connection string and either returns it untouched or throws
 * std::invalid_argument. A blank string is refused first, then one holding a semicolon, then a
 * URI.
 */
#include "ConnectionString.h"

#include <stdexcept>

namespace {
[[noreturn]] void refuse(const QString& text) { throw std::invalid_argument(text.toStdString()); }

bool isUri(const QString& conninfo) {
    const QString start = conninfo.trimmed();
    return start.startsWith("postgresql://", Qt::CaseInsensitive) || start.startsWith("postgres://", Qt::CaseInsensitive);
}
}  // namespace

QString qpsqlConnectOptions(const QString& conninfo) {
    if (conninfo.trimmed().isEmpty()) refuse("A cadeia de conexão está vazia.");
    if (conninfo.contains(u';'))
        refuse("A cadeia de conexão não pode conter \";\": o driver PostgreSQL do Qt o trocaria por um espaço. "
               "Use um arquivo de senhas (passfile) ou um serviço (service) para esse valor.");
    if (isUri(conninfo))
        refuse("Informe a conexão na forma chave=valor (host=... dbname=... user=...), não como URI postgresql://.");
    return conninfo;
}
