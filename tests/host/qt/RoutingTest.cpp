// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "HostFixture.h"

#include <QLineEdit>
#include <ostream>

namespace {

using namespace host::ui;
using probe::Log;

// Each case scripts some handlers, acts through real widgets and checks the log of handler
// calls (or what a handler saw).
struct RoutingCase {
    // Also becomes part of the GoogleTest name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    // Takes the base fixture because Routing is declared further down; a case casts it back to
    // Routing, which holds as the test body passes itself. What the case puts in seen is compared
    // with expected, entry by entry and in order.
    std::function<void(HostFixture&, Log& seen)> run;
    Log expected;
    // GoogleTest finds this by argument lookup and prints the name instead of the bytes of the
    // struct.
    friend void PrintTo(const RoutingCase& c, std::ostream* os) { *os << c.name; }
};

// The cases are lambdas outside the class and could not reach the fixture's protected members, so
// the helpers they use are made public here. A case that needs another helper needs another using
// line.
class Routing : public HostFixture, public ::testing::WithParamInterface<RoutingCase> {
public:
    using HostFixture::click;
    using HostFixture::fillList;
    using HostFixture::form;
    using HostFixture::itemCentre;
    using HostFixture::listWidget;
    using HostFixture::log;
    using HostFixture::moveTo;
    using HostFixture::press;
    using HostFixture::release;
    using HostFixture::script;
    using HostFixture::type;
    using HostFixture::widget;
};

// Keeps the lines that hold a dot followed by the event, in their order. The match may end
// anywhere, despite the name: "mouseDown" also keeps "form.mouseDown(pre)", and "mouseE" keeps
// both mouseEnter and mouseExit.
Log withSuffix(const Log& log, const std::string& event) {
    Log out;
    for (const std::string& line : log) {
        if (line.find("." + event) != std::string::npos) {
            out.push_back(line);
        }
    }
    return out;
}

TEST_P(Routing, FollowsTheHostsRules) {
    Log seen;
    GetParam().run(*this, seen);
    EXPECT_EQ(seen, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Routing,
    ::testing::Values(
        RoutingCase{"PreFilterFirstThenTheTargetAndUpTheContainersToTheForm",
                    [](HostFixture& f, Log& seen) {
                        auto& r = static_cast<Routing&>(f);
                        // The form sees the press twice: first as the filter, logged with "(pre)",
                        // and last as the outermost container, after txtInfo, boxMain and pgOne.
                        r.press(r.widget("txtInfo"), {5, 5});
                        seen = withSuffix(r.log, "mouseDown");
                        // The log is read by now; the release just leaves no button held down.
                        r.release(r.widget("txtInfo"), {5, 5});
                    },
                    {"form.mouseDown(pre)", "txtInfo.mouseDown", "boxMain.mouseDown",
                     "pgOne.mouseDown", "form.mouseDown"}},
        RoutingCase{"AHandlerThatDoesNotPassStopsTheEventAtItsTarget",
                    [](HostFixture& f, Log& seen) {
                        auto& r = static_cast<Routing&>(f);
                        // An empty handler is enough to end the climb: boxMain, pgOne and the
                        // form's second call, all present in the case above, are missing from the
                        // expected log.
                        r.script("txtInfo").on[EventKind::MouseDown] = [](Object&, Event&) {
                        };
                        r.press(r.widget("txtInfo"), {5, 5});
                        seen = withSuffix(r.log, "mouseDown");
                        r.release(r.widget("txtInfo"), {5, 5});
                    },
                    {"form.mouseDown(pre)", "txtInfo.mouseDown"}},
        RoutingCase{"PassEventHandsTheEventToTheContainer",
                    [](HostFixture& f, Log& seen) {
                        auto& r = static_cast<Routing&>(f);
                        r.fillList({"A", "B"});
                        r.script("lstItems").on[EventKind::MouseDown] = [](Object&, Event& e) {
                            // Runs the list's own action at this point, before the event goes on
                            // to the container.
                            e.doDefault();
                            e.passEvent();
                        };
                        r.script("fldItems").on[EventKind::MouseDown] = [](Object&, Event& e) {
                            e.passEvent();
                        };
                        // Does not pass the event, so the log ends here, without pgOne and the
                        // form.
                        r.script("boxMain").on[EventKind::MouseDown] = [](Object&, Event&) {
                        };
                        // The point from itemCentre belongs to the viewport, not to the list
                        // widget around it.
                        r.press(r.listWidget()->viewport(), r.itemCentre(1));
                        seen = withSuffix(r.log, "mouseDown");
                        r.release(r.listWidget()->viewport(), r.itemCentre(1));
                    },
                    {"form.mouseDown(pre)", "lstItems.mouseDown", "fldItems.mouseDown",
                     "boxMain.mouseDown"}},
        RoutingCase{"MouseEnterNeverComesBackUp",
                    [](HostFixture& f, Log& seen) {
                        auto& r = static_cast<Routing&>(f);
                        // Starts on a bare spot of the box, so that the next move really enters
                        // txtInfo; the log is then cleared of this arrival.
                        r.moveTo(r.widget("boxMain"), {180, 5});
                        r.log.clear();
                        r.moveTo(r.widget("txtInfo"), {5, 5});
                        // Both enter and exit events are kept, so the expected log also shows that
                        // boxMain is not left when the pointer goes to an object inside it.
                        seen = withSuffix(r.log, "mouseE");
                    },
                    {"form.mouseEnter(pre)", "txtInfo.mouseEnter"}},
        RoutingCase{"MouseExitNeverComesBackUp",
                    [](HostFixture& f, Log& seen) {
                        auto& r = static_cast<Routing&>(f);
                        // An earlier test of the process may have left the pointer on this
                        // very spot, where a move to it sends no event: come from elsewhere.
                        r.moveTo(r.widget("boxMain"), {180, 5});
                        r.moveTo(r.widget("txtInfo"), {5, 5});
                        // The arrival on txtInfo is not part of the case, only the way back out.
                        r.log.clear();
                        r.moveTo(r.widget("boxMain"), {180, 5});
                        // No mouseEnter of boxMain appears either: coming back from an inner
                        // object does not enter the container again.
                        seen = withSuffix(r.log, "mouseE");
                    },
                    {"form.mouseExit(pre)", "txtInfo.mouseExit"}},
        RoutingCase{
            "TheCaptionInsideAButtonIsEnteredAndLeftOnItsOwn",
            [](HostFixture& f, Log& seen) {
                auto& r = static_cast<Routing&>(f);
                // This corner of the button lies outside its caption.
                r.moveTo(r.widget("btnGo"), {2, 2});
                r.log.clear();
                r.moveTo(r.widget("txtGo"), {5, 5});
                r.moveTo(r.widget("btnGo"), {2, 2});
                // Neither move logs anything for btnGo itself, as the pointer stays within the
                // button throughout.
                seen = withSuffix(r.log, "mouseE");
            },
            {"form.mouseEnter(pre)", "txtGo.mouseEnter", "form.mouseExit(pre)", "txtGo.mouseExit"}},
        RoutingCase{"DisableDefaultOnAListsMouseMoveKeepsItsCurrentItem",
                    [](HostFixture& f, Log& seen) {
                        auto& r = static_cast<Routing&>(f);
                        r.fillList({"A", "B", "C"});
                        r.script("lstItems").on[EventKind::MouseMove] = [](Object&, Event& e) {
                            // Suppresses just the list's own action; the event still climbs, since
                            // passing is a separate matter.
                            e.disableDefault();
                            e.passEvent();
                        };
                        QWidget* vp = r.listWidget()->viewport();
                        r.moveTo(vp, r.itemCentre(0));
                        // The press makes A current, and the two moves below then drag over B and
                        // C with the button held.
                        r.press(vp, r.itemCentre(0));
                        r.moveTo(vp, r.itemCentre(1));
                        r.moveTo(vp, r.itemCentre(2));
                        // Read before the release, so the value is the work of the press and the
                        // moves alone.
                        seen.push_back(r.form->get("lstItems").value());
                        r.release(vp, r.itemCentre(2));
                    },
                    {"A"}},
        RoutingCase{"WithoutDisableDefaultTheCurrentItemFollowsTheHeldMouse",
                    [](HostFixture& f, Log& seen) {
                        auto& r = static_cast<Routing&>(f);
                        r.fillList({"A", "B", "C"});
                        QWidget* vp = r.listWidget()->viewport();
                        r.moveTo(vp, r.itemCentre(0));
                        r.press(vp, r.itemCentre(0));
                        // The same drag as in the case above, without the script: the current item
                        // goes from A over B to C.
                        r.moveTo(vp, r.itemCentre(1));
                        r.moveTo(vp, r.itemCentre(2));
                        seen.push_back(r.form->get("lstItems").value());
                        r.release(vp, r.itemCentre(2));
                    },
                    {"C"}},
        RoutingCase{"DoDefaultInAListsMouseDownMakesTheClickedItemCurrentFirst",
                    [](HostFixture& f, Log& seen) {
                        auto& r = static_cast<Routing&>(f);
                        r.fillList({"A", "B", "C"});
                        r.script("lstItems").on[EventKind::MouseDown] = [&seen](Object& self,
                                                                                Event& e) {
                            // fillList leaves the first item selected, so the press has changed
                            // nothing yet when the handler starts.
                            seen.push_back("before " + self.value());
                            // The default runs inside this call, not after the handler, so the
                            // next line already sees the item hit: row 2 from 0, "C".
                            e.doDefault();
                            seen.push_back("after " + self.value());
                        };
                        r.press(r.listWidget()->viewport(), r.itemCentre(2));
                        r.release(r.listWidget()->viewport(), r.itemCentre(2));
                    },
                    {"before A", "after C"}},
        RoutingCase{"TheListsDefaultMouseDownSelectsTheItemHit",
                    [](HostFixture& f, Log& seen) {
                        auto& r = static_cast<Routing&>(f);
                        r.fillList({"A", "B", "C"});
                        r.press(r.listWidget()->viewport(), r.itemCentre(1));
                        r.release(r.listWidget()->viewport(), r.itemCentre(1));
                        auto& list = r.form->template get<List>("lstItems");
                        // Row 1 of the widget is position 2 of the list, as selections count from
                        // 1: hence "2 B".
                        seen.push_back(std::to_string(list.selection()) + " " + list.value());
                        // The focus goes to fldItems, the field around the list, not to the list
                        // itself.
                        seen.push_back(r.form->focused()->name());
                    },
                    {"2 B", "fldItems"}},
        RoutingCase{"AMouseUpGoesToWhereTheMouseWentDownAndHitTellsWhereItIs",
                    [](HostFixture& f, Log& seen) {
                        auto& r = static_cast<Routing&>(f);
                        r.fillList({"A"});
                        r.script("lstItems").on[EventKind::MouseUp] = [&seen](Object& self,
                                                                              Event& e) {
                            auto& m = static_cast<MouseEvent&>(e);
                            // The two differ here: the target is the object where the button went
                            // down, the object hit is the one under the pointer now.
                            seen.push_back(m.getTarget()->name() + " " + m.getObjectHit()->name());
                            seen.push_back(self.find("txtInfo")->hasMouse() ? "txtInfo has it"
                                                                            : "not over txtInfo");
                        };
                        QWidget* vp = r.listWidget()->viewport();
                        r.moveTo(vp, r.itemCentre(0));
                        r.press(vp, r.itemCentre(0));
                        r.moveTo(r.widget("txtInfo"), {5, 5});
                        // Sent at a point over txtInfo, yet Qt gives it to the viewport, which
                        // keeps the mouse from the press until the release.
                        r.release(r.widget("txtInfo"), {5, 5});
                    },
                    {"lstItems txtInfo", "txtInfo has it"}},
        RoutingCase{"UserErrorInMouseUpStopsItsDefaultAndTheClick",
                    [](HostFixture& f, Log& seen) {
                        auto& r = static_cast<Routing&>(f);
                        r.script("btnGo").on[EventKind::MouseUp] = [](Object&, Event& e) {
                            // The error code alone is the signal; the handler neither disables the
                            // default nor passes the event.
                            e.setErrorCode(UserError);
                        };
                        r.click(r.widget("btnGo"));
                        // The filtered log must be empty, which leaves "up" as the sole entry: no
                        // push was made, and the button does not stay drawn as pressed.
                        seen = withSuffix(r.log, "pushButton");
                        seen.push_back(
                            static_cast<QPushButton*>(r.widget("btnGo"))->isDown() ? "down" : "up");
                    },
                    {"up"}},
        RoutingCase{"AClickOnAButtonPushesIt",
                    [](HostFixture& f, Log& seen) {
                        auto& r = static_cast<Routing&>(f);
                        r.script("btnGo").on[EventKind::PushButton] = [](Object&, Event& e) {
                            // The handler does not pass the event, so the log stops at btnGo and
                            // shows no container.
                            e.doDefault();
                        };
                        // Clicks the caption, not the button around it: a press and release on
                        // txtGo still push btnGo.
                        r.click(r.widget("txtGo"));
                        seen = withSuffix(r.log, "pushButton");
                    },
                    {"form.pushButton(pre)", "btnGo.pushButton"}},
        RoutingCase{"KeysGoToTheFocusedObjectAndUp",
                    [](HostFixture& f, Log& seen) {
                        auto& r = static_cast<Routing&>(f);
                        // Goes to the widget with the keyboard focus, which is in fldName since
                        // SetUp.
                        r.type("k");
                        seen = withSuffix(r.log, "keyChar");
                        // Shows that the letter was also put into the field, besides the events
                        // that climbed to the form.
                        seen.push_back(static_cast<Field&>(r.form->get("fldName")).editText());
                    },
                    {"form.keyChar(pre)", "fldName.keyChar", "boxMain.keyChar", "pgOne.keyChar",
                     "form.keyChar", "k"}}),
    [](const ::testing::TestParamInfo<RoutingCase>& p) { return std::string(p.param.name); });

} // namespace

namespace {

using namespace host::ui;

class SimulatedClicks : public HostFixture {};

// The host's simulated user clicks an item where the list widget shows it, and the press
// makes it current as a real press does, scrolled into sight first where needed.
TEST_F(SimulatedClicks, AClickOnAListItemMakesItCurrentAsARealClickDoes) {
    // Built once by a lambda called on the spot: "ITEM1" to "ITEM30", where each number equals the
    // item's position.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (int i = 1; i <= 30; ++i) {
            n.push_back("ITEM" + std::to_string(i));
        }
        return n;
    }();
    auto& list = form->get<List>("lstItems");
    list.setCount(0);
    for (const std::string& name : names) {
        // Appends as fillList does, which takes only a braced list of literals and not names made
        // at run time.
        list.setSelection(list.count() + 1);
        list.setValue(name);
    }
    list.setSelection(1);

    click(listWidget()->viewport());
    // Which item lies at the centre depends on the row height and the list's size, so the real
    // click's result is the yardstick, not a fixed number.
    const int32_t real = list.selection();
    EXPECT_GT(real, 1) << "the real click hits an item below the first";
    // Back to the first item, so that the simulated click has to move the selection itself to
    // match.
    list.setSelection(1);
    runtime().input().click(list);
    EXPECT_EQ(list.selection(), real) << "the simulated click at the same place";

    // From near the top to the last item and back again, so that the list has to scroll in both
    // directions.
    for (int32_t position : {3, 30, 2}) {
        EXPECT_TRUE(runtime().input().clickItem(list, position));
        EXPECT_EQ(list.selection(), position);
        // The widget's rows count from 0 and positions from 1: position 30 is row 29.
        EXPECT_EQ(listWidget()->currentRow(), position - 1);
    }
    // One past the last item is refused, and the selection stays at 2, where the loop left it.
    EXPECT_FALSE(runtime().input().clickItem(list, 31));
    EXPECT_EQ(list.selection(), 2);
}

} // namespace
