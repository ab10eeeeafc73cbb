#pragma once
// Lets GoogleTest show texts and lists of texts as text when a comparison fails.
#include <QString>
#include <QStringList>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }
inline void PrintTo(const QStringList& lista, std::ostream* os) {
    *os << '{';
    for (const QString& t : lista) *os << "\n  \"" << t.toStdString() << '"';
    *os << " }";
}
QT_END_NAMESPACE
