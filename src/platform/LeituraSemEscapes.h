#pragma once
#include "platform/MapaDeOrigens.h"

#include <QString>
#include <optional>

namespace kavro::platform {

// The escapes a service may write a text with:
// - Json: inside a JSON string, "\uXXXX" (hex in either case, any character, a pair of them for
//   a character beyond the basic plane), "\/", "\"", "\\" and the short escapes of controls;
// - Percentual: URL and form encoding, "%XX" (hex in either case) of UTF-8 bytes (of Latin-1
//   ones where the bytes form no UTF-8 character) and "+" for a blank;
// - Xml: the character references "&amp;", "&lt;", "&gt;", "&quot;", "&apos;", "&#225;", "&#xE1;".
enum class Escape { Json, Percentual, Xml };

// A text read with escapes undone, each character of the reading knowing where it starts in the
// text as received: what is found in the reading is cut out of the received text, escapes and
// all. Undoing a layer is linear in the text's length, and keeps in memory a few bits a
// character (platform/MapaDeOrigens.h), however many escapes the text holds: replies can be
// megabytes. A reading made from another keeps a pointer to it, which must outlive it.
class LeituraSemEscapes {
public:
    // The text as received, nothing undone.
    explicit LeituraSemEscapes(const QString& texto) : m_texto(texto) {}

    // This reading with one more layer of escapes undone; nullopt when the text has no escape of
    // the kind (the reading would be this one again).
    std::optional<LeituraSemEscapes> desfaz(Escape escape) const {
        QString espaco;
        return desfaz(escape, espaco);
    }
    // The same, written into the memory of `espaco` (a text no longer needed, which the reading
    // takes; left as it was when there is no reading) when it is large enough: a reply's readings
    // one after the other touch no new pages (megabytes each).
    std::optional<LeituraSemEscapes> desfaz(Escape escape, QString& espaco) const;

    const QString& texto() const { return m_texto; }
    // The text taken out of the reading, its memory for another (`desfaz`).
    QString tiraTexto() && { return std::move(m_texto); }

    // Where the character at `posicao` of the reading starts in the text as received; the
    // reading's end (`texto().size()`) gives the received text's end.
    qsizetype origem(qsizetype posicao) const;

    // That, and the last position of the reading, at most `alcance` further, up to which each
    // character starts as far after it in the received text as it is after `posicao` in the
    // reading (no escape in between, in this reading nor in those it was made from): a search
    // that finds many occurrences looks few of them up. The look-up goes no further than
    // `alcance`, so it stays short where escapes are dense.
    struct Trecho {
        qsizetype noTexto = 0;
        qsizetype umParaUmAte = 0;
    };
    Trecho trecho(qsizetype posicao, qsizetype alcance) const;

private:
    LeituraSemEscapes(QString texto, MapaDeOrigens origens, const LeituraSemEscapes* anterior)
        : m_texto(std::move(texto)), m_origens(std::move(origens)), m_anterior(anterior) {}

    QString m_texto;
    MapaDeOrigens m_origens;  // into the reading it was made from
    const LeituraSemEscapes* m_anterior = nullptr;
};

}  // namespace kavro::platform
