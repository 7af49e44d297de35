// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The order the chooser leaves in the selected list, by drag, arrows and Select, is the order a
// real export sends to a real winword.
#include "export/ExportFixture.h"

#include <QListWidget>
#include <QTest>

namespace {

using namespace host::ui;
using testing_support::readTableWithPandoc;

// Drives the form by object name, with mouse events sent to the host's top-level window rather
// than to a widget, so that Qt finds the receiver as it does for a user's mouse.
class ChooserExport : public export_tests::ExportFixture {
protected:
    QWidget* widget(const std::string& name) {
        return host->viewOf(form())->widgetOf(object(name));
    }
    QListWidget* listWidget(const std::string& name) {
        return host->viewOf(form())->listOf(form().get<List>(name));
    }
    // Positions count from 1 and Qt's rows from 0, so position 3 is row 2. The point is relative
    // to the list's viewport and must be mapped from there, not from the list widget. The item
    // must exist.
    QPoint item(const std::string& list, int position) {
        QListWidget* w = listWidget(list);
        return w->visualItemRect(w->item(position - 1)).center();
    }
    QPoint inWindow(QWidget* w, QPoint p) { return w->mapTo(&host->window(), p); }
    QWindow* window() { return host->window().windowHandle(); }
    // The pointer moves there first, so the widget is entered before it is pressed.
    void clickAt(QWidget* w, QPoint p) {
        QTest::mouseMove(window(), inWindow(w, p));
        QTest::mousePress(window(), Qt::LeftButton, {}, inWindow(w, p));
        QTest::mouseRelease(window(), Qt::LeftButton, {}, inWindow(w, p));
    }
    void click(const std::string& name) { clickAt(widget(name), widget(name)->rect().center()); }
    void clickItem(const std::string& list, int position) {
        clickAt(listWidget(list)->viewport(), item(list, position));
    }
    // Press on the item, one move with the button held, release in the middle of the target.
    void drag(const std::string& from, int position, const std::string& to) {
        QWidget* source = listWidget(from)->viewport();
        QWidget* target = widget(to);
        QTest::mouseMove(window(), inWindow(source, item(from, position)));
        QTest::mousePress(window(), Qt::LeftButton, {}, inWindow(source, item(from, position)));
        QTest::mouseMove(window(), inWindow(target, target->rect().center()));
        QTest::mouseRelease(window(), Qt::LeftButton, {},
                            inWindow(target, target->rect().center()));
    }
};

TEST_F(ChooserExport, TheExportSendsTheSelectedListInItsNewOrder) {
    tables.paradox(
        "PEOPLE.DB",
        {{"NAME", "ALPHA", 20}, {"CITY", "ALPHA", 20}, {"ZIP", "ALPHA", 8}, {"PHONE", "ALPHA", 12}},
        {{"Smith", "Rome", "00100", "555 1234"}, {"Jones", "Oslo", "0150", "777 9876"}});
    ASSERT_TRUE(startWinword());
    openForm();
    setTable("PEOPLE");
    // Puts all four fields into the selected list in table order, the known start for the moves
    // below.
    form().BuildLists(false);
    ASSERT_EQ(form().get<List>("lstSelected").items(),
              (std::vector<std::string>{"NAME", "CITY", "ZIP", "PHONE"}));

    drag("lstSelected", 1, "lstNonSelected"); // CITY ZIP PHONE | NAME
    // PHONE, third after NAME has left, becomes current; the two pushes on the arrow take it from
    // 3 to 2 to 1.
    clickItem("lstSelected", 3);
    click("btmpSUp");
    click("btmpSUp");   // PHONE CITY ZIP
    // NAME is the only item in the other list, and Select appends it at the end.
    click("btnSelect"); // PHONE CITY ZIP NAME
    ASSERT_EQ(form().get<List>("lstSelected").items(),
              (std::vector<std::string>{"PHONE", "CITY", "ZIP", "NAME"}));
    ASSERT_EQ(form().get<List>("lstNonSelected").count(), 0);

    pushExport();

    EXPECT_TRUE(boxes.shown.empty());
    const auto sent = commands();
    // Guards the index below.
    ASSERT_GE(sent.size(), 2u);
    // The line of field names; commands() gives its tabs and line end as backslash sequences,
    // hence the doubled backslashes.
    EXPECT_EQ(sent[1], "[Insert \"PHONE\\tCITY\\tZIP\\tNAME\\r\"]");
    ASSERT_TRUE(winword->waitForSavedFile("Document1.docx"));
    const auto table = readTableWithPandoc(winword->savedFile("Document1.docx"));
    ASSERT_TRUE(table.error.empty()) << table.error;
    using Rows = std::vector<std::vector<std::string>>;
    // The values must have moved with their names: Smith, first in the table, now stands last.
    EXPECT_EQ(table.rows, (Rows{{"PHONE", "CITY", "ZIP", "NAME"},
                                {"555 1234", "Rome", "00100", "Smith"},
                                {"777 9876", "Oslo", "0150", "Jones"}}));
}

} // namespace
