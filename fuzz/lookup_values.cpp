// The values a user types into a lookup's search box, read as Brazilian numbers ("1.234,56")
// and dates ("dd/mm/yyyy"): by the regional settings and by the lookup's search condition.
#include "FuzzText.h"
#include "frame/LookupSql.h"
#include "platform/Errors.h"
#include "platform/Regional.h"

#include <QDate>
#include <QRegularExpression>

#include <cmath>

using namespace kavro;
using fuzz::require;
namespace Regional = platform::Regional;

namespace {

void checkDate(const QString& typed) {
    const auto date = Regional::parseDate(typed);
    if (!date) return;
    require(date->isValid(), "a date read is valid", typed);
    const QString shown = Regional::formatDate(*date);
    require(shown.size() == 10, "a date read is shown as dd/mm/yyyy", typed);
    const auto again = Regional::parseDate(shown);
    require(again && *again == *date, "a date shown reads back as the same date", typed);
}

void checkNumber(const QString& typed) {
    const auto value = Regional::parseNumber(typed);
    if (!value || !std::isfinite(*value)) return;
    // A number as a screen shows it reads back as a number shown the same way.
    const QString shown = Regional::display(QVariant(*value));
    const auto again = Regional::parseNumber(shown);
    require(again.has_value(), "a number shown reads back", typed);
    require(Regional::display(QVariant(*again)) == shown, "a number shown reads back as the same number", typed);
    for (int decimals : {0, 2, 6}) {
        const auto fixed = Regional::parseNumber(Regional::formatNumber(*value, decimals, true));
        require(fixed.has_value(), "a number with thousands separators reads back", typed);
        require(std::fabs(*fixed - *value) <= 0.5 * std::pow(10.0, -decimals) * (1 + 1e-9) + std::fabs(*value) * 1e-15,
                "a formatted number reads back within its rounding", typed);
    }
}

frame::SearchCondition searchOrError(const frame::SearchColumn& column, const QString& operador, const QString& typed,
                                     bool* refused) {
    *refused = false;
    try {
        return frame::searchCondition(column, frame::CaseMode::Maiusculas, operador, typed);
    } catch (const AppError&) {
        *refused = true;
        return {};
    }
}

// A comparison on a number or date column binds the value typed: its SQL text is the same
// whatever was typed, and the bound value is a plain number or an ISO date.
void checkSearch(const QString& typed) {
    static const QRegularExpression plainNumber("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$");
    bool refused = false;
    const frame::SearchColumn number{"valor", QMetaType::fromType<double>()};
    const auto byNumber = searchOrError(number, ">=", typed, &refused);
    if (!refused) {
        require(byNumber.sql == R"(WHERE "valor" >= CAST(:PESQUISA AS numeric))", "the number search's SQL is fixed", typed);
        const QString bound = byNumber.value.toString();
        require(bound.isEmpty() == typed.trimmed().isEmpty(), "only an empty text binds no number", typed);
        require(bound.isEmpty() || plainNumber.match(bound).hasMatch(), "the bound number is plain", typed);
    }
    const frame::SearchColumn date{"data", QMetaType::fromType<QDate>()};
    const auto byDate = searchOrError(date, "=", typed, &refused);
    if (!refused) {
        require(byDate.sql == R"(WHERE CAST("data" AS date) = CAST(:PESQUISA AS date))", "the date search's SQL is fixed",
                typed);
        const QString bound = byDate.value.toString();
        if (!bound.isEmpty()) {
            const QDate iso = QDate::fromString(bound, Qt::ISODate);
            require(iso.isValid(), "the bound date is an ISO date", typed);
            require(Regional::parseDate(typed) == iso, "the bound date is the date typed", typed);
        }
    }
    const frame::SearchColumn text{"nome", QMetaType::fromType<QString>()};
    const auto byText = searchOrError(text, frame::kContendo, typed, &refused);
    if (!refused)
        require(byText.sql == R"(WHERE Upper("nome") LIKE :PESQUISA ESCAPE '')", "the text search's SQL is fixed", typed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString typed = fuzz::textOf(data, size);
    checkDate(typed);
    checkNumber(typed);
    checkSearch(typed);
    return 0;
}
