// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Drag and drop between the field lists with real mouse events through the host window: press
// on an item, move across, release.
#include "ChooserFixture.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStatusBar>
#include <ostream>

namespace chooser_tests {
namespace {

constexpr uint16_t MoveItem = 4;
constexpr uint16_t DropOk = 3;

class Drag : public ChooserFixture {
protected:
    void SetUp() override {
        ChooserFixture::SetUp();
        fill(nonSelected(), {"PHONE", "FAX"});
        fill(selected(), {"NAME", "CITY", "ZIP"});
    }
    // Presses on an item of a list, the mouse entering it first as a user's does.
    void pressItem(const std::string& listName, int position) {
        const QPoint at = itemCentre(listName, position);
        moveTo(viewport(listName), at);
        press(viewport(listName), at);
    }
    // Moves on with the button held, into the middle of an object's widget.
    void moveInto(const std::string& name) {
        QWidget* w = widget(name);
        moveTo(w, w->rect().center());
    }
    void releaseIn(const std::string& name) {
        QWidget* w = widget(name);
        release(w, w->rect().center());
    }
    bool pointerIsTheWidgets() const { return QGuiApplication::overrideCursor() == nullptr; }
};

struct DropCase {
    const char* name;
    const char* from;
    int position;
    std::vector<const char*> across;
    const char* releasedIn;
    Items nonSelectedAfter;
    int nonSelectedCurrent;
    Items selectedAfter;
    int selectedCurrent;
    friend void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }
};

class Drops : public Drag, public ::testing::WithParamInterface<DropCase> {};

TEST_P(Drops, MoveTheItemOnlyOntoTheOtherList) {
    const DropCase& c = GetParam();
    pressItem(c.from, c.position);
    for (const char* name : c.across) {
        moveInto(name);
    }
    releaseIn(c.releasedIn);

    EXPECT_EQ(nonSelected().items(), c.nonSelectedAfter);
    EXPECT_EQ(nonSelected().selection(), c.nonSelectedCurrent);
    EXPECT_EQ(selected().items(), c.selectedAfter);
    EXPECT_EQ(selected().selection(), c.selectedCurrent);
    EXPECT_FALSE(box().lDrag);
    EXPECT_TRUE(pointerIsTheWidgets());
    EXPECT_EQ(statusText(), "");
    EXPECT_TRUE(boxes.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, Drops,
                         ::testing::Values(DropCase{"FromSelectedToNonSelected",
                                                    "lstSelected",
                                                    2,
                                                    {"btnUnSelect", "lstNonSelected"},
                                                    "lstNonSelected",
                                                    {"PHONE", "FAX", "CITY"},
                                                    3,
                                                    {"NAME", "ZIP"},
                                                    2},
                                           DropCase{"FromNonSelectedToSelected",
                                                    "lstNonSelected",
                                                    1,
                                                    {"btnSelect", "lstSelected"},
                                                    "lstSelected",
                                                    {"FAX"},
                                                    1,
                                                    {"NAME", "CITY", "ZIP", "PHONE"},
                                                    4},
                                           DropCase{"OntoTheSourceListChangesNothing",
                                                    "lstSelected",
                                                    3,
                                                    {"lstNonSelected", "lstSelected"},
                                                    "lstSelected",
                                                    {"PHONE", "FAX"},
                                                    1,
                                                    {"NAME", "CITY", "ZIP"},
                                                    3},
                                           DropCase{"OutsideBothListsChangesNothing",
                                                    "lstNonSelected",
                                                    2,
                                                    {"lstSelected", "btnSelect"},
                                                    "btnSelect",
                                                    {"PHONE", "FAX"},
                                                    2,
                                                    {"NAME", "CITY", "ZIP"},
                                                    1},
                                           DropCase{"OntoAnArrowBelowTheTargetChangesNothing",
                                                    "lstSelected",
                                                    1,
                                                    {"lstNonSelected", "btmpNSUp"},
                                                    "btmpNSUp",
                                                    {"PHONE", "FAX"},
                                                    1,
                                                    {"NAME", "CITY", "ZIP"},
                                                    1}),
                         [](const ::testing::TestParamInfo<DropCase>& p) {
                             return std::string(p.param.name);
                         });

TEST_F(Drag, TheStatusTextAndPointerTellWhereTheItemMayBeDropped) {
    pressItem("lstSelected", 1);
    EXPECT_TRUE(box().lDrag);
    EXPECT_EQ(box().aFromObj, "lstSelected");
    EXPECT_EQ(box().aDragVal, "NAME");
    EXPECT_EQ(pointerShapes(), std::vector<uint16_t>{MoveItem});

    const std::string dragging = "Dragging item from selected to non-selected list.";
    const std::string droppable = "You can drop the selected list item here.";
    const std::vector<std::pair<const char*, std::string>> path{
        {"lstSelected", dragging},     {"btnUnSelect", dragging}, {"lstNonSelected", droppable},
        {"lstNonSelected", droppable}, {"boxLists", dragging},    {"lstSelected", dragging}};
    std::vector<uint16_t> shapes{MoveItem};
    for (const auto& [name, text] : path) {
        QWidget* w = widget(name);
        moveTo(w, w->rect().center() + QPoint(static_cast<int>(shapes.size()), 0));
        EXPECT_EQ(statusText(), text) << "over " << name;
        shapes.push_back(text == droppable ? DropOk : MoveItem);
        EXPECT_EQ(pointerShapes(), shapes) << "over " << name;
        EXPECT_EQ(selected().value(), "NAME") << "the pressed item stays current";
    }
    releaseIn("lstSelected");
    EXPECT_TRUE(pointerIsTheWidgets());
    EXPECT_EQ(statusText(), "");
}

TEST_F(Drag, TheOtherDirectionHasItsOwnTexts) {
    pressItem("lstNonSelected", 2);
    moveInto("lstNonSelected");
    EXPECT_EQ(statusText(), "Dragging item from non-selected to selected list.");
    moveInto("lstSelected");
    EXPECT_EQ(statusText(), "You can drop the non-selected list item here.");
    EXPECT_EQ(pointerShapes(), (std::vector<uint16_t>{MoveItem, MoveItem, DropOk}));
    releaseIn("lstSelected");
    EXPECT_EQ(selected().items(), (Items{"NAME", "CITY", "ZIP", "FAX"}));
}

TEST_F(Drag, APlainClickMakesTheItemCurrentAndItsMouseUpDefaultIsRefused) {
    QSignalSpy clicked(listWidget("lstSelected"), &QListWidget::itemClicked);
    pressItem("lstSelected", 3);
    EXPECT_TRUE(box().lDrag);
    EXPECT_EQ(selected().selection(), 3);
    release(viewport("lstSelected"), itemCentre("lstSelected", 3));

    EXPECT_FALSE(box().lDrag);
    EXPECT_EQ(selected().items(), (Items{"NAME", "CITY", "ZIP"}));
    EXPECT_EQ(selected().selection(), 3);
    EXPECT_EQ(nonSelected().items(), (Items{"PHONE", "FAX"}));
    EXPECT_EQ(clicked.count(), 0) << "the list widget never saw the release";
    EXPECT_TRUE(pointerIsTheWidgets());
}

TEST_F(Drag, APressOnAnEmptyListOrABlankItemStartsNone) {
    fill(nonSelected(), {});
    QWidget* empty = viewport("lstNonSelected");
    press(empty, empty->rect().center());
    EXPECT_FALSE(box().lDrag);
    release(empty, empty->rect().center());

    fill(selected(), {"NAME", "CITY"});
    selected().setSelection(1);
    selected().setValue(" "); // a blank item in front of CITY
    pressItem("lstSelected", 1);
    EXPECT_FALSE(box().lDrag);
    // Without a drag too, the held mouse never carries the current item along.
    moveTo(viewport("lstSelected"), itemCentre("lstSelected", 2));
    EXPECT_EQ(selected().selection(), 1);
    releaseIn("lstNonSelected");
    EXPECT_TRUE(pointerShapes().empty());
    EXPECT_EQ(selected().items(), (Items{" ", "CITY"}));
    EXPECT_EQ(nonSelected().count(), 0);
}

// A mouse-up in the box without a drag keeps its default: the button under it is pushed.
TEST_F(Drag, AMouseUpWithoutADragRunsItsDefaultAndBlanksTheStatusBar) {
    form().message("a hint");
    click("btnUnSelect");
    EXPECT_EQ(statusText(), "");
    EXPECT_EQ(nonSelected().items(), (Items{"PHONE", "FAX", "NAME"}));
    EXPECT_TRUE(pointerShapes().empty());
}

TEST_F(Drag, RepeatedDragsKeepEveryNameInExactlyOneList) {
    for (int round = 0; round < 3; ++round) {
        pressItem("lstSelected", 1);
        moveInto("lstNonSelected");
        releaseIn("lstNonSelected");
    }
    EXPECT_EQ(selected().items(), Items{});
    EXPECT_EQ(nonSelected().items(), (Items{"PHONE", "FAX", "NAME", "CITY", "ZIP"}));
    pressItem("lstNonSelected", 4);
    moveInto("lstSelected");
    releaseIn("lstSelected");
    EXPECT_EQ(selected().items(), Items{"CITY"});
    EXPECT_EQ(nonSelected().items(), (Items{"PHONE", "FAX", "NAME", "ZIP"}));
}

// Keys still act while the mouse is held: a drop moves only the item that was pressed, and only
// while it is still where it was pressed, so that no name is lost or put in both lists.
struct KeyDuringDragCase {
    const char* name;
    const char* from;
    const char* to;
    int position;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    Items nonSelectedAfter;
    Items selectedAfter;
    friend void PrintTo(const KeyDuringDragCase& c, std::ostream* os) { *os << c.name; }
};

class KeysDuringDrag : public Drag, public ::testing::WithParamInterface<KeyDuringDragCase> {};

TEST_P(KeysDuringDrag, NeverLoseOrDoubleAName) {
    const KeyDuringDragCase& c = GetParam();
    pressItem(c.from, c.position);
    ASSERT_TRUE(box().lDrag);
    QTest::keyClick(listWidget(c.from), c.key, c.modifiers);
    moveInto(c.to);
    releaseIn(c.to);

    EXPECT_EQ(nonSelected().items(), c.nonSelectedAfter);
    EXPECT_EQ(selected().items(), c.selectedAfter);
    EXPECT_FALSE(box().lDrag);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeysDuringDrag,
    ::testing::Values(
        // The current item moved off the pressed one: the drop has nothing to move.
        KeyDuringDragCase{"ArrowDownInTheSourceList", "lstSelected", "lstNonSelected", 1,
                          Qt::Key_Down, Qt::NoModifier, Items{"PHONE", "FAX"},
                          Items{"NAME", "CITY", "ZIP"}},
        // The pressed item went to the other list by its hot key: it is not dropped there again.
        KeyDuringDragCase{"SelectByItsHotKey", "lstNonSelected", "lstSelected", 1, Qt::Key_S,
                          Qt::AltModifier, Items{"FAX"}, Items{"NAME", "CITY", "ZIP", "PHONE"}},
        // Moved by Ctrl+Down, the pressed item stays current and is the one dropped.
        KeyDuringDragCase{"MovedDownByCtrlDown", "lstSelected", "lstNonSelected", 1, Qt::Key_Down,
                          Qt::ControlModifier, Items{"PHONE", "FAX", "NAME"},
                          Items{"CITY", "ZIP"}}),
    [](const ::testing::TestParamInfo<KeyDuringDragCase>& p) { return std::string(p.param.name); });

// The list that took the press keeps the mouse until the release, wherever it happens: outside
// the form window too, where it drops nothing.
TEST_F(Drag, AReleaseOutsideTheFormWindowStillEndsTheDrag) {
    pressItem("lstNonSelected", 1);
    QWidget* bar = host->window().statusBar();
    moveTo(bar, bar->rect().center());
    EXPECT_EQ(statusText(), "Dragging item from non-selected to selected list.");
    release(bar, bar->rect().center());

    EXPECT_FALSE(box().lDrag);
    EXPECT_TRUE(pointerIsTheWidgets());
    EXPECT_EQ(nonSelected().items(), (Items{"PHONE", "FAX"}));
    EXPECT_EQ(selected().items(), (Items{"NAME", "CITY", "ZIP"}));
}

// Where the window system loses the release (the button let go outside the form while it
// broke the grab), the first move with the button up ends the drag as a drop outside both lists.
TEST_F(Drag, AMoveWithTheButtonUpEndsADragWhoseReleaseWasLost) {
    pressItem("lstSelected", 2);
    moveInto("lstNonSelected");
    ASSERT_EQ(statusText(), "You can drop the selected list item here.");

    QWidget* target = viewport("lstNonSelected");
    const QPoint at = target->rect().center();
    QMouseEvent buttonUp(QEvent::MouseMove, at, target->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
    QApplication::sendEvent(target, &buttonUp);

    EXPECT_FALSE(box().lDrag);
    EXPECT_EQ(statusText(), "");
    EXPECT_TRUE(pointerIsTheWidgets());
    EXPECT_EQ(selected().items(), (Items{"NAME", "CITY", "ZIP"}));
    EXPECT_EQ(nonSelected().items(), (Items{"PHONE", "FAX"}));
    release(target, at); // the test's own mouse lets go too, for the tests after it
}

} // namespace
} // namespace chooser_tests
