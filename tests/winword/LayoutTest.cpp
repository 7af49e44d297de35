// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Column widths and the page: what the text measures, and how the columns share the page.
#include "winword/ColumnStatistics.h"
#include "winword/Document.h"
#include "winword/Page.h"

#include <gtest/gtest.h>
#include <numeric>

namespace winword {
namespace {

int sum(const std::vector<int>& widths) {
    return std::accumulate(widths.begin(), widths.end(), 0);
}

TEST(ColumnStatistics, MeasuresTheLongestWordAndTheWidestLinesOfEachPart) {
    ColumnStatistics statistics;
    statistics.addRow("ID\tNOTE");
    for (int i = 0; i < 20; ++i) {
        statistics.addRow("7\tshort note");
    }
    // Two lines of which only the longer one counts, and a long word.
    statistics.addRow("12\tone line\nand a second, longer line\tan extraordinarily-long-word");
    EXPECT_EQ(statistics.widestRow(), 3);
    const auto needs = statistics.needs(2);
    ASSERT_EQ(needs.size(), 2u);
    EXPECT_NEAR(needs[0].natural, textWidth("ID") * 11 / 10, 3); // the bold heading is widest
    // The part past the last column counts towards the last column.
    EXPECT_GE(needs[1].longestWord, textWidth("extraordinarily-long-word") - 1);
    EXPECT_GE(needs[1].natural, textWidth("and a second, longer line"));
    EXPECT_LT(textWidth("iiii"), textWidth("MMMM"));
}

TEST(ColumnStatistics, ALongTextColumnTakesWhatHoldsNineLinesInTen) {
    ColumnStatistics statistics;
    statistics.addRow("TEXT");
    for (int i = 0; i < 95; ++i) {
        statistics.addRow(std::string(200, 'x'));
    }
    for (int i = 0; i < 5; ++i) {
        statistics.addRow(std::string(2000, 'x'));
    }
    const int natural = statistics.needs(1)[0].natural;
    EXPECT_GE(natural, textWidth(std::string(200, 'x')));
    EXPECT_LT(natural, textWidth(std::string(300, 'x')));
}

std::vector<ColumnNeed> measured(const std::vector<std::string>& rows, int columns) {
    ColumnStatistics statistics;
    for (const std::string& row : rows) {
        statistics.addRow(row);
    }
    return statistics.needs(columns);
}

TEST(Document, ATableIsMeasuredFromItsOwnRowsWhetherAppendedOrNot) {
    // Rows appended one after another are measured as they come.
    Document appended(1);
    appended.insert("NAME\tCITY\r");
    appended.insert("Smith\tRo");
    appended.insert("me\r");
    appended.startOfDocument(true);
    ASSERT_EQ(appended.convertSelectionToTable(std::nullopt), TableOutcome::Made);
    EXPECT_EQ(appended.content().tables.front().needs, measured({"NAME\tCITY", "Smith\tRome"}, 2));

    // Text put in before what was there is measured at the table command, from the table's own
    // paragraphs only: here the first.
    Document inserted(2);
    inserted.insert("a much longer paragraph that stays outside\r");
    inserted.startOfDocument(false);
    inserted.insert("HEADING\tCOLUMN\r");
    inserted.startOfDocument(true);
    ASSERT_EQ(inserted.convertSelectionToTable(std::nullopt), TableOutcome::Made);
    const TableRange& table = inserted.content().tables.front();
    EXPECT_EQ(table.columns, 2);
    EXPECT_EQ(table.needs, measured({"HEADING\tCOLUMN"}, 2));
}

struct PaperCase {
    const char* locale;
    std::optional<Paper> paper;
};

TEST(Page, ThePaperOfALocale) {
    for (const PaperCase& c : {PaperCase{"de_DE.UTF-8", Paper::A4},
                               {"en_US.UTF-8", Paper::Letter},
                               {"en_GB", Paper::A4},
                               {"fr_CA.UTF-8@x", Paper::Letter},
                               {"es_MX", Paper::Letter},
                               {"C.UTF-8", Paper::A4},
                               {"POSIX", Paper::A4},
                               {"", std::nullopt}}) {
        EXPECT_EQ(paperOfLocale(c.locale), c.paper) << c.locale;
    }
    EXPECT_EQ(parsePaper("LETTER"), Paper::Letter);
    EXPECT_EQ(parsePaper("a4"), Paper::A4);
    EXPECT_EQ(parsePaper("a5"), std::nullopt);
}

TEST(Page, TurnsOnItsSideOnlyWhenTheMinimumWidthsNeedIt) {
    const std::vector<ColumnNeed> narrow(3, ColumnNeed{1000, 800});
    const std::vector<ColumnNeed> wide(12, ColumnNeed{3000, 1000});
    EXPECT_FALSE(pageFor(Paper::A4, {narrow}).landscape);
    const Page turned = pageFor(Paper::A4, {narrow, wide});
    EXPECT_TRUE(turned.landscape);
    EXPECT_GT(turned.width, turned.height);
    const Page letter = pageFor(Paper::Letter, {});
    EXPECT_EQ(letter.width, 12240);
    EXPECT_EQ(letter.textWidth(), 12240 - 2 * 1080);
    EXPECT_EQ(pageFor(Paper::A4, {}).margin, 1134); // 2 cm
}

struct WidthCase {
    const char* name;
    std::vector<ColumnNeed> columns;
};

class ColumnWidths : public ::testing::TestWithParam<WidthCase> {};

TEST_P(ColumnWidths, StayInTheTextWidthAndKeepEveryLongestWord) {
    constexpr int kTextWidth = 9638;
    const auto& columns = GetParam().columns;
    const std::vector<int> widths = columnWidths(columns, kTextWidth);
    ASSERT_EQ(widths.size(), columns.size());
    EXPECT_LE(sum(widths), kTextWidth);
    const bool minimumFits = minimumTableWidth(columns) <= kTextWidth;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (minimumFits) {
            EXPECT_GE(widths[c], minimumWidth(columns[c])) << c;
        }
        EXPECT_GT(widths[c], 0) << c;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColumnWidths,
    ::testing::Values(
        WidthCase{"allFit", {{500, 400}, {900, 900}, {1200, 600}}},
        WidthCase{"oneLongText", {{800, 600}, {1100, 1100}, {60000, 1500}}},
        WidthCase{"twoLongTexts", {{800, 600}, {30000, 1200}, {60000, 1500}, {1000, 900}}},
        WidthCase{"longWordsCapped", {{40000, 40000}, {40000, 40000}, {900, 900}}},
        WidthCase{"minimumTooWide", std::vector<ColumnNeed>(20, ColumnNeed{2000, 1500})}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ColumnWidths, ShortColumnsGetWhatTheyNeedAndLongOnesShareTheRest) {
    const std::vector<ColumnNeed> columns{{800, 600}, {1100, 1100}, {60000, 1500}, {30000, 900}};
    const std::vector<int> widths = columnWidths(columns, 9638);
    EXPECT_EQ(widths[0], 800 + kCellMargins + 72);
    EXPECT_EQ(widths[1], 1100 + kCellMargins + 72);
    // The two long ones share the rest by their natural widths, the first about twice the second.
    EXPECT_NEAR(widths[2], 2 * widths[3], 30);
    EXPECT_GE(sum(widths), 9638 - 4);
    // A table that fits is as wide as its contents, no wider.
    EXPECT_EQ(sum(columnWidths({{500, 400}, {900, 900}}, 9638)), 500 + 900 + 2 * (216 + 72));
}

} // namespace
} // namespace winword
