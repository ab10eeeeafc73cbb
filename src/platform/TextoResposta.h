#pragma once
#include <QString>

namespace kavro::platform {

// What an outside service answered, made safe to keep and to show. A reply is read as text from
// bytes nobody checked: it may carry NUL and other control characters, which the database
// refuses and a screen line cannot show, and it may be megabytes long.

// The text with every C0 control character but tab, carriage return and line feed (NUL
// included) replaced by U+FFFD, so it can be stored and shown as it came otherwise.
QString limpaControles(const QString& texto);

// Whether the text has a C0 control character (tab, CR and LF included) or DEL.
bool temControle(const QString& texto);

// A long text as a screen line shows it: its first `limite` characters (a pair of surrogates
// never split) followed by a marker that says how many were left out. A short text is kept.
QString cortaTexto(const QString& texto, int limite = 2000);

// The text of a reply for a line or a row: "(resposta vazia)" for an empty one.
QString textoOuRespostaVazia(const QString& texto);

// A database error's message as a user may read it: its first line, without the statement or the
// piece of it the server quotes ("at or near ...", "LINE 1: ..."), which is no text for a screen.
QString mensagemSemComando(const QString& mensagem);

}  // namespace kavro::platform
