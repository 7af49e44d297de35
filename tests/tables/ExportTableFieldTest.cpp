// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TableFormFixture.h"

#include <QApplication>
#include <QDir>

namespace tables_tests {
namespace {

using host::ui::MouseArrow;
using host::ui::MouseWait;

class ExportTableField : public TableFormFixture {
protected:
    // The form is already open when the tables are written, which is early enough: a test types or
    // picks a name only after this.
    void SetUp() override {
        TableFormFixture::SetUp();
        writeTables();
    }
};

TEST_F(ExportTableField, TakesTheFocusWhenTheFormOpens) {
    // The form's own record of the focus and Qt's are checked apart, since typed keys follow Qt's.
    EXPECT_EQ(form().focused(), &tableField());
    EXPECT_EQ(QApplication::focusWidget(), tableEdit());
}

// No click comes first: the keys reach the field because it has the focus from the start. The text
// is still an edit here, so editText() is compared and not value().
TEST_F(ExportTableField, TypedLettersArriveInUpperCaseAndASpaceAsABlank) {
    typeKeys("customer x1");
    EXPECT_EQ(tableEdit()->text(), "CUSTOMER X1");
    EXPECT_EQ(tableField().editText(), "CUSTOMER X1");
}

TEST_F(ExportTableField, CtrlSpaceOpensTheSameBrowserAsARightClick) {
    // A cancelled browser leaves the typed text alone, so the check of the edit below sees only
    // what the key itself did.
    browser->cancel();
    typeKeys("cust");
    key(Qt::Key_Space, Qt::ControlModifier);
    ASSERT_EQ(browser->calls(), 1);
    EXPECT_EQ(browser->lastRequest().FileFilters, "*.DB*");
    EXPECT_EQ(browser->lastRequest().AllowableTypes, host::system::fbAllTables);
    // A space that got through would show as "CUST " with a blank at its end.
    EXPECT_EQ(tableEdit()->text(), "CUST") << "Ctrl+Space types nothing";

    rightClick("fldExportTable");
    ASSERT_EQ(browser->calls(), 2);
    EXPECT_EQ(browser->lastRequest().FileFilters, "*.DB*");
    EXPECT_EQ(browser->lastRequest().AllowableTypes, host::system::fbAllTables);
}

// One pick in the browser and the name it must leave in the field. The label names the test and is
// also what GoogleTest prints for the row.
struct BrowsedCase {
    const char* label;
    // Where the chosen file lies: "work", "sales" or "elsewhere", and its name there.
    const char* folder;
    const char* file;
    // What goes into the field; "@" stands for the absolute folder of `elsewhere`.
    const char* expected;
};

std::ostream& operator<<(std::ostream& out, const BrowsedCase& c) {
    return out << c.label;
}

// The fixture already brings GoogleTest's Test base with it, so only the parameter interface is
// added; TestWithParam would bring in a second Test base.
class BrowsedTable : public ExportTableField, public ::testing::WithParamInterface<BrowsedCase> {
protected:
    // Any folder word other than "work" and "sales" means `elsewhere`.
    std::string fileOf(const BrowsedCase& c) {
        const std::string folder = c.folder;
        const fixtures::TableDir& dir = folder == "work"    ? tables
                                        : folder == "sales" ? sales
                                                            : elsewhere;
        return dir.file(c.file);
    }
};

TEST_P(BrowsedTable, GoesIntoTheFieldUnderTheNameOfItsPlace) {
    const BrowsedCase& c = GetParam();
    // The subfolder has to exist before ARCHIVE.DB can be written into it. These two tables are
    // needed by this test alone and so are not among those of writeTables().
    ASSERT_TRUE(QDir(QString::fromStdString(tables.path())).mkpath("old"));
    tables.paradox("old/ARCHIVE.DB", {{"NAME", "ALPHA", 20}}, {{"Smith"}});
    tables.paradox("lower.db", {{"NAME", "ALPHA", 20}}, {{"Smith"}});
    std::string expected = c.expected;
    // The temporary folder is known only at run time, so the row cannot spell it out: "@STOCK.DB"
    // becomes the path of `elsewhere`, a slash and "STOCK.DB".
    if (expected.starts_with("@")) {
        expected = elsewhere.path() + "/" + expected.substr(1);
    }
    // The answer is set before the right click, because the browser is asked while that click is
    // being handled.
    browser->choose(fileOf(c));

    rightClick("fldExportTable");

    // The streamed text is evaluated only when the check fails, that is when there is a box, so
    // front() never meets an empty list.
    EXPECT_TRUE(boxes.shown.empty()) << boxTexts().front();
    EXPECT_EQ(tableEdit()->text().toStdString(), expected);
    EXPECT_EQ(form().focused(), &tableField());
    // The name is the user's edit: it is committed when the user leaves the field.
    key(Qt::Key_Tab);
    // Before the Tab only the edit's text is known to hold the name; value() shows that leaving
    // the field committed it unchanged, "lower.db" still in small letters.
    EXPECT_EQ(tableField().value(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    NameForms, BrowsedTable,
    ::testing::Values(BrowsedCase{"workBare", "work", "CUSTOMER.DB", "CUSTOMER.DB"},
                      BrowsedCase{"workBelow", "work", "old/ARCHIVE.DB", ":WORK:old/ARCHIVE.DB"},
                      BrowsedCase{"alias", "sales", "ORDERS.DB", ":SALES:ORDERS.DB"},
                      BrowsedCase{"absolute", "elsewhere", "STOCK.DB", "@STOCK.DB"},
                      BrowsedCase{"dBase", "work", "PARTS.DBF", "PARTS.DBF"},
                      // The upper-casing is the typist's, not the browser's.
                      BrowsedCase{"lowerCase", "work", "lower.db", "lower.db"}),
    [](const auto& row) { return std::string(row.param.label); });

TEST_F(ExportTableField, AnInvalidChoiceIsReportedAndLeavesTheFieldAsItWas) {
    typeKeys("customer");
    // EMPTY.DB has a field but no records. The box names it with its extension, as picked, while
    // the field must keep the typed text.
    browser->choose(tables.file("EMPTY.DB"));

    rightClick("fldExportTable");

    EXPECT_EQ(boxTexts(), (std::vector<std::string>{
                              "Invalid Table: The export table, EMPTY.DB, is empty.  You must "
                              "select a table that has data in it."}));
    EXPECT_EQ(boxes.shown.front().kind, host::ui::MessageKind::Stop);
    EXPECT_EQ(tableEdit()->text(), "CUSTOMER");
    // A refused choice must also clear the status text and give the arrow back, not only an
    // accepted one.
    EXPECT_EQ(status.current, "");
    EXPECT_EQ(pointer.current, MouseArrow);
}

TEST_F(ExportTableField, TheCheckOfAChoiceShowsInTheStatusBarAndThePointer) {
    browser->choose(tables.file("CUSTOMER.DB"));
    // Opening the form may have left entries of its own, so both histories start empty here.
    status.history.clear();
    pointer.history.clear();

    rightClick("fldExportTable");

    // Before them, the field's hint may show as the mouse enters the field.
    ASSERT_GE(status.history.size(), 2u);
    // Only the last two entries count: the message, then the empty text that clears it. With a
    // hint first, the history would hold three and the first is passed over. The assertion above
    // keeps end() - 2 within the list.
    EXPECT_EQ(std::vector(status.history.end() - 2, status.history.end()),
              (std::vector<std::string>{"Validating table...", ""}));
    EXPECT_EQ(pointer.history, (std::vector{MouseWait, MouseArrow}));
}

TEST_F(ExportTableField, CancellingTheBrowserShowsNothingAndChangesNothing) {
    typeKeys("customer");
    browser->cancel();

    rightClick("fldExportTable");

    // One call proves that the browser did open, so the unchanged field is due to the cancelling
    // and not to a click that went nowhere.
    EXPECT_EQ(browser->calls(), 1);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(tableEdit()->text(), "CUSTOMER");
    EXPECT_EQ(form().focused(), &tableField());
}

TEST_F(ExportTableField, AChoiceMadeWhileAnotherObjectHasTheFocusBringsTheFocusBack) {
    click("btnExport");
    // Without this the last checks could pass just because the focus had never left the field.
    ASSERT_NE(form().focused(), &tableField());
    browser->choose(tables.file("CUSTOMER.DB"));

    rightClick("fldExportTable");

    EXPECT_EQ(form().focused(), &tableField());
    EXPECT_EQ(tableEdit()->text(), "CUSTOMER.DB");
}

} // namespace
} // namespace tables_tests
