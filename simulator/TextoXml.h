#pragma once
// Text put into the fakes' hand-written XML replies.
#include <string>

namespace kavro::simulator {

// `texto` as XML character data or attribute value ("&", "<", ">" and '"' escaped).
inline std::string escapaXml(const std::string& texto) {
    std::string r;
    r.reserve(texto.size() + texto.size() / 8);
    for (char c : texto) {
        switch (c) {
        case '&': r += "&amp;"; break;
        case '<': r += "&lt;"; break;
        case '>': r += "&gt;"; break;
        case '"': r += "&quot;"; break;
        default: r += c;
        }
    }
    return r;
}

}  // namespace kavro::simulator
