// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Tables written by pxlib and shapelib, read back through the host's table cursor.
#include "TableFixtures.h"
#include "host/data/CodePage.h"
#include "host/data/TCursor.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

using fixtures::Cell;
using fixtures::Column;
using fixtures::Row;
using fixtures::TableDir;
using host::data::TCursor;

namespace {

// One value on its way through a table: what is written to a column of one type, and the text the
// cursor must give back. Both the Paradox and the dBASE cases use it. A written value of nullopt
// leaves the field blank.
struct ValueCase {
    const char* label;
    Column column;
    Cell written;
    std::string expected;
};

std::ostream& operator<<(std::ostream& out, const ValueCase& c) {
    return out << c.label;
}

// Numbers its lines so that no two are alike: a block that is lost, repeated or read out of order
// changes the text, which a run of one letter would not show.
std::string bigText(size_t size) {
    std::string text;
    for (size_t i = 0; text.size() < size; ++i) {
        text += "line " + std::to_string(i) + " of a long memo, with ü and é.\r\n";
    }
    text.resize(size);
    return text;
}

std::string repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

// Reads the one value of a one-column, one-record table.
std::string readBack(const TableDir& dir, const std::string& table) {
    TCursor cursor(dir.session());
    // The checks are non-fatal because a fatal one can only be used in a function that returns
    // void. Fields are numbered from 1.
    EXPECT_TRUE(cursor.open(table));
    EXPECT_EQ(cursor.nRecords(), 1);
    EXPECT_TRUE(cursor.first());
    return cursor.value(1);
}

// Bytes this process has read from files so far (Linux keeps the count).
long long bytesReadSoFar() {
    // The file holds pairs of a key with a colon and a number. The rchar entry counts bytes handed
    // over by read calls, including those served from the page cache, so a warm cache does not
    // change the measurements.
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value) {
        if (key == "rchar:") {
            return value;
        }
    }
    // Stands for "no count available"; a caller has to rule it out before taking a difference.
    return -1;
}

// Adds nothing to its base but a suite name of its own, which lets the dBASE cases further down
// reuse the same labels.
class ParadoxValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ParadoxValue, readsBackInTheHostTextForm) {
    const ValueCase& c = GetParam();
    TableDir dir;
    dir.paradox("T.DB", {c.column}, {{c.written}});
    EXPECT_EQ(readBack(dir, "T"), c.expected);
}

// Serves as both the written and the expected value in the two suites, so the memo must survive
// byte for byte, line ends included.
const std::string memo100k = bigText(100 * 1024);

// Currency shows two decimals: 0.125 is an exact tie and goes to the even 0.12, while 2.675 is
// held as slightly less and gives 2.67. A value that rounds to zero loses its minus sign, so
// -0.004 reads 0.00. Large numbers are written out without an exponent, and BCD is padded to the
// column's decimals, -7.5 giving -7.50. Binary values come back as capital hex digits, two a byte;
// their strings are built with a length because a zero byte would otherwise end them.
INSTANTIATE_TEST_SUITE_P(
    EveryType, ParadoxValue,
    ::testing::Values(
        ValueCase{"alpha", {"A", "ALPHA", 20}, "Smith", "Smith"},
        ValueCase{"alphaAccents", {"A", "ALPHA", 30}, "Zoë Brontë, Müller", "Zoë Brontë, Müller"},
        ValueCase{"alphaQuotes", {"A", "ALPHA", 30}, "O'Brien \"Bob\"", "O'Brien \"Bob\""},
        ValueCase{"alphaFull", {"A", "ALPHA", 5}, "ABCDE", "ABCDE"},
        ValueCase{"alphaBlank", {"A", "ALPHA", 20}, std::nullopt, ""},
        ValueCase{"number", {"N", "NUMBER"}, "1234.5", "1234.5"},
        ValueCase{"numberNegative", {"N", "NUMBER"}, "-0.25", "-0.25"},
        ValueCase{"numberZero", {"N", "NUMBER"}, "0", "0"},
        ValueCase{"numberLarge", {"N", "NUMBER"}, "1e20", "100000000000000000000"},
        ValueCase{"numberBlank", {"N", "NUMBER"}, std::nullopt, ""},
        ValueCase{"date", {"D", "DATE"}, "2024-01-31", "01/31/2024"},
        ValueCase{"dateLeap", {"D", "DATE"}, "2000-02-29", "02/29/2000"},
        ValueCase{"dateBlank", {"D", "DATE"}, std::nullopt, ""},
        ValueCase{"short", {"S", "SHORT"}, "-42", "-42"},
        ValueCase{"long", {"L", "LONG"}, "123456789", "123456789"},
        ValueCase{"longNegative", {"L", "LONG"}, "-5", "-5"},
        ValueCase{"currency", {"C", "CURRENCY"}, "1234.5", "1234.50"},
        ValueCase{"currencyNegative", {"C", "CURRENCY"}, "-3", "-3.00"},
        ValueCase{"currencyTieRoundsToEven", {"C", "CURRENCY"}, "0.125", "0.12"},
        ValueCase{"currencyBelowItsDecimal", {"C", "CURRENCY"}, "2.675", "2.67"},
        ValueCase{"currencyNegativeCent", {"C", "CURRENCY"}, "-0.004", "0.00"},
        ValueCase{"currencyLarge", {"C", "CURRENCY"}, "1e20", "100000000000000000000.00"},
        ValueCase{"logicalTrue", {"B", "LOGICAL"}, "T", "True"},
        ValueCase{"logicalFalse", {"B", "LOGICAL"}, "F", "False"},
        ValueCase{"logicalBlank", {"B", "LOGICAL"}, std::nullopt, ""},
        ValueCase{"memoInRecord", {"M", "MEMO", 20}, "short note", "short note"},
        ValueCase{"memoShared", {"M", "MEMO", 20}, std::string(300, 'x'), std::string(300, 'x')},
        ValueCase{
            "memoAccents", {"M", "MEMO", 11}, "Grüße aus Köln, ça va?", "Grüße aus Köln, ça va?"},
        ValueCase{"memo100k", {"M", "MEMO", 20}, memo100k, memo100k},
        ValueCase{"memoBlank", {"M", "MEMO", 20}, std::nullopt, ""},
        ValueCase{"fmtMemo", {"F", "FMTMEMO", 20}, std::string(5000, 'f'), std::string(5000, 'f')},
        ValueCase{"binaryBlob", {"X", "BINARYBLOB", 10}, std::string("\x00\x01\xFF", 3), "0001FF"},
        ValueCase{"oleObject", {"O", "OLEOBJ", 10}, std::string(20, '\x7F'), repeat("7F", 20)},
        ValueCase{"graphic", {"G", "GRAPHIC", 10}, std::string("\x89PNG", 4), "89504E47"},
        ValueCase{"time", {"T", "TIME"}, "13:45:10", "13:45:10"},
        ValueCase{"timeMidnight", {"T", "TIME"}, "00:00:00", "00:00:00"},
        ValueCase{"timestamp", {"TS", "TIMESTAMP"}, "2024-01-31 13:45:10", "01/31/2024 13:45:10"},
        ValueCase{"autoInc", {"I", "AUTOINC"}, "7", "7"},
        ValueCase{"bcd", {"P", "BCD", 0, 2}, "123.45", "123.45"},
        ValueCase{"bcdNegative", {"P", "BCD", 0, 2}, "-7.5", "-7.50"},
        ValueCase{"bcdNegativeWhole", {"P", "BCD", 0, 2}, "-12", "-12.00"},
        ValueCase{"bcdSevenDigits", {"P", "BCD", 0, 2}, "12345.67", "12345.67"},
        ValueCase{"bcdNoDecimals", {"P", "BCD", 0, 0}, "12", "12"},
        ValueCase{"bcdNoDecimalsNegative", {"P", "BCD", 0, 0}, "-12", "-12"},
        ValueCase{"bcdNoDecimalsZero", {"P", "BCD", 0, 0}, "0", "0"},
        ValueCase{"bcdNegativeZero", {"P", "BCD", 0, 2}, "-0", "0.00"},
        ValueCase{"bcdNegativeZeroNoDecimals", {"P", "BCD", 0, 0}, "-0", "0"},
        ValueCase{"bcdSmallFraction", {"P", "BCD", 0, 4}, "-0.0042", "-0.0042"},
        ValueCase{"bcdWidest",
                  {"P", "BCD", 0, 2},
                  std::string(30, '9') + ".99",
                  std::string(30, '9') + ".99"},
        ValueCase{"bytes", {"Y", "BYTES", 4}, std::string("AB\x00\x01", 4), "41420001"},
        ValueCase{"bytesBlank", {"Y", "BYTES", 4}, std::nullopt, ""}),
    [](const auto& param) { return std::string(param.param.label); });

// Each column is paired with the type name expected for it, and the last one has a name outside
// ASCII, so names are checked for recoding as well.
TEST(ParadoxTable, reportsEveryFieldNameAndTypeInTableOrder) {
    const std::vector<std::pair<Column, std::string>> columns = {
        {{"Name", "ALPHA", 10}, "ALPHA"},
        {{"Amount", "NUMBER"}, "NUMBER"},
        {{"Born", "DATE"}, "DATE"},
        {{"Small", "SHORT"}, "SHORT"},
        {{"Big", "LONG"}, "LONG"},
        {{"Price", "CURRENCY"}, "CURRENCY"},
        {{"Ok", "LOGICAL"}, "LOGICAL"},
        {{"Notes", "MEMO", 10}, "MEMO"},
        {{"Styled", "FMTMEMO", 10}, "FMTMEMO"},
        {{"Blob", "BINARYBLOB", 10}, "BINARYBLOB"},
        {{"Ole", "OLEOBJ", 10}, "OLEOBJ"},
        {{"Picture", "GRAPHIC", 10}, "GRAPHIC"},
        {{"At", "TIME"}, "TIME"},
        {{"Stamp", "TIMESTAMP"}, "TIMESTAMP"},
        {{"Id", "AUTOINC"}, "AUTOINC"},
        {{"Exact", "BCD", 0, 2}, "BCD"},
        {{"Raw", "BYTES", 3}, "BYTES"},
        {{"Straße", "ALPHA", 3}, "ALPHA"}};
    std::vector<Column> defs;
    for (const auto& c : columns) {
        defs.push_back(c.first);
    }
    TableDir dir;
    // Two records with no value in any field, for the check at the end that blanks of all these
    // types read alike.
    dir.paradox("ALL.DB", defs, {Row(defs.size(), std::nullopt), Row(defs.size(), std::nullopt)});

    TCursor cursor(dir.session());
    ASSERT_TRUE(cursor.open("ALL"));
    EXPECT_EQ(cursor.nRecords(), 2);
    const auto names = cursor.enumFieldNames();
    ASSERT_EQ(names.size(), columns.size());
    for (size_t i = 0; i < columns.size(); ++i) {
        // The lists count from 0, the cursor counts fields from 1.
        const int fieldNo = static_cast<int>(i) + 1;
        EXPECT_EQ(names[i], columns[i].first.name);
        EXPECT_EQ(cursor.fieldName(fieldNo), columns[i].first.name);
        EXPECT_EQ(cursor.fieldType(fieldNo), columns[i].second);
    }
    // Field numbers outside 1 to 18 give an empty type instead of an error; 0 and 19 are the
    // nearest ones on either side.
    EXPECT_EQ(cursor.fieldType(0), "");
    EXPECT_EQ(cursor.fieldType(static_cast<int>(columns.size()) + 1), "");
    // Every blank value reads as empty text.
    ASSERT_TRUE(cursor.first());
    for (size_t i = 0; i < columns.size(); ++i) {
        EXPECT_EQ(cursor.value(columns[i].first.name), "") << columns[i].first.name;
    }
}

TEST(ParadoxTable, scansEachRecordOnceInOrderAcrossManyBlocks) {
    TableDir dir;
    std::vector<Row> rows;
    const int count = 2500; // many data blocks, and many memos in the .MB file
    // Each fifth memo is blank and the others vary in length by up to 96 characters, so a memo
    // fetched from the wrong place does not match its record.
    for (int i = 0; i < count; ++i) {
        rows.push_back(
            {std::to_string(i), "name " + std::to_string(i),
             i % 5 == 0 ? Cell()
                        : Cell("memo of record " + std::to_string(i) + std::string(i % 97, '.'))});
    }
    dir.paradox("MANY.DB", {{"No", "LONG"}, {"Name", "ALPHA", 20}, {"Notes", "MEMO", 12}}, rows);

    TCursor cursor(dir.session());
    ASSERT_TRUE(cursor.open("many"));
    EXPECT_EQ(cursor.nRecords(), count);
    // Zero means that the cursor stands on no record, which holds before the first one and again
    // after the last.
    EXPECT_EQ(cursor.recno(), 0);
    int seen = 0;
    // The usual way to scan: first() is false for a table without records, so the body is not
    // entered, and next() is false once the last record is passed.
    for (bool more = cursor.first(); more; more = cursor.next()) {
        EXPECT_EQ(cursor.recno(), seen + 1);
        ASSERT_EQ(cursor.value("no"), std::to_string(seen));
        ASSERT_EQ(cursor.value("NAME"), "name " + std::to_string(seen));
        // A blank memo was written as nullopt and must read as empty text.
        ASSERT_EQ(cursor.value("Notes"), rows[static_cast<size_t>(seen)][2].value_or(""));
        ++seen;
    }
    EXPECT_EQ(seen, count);
    EXPECT_EQ(cursor.recno(), 0);
    // Asking again after the end stays false, and values are empty there instead of repeating the
    // last record.
    EXPECT_FALSE(cursor.next());
    EXPECT_EQ(cursor.value("No"), "");
    // A second scan starts again from the first record.
    ASSERT_TRUE(cursor.first());
    EXPECT_EQ(cursor.value("No"), "0");
}

// An export opens its table more than once before the first record goes out: an open reads the
// header and the head of each data block, not the blocks themselves.
TEST(ParadoxTable, opensWithoutReadingTheDataBlocks) {
    TableDir dir;
    std::vector<Row> rows;
    constexpr int count = 5000;
    for (int i = 0; i < count; ++i) {
        rows.push_back({std::to_string(i), "name " + std::to_string(i)});
    }
    dir.paradox("LARGE.DB", {{"No", "LONG"}, {"Name", "ALPHA", 100}}, rows);
    const auto fileSize = static_cast<long long>(std::filesystem::file_size(dir.file("LARGE.DB")));

    TCursor cursor(dir.session());
    const long long before = bytesReadSoFar();
    // Rules out the -1 that stands for a missing count, which would make the difference below
    // meaningless.
    ASSERT_GE(before, 0);
    ASSERT_TRUE(cursor.open("LARGE"));
    // A name field of 100 bytes in 5000 records makes the file larger than 500,000 bytes, so an
    // open that read the blocks whole would go far beyond a twentieth of it.
    EXPECT_LT(bytesReadSoFar() - before, fileSize / 20);
    EXPECT_EQ(cursor.nRecords(), count);
    EXPECT_EQ(cursor.fieldName(2), "Name");
    // The scan afterwards shows that the cheap open has left nothing out: the blocks are fetched
    // when the records are asked for.
    int seen = 0;
    for (bool more = cursor.first(); more; more = cursor.next()) {
        ASSERT_EQ(cursor.value(1), std::to_string(seen));
        ++seen;
    }
    EXPECT_EQ(seen, count);
}

// The export's second open of a table left alone since the first takes the first's walk of the
// block heads again; a table written since is walked anew.
TEST(ParadoxTable, walksTheBlocksOfAnUnchangedTableOnceAndOfAChangedOneAgain) {
    TableDir dir;
    // Writes the table anew under the same name. The row count differs between the two writes, so
    // a remembered walk of the old file would also show up as a wrong nRecords().
    const auto write = [&dir](int count) {
        std::vector<Row> rows;
        for (int i = 0; i < count; ++i) {
            rows.push_back({std::to_string(i), "name " + std::to_string(i)});
        }
        dir.paradox("SETTLED.DB", {{"No", "LONG"}, {"Name", "ALPHA", 100}}, rows);
    };
    // Opens with a new cursor each time, so a saving between two calls must come from something
    // that outlives the cursor. Reading the counter adds a little to the difference, equally for
    // each call.
    const auto openAndCount = [&dir](int count) {
        TCursor cursor(dir.session());
        const long long before = bytesReadSoFar();
        EXPECT_TRUE(cursor.open("SETTLED"));
        EXPECT_EQ(cursor.nRecords(), count);
        return bytesReadSoFar() - before;
    };
    write(5000);
    // Only a check made a while after the last write is taken again.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    // The first open pays for the walk and sets the measure. The second must cost less than half
    // of it; half and not zero, because an open still has to read something to know that the table
    // is unchanged.
    const long long walked = openAndCount(5000);
    EXPECT_LT(openAndCount(5000), walked / 2);
    write(4990);
    // 4990 records take nearly as much walking as 5000, so a cost above half of the first shows
    // that the blocks were walked again.
    EXPECT_GT(openAndCount(4990), walked / 2);
}

TEST(ParadoxTable, recodesTheTablesCodePage) {
    TableDir dir;
    // Three texts go through the code page: the field name, the value in the record, and a memo of
    // 41 characters, too long for its field of size 10 and therefore stored outside the record.
    dir.paradox("DOS.DB", {{"Näme", "ALPHA", 20}, {"Memo", "MEMO", 10}},
                {{Cell("Ærø Øst å"), Cell(std::string("Ærø Øst å, ") + std::string(30, 'x'))}},
                850);
    TCursor cursor(dir.session());
    ASSERT_TRUE(cursor.open("DOS"));
    EXPECT_EQ(cursor.fieldName(1), "Näme");
    ASSERT_TRUE(cursor.first());
    EXPECT_EQ(cursor.value("Näme"), "Ærø Øst å");
    EXPECT_EQ(cursor.value("MEMO"), std::string("Ærø Øst å, ") + std::string(30, 'x'));
}

// Plain ASCII text skips the conversion only where the code page gives it back unchanged.
TEST(CodePageDecoder, plainAsciiIsTakenAsItIsOnlyWhereTheCodePageKeepsIt) {
    // In code page 1252 ASCII bytes mean themselves, so the first text may be passed on untouched,
    // while the byte E9 must become the two bytes of é.
    const host::data::CodePageDecoder windows(1252);
    EXPECT_EQ(windows.toUtf8("Rome 12, ~x"), "Rome 12, ~x");
    EXPECT_EQ(windows.toUtf8("caf\xE9"), "caf\xC3\xA9");
    const host::data::CodePageDecoder ebcdic(500);
    // A decoder falls back to another code page when the system lacks the one asked for, and the
    // checks below would then fail for a misleading reason.
    ASSERT_EQ(ebcdic.codePage(), 500) << "the system knows no EBCDIC code page";
    EXPECT_EQ(ebcdic.toUtf8("\xC1\xC2"), "AB");
    // The bytes 41 and 42 are A and B in ASCII, but a no-break space and â here, so a shortcut for
    // ASCII bytes would give wrong text.
    EXPECT_EQ(ebcdic.toUtf8("AB"), "\xC2\xA0\xC3\xA2");
}

// A decoder takes up a converter that an earlier one of its code page was done with: made and
// dropped in any order, more code pages than are kept, two of them alive at once, each decoder
// still reads its own code page, and one that the system does not know still falls back.
TEST(CodePageDecoder, eachReadsItsOwnCodePageHoweverManyCameAndWentBefore) {
    // The code page asked for and the one used are kept apart because they differ for an unknown
    // number: 54321 reads as 1252.
    struct Case {
        int codePage;
        int reads; // the code page it reads with
        std::string bytes;
        std::string utf8;
    };
    // Apart from the EBCDIC row, the rows hold the same bytes, so a decoder that picked up another
    // page's converter gives itself away: A5 E9 is ¥é in 1252 but ÑÚ in 850. In UTF-8, page 65001,
    // neither byte is valid there, and each becomes a replacement character.
    const std::vector<Case> cases = {
        {1252, 1252, "\xA5\xE9 AB", "\xC2\xA5\xC3\xA9 AB"},  // ¥é
        {500, 500, "\xE9\x40\xC1\xC2", "Z AB"},              // EBCDIC
        {850, 850, "\xA5\xE9 AB", "\xC3\x91\xC3\x9A AB"},    // ÑÚ
        {866, 866, "\xA5\xE9 AB", "\xD0\xB5\xD1\x89 AB"},    // ещ
        {1251, 1251, "\xA5\xE9 AB", "\xD2\x90\xD0\xB9 AB"},  // Ґй
        {437, 437, "\xA5\xE9 AB", "\xC3\x91\xCE\x98 AB"},    // ÑΘ
        {1250, 1250, "\xA5\xE9 AB", "\xC4\x84\xC3\xA9 AB"},  // Ąé
        {1253, 1253, "\xA5\xE9 AB", "\xC2\xA5\xCE\xB9 AB"},  // ¥ι
        {54321, 1252, "\xA5\xE9 AB", "\xC2\xA5\xC3\xA9 AB"}, // unknown: as 1252
        {65001, 65001, "\xA5\xE9 AB", "\xEF\xBF\xBD\xEF\xBF\xBD AB"},
    };
    const auto expectReadsAsItsOwn = [](const host::data::CodePageDecoder& decoder, const Case& c) {
        EXPECT_EQ(decoder.codePage(), c.reads) << "asked for " << c.codePage;
        EXPECT_EQ(decoder.toUtf8(c.bytes), c.utf8) << "code page " << c.codePage;
        // EBCDIC gives no ASCII back unchanged: a decoder that took that for granted would.
        EXPECT_EQ(decoder.toUtf8("Plain text") == "Plain text", c.codePage != 500)
            << "code page " << c.codePage;
    };
    // The partner of case i lies 1, 4 and 7 places further on in the three rounds, wrapping at
    // ten, so a case is never paired with itself and meets a different neighbour each time.
    for (int round = 0; round < 3; ++round) {
        for (size_t i = 0; i < cases.size(); ++i) {
            const host::data::CodePageDecoder decoder(cases[i].codePage);
            expectReadsAsItsOwn(decoder, cases[i]);
            const Case& other = cases[(i + 3 * static_cast<size_t>(round) + 1) % cases.size()];
            // Made while the first decoder is still alive, so the two must not share a converter.
            const host::data::CodePageDecoder alongside(other.codePage);
            expectReadsAsItsOwn(alongside, other);
            // Asks the first decoder again after the second has worked, to catch state that the
            // second one might have changed.
            expectReadsAsItsOwn(decoder, cases[i]);
        }
    }
}

// A table without records is still a table: it opens and counts zero, and only the step to a first
// record fails.
TEST(ParadoxTable, emptyTableHasNoRecordsToScan) {
    TableDir dir;
    dir.paradox("EMPTY.DB", {{"Name", "ALPHA", 10}}, {});
    TCursor cursor(dir.session());
    ASSERT_TRUE(cursor.open("EMPTY"));
    EXPECT_EQ(cursor.nRecords(), 0);
    EXPECT_FALSE(cursor.first());
    EXPECT_EQ(cursor.recno(), 0);
    EXPECT_TRUE(host::data::isEmpty("EMPTY", dir.session()));
    EXPECT_TRUE(host::data::isTable("EMPTY", dir.session()));
}

TEST(ParadoxTable, memoWithoutItsMbFileReadsOnlyWhatTheRecordHolds) {
    TableDir dir;
    // The first memo fits into the field itself, while the second, with 400 characters, has to go
    // to the .MB file that is removed next.
    dir.paradox("LOST.DB", {{"Memo", "MEMO", 15}}, {{Cell("tiny")}, {Cell(std::string(400, 'z'))}});
    std::filesystem::remove(dir.file("LOST.MB"));
    TCursor cursor(dir.session());
    // The missing memo file does not keep the table from opening; the loss shows only as empty
    // text in the values that lived there, and the scan goes on past them.
    ASSERT_TRUE(cursor.open("LOST"));
    ASSERT_TRUE(cursor.first());
    EXPECT_EQ(cursor.value("Memo"), "tiny");
    ASSERT_TRUE(cursor.next());
    EXPECT_EQ(cursor.value("Memo"), "");
}

class DbaseValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(DbaseValue, readsBackInTheHostTextForm) {
    const ValueCase& c = GetParam();
    TableDir dir;
    dir.dbase("T.DBF", {c.column}, {{c.written}});
    EXPECT_EQ(readBack(dir, "T"), c.expected);
}

// Numbers keep the decimals they are stored with, so 12.50 stays 12.50 where a Paradox number
// would drop the last zero. Dates, logicals and binary data take the same text form as from
// Paradox: "OLE!" becomes 4F4C4521. Blank fields of these types read as empty text.
INSTANTIATE_TEST_SUITE_P(
    EveryType, DbaseValue,
    ::testing::Values(
        ValueCase{"character", {"NAME", "CHARACTER", 20}, "Smith", "Smith"},
        ValueCase{"characterAccents", {"NAME", "CHARACTER", 20}, "Brontë Müller", "Brontë Müller"},
        ValueCase{"characterBlank", {"NAME", "CHARACTER", 20}, std::nullopt, ""},
        ValueCase{"numeric", {"AMOUNT", "NUMERIC", 10, 2}, "12.50", "12.50"},
        ValueCase{"numericNegative", {"AMOUNT", "NUMERIC", 8}, "-42", "-42"},
        ValueCase{"numericBlank", {"AMOUNT", "NUMERIC", 8}, std::nullopt, ""},
        ValueCase{"float", {"RATIO", "FLOAT", 12, 4}, "0.1250", "0.1250"},
        ValueCase{"date", {"BORN", "DATE"}, "1999-12-31", "12/31/1999"},
        ValueCase{"dateBlank", {"BORN", "DATE"}, std::nullopt, ""},
        ValueCase{"logicalTrue", {"OK", "LOGICAL"}, "T", "True"},
        ValueCase{"logicalFalse", {"OK", "LOGICAL"}, "F", "False"},
        ValueCase{"logicalBlank", {"OK", "LOGICAL"}, std::nullopt, ""},
        ValueCase{"memo", {"NOTES", "MEMO"}, "Grüße, \"friends\"", "Grüße, \"friends\""},
        ValueCase{"memo100k", {"NOTES", "MEMO"}, memo100k, memo100k},
        ValueCase{"memoBlank", {"NOTES", "MEMO"}, std::nullopt, ""},
        ValueCase{"binary", {"DATA", "BINARY"}, std::string("\x01\x02", 2), "0102"},
        ValueCase{"ole", {"DOC", "OLE"}, "OLE!", "4F4C4521"}),
    [](const auto& param) { return std::string(param.param.label); });

// The table has no records, as the types come from the field descriptions alone.
TEST(DbaseTable, reportsTypesThatTheExportFilterCatches) {
    TableDir dir;
    dir.dbase("ORD.DBF",
              {{"NAME", "CHARACTER", 10},
               {"AMOUNT", "NUMERIC", 8, 2},
               {"RATIO", "FLOAT", 8, 3},
               {"WHEN", "DATE"},
               {"PAID", "LOGICAL"},
               {"NOTES", "MEMO"},
               {"DATA", "BINARY"},
               {"DOC", "OLE"},
               {"PIC", "GRAPHIC"}},
              {});
    TCursor cursor(dir.session());
    ASSERT_TRUE(cursor.open("ORD"));
    const std::vector<std::string> types = {"CHARACTER", "NUMERIC", "FLOAT", "DATE",   "LOGICAL",
                                            "MEMO",      "BINARY",  "OLE",   "GRAPHIC"};
    // The lookup is for a part of this text without commas around the type. That is how the
    // shorter dBASE names are caught: OLE lies within OLEOBJ and BINARY within BINARYBLOB.
    // Renaming a type here could let binary data slip past the filter.
    const std::string filtered = ",OLEOBJ,BINARYBLOB,GRAPHIC,";
    for (size_t i = 0; i < types.size(); ++i) {
        const std::string type = cursor.fieldType(static_cast<int>(i) + 1);
        EXPECT_EQ(type, types[i]);
        const bool binary = types[i] == "BINARY" || types[i] == "OLE" || types[i] == "GRAPHIC";
        EXPECT_EQ(filtered.find(type) != std::string::npos, binary) << type;
    }
    EXPECT_EQ(cursor.enumFieldNames(),
              (std::vector<std::string>{"NAME", "AMOUNT", "RATIO", "WHEN", "PAID", "NOTES", "DATA",
                                        "DOC", "PIC"}));
}

// The flags run parallel to the rows and mark the second and the fourth as deleted. Record numbers
// count the live records: "two" is third in the file but has number 2.
TEST(DbaseTable, leavesDeletedRecordsOutOfCountAndScan) {
    TableDir dir;
    dir.dbase("DEL.DBF", {{"NAME", "CHARACTER", 10}},
              {{Cell("one")}, {Cell("gone")}, {Cell("two")}, {Cell("also gone")}, {Cell("three")}},
              0x57, {false, true, false, true, false});
    TCursor cursor(dir.session());
    ASSERT_TRUE(cursor.open("DEL"));
    EXPECT_EQ(cursor.nRecords(), 3);
    std::vector<std::string> seen;
    for (bool more = cursor.first(); more; more = cursor.next()) {
        seen.push_back(std::to_string(cursor.recno()) + ":" + cursor.value("name"));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"1:one", "2:two", "3:three"}));
}

TEST(DbaseTable, opensWithoutReadingEveryRecordAndCountsOnDemand) {
    TableDir dir;
    std::vector<Row> rows;
    std::vector<bool> deleted;
    constexpr int count = 20000;
    for (int i = 0; i < count; ++i) {
        rows.push_back({Cell("name " + std::to_string(i))});
        // Marks records 0, 7, 14 and so on, which makes the very first record a deleted one.
        deleted.push_back(i % 7 == 0);
    }
    dir.dbase("LARGE.DBF", {{"NAME", "CHARACTER", 100}}, rows, 0x57, deleted);
    const auto fileSize = static_cast<long long>(std::filesystem::file_size(dir.file("LARGE.DBF")));
    // The division rounds up, since record 0 counts too: 20006 / 7 is 2858 deleted records, which
    // leaves 17142.
    const int live = count - (count + 6) / 7;

    TCursor cursor(dir.session());
    const long long before = bytesReadSoFar();
    ASSERT_GE(before, 0);
    ASSERT_TRUE(cursor.open("LARGE"));
    // Knowing the number of live records takes a look at each record's deletion mark, so the open
    // must put that off until nRecords() is called.
    EXPECT_LT(bytesReadSoFar() - before, fileSize / 4);
    // Counting in the middle of a scan leaves the current record where it was.
    ASSERT_TRUE(cursor.first());
    ASSERT_TRUE(cursor.next());
    // Record 0 is deleted, so first() lands on "name 1" and next() on "name 2".
    EXPECT_EQ(cursor.value(1), "name 2");
    EXPECT_EQ(cursor.nRecords(), live);
    EXPECT_EQ(cursor.value(1), "name 2");
    // Reading the value again could be answered from memory; moving on shows that the scan
    // position survived the count too.
    ASSERT_TRUE(cursor.next());
    EXPECT_EQ(cursor.value(1), "name 3");
    // A second count, from another position, must give the same total.
    EXPECT_EQ(cursor.nRecords(), live);
}

TEST(DbaseTable, recodesADosCodePageTable) {
    TableDir dir;
    // Each accented letter and sign lies outside ASCII, where code pages differ, so reading with
    // the wrong one would change the text.
    dir.dbase("DOS.DBF", {{"NAME", "CHARACTER", 20}}, {{Cell("Ça coûte ½ £, Øre")}}, 0x02);
    TCursor cursor(dir.session());
    ASSERT_TRUE(cursor.open("DOS"));
    ASSERT_TRUE(cursor.first());
    EXPECT_EQ(cursor.value("NAME"), "Ça coûte ½ £, Øre");
}

// A name spelt exactly as a field finds that field; only a name that matches none exactly
// takes the first that differs only in case.
TEST(TCursor, aFieldNameSpeltExactlyWinsOverOneThatDiffersInCase) {
    TableDir dir;
    // Two fields whose names differ only in case. "Name" matches neither exactly and so takes the
    // first in table order, which makes the order of these columns part of the test.
    dir.dbase("TWINS.DBF", {{"name", "CHARACTER", 5}, {"NAME", "CHARACTER", 5}},
              {{"lower", "upper"}});
    TCursor cursor{dir.session()};
    ASSERT_TRUE(cursor.open("TWINS"));
    ASSERT_TRUE(cursor.first());
    EXPECT_EQ(cursor.value("name"), "lower");
    EXPECT_EQ(cursor.value("NAME"), "upper");
    EXPECT_EQ(cursor.value("Name"), "lower");
    EXPECT_EQ(cursor.value(2), "upper");
}

TEST(Samples, customerTableHasItsFiftyRecords) {
    // The directory comes from the build as a macro. The counts and field numbers below describe
    // the sample tables there and have to change along with them.
    host::data::Session samples{host::data::Aliases(DDEXPORT_SAMPLES_DIR)};
    TCursor cursor(samples);
    ASSERT_TRUE(cursor.open("CUSTOMER"));
    EXPECT_EQ(cursor.nRecords(), 50);
    EXPECT_EQ(cursor.fieldType(8), "GRAPHIC");
    EXPECT_EQ(cursor.fieldType(9), "BINARYBLOB");
    int blanks = 0;
    for (bool more = cursor.first(); more; more = cursor.next()) {
        // Counts the records with no city; a reader that shifted or lost fields would most likely
        // change this number.
        blanks += cursor.value("City").empty() ? 1 : 0;
    }
    EXPECT_EQ(blanks, 1);
    EXPECT_TRUE(host::data::isEmpty("EMPTY", samples));
    // A second cursor on the same session while the first one still exists, so two tables can be
    // in use side by side.
    TCursor orders(samples);
    ASSERT_TRUE(orders.open("orders"));
    EXPECT_EQ(orders.nRecords(), 20);
}

} // namespace
