// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The host's text and array services.
#include "host/system/Text.h"

#include "host/system/Array.h"
#include "host/system/Failure.h"
#include "support/CaseNames.h"

#include <gtest/gtest.h>
#include <iomanip>
#include <sstream>

using namespace host::system;

namespace {

// Checks the host's text functions and its string array against fixed results. Formatting and
// pattern matching run from tables of cases through parameterised tests, whose names are made from
// the case itself; the other tests call the functions directly. Two rules run through them:
// positions count from one, with 0 for "not found", and texts are measured in characters, not
// bytes. Bad format codes and array positions out of range raise a Failure, while substr answers a
// position out of range with an empty text.
struct NumberFormatCase {
    std::string codes;
    double value;
    std::string expected;
};

class NumberFormat : public ::testing::TestWithParam<NumberFormatCase> {};

// "W15,ENW,AR" of 250 gives W15ENWAROf250.
std::string numberFormatName(const ::testing::TestParamInfo<NumberFormatCase>& info) {
    std::ostringstream value;
    // The default of six digits would print 1234567 as 1.23457e+06; fifteen keep the number
    // readable in the test's name.
    value << std::setprecision(15) << info.param.value;
    return test_support::caseName(info.param.codes + " of " + value.str());
}

TEST_P(NumberFormat, rendersTheNumber) {
    const NumberFormatCase& c = GetParam();
    EXPECT_EQ(format(c.codes, c.value), c.expected) << c.codes << " of " << c.value;
}

// W15 sets the width and AR aligns right: 250 has three digits, so twelve blanks come before it.
INSTANTIATE_TEST_SUITE_P(RecordCount, NumberFormat,
                         ::testing::Values(NumberFormatCase{"W15,ENW,AR", 0, "              0"},
                                           NumberFormatCase{"W15,ENW,AR", 1, "              1"},
                                           NumberFormatCase{"W15,ENW,AR", 250, "            250"},
                                           NumberFormatCase{"W15,ENW,AR", 1234567,
                                                            "        1234567"}),
                         numberFormatName);

// An odd blank goes to the right: one digit in width 4 leaves three blanks, one before and two
// after, and 100 gets its single blank behind it.
INSTANTIATE_TEST_SUITE_P(Centred, NumberFormat,
                         ::testing::Values(NumberFormatCase{"W4,AC", 0, " 0  "},
                                           NumberFormatCase{"W4,AC", 7, " 7  "},
                                           NumberFormatCase{"W4,AC", 50, " 50 "},
                                           NumberFormatCase{"W4,AC", 100, "100 "}),
                         numberFormatName);

// Without an alignment code a number stands at the right. EZ fills with zeros after the sign, so
// -42 in width 6 becomes -00042, while E$ puts its sign directly before the digits. EB turns zero
// into blanks. A number wider than its field is written whole, even 1e20, and without an exponent.
INSTANTIATE_TEST_SUITE_P(
    OtherCodes, NumberFormat,
    ::testing::Values(NumberFormatCase{"W10.2", 3.14159, "      3.14"},
                      NumberFormatCase{"W10.2,AL", -2.5, "-2.50     "},
                      NumberFormatCase{"w6,ar", 12, "    12"},         // codes in any case
                      NumberFormatCase{"W8,EC", 1234567, "1,234,567"}, // too wide: never cut
                      NumberFormatCase{"W6,EZ", -42, "-00042"},
                      NumberFormatCase{"W5,E$", 5, "   $5"},
                      NumberFormatCase{"W6,E*", 12, "****12"},
                      NumberFormatCase{"W6,EB", 0, "      "}, NumberFormatCase{"", 0.1, "0.1"},
                      NumberFormatCase{"W3", 1e20, "100000000000000000000"}),
    numberFormatName);

TEST(TextFormat, recordCountReadsWithoutItsLeadingBlanks) {
    // The count is a 64-bit integer here, not a double as in the tables above, and must format the
    // same way.
    for (const auto& [count, text] : std::vector<std::pair<int64_t, std::string>>{
             {0, "0"}, {1, "1"}, {250, "250"}, {1234567, "1234567"}}) {
        EXPECT_EQ(ltrim(format("W15,ENW,AR", count)) + " records", text + " records");
    }
}

TEST(TextFormat, shapesTexts) {
    EXPECT_EQ(format("W6,AR", std::string("ab")), "    ab");
    // Without an alignment code a text stands at the left, unlike a number.
    EXPECT_EQ(format("W6", std::string("ab")), "ab    ");
    EXPECT_EQ(format("W5,CU", std::string("abc")), "ABC  ");
    EXPECT_EQ(format("CC", std::string("hello wide world")), "Hello Wide World");
    EXPECT_EQ(format("W5,AC", std::string("éà")), " éà  "); // counts characters, not bytes
}

TEST(TextFormat, unknownCodesRaiseAFailure) {
    // The list mixes unknown letters with known ones whose argument is missing or malformed. Each
    // must raise a failure, not be skipped, even though the value itself is fine.
    for (const std::string codes : {"Q1", "W1.x", "AZ", "E", "EQ", "W-3", "CZ"}) {
        EXPECT_THROW(format(codes, 1.0), Failure) << codes;
    }
}

TEST(TextServices, trimsDropBlanksAndRTrimTabsToo) {
    EXPECT_EQ(ltrim("   a b  "), "a b  ");
    EXPECT_EQ(ltrim("\ta"), "\ta");
    EXPECT_EQ(rTrim("a b \t \t"), "a b");
    EXPECT_EQ(rTrim(" \t "), "");
    EXPECT_EQ(ltrim(""), "");
}

// A file name printed as a line for a script: breaks and terminal sequences are control
// characters; bytes that are not UTF-8 (a Latin-1 folder) are a name's own.
TEST(TextServices, controlCharactersAreToldFromOtherBytes) {
    using namespace std::string_literals;
    // The s suffix keeps the literal's full length. A lone \xc2 or a Latin-1 \xfc is not valid
    // UTF-8 and must not be taken for a control character.
    for (const std::string& text : {"/home/a/Document1.docx"s, "/home/Z\xfcrich/D.docx"s,
                                    "/home/Z\xc3\xbcrich/D.docx"s, "C:\\x"s, "\xc2"s}) {
        EXPECT_FALSE(holdsAControlCharacter(text)) << text;
    }
    // In UTF-8, \xc2\x80 and \xc2\x9b are the control characters U+0080 and U+009B, so looking at
    // single bytes below 0x20 is not enough. The digits after \x9b are escaped because they would
    // otherwise be read as part of it. "\0"s holds one zero byte; without the suffix it would be
    // an empty text.
    for (const std::string& text : {"a\nb"s, "a\tb"s, "a\rb"s, "a\x7f"s, "a\x1b[2J"s,
                                    "a\xc2\x9b\x33\x31m"s, "a\xc2\x80"s, "\0"s}) {
        EXPECT_TRUE(holdsAControlCharacter(text)) << text;
    }
}

TEST(TextServices, searchCountsFromOneAndGivesZeroWhenAbsent) {
    const std::string bad = ",OLEOBJ,BINARYBLOB,GRAPHIC,";
    EXPECT_EQ(search(bad, "OLEOBJ"), 2);
    // The leading comma is position 1 and BINARYBLOB starts at 9, so its BLOB starts at 15.
    EXPECT_EQ(search(bad, "BLOB"), 15); // a part of a name is found too
    EXPECT_EQ(search(bad, "ALPHA"), 0);
    EXPECT_EQ(search(bad, "oleobj"), 0); // exact case
    // The ß is the fourth character but the fifth byte, since ü takes two bytes.
    EXPECT_EQ(search("Grüße", "ße"), 4); // characters, not bytes
    EXPECT_EQ(search("abc", ""), 0);
}

// In a pattern, ".." stands for a run of characters, which may be empty. runs lists the text each
// one took, from left to right.
struct MatchCase {
    std::string text;
    std::string pattern;
    bool matches;
    std::vector<std::string> runs;
};

class Match : public ::testing::TestWithParam<MatchCase> {};

TEST_P(Match, findsTheMiddleAndReturnsTheRunsAroundIt) {
    const MatchCase& c = GetParam();
    std::vector<std::string> runs;
    EXPECT_EQ(match(c.text, c.pattern, &runs), c.matches) << c.text << " ~ " << c.pattern;
    // The runs are compared only for a match; what a failed match leaves in them is not laid down
    // here.
    if (c.matches) {
        EXPECT_EQ(runs, c.runs);
    }
}

// A pattern without ".." must equal the whole text, so "ab" fails on "abc". An earlier run takes
// as little as it can: "..=.." splits key=value=more at the first equals sign. Fixed parts may not
// overlap, so "x..x" needs two x's.
INSTANTIATE_TEST_SUITE_P(
    Cases, Match,
    ::testing::Values(
        MatchCase{"Microsoft Word - Document1", "..Microsoft Word..", true, {"", " - Document1"}},
        MatchCase{"Paradox - Microsoft Word", "..Microsoft Word..", true, {"Paradox - ", ""}},
        MatchCase{"Microsoft Word", "..Microsoft Word..", true, {"", ""}},
        MatchCase{"Microsoft Excel", "..Microsoft Word..", false, {}},
        MatchCase{"", "..Microsoft Word..", false, {}},
        MatchCase{"microsoft word", "..Microsoft Word..", false, {}},
        MatchCase{"abc", "abc", true, {}}, MatchCase{"abc", "ab", false, {}},
        MatchCase{"a-b-c", "a..c", true, {"-b-"}},
        MatchCase{"key=value=more", "..=..", true, {"key", "value=more"}},
        MatchCase{"x", "x..x", false, {}}, MatchCase{"anything", "..", true, {"anything"}}),
    [](const ::testing::TestParamInfo<MatchCase>& p) {
        return test_support::caseName(p.param.text + " by " + p.param.pattern) +
               (p.param.matches ? "Matches" : "Fails");
    });

TEST(TextServices, strvalIsPlainDecimal) {
    EXPECT_EQ(strval(250.0), "250");
    EXPECT_EQ(strval(0.1), "0.1");
    EXPECT_EQ(strval(-12.5), "-12.5");
    // Negative zero loses its sign.
    EXPECT_EQ(strval(-0.0), "0");
    // Large values are written out in full and never with an exponent.
    EXPECT_EQ(strval(1e21), "1000000000000000000000");
    EXPECT_EQ(strval(int64_t{-7}), "-7");
    EXPECT_EQ(strval(true), "True");
}

TEST(TextServices, upperAndSubstrWorkOnCharacters) {
    EXPECT_EQ(upper("müller o'brien"), "MÜLLER O'BRIEN");
    EXPECT_EQ(substr("Grüße", 3, 2), "üß");
    EXPECT_EQ(substr("abc", 2), "bc");
    // A length past the end is cut to what is there; a start past the end, or at 0, gives an empty
    // text and no failure.
    EXPECT_EQ(substr("abc", 1, 10), "abc");
    EXPECT_EQ(substr("abc", 4), "");
    EXPECT_EQ(substr("abc", 0), "");
    EXPECT_EQ(length("Grüße"), 5);
}

TEST(ArrayService, growsShrinksFindsAndClosesGaps) {
    Array fields;
    EXPECT_EQ(fields.size(), 0);
    fields.setSize(3);
    EXPECT_EQ(fields.size(), 3);
    fields[1] = "Name";
    fields[2] = "Photo";
    fields[3] = "City";
    EXPECT_EQ(fields.indexOf("Photo"), 2);
    EXPECT_EQ(fields.indexOf("Nowhere"), 0);
    // Removing place 2 moves "City" from 3 down to 2 and the size to 2, which is why the next
    // append lands at 3.
    fields.remove(fields.indexOf("Photo"));
    EXPECT_EQ(fields.values(), (std::vector<std::string>{"Name", "City"}));
    fields.append("Zip");
    EXPECT_EQ(fields[3], "Zip");
    fields.setSize(1);
    EXPECT_EQ(fields.values(), (std::vector<std::string>{"Name"}));
    // The size is 1 here, so 0 and 2 lie just outside on either side. Since indexOf gives 0 for an
    // absent value, using that result unchecked as an index raises a failure.
    EXPECT_THROW(fields[0], Failure);
    EXPECT_THROW(fields[2], Failure);
    EXPECT_THROW(fields.remove(5), Failure);
    EXPECT_THROW(fields.setSize(-1), Failure);
}

} // namespace
