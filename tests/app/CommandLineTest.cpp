// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include "support/CaseNames.h"

#include <gtest/gtest.h>

namespace {

using app::parseCommandLine;

// The words are passed without the program's name, so the first element is already the command.
// The error text is streamed into the assertion: a line that is refused by mistake prints the
// parser's own reason.
TEST(CommandLine, ReadsTheExportCommandWithEveryOption) {
    std::string error;
    const auto line = parseCommandLine(
        {"export", "CUSTOMER", "--fields", "NAME,CITY", "--work", "samples", "--out", "a.docx"},
        error);
    ASSERT_TRUE(line) << error;
    EXPECT_TRUE(line->exportCommand);
    EXPECT_EQ(line->table, "CUSTOMER");
    EXPECT_EQ(line->fields, (std::vector<std::string>{"NAME", "CITY"}));
    EXPECT_EQ(line->workDir, "samples");
    EXPECT_EQ(line->out, "a.docx");
}

// The other spelling of a value, after an equals sign, with the command in second place: the
// parser must not rely on where `export` stands. The blank in `a b.docx` stays in the value,
// because the words arrive already split.
TEST(CommandLine, TakesValuesAfterAnEqualsSignAndOptionsBeforeTheCommand) {
    std::string error;
    const auto line = parseCommandLine(
        {"--work=samples", "export", "--fields=NAME", "CUSTOMER", "--out=a b.docx"}, error);
    ASSERT_TRUE(line) << error;
    EXPECT_TRUE(line->exportCommand);
    EXPECT_EQ(line->table, "CUSTOMER");
    EXPECT_EQ(line->fields, (std::vector<std::string>{"NAME"}));
    EXPECT_EQ(line->workDir, "samples");
    EXPECT_EQ(line->out, "a b.docx");
}

TEST(CommandLine, WithoutFieldsEveryOfferedFieldIsMeant) {
    std::string error;
    const auto line = parseCommandLine({"export", ":WORK:ORDERS"}, error);
    ASSERT_TRUE(line) << error;
    // An empty optional means that --fields was not given, which differs from a given list of
    // names.
    EXPECT_FALSE(line->fields);
    EXPECT_TRUE(line->out.empty());
}

TEST(CommandLine, TheFormAloneTakesAWorkingDirectoryAndQtsPlatform) {
    std::string error;
    // `-platform` takes the next word as its value. Were `offscreen` read as a loose word, the
    // line would be refused as the case UnknownCommand below is.
    const auto line = parseCommandLine({"--work", "/data", "-platform", "offscreen"}, error);
    ASSERT_TRUE(line) << error;
    EXPECT_FALSE(line->exportCommand);
    EXPECT_EQ(line->workDir, "/data");
    EXPECT_TRUE(line->platformGiven);
}

TEST(CommandLine, HelpAndVersionWinOverEverythingElse) {
    std::string error;
    for (const char* help : {"-h", "--help"}) {
        // `export` without a table is refused by itself (ExportWithoutTable below), so this line
        // passes only because help is asked for.
        const auto line = parseCommandLine({"export", help}, error);
        ASSERT_TRUE(line) << error;
        EXPECT_TRUE(line->help);
    }
    // In the same way, --out without `export` is an error unless --version stands beside it.
    const auto line = parseCommandLine({"--version", "--out", "x.docx"}, error);
    ASSERT_TRUE(line) << error;
    EXPECT_TRUE(line->version);
    EXPECT_NE(app::helpText().find("--fields <NAME,...>"), std::string::npos) << app::helpText();
}

// `reason` is only a part of the expected message, so the words around it can change without
// touching the case.
struct BadLine {
    const char* name;
    std::vector<std::string> arguments;
    const char* reason;
};

class BadCommandLines : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadCommandLines, AreRefusedWithAReason) {
    std::string error;
    // A refusal has two halves: an empty result and a filled `error`.
    EXPECT_FALSE(parseCommandLine(GetParam().arguments, error));
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadCommandLines,
    ::testing::Values(
        BadLine{"ExportWithoutTable", {"export"}, "needs a table"},
        BadLine{
            "FieldsWithoutValue", {"export", "T", "--fields"}, "Missing value after '--fields'"},
        BadLine{"EmptyFieldName", {"export", "T", "--fields", "A,,B"}, "empty field name"},
        BadLine{"SecondTable", {"export", "T", "U"}, "unexpected argument: U"},
        BadLine{"UnknownCommand", {"import", "T"}, "unexpected argument: import"},
        BadLine{"OutWithoutExport", {"--out", "x.docx"}, "--out belongs to the export command"},
        BadLine{"UnknownOption", {"export", "T", "--colour"}, "Unknown option 'colour'"}),
    test_support::ByName());

} // namespace
