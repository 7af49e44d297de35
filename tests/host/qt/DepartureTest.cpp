// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "HostFixture.h"

#include <QLineEdit>

namespace {

using namespace host::ui;
using probe::Log;

// Drives a form with simulated keys and clicks and checks what its objects are told, above all
// when the user leaves a field. Leaving asks the field with canDepart, then commits the typed text
// with changeValue, and then the destination gets arrive; a handler that sets an error code stops
// the chain at its step. Tests install their handlers first, then send input, and compare the
// event log, the form's focus and value, and the state of the Qt widgets. Later tests send keys,
// right clicks and list choices along the same route.
class Departure : public HostFixture {
protected:
    Field& name() { return form->get<Field>("fldName"); }
    QLineEdit* edit() { return view->editOf(name()); }
    // Reduces the log to the three events of a move, in the order they came. Lines marked (pre)
    // are left out, so that an event is not listed a second time for its pre-filter pass.
    Log moves() const {
        Log out;
        for (const std::string& line : log) {
            const bool move = line.find(".canDepart") != std::string::npos ||
                              line.find(".changeValue") != std::string::npos ||
                              line.find(".arrive") != std::string::npos;
            if (move && line.find("(pre)") == std::string::npos) {
                out.push_back(line);
            }
        }
        return out;
    }
    // The handler keeps a reference to the vector, so the vector must live as long as input can
    // still reach the object.
    void recordReason(const std::string& object, std::vector<MoveReason>& reasons) {
        script(object).on[EventKind::CanDepart] = [&reasons](Object&, Event& e) {
            reasons.push_back(static_cast<MoveEvent&>(e).reason());
        };
    }
};

TEST_F(Departure, TypedTextIsCommittedAfterCanDepartWhenTheUserClicksAway) {
    Object* destination = nullptr;
    script("fldName").on[EventKind::CanDepart] = [&](Object&, Event& e) {
        // The destination is already known while the field is being asked, before anything has
        // moved.
        destination = static_cast<MoveEvent&>(e).getDestination();
    };
    type("table");
    EXPECT_EQ(edit()->text(), "table");
    EXPECT_EQ(name().value(), "") << "typing does not commit";
    click(widget("btnGo"));
    EXPECT_EQ(destination, form->find("btnGo"));
    EXPECT_EQ(moves(), (Log{"fldName.canDepart", "fldName.changeValue", "btnGo.arrive"}));
    EXPECT_EQ(name().value(), "table");
    EXPECT_EQ(form->focused(), form->find("btnGo"));
}

TEST_F(Departure, ARefusedDepartureKeepsTheFocusAndTheValue) {
    name().setValue("old");
    script("fldName").on[EventKind::CanDepart] = [](Object&, Event& e) {
        e.setErrorCode(UserError);
    };
    // Without the selection the typed text would be added to the old value instead of replacing
    // it.
    edit()->selectAll();
    type("new");
    click(widget("btnGo"));
    key(Qt::Key_Tab);
    EXPECT_EQ(form->focused(), &name());
    // The form's idea of the focus and Qt's are separate, and a refusal has to leave both on the
    // field.
    EXPECT_EQ(QApplication::focusWidget(), edit())
        << QApplication::focusWidget()->metaObject()->className() << " "
        << QApplication::focusWidget()->objectName().toStdString();
    // The value is untouched while the edit keeps the typed text, so the user can go on from
    // there.
    EXPECT_EQ(name().value(), "old");
    EXPECT_EQ(edit()->text(), "new");
    // One refusal for the click and one for Tab. No changeValue follows, because the commit comes
    // only after a granted departure.
    EXPECT_EQ(moves(), (Log{"fldName.canDepart", "fldName.canDepart"}));
}

TEST_F(Departure, ARefusedValueKeepsTheFocus) {
    // Here the departure is granted and the commit is refused, which must hold the focus just the
    // same.
    script("fldName").on[EventKind::ChangeValue] = [](Object&, Event& e) {
        e.setErrorCode(UserError);
    };
    type("x");
    key(Qt::Key_Tab);
    EXPECT_EQ(form->focused(), &name());
    EXPECT_EQ(name().value(), "");
}

TEST_F(Departure, ClickAndTabAreUserMovesButMoveToAndMoveToPageAreNot) {
    std::vector<MoveReason> reasons;
    recordReason("fldName", reasons);
    click(widget("btnGo"));
    // Goes back to the field for the next departure. The button has no recorder yet, so leaving it
    // adds no reason.
    form->get("fldName").moveTo();
    key(Qt::Key_Tab);
    form->get("fldName").moveTo();
    form->get("btnGo").moveTo();
    // Installed only now, so that the button's earlier departures stay out. The four reasons are
    // the click, Tab, the field's moveTo and the page change that leaves the button.
    recordReason("btnGo", reasons);
    form->moveToPage(2);
    ASSERT_EQ(reasons.size(), 4u);
    EXPECT_EQ(reasons[0], UserMove) << "click";
    EXPECT_EQ(reasons[1], UserMove) << "Tab";
    EXPECT_NE(reasons[2], UserMove) << "moveTo";
    EXPECT_NE(reasons[3], UserMove) << "moveToPage";
}

TEST_F(Departure, ThePageKeyIsAUserMoveThatAPageCanRefuse) {
    script("pgOne").on[EventKind::CanDepart] = [](Object&, Event& e) {
        // Refuses the user's moves alone, so the same handler lets the moveToPage call below
        // through.
        if (static_cast<MoveEvent&>(e).reason() == UserMove) {
            e.setErrorCode(UserError);
        }
    };
    key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(form->currentPageNumber(), 1);
    EXPECT_TRUE(widget("pgOne")->isVisible());
    EXPECT_FALSE(widget("pgTwo")->isVisible());
    form->moveToPage(2);
    EXPECT_TRUE(widget("pgTwo")->isVisible());
    EXPECT_FALSE(widget("pgOne")->isVisible());
    // The page change also moves the keyboard focus, to the edit of a field on the new page.
    EXPECT_EQ(QApplication::focusWidget(), view->editOf(form->get<Field>("fldOther")));
}

TEST_F(Departure, SetCharInKeyCharChangesWhatTheEditReceives) {
    script("fldName").on[EventKind::KeyChar] = [](Object&, Event& e) {
        auto& k = static_cast<KeyEvent&>(e);
        // Goes through QString because toUpper works on characters, while the event holds its text
        // as a std::string.
        k.setChar(QString::fromStdString(k.getChar()).toUpper().toStdString());
    };
    type("ab");
    EXPECT_EQ(edit()->text(), "AB");
    EXPECT_EQ(name().editText(), "AB");
}

TEST_F(Departure, AltLetterIsAMenuEventWithItsCharacterCode) {
    std::vector<int32_t> codes;
    script("").on[EventKind::MenuAction] = [&](Object&, Event& e) {
        auto& m = static_cast<MenuEvent&>(e);
        // The form's handler can also be called as a pre-filter. Skipping that pass counts the
        // event once.
        if (!m.isPreFilter() && m.id() == MenuControlKeyMenu) {
            codes.push_back(m.data());
        }
    };
    key(Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(codes.size(), 1u);
    // Either case of the letter is accepted. The at() call throws if no code came, where plain
    // indexing would be undefined.
    EXPECT_TRUE(codes.at(0) == 'x' || codes.at(0) == 'X');
    EXPECT_EQ(edit()->text(), "") << "Alt+X types nothing";
}

TEST_F(Departure, ControlSpaceReachesKeyPhysicalAsABlankWithControl) {
    bool seen = false;
    script("fldName").on[EventKind::KeyPhysical] = [&](Object&, Event& e) {
        auto& k = static_cast<KeyEvent&>(e);
        // Keeps an earlier hit: the handler may run for other keys too, and a later call must not
        // clear the result.
        seen = seen || (k.getChar() == " " && k.isControlKeyDown());
    };
    key(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(seen);
}

TEST_F(Departure, ARightClickReachesMouseRightUpWithoutAContextMenu) {
    bool seen = false;
    script("fldName").on[EventKind::MouseRightUp] = [&](Object&, Event& e) {
        seen = true;
        e.disableDefault();
    };
    QWidget* w = edit();
    press(w, w->rect().center(), Qt::RightButton);
    release(w, w->rect().center(), Qt::RightButton);
    EXPECT_TRUE(seen);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(Departure, TheListWidgetShowsTheListAndTellsItTheUsersChoice) {
    fillList({"one", "two", "three"});
    EXPECT_EQ(listWidget()->count(), 3);
    EXPECT_EQ(listWidget()->currentRow(), 0);
    auto& list = form->get<List>("lstItems");
    // The list counts from one and the widget from zero. Item 3 is selected and then removed by
    // the empty value, which leaves two items with the widget on row 1, the second.
    list.setSelection(3);
    list.setValue("");
    EXPECT_EQ(listWidget()->count(), 2);
    EXPECT_EQ(listWidget()->currentRow(), 1);
    click(listWidget()->viewport());
    press(listWidget()->viewport(), itemCentre(0));
    release(listWidget()->viewport(), itemCentre(0));
    EXPECT_EQ(list.selection(), 1);
    key(Qt::Key_Down);
    // The key moves the widget's row, and the list has to follow with both its selection and its
    // value.
    EXPECT_EQ(list.selection(), 2);
    EXPECT_EQ(list.value(), "two");
}

TEST_F(Departure, AListStillSelectsAfterItsMouseUpWasRefused) {
    fillList({"one", "two", "three"});
    script("boxMain").on[EventKind::MouseUp] = [](Object&, Event& e) {
        e.setErrorCode(UserError);
    };
    QWidget* vp = listWidget()->viewport();
    press(vp, itemCentre(0));
    // The button goes down on the list but comes up over another widget, where the release is
    // refused. The list must not go on as if the button were still held.
    moveTo(widget("txtInfo"), {5, 5});
    release(widget("txtInfo"), {5, 5});
    // The second release has to go through, so the refusing handler is removed first.
    script("boxMain").on.erase(EventKind::MouseUp);
    press(vp, itemCentre(2));
    release(vp, itemCentre(2));
    EXPECT_EQ(form->get<List>("lstItems").value(), "three");
}

} // namespace
