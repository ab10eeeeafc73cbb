#pragma once
#include <QChar>
#include <QString>

#include "platform/Errors.h"

namespace kavro::routing {

// Fill-and-cut rules of the planners' fixed-width fields.

// Puts `preenchimento` in front while the text is shorter than `largura`, then keeps the first
// `largura` characters (a longer text is cut to its first characters).
QString completaEsquerda(const QString& texto, int largura, const QString& preenchimento = QStringLiteral(" "));
// Appends `preenchimento` while the text is shorter than `largura`, then keeps the first
// `largura` characters.
QString completaDireita(const QString& texto, int largura, const QString& preenchimento = QStringLiteral(" "));

// The Pathfind field rule: blanks and control characters around the value are removed; kind 'A'
// appends blanks up to the width, kind 'N' puts '0' in front (the value stays text, so a sign
// or a point keeps its place), any other kind adds nothing; with `corta`, only the first
// `largura` characters are kept.
QString formataCampo(const QString& valor, QChar tipo, int largura, bool corta);
// The same rule with the cut, appended to `destino` (no text of its own is built).
void acrescentaCampo(QString& destino, QStringView valor, QChar tipo, int largura);

// What keeps a number out of a field of the Pathfind files.
enum class ProblemaNumero { Nenhum, Negativo, NaoCabe };
// The number as `ajustaNumero` writes it (blanks around removed, idle decimals dropped while it
// is too long), a view into `valor`; `problema` says when it cannot be written.
QStringView numeroParaCampo(QStringView valor, int largura, ProblemaNumero& problema);

// The errors of a number that a field cannot hold, naming its owner ("Pedido 123") and its field.
AppError numeroNegativo(const QString& dono, const QString& campo, const QString& valor);
AppError numeroNaoCabe(const QString& dono, const QString& campo, const QString& valor, int largura);

// A number written in a field of `largura` characters without losing its value: as it is when
// it fits, else without as many trailing decimal zeros (and then the bare point) as needed.
// Throws AppError naming `dono` (e.g. "Pedido 123") and `campo` when the number is negative
// (the fields carry no sign) or does not fit; a number is never cut from the right.
QString ajustaNumero(const QString& valor, int largura, const QString& campo, const QString& dono);

// `ajustaNumero` and then `formataCampo` with cut: the number field of the Pathfind files.
QString formataNumero(const QString& valor, QChar tipo, int largura, const QString& campo, const QString& dono);

}  // namespace kavro::routing
