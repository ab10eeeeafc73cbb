#pragma once
// A fixture value as an SQL literal. Only for values the tests write themselves: the program's
// own statements bind their values.
#include <QString>
#include <QVariant>

namespace kavro::test {

inline QString literalSql(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return "NULL";
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return v.toString();
    default:
        return "'" + v.toString().replace("'", "''") + "'";
    }
}

}  // namespace kavro::test
