// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ExportForm.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace host::ui;

std::string plain(const TextParagraph& paragraph) {
    std::string text;
    for (const TextRun& run : paragraph.runs) {
        text += run.text;
    }
    return text;
}

// The runs of a paragraph that carry a mark, with the mark.
struct Mark {
    std::string text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // Compares the words and the three flags. Family and size are not part of a mark and have
    // tests of their own.
    friend bool operator==(const Mark&, const Mark&) = default;
};
// Keeps the order of the runs and does not join neighbours, so a marked phrase has to be a single
// run to match its expected entry.
std::vector<Mark> marks(const TextParagraph& paragraph) {
    std::vector<Mark> marked;
    for (const TextRun& run : paragraph.runs) {
        if (run.bold || run.italic || run.underline) {
            marked.push_back({run.text, run.bold, run.italic, run.underline});
        }
    }
    return marked;
}

class HelpText : public ::testing::Test {
protected:
    // Declared before the two references, which are initialised from it.
    tool::ExportForm form;
    const RichText& help = form.get<Text>("txtHelp").richText();
    const RichText& title = form.get<Text>("txtHelpTitle").richText();
};

TEST_F(HelpText, HasItsEighteenLinesWithTheirBlankLines) {
    ASSERT_EQ(help.size(), 18u);
    for (std::size_t blank : {3u, 10u, 15u}) {
        EXPECT_EQ(plain(help[blank]), "") << "line " << blank + 1;
    }
    EXPECT_EQ(plain(help[6]), "  - Type the name of the table directly in field");
    EXPECT_EQ(plain(help[9]), "Note that you must move the cursor out of the Export table field "
                              "before the table is \"selected\".");
    EXPECT_NE(plain(help[2]).find("export to Word for Windows.  When you press"), std::string::npos)
        << "sentences are two blanks apart";
    // value() joins the paragraphs with a newline: 30 characters of heading, 1 newline and the 7
    // of "General" make the 38 compared here.
    EXPECT_EQ(form.get("txtHelp").value().substr(0, 38), "Help With Varnek's Export Tool\nGeneral");
}

TEST_F(HelpText, FirstLineIsCentredArialElevenBold) {
    ASSERT_EQ(help[0].runs.size(), 1u);
    const TextRun& run = help[0].runs[0];
    EXPECT_EQ(run.text, "Help With Varnek's Export Tool");
    EXPECT_TRUE(run.bold);
    EXPECT_EQ(run.family, "Arial");
    EXPECT_EQ(run.points, 11);
    EXPECT_EQ(help[0].alignment, Alignment::Center);
}

TEST_F(HelpText, EveryOtherLineIsLeftAlignedArialTen) {
    // Starts at 1 because the first line is the centred heading with its larger size. A blank line
    // is still checked for its alignment, even if it has no runs.
    for (std::size_t i = 1; i < help.size(); ++i) {
        EXPECT_EQ(help[i].alignment, Alignment::Left) << "line " << i + 1;
        for (const TextRun& run : help[i].runs) {
            EXPECT_EQ(run.family, "Arial") << "line " << i + 1;
            EXPECT_EQ(run.points, 10) << "line " << i + 1;
        }
    }
}

TEST_F(HelpText, HeadingsAreUnderlinedAndPhrasesMarked) {
    const std::vector<std::pair<std::size_t, std::vector<Mark>>> expected = {
        {1, {{"General", false, false, true}}},
        {2,
         {{"for every record in the Export table", false, true, false},
          {"If Word for Windows is not on your path, you'll have to run it before you begin", true,
           true, false}}},
        {4, {{"Selecting the Export table", false, false, true}}},
        {9, {{"move the cursor out of the Export table field", false, true, false}}},
        {11, {{"Selecting export fields", false, false, true}}},
        {16, {{"Exporting the data", false, false, true}}},
    };
    // First finds which lines carry a mark at all, so that a stray mark on an unlisted line fails
    // too. The first line is left out, since its bold would count as a mark.
    std::vector<std::size_t> markedLines;
    for (std::size_t i = 1; i < help.size(); ++i) {
        if (!marks(help[i]).empty()) {
            markedLines.push_back(i);
        }
    }
    ASSERT_EQ(markedLines, (std::vector<std::size_t>{1, 2, 4, 9, 11, 16}))
        << "no other line carries a mark";
    // Each listed line must have exactly these marks, in this order.
    for (const auto& [line, lineMarks] : expected) {
        EXPECT_EQ(marks(help[line]), lineMarks) << "line " << line + 1;
    }
}

TEST_F(HelpText, TitleNamesTheToolAndItsMaker) {
    ASSERT_EQ(title.size(), 2u);
    // at() throws on a paragraph without runs, which fails the test instead of reading past the
    // end.
    const TextRun& name = title[0].runs.at(0);
    EXPECT_EQ(name.text, "Varnek's Export Tool");
    EXPECT_EQ(name.family, "Wide Latin");
    EXPECT_EQ(name.points, 18);
    EXPECT_TRUE(name.bold);
    EXPECT_EQ(title[1].runs.at(0).family, "Arial");
    EXPECT_EQ(title[1].runs.at(0).points, 10);
    // The second line may say anything as long as it is not blank.
    EXPECT_FALSE(plain(title[1]).empty());
    EXPECT_EQ(title[0].alignment, Alignment::Center);
    EXPECT_EQ(title[1].alignment, Alignment::Center);
}

} // namespace
