// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The table's shape read from pieces side by side finds what one scanner reading it all finds,
// on parts long enough for many pieces and with faults, traps and surprises among their rows.

#include "app/TableScan.h"

#include "support/CaseNames.h"

#include <gtest/gtest.h>

namespace {

// Markup is built in memory row by row, fed to a scan, and the outcome reduced to one line of
// text: an error, or the rows seen, whether the table ended and the problem found. Each case
// states that line as a literal, and the scan must give it without helper threads and with them,
// whatever the size of the pieces fed. Two further tests cover one huge row and a table with other
// element names.
constexpr std::string_view kNamespace =
    "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr app::TableNames kNames{kNamespace, "tbl", "tr", "tc"};
constexpr int kRows = 40000; // about 6 MB of markup: many pieces

// The closing line break puts each row on a line of its own, which the line numbers in the
// expected errors rely on.
std::string row(int number, int cells) {
    std::string text = "<w:tr>";
    for (int c = 0; c < cells; ++c) {
        text += "<w:tc><w:tcPr><w:tcW w:w=\"1200\" w:type=\"dxa\"/></w:tcPr><w:p><w:r><w:t>" +
                std::to_string(number) + "</w:t></w:r></w:p></w:tc>";
    }
    return text + "</w:tr>\n";
}

// A body with one table of `rows` rows of two cells; `change` may replace a row's markup.
template <class Change> std::string part(int rows, Change change) {
    std::string text = "<?xml version=\"1.0\"?>\n<w:document xmlns:w=\"" + std::string(kNamespace) +
                       "\"><w:body><w:tbl><w:tblPr/>\n";
    for (int r = 1; r <= rows; ++r) {
        text += change(r, row(r, 2));
    }
    return text + "</w:tbl><w:p/></w:body></w:document>\n";
}

std::string part(int rows) {
    return part(rows, [](int, std::string markup) { return markup; });
}

// What a scan with `helpers` threads finds, fed `piece` bytes at a time.
std::string scan(const std::string& markup, std::int64_t rows, int helpers, std::size_t piece) {
    app::TableScan scan(kNames, rows, 2, helpers);
    bool read = true;
    // Feeding stops at the first piece that is refused or once the scan is done; the last piece
    // may be shorter, as substr() cuts it at the end.
    for (std::size_t at = 0; read && at < markup.size() && !scan.done(); at += piece) {
        read = scan.feed(std::string_view(markup).substr(at, piece));
    }
    // Only input that ran out before the scan was done needs finish(), which can still turn the
    // result into an error.
    if (read && !scan.done()) {
        read = scan.finish();
    }
    if (!read) {
        return "error: " + scan.error();
    }
    const app::TableShape& shape = scan.shape();
    return "rows " + std::to_string(shape.rowsSeen()) + (shape.finished() ? ", ended" : "") +
           (shape.problem().empty() ? "" : ", " + shape.problem());
}

// Each case makes its markup only when it runs: made when the cases are listed, their 50 MB
// would be built again by every test of this program, one process each.
struct ScanCase {
    const char* name;
    std::string (*markup)();
    std::int64_t rows;
    std::string found;
};

void PrintTo(const ScanCase& c, std::ostream* out) {
    *out << c.name;
}

const ScanCase scanCases[] = {
    {"the whole table", [] { return part(kRows); }, kRows, "rows 40000, ended"},
    {"a row short of cells in the middle",
     [] {
         return part(kRows,
                     [](int r, std::string markup) { return r == 25000 ? row(r, 1) : markup; });
     },
     kRows, "rows 25000, row 25000 has 1 cells, not 2"},
    {"more rows than were sent", [] { return part(kRows); }, kRows - 10,
     "rows 39991, it has more than 39990 rows: row 39991 was never sent"},
    {"the part cut short inside a row", [] { return part(kRows).substr(0, 4000000); }, kRows,
     "error: the document ends inside a tag, a comment or a section at line 18797"},
    {"broken markup far down names its line",
     [] {
         return part(
             kRows, [](int r, std::string markup) { return r == 33333 ? "<w:tr></w:p>" : markup; });
     },
     kRows, "error: the end tag </w:p> does not match <w:tr> at line 33335"},
    {"a row start tag inside a comment",
     [] {
         // Counting the commented tags would add two rows for every even one, and the line break
         // between them and the real row offers a false place to start reading.
         return part(kRows, [](int r, std::string markup) {
             return r % 2 == 0 ? "<!-- <w:tr> <w:tr>\n-->" + markup : markup;
         });
     },
     kRows, "rows 40000, ended"},
    {"a table inside a cell",
     [] {
         // Each inner row has one cell and starts on a new line: taken for a row of the outer
         // table, it would raise the count and be short of cells.
         return part(kRows, [](int r, std::string markup) {
             return r % 2 != 0 ? markup
                               : "<w:tr><w:tc><w:tbl>\n<w:tr><w:tc/></w:tr>\n<w:tr>"
                                 "<w:tc/></w:tr>\n</w:tbl></w:tc><w:tc><w:p/></w:tc></w:tr>";
         });
     },
     kRows, "rows 40000, ended"},
    {"rows of another namespace are not rows",
     [] {
         // The prefix is still w but is bound to another namespace on the element itself, so only
         // the resolved name tells this one-cell row from a real one.
         return part(kRows, [](int r, std::string markup) {
             return r % 2 != 0 ? markup : "<w:tr xmlns:w=\"urn:other\"><w:tc/></w:tr>\n" + markup;
         });
     },
     kRows, "rows 40000, ended"},
    {"attributes, blanks and self-closed rows",
     [] {
         // substr(6) drops the plain "<w:tr>", and a start tag with a line break, an attribute and
         // a blank before its end takes its place.
         return part(kRows, [](int r, std::string markup) {
             return r % 3 != 0 ? markup : "<w:tr\n w:rsidR=\"00A\" >" + markup.substr(6);
         });
     },
     kRows, "rows 40000, ended"},
};

class TableScanSideBySide : public ::testing::TestWithParam<ScanCase> {};

TEST_P(TableScanSideBySide, FindsWhatOneScannerFinds) {
    const ScanCase& c = GetParam();
    const std::string markup = c.markup();
    // No helpers is the plain reading; the runs below are held to the same literal, so a fault
    // common to both ways shows too.
    EXPECT_EQ(scan(markup, c.rows, 0, 65536), c.found);
    for (const int helpers : {1, 3}) {
        // From pieces smaller than five rows up to the whole markup in a single call.
        for (const std::size_t piece : {std::size_t{1000}, std::size_t{65536}, markup.size()}) {
            EXPECT_EQ(scan(markup, c.rows, helpers, piece), c.found)
                << helpers << " helpers, pieces of " << piece;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TableScanSideBySide, ::testing::ValuesIn(scanCases),
                         test_support::ByName());

TEST(TableScan, ARowLongerThanManyPiecesIsReadAlone) {
    // One cell of 40 MB: no row start to cut at for far longer than a piece.
    const std::string markup = part(kRows, [](int r, std::string rowMarkup) {
        // 40 << 20 is 41943040 characters, which at 1 << 18 bytes a call spans 160 calls. The
        // empty second cell keeps the row at the two cells expected.
        return r == 20000 ? "<w:tr><w:tc><w:p><w:r><w:t>" + std::string(40 << 20, 'x') +
                                "</w:t></w:r></w:p></w:tc><w:tc/></w:tr>"
                          : rowMarkup;
    });
    EXPECT_EQ(scan(markup, kRows, 3, 1 << 18), "rows 40000, ended");
}

TEST(TableScan, AnOpenDocumentTableIsCutAtItsOwnRows) {
    constexpr app::TableNames odf{"urn:oasis:names:tc:opendocument:xmlns:table:1.0", "table",
                                  "table-row", "table-cell"};
    const std::string cells = "<table:table-cell><text:p>x</text:p></table:table-cell>"
                              "<table:table-cell><text:p>y</text:p></table:table-cell>";
    std::string markup = "<office:document-content xmlns:table=\"" + std::string(odf.space) +
                         "\" xmlns:text=\"urn:text\" xmlns:office=\"urn:office\"><table:table>"
                         "<table:table-header-rows><table:table-row>" +
                         cells + "</table:table-row></table:table-header-rows>\n";
    // Starts at 1 because the header row, one level deeper inside its own element, already counts
    // as the first: 1 + 39999 makes kRows.
    for (int r = 1; r < kRows; ++r) {
        markup += "<table:table-row>" + cells + "</table:table-row>\n";
    }
    markup += "</table:table></office:document-content>";
    for (const int helpers : {0, 3}) {
        app::TableScan scan(odf, kRows, 2, helpers);
        EXPECT_TRUE(scan.feed(markup)) << scan.error();
        // finish() is called only if the table's end did not already complete the scan.
        EXPECT_TRUE(scan.done() || scan.finish()) << scan.error();
        EXPECT_EQ(scan.shape().rowsSeen(), kRows) << helpers << " helpers";
        EXPECT_TRUE(scan.shape().finished()) << helpers << " helpers";
    }
}

} // namespace
