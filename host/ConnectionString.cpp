#include "ConnectionString.h"

#include <stdexcept>

namespace {
QString readValue(const QString& text, qsizetype& i) {
    QString value;
    if (i < text.size() && text[i] == '\'') {
        for (++i; i < text.size() && text[i] != '\''; ++i) {
            if (text[i] == '\\' && i + 1 < text.size()) ++i;
            value += text[i];
        }
        if (i >= text.size()) throw std::invalid_argument("unterminated quoted value in the connection string");
        ++i;
        return value;
    }
    for (; i < text.size() && !text[i].isSpace(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
        value += text[i];
    }
    return value;
}
}  // namespace

QMap<QString, QString> parseConnectionString(const QString& text) {
    QMap<QString, QString> pairs;
    qsizetype i = 0;
    while (true) {
        while (i < text.size() && text[i].isSpace()) ++i;
        if (i >= text.size()) break;
        qsizetype eq = text.indexOf('=', i);
        if (eq < 0) throw std::invalid_argument("missing '=' in the connection string");
        QString key = text.mid(i, eq - i).trimmed();
        if (key.isEmpty() || key.contains(' ')) throw std::invalid_argument("malformed key in the connection string");
        i = eq + 1;
        while (i < text.size() && text[i].isSpace()) ++i;
        pairs.insert(key, readValue(text, i));
    }
    return pairs;
}
