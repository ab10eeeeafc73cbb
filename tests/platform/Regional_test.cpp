/*
 * Checks conversions between values and Brazilian text, and between Unicode text and Windows-1252
 * bytes. The number cases run through one table of value, decimals, grouping and expected text;
 * parsing is checked apart, with an empty result for refused text. The tests share no state and
 * need no database.
 */
#include "platform/CodePage.h"
#include "platform/Regional.h"

#include <gtest/gtest.h>

using namespace kavro::platform;

TEST(Regional, NumbersUseBrazilianSeparators) {
    struct Case { double v; int dec; bool thousands; const char* text; };
    const Case cases[] = {
        {1234567.891, 2, true, "1.234.567,89"}, {1234567.891, 2, false, "1234567,89"},
        {-1234.5, 1, true, "-1.234,5"},         {0.004, 2, true, "0,00"},
        {-0.001, 2, true, "0,00"},              {999, 0, true, "999"},
        {1000, 0, true, "1.000"},
        // Round, large, long and signed zero values, as an export's weights and volumes meet them.
        {1000000, 6, false, "1000000,000000"},  {1e15, 0, true, "1.000.000.000.000.000"},
        {-1000, 0, true, "-1.000"},             {123.4567894, 6, false, "123,456789"},
        {-0.0, 2, false, "0,00"},               {0, 0, false, "0"},
        {-0.0000004, 6, false, "0,000000"},     {-0.0000006, 6, false, "-0,000001"},
        {100, 3, true, "100,000"},
    };
    // The sign is judged after rounding: at six decimals -0.0000004 becomes zero and loses its
    // minus, while -0.0000006 becomes -0,000001 and keeps it.
    for (const Case& c : cases) EXPECT_EQ(Regional::formatNumber(c.v, c.dec, c.thousands), c.text) << c.text;
    EXPECT_DOUBLE_EQ(*Regional::parseNumber("1.234,56"), 1234.56);
    EXPECT_DOUBLE_EQ(*Regional::parseNumber("-3"), -3.0);
    EXPECT_FALSE(Regional::parseNumber("abc").has_value());
}

TEST(Regional, DatesAreDayMonthYear) {
    EXPECT_EQ(Regional::formatDate(QDate(2026, 3, 7)), "07/03/2026");
    EXPECT_EQ(Regional::formatDateTime(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 1))), "07/03/2026 09:05:01");
    EXPECT_EQ(*Regional::parseDate("31/12/2025"), QDate(2025, 12, 31));
    EXPECT_FALSE(Regional::parseDate("2025-12-31").has_value());
    // A signed year is no "yyyy": the server would refuse the date the lookup binds.
    EXPECT_FALSE(Regional::parseDate("05/02/-2050").has_value());
    EXPECT_EQ(Regional::display(QVariant(12.5)), "12,5");
}

TEST(CodePage, Windows1252WithQuestionMarkForTheRest) {
    // The euro sign tells this code page from Latin-1, which has no such character; here it is the
    // single byte 0x80.
    EXPECT_EQ(toWindows1252(QString::fromUtf8("São José €")), QByteArray("S\xe3o Jos\xe9 \x80"));
    EXPECT_EQ(toWindows1252(QString::fromUtf8("Ω日")), QByteArray("??"));
    EXPECT_EQ(toWindows1252(QString::fromUtf8("😀")), QByteArray("?"));  // one character, one "?"
    EXPECT_EQ(fromWindows1252(QByteArray("\xc7\xe3")), QString::fromUtf8("Çã"));
}
