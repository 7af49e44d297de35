// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProbeObjects.h"
#include "host/ui/Runtime.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

using namespace host::ui;
using probe::Log;

// Departures and arrivals through a simulated user, without a view.
class Focus : public ::testing::Test {
protected:
    // Every test starts on page 1 with the focus in fldName. Opening the form and moving there
    // raise events of their own, so the log is cleared last and holds just what the test itself
    // causes.
    void SetUp() override {
        form = probe::makeForm(probe::sampleRows());
        probe::logInto(*form, log);
        runtime.open(*form);
        form->get("fldName").moveTo();
        log.clear();
    }
    // Scripts are looked up by name and stay in place until replaced, so a test can set one after
    // the form is open.
    probe::Script& script(const std::string& name) { return probe::scriptOf(*form, name); }
    Field& name() { return form->get<Field>("fldName"); }
    // Picks out log lines by substring and drops the pre-filter calls. The leading dot in an
    // argument such as ".arrive" keeps an object's name from matching: ".pushButton" finds
    // "btnGo.pushButton" but not "form.pushButton(pre)".
    Log only(const std::string& suffix) const {
        Log out;
        for (const std::string& line : log) {
            if (line.find(suffix) != std::string::npos && line.find("(pre)") == std::string::npos) {
                out.push_back(line);
            }
        }
        return out;
    }

    Runtime runtime;
    std::unique_ptr<probe::ProbeForm> form;
    // The probes hold a pointer to this log, so tests clear it in place to start afresh.
    Log log;
};

// A click on btnGo first asks fldName whether it may be left, then stores the typed text, and only
// then arrives at the button. Neither script sets an error code, so the move goes through.
TEST_F(Focus, CanDepartWithItsDestinationComesBeforeChangeValueThenArrive) {
    Object* destination = nullptr;
    script("fldName").on[EventKind::CanDepart] = [&](Object&, Event& e) {
        destination = static_cast<MoveEvent&>(e).getDestination();
    };
    std::string valueInHandler;
    script("fldName").on[EventKind::ChangeValue] = [&](Object& self, Event& e) {
        EXPECT_EQ(static_cast<ValueEvent&>(e).newValue(), "abc");
        EXPECT_EQ(self.value(), "") << "the value changes only with the default";
        // The default is what stores the typed text. Calling it here, rather than leaving it to
        // run after the handler, lets the next line read the new value "abc".
        e.doDefault();
        valueInHandler = self.value();
    };
    // Typing fills the edit text only; the value is still blank until the click makes the focus
    // leave the field.
    runtime.input().type(*form, "abc");
    runtime.input().click(form->get("btnGo"));
    EXPECT_EQ(destination, form->find("btnGo"));
    EXPECT_EQ(valueInHandler, "abc");
    EXPECT_EQ(name().value(), "abc");
    Log moves;
    for (const std::string& line : log) {
        // Containers and the pre-filter phase log lines too. Exact names keep just the three steps
        // whose order matters here.
        if (line == "fldName.canDepart" || line == "fldName.changeValue" ||
            line == "btnGo.arrive") {
            moves.push_back(line);
        }
    }
    EXPECT_EQ(moves, (Log{"fldName.canDepart", "fldName.changeValue", "btnGo.arrive"}));
    EXPECT_EQ(form->focused(), form->find("btnGo"));
}

// An error code set in canDepart stops the move before the value is touched: the typed "xy" stays
// in the edit text, the value stays blank and changeValue is not raised.
TEST_F(Focus, ARefusedDepartureKeepsTheFocusAndTheEditedValue) {
    script("fldName").on[EventKind::CanDepart] = [](Object&, Event& e) {
        e.setErrorCode(CannotDepart);
    };
    runtime.input().type(*form, "xy");
    runtime.input().pressKey(*form, "VK_TAB");
    EXPECT_EQ(form->focused(), &name());
    EXPECT_EQ(name().editText(), "xy");
    EXPECT_EQ(name().value(), "");
    EXPECT_TRUE(only(".changeValue").empty());
}

// With nothing typed, Tab still moves on to fldItems, but there is no new value to report.
TEST_F(Focus, AnUnchangedFieldRaisesNoChangeValue) {
    runtime.input().pressKey(*form, "VK_TAB");
    EXPECT_TRUE(only(".changeValue").empty());
    EXPECT_EQ(form->focused(), form->find("fldItems"));
}

// The handler stores the value first and then asks for a move to its own field. That later request
// wins over the pending move to the clicked object, so the focus stays in fldName although "q" has
// been stored.
TEST_F(Focus, AMoveStartedInChangeValueReplacesTheDeparture) {
    script("fldName").on[EventKind::ChangeValue] = [](Object& self, Event& e) {
        e.doDefault();
        self.moveTo();
    };
    runtime.input().type(*form, "q");
    runtime.input().click(form->get("btnGo"));
    EXPECT_EQ(form->focused(), &name());
    EXPECT_EQ(name().value(), "q");
    EXPECT_TRUE(only(".pushButton").empty()) << "the release clicks nothing";
    // The script is still set, so the second edit is held back the same way. This time the target
    // is a list, and it must receive no mouseClick.
    runtime.input().type(*form, "r");
    runtime.input().click(form->get("lstItems"));
    EXPECT_EQ(form->focused(), &name());
    EXPECT_TRUE(only(".mouseClick").empty());
}

struct ReasonCase {
    const char* name;
    std::function<void(Runtime&, Form&)> move;
    MoveReason expected;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name in place of
    // the raw bytes of the struct.
    friend void PrintTo(const ReasonCase& c, std::ostream* os) { *os << c.name; }
};

class Reasons : public Focus, public ::testing::WithParamInterface<ReasonCase> {};

// Each case leaves fldName in a different way, and the reason is read from the canDepart event
// raised on the way out. Clicks and keys give UserMove; moveTo and moveToPage called from code
// give ProgramMove.
TEST_P(Reasons, OnlyTheUsersOwnMovesAreUserMoves) {
    MoveReason seen{};
    bool departed = false;
    auto record = [&](Object&, Event& e) {
        seen = static_cast<MoveEvent&>(e).reason();
        departed = true;
    };
    script("fldName").on[EventKind::CanDepart] = record;
    GetParam().move(runtime, *form);
    // The value-initialised reason could happen to equal the expected one, so the test first makes
    // sure that canDepart ran at all.
    ASSERT_TRUE(departed);
    EXPECT_EQ(seen, GetParam().expected);
}

// The last argument turns each case's name into part of the test name, so names must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Reasons,
    ::testing::Values(
        ReasonCase{"Click", [](Runtime& r, Form& f) { r.input().click(f.get("btnGo")); }, UserMove},
        ReasonCase{"Tab", [](Runtime& r, Form& f) { r.input().pressKey(f, "VK_TAB"); }, UserMove},
        ReasonCase{"PageKey",
                   [](Runtime& r, Form& f) {
                       // Page Down is sent with Ctrl held, the combination that turns the form's
                       // page.
                       InputState ctrl;
                       ctrl.control = true;
                       r.input().pressKey(f, "VK_PGDN", ctrl);
                   },
                   UserMove},
        ReasonCase{"MoveTo", [](Runtime&, Form& f) { f.get("btnGo").moveTo(); }, ProgramMove},
        ReasonCase{"MoveToPage", [](Runtime&, Form& f) { f.moveToPage(2); }, ProgramMove}),
    [](const ::testing::TestParamInfo<ReasonCase>& p) { return std::string(p.param.name); });

// The page's script looks at the reason and refuses UserMove alone. Ctrl+Page Down therefore
// leaves page 1 and the focus as they were, while moveToPage(2) comes with ProgramMove and passes.
TEST_F(Focus, APageRefusesTheUsersPageMoveButNotMoveToPage) {
    script("pgOne").on[EventKind::CanDepart] = [](Object&, Event& e) {
        if (static_cast<MoveEvent&>(e).reason() == UserMove) {
            e.setErrorCode(UserError);
        }
    };
    InputState ctrl;
    ctrl.control = true;
    runtime.input().pressKey(*form, "VK_PGDN", ctrl);
    EXPECT_EQ(form->currentPageNumber(), 1);
    EXPECT_EQ(form->focused(), &name());
    EXPECT_TRUE(form->moveToPage(2));
    EXPECT_EQ(form->currentPageNumber(), 2);
    EXPECT_EQ(form->focused(), form->find("fldOther"));
    // The log was not cleared after the refused key, so this exact list also shows that the first
    // attempt arrived nowhere. The page arrives before the field on it.
    EXPECT_EQ(only(".arrive"), (Log{"pgTwo.arrive", "fldOther.arrive"}));
}

// The focus starts on page 1. Moving to btnBack turns to page 2, and moving to lstItems is then a
// move back to an object on page 1.
TEST_F(Focus, MoveToBringsTheObjectsPageToTheFront) {
    EXPECT_TRUE(form->get("btnBack").moveTo());
    EXPECT_EQ(form->currentPageNumber(), 2);
    EXPECT_EQ(form->get("btnBack").active(), form->find("btnBack"));
    EXPECT_TRUE(form->get("lstItems").moveTo());
    EXPECT_EQ(form->focused(), form->find("fldItems")) << "a list's field takes the focus";
}

TEST_F(Focus, MouseClickPushesAButtonAndFocusesAField) {
    form->get("btnGo").mouseClick();
    // Unscripted probes pass the event on, so one push is logged at the button and then at each
    // container up to the form.
    EXPECT_EQ(only(".pushButton"), (Log{"btnGo.pushButton", "boxMain.pushButton",
                                        "pgOne.pushButton", "form.pushButton"}));
    EXPECT_EQ(form->focused(), &name()) << "pushing by mouseClick moves no focus";
    form->get("fldItems").mouseClick();
    EXPECT_EQ(form->focused(), form->find("fldItems"));
}

TEST_F(Focus, AltKeyBecomesAMenuEventThatComesBackUpToTheForm) {
    int id = 0;
    int32_t data = 0;
    // The empty name stands for the form, which sees the event twice: in the pre-filter phase and
    // again when it comes back up from the focused field. The check keeps the values of the second
    // call only.
    script("").on[EventKind::MenuAction] = [&](Object&, Event& e) {
        if (!e.isPreFilter()) {
            id = static_cast<MenuEvent&>(e).id();
            data = static_cast<MenuEvent&>(e).data();
        }
    };
    runtime.input().altKey(*form, 'x');
    EXPECT_EQ(id, MenuControlKeyMenu);
    EXPECT_EQ(data, 'x');
    EXPECT_EQ(log, (Log{"form.menuAction(pre)", "fldName.menuAction", "boxMain.menuAction",
                        "pgOne.menuAction", "form.menuAction"}));
}

TEST_F(Focus, SetCharReplacesTheTypedCharacter) {
    // The handler only changes the character and leaves the default to run after it, which then
    // types the new one. It runs for each typed character, and the blank in "ab c" comes through
    // unchanged.
    script("fldName").on[EventKind::KeyChar] = [](Object&, Event& e) {
        auto& key = static_cast<KeyEvent&>(e);
        std::string c = key.getChar();
        for (char& ch : c) {
            // std::toupper is undefined for negative values other than EOF, which a plain char may
            // hold, hence the cast to unsigned char first.
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        }
        key.setChar(c);
    };
    runtime.input().type(*form, "ab c");
    EXPECT_EQ(name().editText(), "AB C");
}

// The key still carries its character, a blank, together with the Ctrl state, yet the edit text
// must stay empty.
TEST_F(Focus, ControlSpaceIsAKeyPhysicalWithABlankAndTypesNothing) {
    std::string character;
    bool control = false;
    script("fldName").on[EventKind::KeyPhysical] = [&](Object&, Event& e) {
        auto& key = static_cast<KeyEvent&>(e);
        character = key.getChar();
        control = key.isControlKeyDown();
    };
    InputState ctrl;
    ctrl.control = true;
    runtime.input().pressKey(*form, "VK_SPACE", ctrl);
    EXPECT_EQ(character, " ");
    EXPECT_TRUE(control);
    EXPECT_EQ(name().editText(), "");
}

// The form is closed from inside its own push event. The object itself lives on in the fixture, so
// the second click can be sent, but it must log nothing.
TEST_F(Focus, ClosingTheFormEndsItsEvents) {
    script("btnGo").on[EventKind::PushButton] = [](Object& self, Event&) {
        self.form().close();
    };
    runtime.input().click(form->get("btnGo"));
    EXPECT_TRUE(form->isClosed());
    log.clear();
    runtime.input().click(form->get("btnGo"));
    EXPECT_TRUE(log.empty());
}

} // namespace

namespace {

using namespace host::ui;

// Without a view the host lays a list's items out in rows of its own: a click on an item makes
// it current, a click below the last item changes nothing.
TEST(SimulatedListClicks, AClickOnAnItemMakesItCurrentWithoutAView) {
    auto form = probe::makeForm(probe::sampleRows());
    Runtime runtime;
    runtime.open(*form);
    auto& list = form->get<List>("lstItems");
    for (const char* item : {"A", "B", "C", "D"}) {
        // A value set one past the last item appends, so the loop builds A to D without a separate
        // add call.
        list.setSelection(list.count() + 1);
        list.setValue(item);
    }
    list.setSelection(1);
    // Each position differs from the selection before it, so every click has something to change.
    // Ending on 1 sets up the checks below.
    for (int32_t position : {3, 4, 1}) {
        EXPECT_TRUE(runtime.input().clickItem(list, position));
        EXPECT_EQ(list.selection(), position);
        EXPECT_EQ(form->focused(), &form->get("fldItems"));
    }
    // The list has four items, so position 5 has no row to click and the call reports false.
    EXPECT_FALSE(runtime.input().clickItem(list, 5));
    const Rect r = list.formRect();
    // The list's rectangle on the form is (330, 780, 2340, 1440), so this presses at (340, 2210),
    // near the bottom edge and below the four rows. The selection must stay at 1.
    runtime.input().mouse(EventKind::MouseDown, list, Point{r.x + 10, r.y + r.h - 10}, {});
    EXPECT_EQ(list.selection(), 1);
}

} // namespace
