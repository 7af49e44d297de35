// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/FormLayout.h"

#include "host/qt/FormView.h"
#include "host/qt/Host.h"
#include "host/qt/Widgets.h"
#include "host/ui/Doubles.h"
#include "shell/ExportForm.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>
#include <set>

namespace {

using namespace host::ui;

// One expected object of the open form. The table below is written out by hand and does not come
// from tool::formLayout(), so a slip in the layout table shows up as a difference instead of being
// compared with itself.
struct Placed {
    const char* name;
    const char* container;
    Kind kind;
    // Position and size as x, y, width and height, counted from the corner of the container. At 15
    // twips to the pixel, btnHelp with {105, 90, 630, 630} lies at pixel 7, 6 and is 42 pixels
    // square.
    Rect rect;
};

// Every named object of the three pages, where it must be, in twips.
const Placed placedObjects[] = {
    {"btnHelp", "boxTopPanel", Kind::Button, {105, 90, 630, 630}},
    {"fldExportTable", "boxTopPanel", Kind::Field, {885, 230, 3900, 270}},
    {"txtNbrRecs", "boxTopPanel", Kind::Text, {2220, 540, 2535, 240}},
    {"btnExport", "boxTopPanel", Kind::Button, {4995, 90, 1395, 630}},
    {"boxStatusLight", "boxTopPanel", Kind::Box, {6450, 120, 315, 630}},
    {"bmpRedLight", "boxStatusLight", Kind::Bitmap, {0, 60, 285, 480}},
    {"bmpGrayLight", "boxStatusLight", Kind::Bitmap, {0, 60, 285, 495}},
    {"bmpGreenLight", "boxStatusLight", Kind::Bitmap, {0, 60, 285, 495}},
    {"btnDone", "boxTopPanel", Kind::Button, {6825, 90, 1395, 630}},
    {"boxLists", "pgMain", Kind::Box, {15, 825, 8310, 2610}},
    {"fldNonSelected", "boxLists", Kind::Field, {165, 450, 2970, 1500}},
    {"lstNonSelected", "fldNonSelected", Kind::List, {30, 30, 2910, 1440}},
    {"btnSelect", "boxMoveButtons", Kind::Button, {0, 0, 1710, 435}},
    {"btnUnSelect", "boxMoveButtons", Kind::Button, {0, 525, 1710, 435}},
    {"fldSelected", "boxLists", Kind::Field, {5160, 450, 2970, 1500}},
    {"lstSelected", "fldSelected", Kind::List, {30, 30, 2910, 1440}},
    {"btmpNSUp", "boxLists", Kind::BitmapButton, {960, 2100, 405, 345}},
    {"btmpNSDown", "boxLists", Kind::BitmapButton, {1965, 2100, 405, 345}},
    {"btmpSUp", "boxLists", Kind::BitmapButton, {5970, 2115, 405, 345}},
    {"btmpSDown", "boxLists", Kind::BitmapButton, {6975, 2115, 405, 345}},
    {"txtHelp", "boxHelpFrame", Kind::Text, {90, 15, 7890, 1980}},
    {"btnReturn", "boxHelpPanel", Kind::Button, {0, 2955, 7995, 390}},
    {"boxPercentGauge", "pgProgress", Kind::Box, {15, 15, 4485, 1425}},
    {"txtPleaseWait", "boxPercentGauge", Kind::Text, {135, 105, 4185, 480}},
    {"boxBlinker", "boxPercentGauge", Kind::Box, {3870, 1005, 525, 315}},
    {"bmpLeftRed", "boxBlinker", Kind::Bitmap, {0, 0, 495, 285}},
    {"bmpRightRed", "boxBlinker", Kind::Bitmap, {0, 0, 495, 285}},
    {"boxPctGauge", "boxPercentGauge", Kind::Box, {30, 945, 3825, 390}},
    {"txtPct", "boxPctGauge", Kind::Text, {15, 75, 3720, 270}},
    {"boxGauge", "boxPctGauge", Kind::Box, {30, 75, 3720, 270}},
};

// Shows the form in a real Qt window, so that tests can compare each object with the widget that
// draws it. The view returned by the host is the link between the two.
class OpenForm : public ::testing::Test {
protected:
    void SetUp() override {
        host.window().show();
        view = &host.show(form);
        // Sizes and visibility are read from live widgets, so the window has to be on screen
        // first. A failed ASSERT in SetUp keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.window()));
    }
    QWidget* widget(const Object& object) { return view->widgetOf(object); }

    // The boxes come before the host, which keeps a pointer to them, and the form comes after it.
    // Destruction runs the other way: form, host, boxes.
    RecordingMessageBoxes boxes;
    host::qt::Host host{Services{.messageBoxes = &boxes}};
    tool::ExportForm form;
    // Set from the reference that host.show() returns. The fixture uses the view but does not
    // delete it.
    host::qt::FormView* view = nullptr;
};

// The expected pixels come from integer division, which drops the remainder: fldExportTable has y
// 230, and 230 / 15 gives pixel 15.
TEST_F(OpenForm, EveryNamedObjectLiesInItsContainerAtItsPlaceInTwipsAndPixels) {
    for (const Placed& p : placedObjects) {
        // All rows fail at the same source lines, so the trace tells which object is meant.
        SCOPED_TRACE(p.name);
        const Object& object = form.get(p.name);
        EXPECT_EQ(object.kind(), p.kind);
        // This has to be an ASSERT, since the container is dereferenced below.
        ASSERT_NE(object.container(), nullptr);
        EXPECT_EQ(object.container()->name(), p.container);
        EXPECT_EQ(object.getPosition(), p.rect);
        // Drawn at 15 twips to the pixel, inside the container's widget.
        EXPECT_EQ(widget(object)->geometry(),
                  QRect(p.rect.x / 15, p.rect.y / 15, p.rect.w / 15, p.rect.h / 15));
        // Geometry is relative to the parent widget, so the right numbers inside the wrong parent
        // would still draw the object in the wrong place.
        EXPECT_EQ(widget(object)->parentWidget(), widget(*object.container()));
    }
    // The edit part begins at 1335 of the field's 3900 twips and ends at 1335 + 2535 = 3870, over
    // the field's full height of 270.
    EXPECT_EQ(form.get<Field>("fldExportTable").editArea(), (Rect{1335, 0, 2535, 270}));
}

TEST_F(OpenForm, TheLiveObjectsFollowTheTableRowByRow) {
    const std::vector<LayoutRow> rows = tool::formLayout();
    const std::vector<Object*>& objects = form.objects();
    // Objects and rows are paired by index, so unequal counts must end the test before the loop
    // reads past the shorter list. Adding, removing or moving a row therefore moves the live
    // objects in step.
    ASSERT_EQ(objects.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const LayoutRow& row = rows[i];
        const Object& object = *objects[i];
        SCOPED_TRACE(testing::Message()
                     << "row " << i << " " << row.name << " in " << row.container);
        EXPECT_EQ(object.kind(), row.kind);
        EXPECT_EQ(object.name(), row.name);
        // Page rows are left out, as in the overlap test. For the others the container is
        // dereferenced at once, so it must not be null.
        if (row.kind != Kind::Page) {
            EXPECT_EQ(object.container()->name(), row.container);
        }
        EXPECT_EQ(object.getPosition(), (Rect{row.x, row.y, row.w, row.h}));
        EXPECT_EQ(object.colour(), row.colour);
        EXPECT_EQ(object.frame(), row.frame);
        EXPECT_EQ(object.font(), row.font);
        EXPECT_EQ(object.alignment(), row.alignment);
        EXPECT_EQ(object.hotKeyIndex(), row.hotKeyIndex);
        EXPECT_EQ(object.image(), row.image);
        // Texts whose names start with "txt" are skipped because their value need not be the
        // table's: txtNbrRecs, for one, is blank once the form is open. The remaining texts must
        // still show the words of their row.
        if (row.kind == Kind::Text && !row.name.starts_with("txt")) {
            EXPECT_EQ(object.value(), row.text); // captions keep their words
        }
        // This goes through the host's own conversion and also reaches the rows without a name,
        // which the table of named objects cannot cover.
        EXPECT_EQ(widget(object)->geometry(), host::qt::toPixels(Rect{row.x, row.y, row.w, row.h}));
    }
}

TEST(FormLayout, VisibleAtOpenAsTheTableSays) {
    tool::ExportForm form;
    for (const LayoutRow& row : tool::formLayout()) {
        // An object without a name cannot be looked up, so its row is passed over.
        if (!row.name.empty()) {
            EXPECT_EQ(form.get(row.name).visible(), row.visible) << row.name;
        }
    }
    // The loop above only compares the form with the table. These four are named outright, so a
    // wrong flag in the table itself is noticed too.
    for (const char* hidden : {"bmpRedLight", "bmpGrayLight", "bmpLeftRed", "txtCursorsNote"}) {
        EXPECT_FALSE(form.get(hidden).visible()) << hidden;
    }
}

TEST(FormLayout, ObjectsOfOneContainerDoNotOverlapSaveTheStackedOnes) {
    // Objects may overlap only if one group holds them both. The note has a separate group with
    // each list field, so the two fields still may not overlap each other.
    const std::set<std::set<std::string>> stacked = {
        {"bmpRedLight", "bmpGrayLight", "bmpGreenLight"},
        {"bmpLeftRed", "bmpRightRed"},
        {"txtPct", "boxGauge"},
        {"txtCursorsNote", "fldNonSelected"}, // hidden, so never seen over the lists
        {"txtCursorsNote", "fldSelected"},
    };
    // The comparisons are strict, so objects that merely touch do not overlap: one that spans x 0
    // to 100 and one that starts at 100 fail on 100 < 100.
    auto overlap = [](const LayoutRow& a, const LayoutRow& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    // A row without a name is in no group, so it may not overlap any neighbour in its container.
    auto allowed = [&](const LayoutRow& a, const LayoutRow& b) {
        for (const auto& group : stacked) {
            if (group.contains(a.name) && group.contains(b.name)) {
                return true;
            }
        }
        return false;
    };
    const std::vector<LayoutRow> rows = tool::formLayout();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Starting at i + 1 looks at each pair once and never compares a row with itself.
        for (std::size_t j = i + 1; j < rows.size(); ++j) {
            const LayoutRow& a = rows[i];
            const LayoutRow& b = rows[j];
            // Positions are relative to the container, so they can be compared only between rows
            // that share one.
            if (a.kind != Kind::Page && a.container == b.container && overlap(a, b)) {
                EXPECT_TRUE(allowed(a, b)) << a.name << " over " << b.name << " in " << a.container;
            }
        }
    }
}

TEST_F(OpenForm, OnlyTheGreenLampAndTheRightBlinkerLampShowAndTheTextsAreBlank) {
    for (const auto& [name, shown] : {std::pair{"bmpGreenLight", true},
                                      {"bmpRedLight", false},
                                      {"bmpGrayLight", false},
                                      {"bmpRightRed", true},
                                      {"bmpLeftRed", false}}) {
        EXPECT_EQ(form.get(name).visible(), shown) << name;
        // isVisibleTo() asks about the widget up to the given ancestor only, so the blinker lamps
        // on the progress page can be checked whether or not that page is in view.
        EXPECT_EQ(widget(form.get(name))->isVisibleTo(widget(*form.get(name).container())), shown)
            << name;
    }
    for (const char* blank : {"txtNbrRecs", "txtPleaseWait", "txtPct"}) {
        EXPECT_EQ(form.get(blank).value(), "") << blank;
    }
}

TEST_F(OpenForm, TheHelpTextWrapsAtItsWidthAndScrollsDownToItsLastLine) {
    form.moveToPage(tool::HelpPage);
    // Lets Qt handle the events that the page change has queued, so that the browser has its final
    // size and scroll bars before they are measured.
    QTest::qWait(20);
    host::qt::TextWidget* help = view->textOf(form.get<Text>("txtHelp"));
    ASSERT_TRUE(help->isScrolling());
    QTextBrowser* browser = help->browser();
    EXPECT_EQ(browser->size(), QSize(7890 / 15, 1980 / 15));
    EXPECT_FALSE(browser->horizontalScrollBar()->isVisible());
    QScrollBar* bar = browser->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    // Wrapped at the width left beside the scroll bar, the text is several times its height.
    QTextDocument* words = browser->document();
    EXPECT_GT(words->size().height(), 3 * browser->viewport()->height());
    // No line is wider than the viewport, which is why no horizontal scroll bar is needed.
    EXPECT_LE(words->idealWidth(), browser->viewport()->width());

    // Confirms that the block measured below really is the end of the help text, under its own
    // heading.
    const QTextBlock last = words->lastBlock();
    EXPECT_TRUE(last.text().startsWith("When you press the Export button"));
    EXPECT_EQ(last.previous().text(), "Exporting the data");
    const QRectF lastLine = words->documentLayout()->blockBoundingRect(last);
    auto inView = [&] {
        // The block's rectangle is in document coordinates, so the scroll position is taken off. A
        // block at 500 with height 40 and the bar at 400 runs from 100 to 140, and does not fit a
        // viewport 130 high.
        const qreal top = lastLine.top() - bar->value();
        return top >= 0 && top + lastLine.height() <= browser->viewport()->height();
    };
    // Must be false before scrolling, or the check after it would prove nothing about the scroll
    // bar.
    EXPECT_FALSE(inView());
    bar->setValue(bar->maximum());
    EXPECT_TRUE(inView());
}

} // namespace
