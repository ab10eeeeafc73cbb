// The text of the numeric edit (typed, pasted or set by a screen) read into its value, and the
// value written back as the edit shows it.
#include "FuzzText.h"
#include "frame/TNumEdit.h"
#include "platform/Regional.h"

#include <cmath>

using namespace kavro;
using frame::TNumEdit;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte picks the edit's number of decimals, the rest is the text.
    const int decimals = data[0] % 7;
    const QString text = fuzz::textOf(data + 1, size - 1);
    const double value = TNumEdit::TextoParaValor(text);
    require(!std::isnan(value), "a text never reads as NaN", text);
    require(value >= 0 || text.startsWith('-'), "only a leading minus makes the value negative", text);
    if (!std::isfinite(value)) return 0;
    // Writing the value and reading it again settles after one round: what the edit shows on
    // getting the focus is what it shows the next time.
    for (bool thousands : {false, true}) {
        const QString shown = platform::Regional::formatNumber(value, decimals, thousands);
        const double read = TNumEdit::TextoParaValor(shown);
        require(platform::Regional::formatNumber(read, decimals, thousands) == shown,
                "a value written and read again is written the same", text);
        require(std::fabs(read - value) <= 0.5 * std::pow(10.0, -decimals) * (1 + 1e-9) + std::fabs(value) * 1e-15,
                "a value written and read again keeps its rounding", text);
    }
    return 0;
}
