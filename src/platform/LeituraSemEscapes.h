#pragma once
#include <QString>
#include <optional>
#include <vector>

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
// all. Undoing a layer is linear in the text's length, and keeps in memory one mark per escape
// (not one per character: replies can be megabytes). A reading made from another keeps a pointer
// to it, which must outlive it.
class LeituraSemEscapes {
public:
    // The text as received, nothing undone.
    explicit LeituraSemEscapes(const QString& texto) : m_texto(texto) {}

    // This reading with one more layer of escapes undone; nullopt when the text has no escape of
    // the kind (the reading would be this one again).
    std::optional<LeituraSemEscapes> desfaz(Escape escape) const;

    const QString& texto() const { return m_texto; }

    // Where the character at `posicao` of the reading starts in the text as received; the
    // reading's end (`texto().size()`) gives the received text's end.
    qsizetype origem(qsizetype posicao) const;

    // From a mark on, up to the next, each character of the reading is one character of the
    // reading it was made from (`anterior` the position there of the character at `aqui`).
    struct Marco {
        qsizetype aqui = 0;
        qsizetype anterior = 0;
    };

private:
    LeituraSemEscapes(QString texto, std::vector<Marco> marcos, const LeituraSemEscapes* anterior)
        : m_texto(std::move(texto)), m_marcos(std::move(marcos)), m_anterior(anterior) {}

    QString m_texto;
    std::vector<Marco> m_marcos;
    const LeituraSemEscapes* m_anterior = nullptr;
};

}  // namespace kavro::platform
