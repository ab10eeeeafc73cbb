#pragma once
#include <QByteArray>

namespace kavro::platform {

// A reply's body with the content coding the server applied (its Content-Encoding) undone.
struct ConteudoDecodificado {
    enum class Falha {
        Nenhuma,
        NaoAceita,    // a coding not undone here: br, compress, an unknown one, or several stacked
        Corrompida,   // compressed data damaged, cut short or followed by stray bytes
        GrandeDemais  // it inflates past the cap
    };
    Falha falha = Falha::Nenhuma;
    QByteArray corpo;  // empty on a failure
};

// Undoes the coding `contentEncoding` names (the header's value as received, empty when there was
// none): "gzip" (also "x-gzip", one member or several) and "deflate", zlib-wrapped or raw, as
// servers send either under that name; "identity" is no coding. An empty body stays empty
// whatever its coding. The result holds at most `limite` bytes: inflation goes a piece at a time
// and stops as soon as it passes them, so a few megabytes that would inflate to gigabytes take no
// more memory than the cap.
ConteudoDecodificado decodificaConteudo(const QByteArray& corpo, const QByteArray& contentEncoding, qint64 limite);

}  // namespace kavro::platform
