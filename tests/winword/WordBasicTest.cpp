// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "winword/WordBasic.h"

#include <gtest/gtest.h>
#include <variant>

namespace winword {
namespace {

// Tests parseCommand() alone, with no document behind it. Two tables of cases feed it: commands
// that must give exactly one statement, and commands that must be refused as a whole. A last test
// covers several statements in one command. The name of a case becomes part of its test's name, so
// it has to be unique in its table and made of letters and digits.
struct WellFormed {
    const char* name;
    std::string command;
    Statement expected;
};

// googletest finds this function by its argument's type and prints the case's name with it;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const WellFormed& c, std::ostream* os) {
    *os << c.name;
}

// Compares the kind first and then the fields that the kind carries. A new statement with fields
// needs a branch of its own here: without one it would reach the final `return true`, and two
// different values would count as equal.
bool sameStatement(const Statement& a, const Statement& b) {
    // This check also guards the std::get calls below, which throw when the other variant holds a
    // different kind.
    if (a.index() != b.index()) {
        return false;
    }
    if (auto* insert = std::get_if<Insert>(&a)) {
        return insert->text == std::get<Insert>(b).text;
    }
    if (auto* start = std::get_if<StartOfDocument>(&a)) {
        return start->extendSelection == std::get<StartOfDocument>(b).extendSelection;
    }
    if (auto* table = std::get_if<TableInsertTable>(&a)) {
        const auto& other = std::get<TableInsertTable>(b);
        return table->numColumns == other.numColumns && table->numRows == other.numRows;
    }
    if (auto* save = std::get_if<FileSaveAs>(&a)) {
        return save->name == std::get<FileSaveAs>(b).name;
    }
    // The kinds that get here are told apart by their index alone.
    return true;
}

class WellFormedStatement : public ::testing::TestWithParam<WellFormed> {};

TEST_P(WellFormedStatement, ParsesToItsStatement) {
    const ParsedCommand parsed = parseCommand(GetParam().command);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    // The size is asserted, not just expected, because the next line reads the first element.
    ASSERT_EQ(parsed.statements.size(), 1u);
    EXPECT_TRUE(sameStatement(parsed.statements[0], GetParam().expected));
}

// The command as an export sends it. Only the column and row numbers reach the expected statement;
// .ConvertFrom and .InitialColWidth are accepted but not compared.
const std::string kExportTable =
    R"([TableInsertTable .ConvertFrom = 1, .NumColumns = 3, .NumRows = 250, .InitialColWidth = "Auto"])";

INSTANTIATE_TEST_SUITE_P(
    Statements, WellFormedStatement,
    ::testing::Values(
        WellFormed{"FileNewDefault", "[FileNewDefault]", FileNewDefault{}},
        WellFormed{"FileNewDefaultLowerCase", "[filenewdefault]", FileNewDefault{}},
        WellFormed{"FileNewDefaultSpaced", "  [ FILENEWDEFAULT ]  ", FileNewDefault{}},
        WellFormed{"InsertLine", "[Insert \"Name\tCity\r\"]", Insert{"Name\tCity\r"}},
        WellFormed{"InsertEmpty", "[Insert \"\"]", Insert{""}},
        WellFormed{"InsertNoSpace", "[insert\"x\"]", Insert{"x"}},
        WellFormed{"InsertSpacedInside", "[ INSERT   \"x\" ]", Insert{"x"}},
        WellFormed{"InsertClosingBracket", "[Insert \"a]b]\"]", Insert{"a]b]"}},
        WellFormed{"InsertBackslashesLiteral", "[Insert \"C:\\dir\\n\\\"]", Insert{"C:\\dir\\n\\"}},
        WellFormed{"InsertLineFeedsAndBrackets", "[Insert \"[x]\n[y]\r\"]", Insert{"[x]\n[y]\r"}},
        WellFormed{"InsertUtf8", "[Insert \"Z\xC3\xBCrich\"]", Insert{"Z\xC3\xBCrich"}},
        WellFormed{"StartOfDocumentSelect", "[StartOfDocument 1]", StartOfDocument{true}},
        WellFormed{"StartOfDocumentSpaced", "[ startofdocument   1 ]", StartOfDocument{true}},
        WellFormed{"StartOfDocumentBare", "[StartOfDocument]", StartOfDocument{false}},
        WellFormed{"StartOfDocumentZero", "[StartOfDocument 0]", StartOfDocument{false}},
        WellFormed{"TableAsExported", kExportTable, TableInsertTable{3, 250}},
        WellFormed{
            "TableTight",
            R"([tableinserttable .convertfrom=1,.numcolumns=1,.numrows=0,.initialcolwidth="auto"])",
            TableInsertTable{1, 0}},
        WellFormed{"TableWideSpacing", "[TableInsertTable  .NumRows  =  2 ,  .NumColumns = 4 ]",
                   TableInsertTable{4, 2}},
        WellFormed{"TableNoArguments", "[TableInsertTable]", TableInsertTable{}},
        WellFormed{"FileSaveAs", R"([FileSaveAs .Name = "out/list.docx"])",
                   FileSaveAs{"out/list.docx"}},
        WellFormed{"FileSaveAsLowerCase", R"([filesaveas .name="a b.docx"])",
                   FileSaveAs{"a b.docx"}},
        WellFormed{"FileSave", "[ FileSave ]", FileSave{}},
        WellFormed{"FileCloseIncomplete", "[filecloseincomplete]", FileCloseIncomplete{}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The command is a std::string, not a C string, because one case holds a NUL in its middle.
struct Malformed {
    const char* name;
    std::string command;
};

void PrintTo(const Malformed& c, std::ostream* os) {
    *os << c.name;
}

class MalformedCommand : public ::testing::TestWithParam<Malformed> {};

// A refused command hands out no statements, not even the good ones before the fault. In
// GoodThenBad the FileNewDefault is dropped as well, so a caller cannot run half a command.
TEST_P(MalformedCommand, IsRefusedWithNoStatements) {
    const ParsedCommand parsed = parseCommand(GetParam().command);
    EXPECT_FALSE(parsed.ok());
    EXPECT_FALSE(parsed.error.empty());
    EXPECT_TRUE(parsed.statements.empty());
}

// A quote ends the text wherever it stands, so in InsertEscapedQuote the text is over after the
// backslash and the rest is a fault. The length 34 in FileSaveAsNulInName counts the whole command
// with its NUL: 21 characters up to the opening quote, 11 of the name, then the quote and bracket.
// Without it the string would stop after "a.odt", 26 characters long, and be refused merely as
// unterminated.
INSTANTIATE_TEST_SUITE_P(
    Commands, MalformedCommand,
    ::testing::Values(
        Malformed{"Empty", ""}, Malformed{"OnlySpaces", "   "},
        Malformed{"NoBrackets", "FileNewDefault"}, Malformed{"NoClosingBracket", "[FileNewDefault"},
        Malformed{"UnknownStatement", "[FileOpen .Name = \"x\"]"},
        Malformed{"KeywordRunsIntoDigit", "[StartOfDocument1]"},
        Malformed{"KeywordWithSuffix", "[FileNewDefaults]"},
        Malformed{"ArgumentToFileNewDefault", "[FileNewDefault 1]"},
        Malformed{"InsertWithoutText", "[Insert]"}, Malformed{"InsertUnquoted", "[Insert abc]"},
        Malformed{"InsertUnterminated", "[Insert \"abc]"},
        Malformed{"InsertInnerQuote", "[Insert \"a\"b\"]"},
        Malformed{"InsertEscapedQuote", "[Insert \"a\\\"b\"]"},
        Malformed{"InsertTwoTexts", "[Insert \"a\" \"b\"]"},
        Malformed{"StartOfDocumentText", "[StartOfDocument \"1\"]"},
        Malformed{"StartOfDocumentWord", "[StartOfDocument yes]"},
        Malformed{"TableZeroColumns", "[TableInsertTable .NumColumns = 0]"},
        Malformed{"TableNegativeRows", "[TableInsertTable .NumRows = -1]"},
        Malformed{"TableConvertFromCommas", "[TableInsertTable .ConvertFrom = 2]"},
        Malformed{"TableUnknownArgument", "[TableInsertTable .Format = 1]"},
        Malformed{"TableDuplicateArgument", "[TableInsertTable .NumColumns = 2, .NumColumns = 3]"},
        Malformed{"TableMissingValue", "[TableInsertTable .NumColumns = ]"},
        Malformed{"TableTrailingComma", "[TableInsertTable .NumColumns = 2,]"},
        Malformed{"TableNoDot", "[TableInsertTable NumColumns = 2]"},
        Malformed{"TableHugeNumber", "[TableInsertTable .NumColumns = 99999999999]"},
        Malformed{"TableWidthWord", "[TableInsertTable .InitialColWidth = \"Wide\"]"},
        Malformed{"FileSaveAsNoName", "[FileSaveAs]"},
        Malformed{"FileSaveAsEmptyName", "[FileSaveAs .Name = \"\"]"},
        Malformed{"FileSaveAsNumber", "[FileSaveAs .Name = 3]"},
        // A file name ends at its first NUL: "a.odt" would get a .docx.
        Malformed{"FileSaveAsNulInName", std::string("[FileSaveAs .Name = \"a.odt\0.docx\"]", 34)},
        Malformed{"GoodThenBad", "[FileNewDefault][Bogus]"},
        Malformed{"GarbageAfterStatement", "[FileNewDefault] x"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(WordBasicCommand, RunsSeveralStatementsInOrder) {
    const ParsedCommand parsed =
        parseCommand("[FileNewDefault] [Insert \"a\"]\r\n[StartOfDocument 1]");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    ASSERT_EQ(parsed.statements.size(), 3u);
    EXPECT_TRUE(std::holds_alternative<FileNewDefault>(parsed.statements[0]));
    EXPECT_EQ(std::get<Insert>(parsed.statements[1]).text, "a");
    EXPECT_TRUE(std::get<StartOfDocument>(parsed.statements[2]).extendSelection);
}

} // namespace
} // namespace winword
