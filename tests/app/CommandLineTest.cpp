#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace {

using app::parseCommandLine;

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

TEST(CommandLine, WithoutFieldsEveryOfferedFieldIsMeant) {
    std::string error;
    const auto line = parseCommandLine({"export", ":WORK:ORDERS"}, error);
    ASSERT_TRUE(line) << error;
    EXPECT_FALSE(line->fields);
    EXPECT_TRUE(line->out.empty());
}

TEST(CommandLine, TheFormAloneTakesOnlyAWorkingDirectory) {
    std::string error;
    const auto line = parseCommandLine({"--work", "/data"}, error);
    ASSERT_TRUE(line) << error;
    EXPECT_FALSE(line->exportCommand);
    EXPECT_EQ(line->workDir, "/data");
}

struct BadLine {
    std::vector<std::string> arguments;
    const char* reason;
};

class BadCommandLines : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadCommandLines, AreRefusedWithAReason) {
    std::string error;
    EXPECT_FALSE(parseCommandLine(GetParam().arguments, error));
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadCommandLines,
    ::testing::Values(BadLine{{"export"}, "needs a table"},
                      BadLine{{"export", "T", "--fields"}, "--fields needs a value"},
                      BadLine{{"export", "T", "--fields", "A,,B"}, "empty field name"},
                      BadLine{{"export", "T", "U"}, "unexpected argument: U"},
                      BadLine{{"--out", "x.docx"}, "belongs to the export command"},
                      BadLine{{"export", "T", "--colour"}, "unexpected argument: --colour"}));

} // namespace
