/*
 * Checks small text helpers with fixed inputs and expected outputs, including edges such as empty
 * text, negative counts, null values and characters outside ASCII.
 */
#include "frame/StringProcedures.h"

#include <gtest/gtest.h>

using namespace kavro::frame;

TEST(SomenteNumeros, KeepsOnlyAsciiDigits) {
    EXPECT_EQ(SomenteNumeros("11.222.333/0001-81"), "11222333000181");
    EXPECT_EQ(SomenteNumeros("a1 b2-c3"), "123");
    EXPECT_EQ(SomenteNumeros(QString::fromUtf8("٣4")), "4");  // digits of other scripts are dropped
    EXPECT_EQ(SomenteNumeros(""), "");
}

TEST(RemoveAcentos, TableOfCases) {
    // With flag 0 the accented letters in the table are replaced; flag 1 also removes certain
    // symbols, so the brackets in "Rua (Centro)" go while the full stop and hyphen stay.
    struct Case { const char* in; quint8 flag; const char* out; };
    const Case cases[] = {
        {"ÉRICO ÚLTIMO", 0, "ERICO ULTIMO"},
        {"você", 0, "você"},                      // ê is not in the table
        {"Ação Pão Ñandú", 0, "Acao Pao Nandu"},
        {"Rua (Centro) n. 5-A", 1, "Rua Centro n. 5-A"},
        {"Rua (Centro) n. 5-A", 0, "Rua (Centro) n. 5-A"},
        {"a<b>c!d@e#f$g%h¨i&j*k_l+m=n{o}p[q]r?s;t:u,v|w\"x~y^z´0`1", 1, "abcdefghijklmnopqrstuvwxyz01"},
        {"æøßý Þ", 1, " Þ"},                        // removed, not transliterated
        {"O'Brien / 10\\2", 1, "O'Brien / 10\\2"},  // apostrophe, slash, backslash stay
    };
    for (const Case& c : cases)
        EXPECT_EQ(RemoveAcentos(QString::fromUtf8(c.in), c.flag), QString::fromUtf8(c.out)) << c.in;
}

TEST(Espacos, CountsAndNonPositive) {
    EXPECT_EQ(Espacos(3), "   ");
    EXPECT_EQ(Espacos(0), "");
    EXPECT_EQ(Espacos(-5), "");
}

TEST(SubstituiCaracter, ReplacesEveryOccurrence) {
    EXPECT_EQ(SubstituiCaracter("1.234.567", '.', ','), "1,234,567");
    EXPECT_EQ(SubstituiCaracter("", '.', ','), "");
}

TEST(Nvl, NullGivesDefaultOtherwiseValue) {
    EXPECT_EQ(Nvl(QVariant(), 5).toInt(), 5);
    EXPECT_EQ(Nvl(0, 5).toInt(), 0);
    // An empty string is a value, not null, so the default is not used; zero counts the same way.
    EXPECT_EQ(Nvl(QString(""), "x").toString(), "");
}

TEST(SubstituiTexto, ReplacementsAreNeverScannedAgain) {
    // Each a turns into two and the search goes on after them. Scanning the new text again would
    // find another a each time and not end.
    EXPECT_EQ(SubstituiTexto("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(SubstituiTexto("abcabc", "bc", "X"), "aXaX");
    EXPECT_EQ(SubstituiTexto("ABC", "b", "x"), "ABC");  // case-sensitive
    EXPECT_EQ(SubstituiTexto("abc", "", "x"), "abc");
    EXPECT_EQ(SubstituiTexto("", "a", "b"), "");
}
