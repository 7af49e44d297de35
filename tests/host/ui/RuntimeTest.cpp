// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/ui/Runtime.h"

#include "ProbeObjects.h"
#include "host/ui/Doubles.h"
#include "host/ui/DynArray.h"

#include <gtest/gtest.h>

namespace {

using namespace host::ui;
using probe::Log;

// find reports a missing name with null, while get throws, both for a missing name and for an
// object of another kind than the one asked for.
TEST(Names, AreFoundAnywhereInTheFormWithoutRegardToCase) {
    auto form = probe::makeForm(probe::sampleRows());
    EXPECT_EQ(form->find("LSTITEMS"), form->find("lstItems"));
    EXPECT_NE(form->find("lstitems"), nullptr);
    EXPECT_EQ(form->find("nothing"), nullptr);
    Object& list = form->get<List>("lstItems");
    // The search covers the whole form wherever it starts: a list on page 1 finds a button on page
    // 2.
    EXPECT_EQ(list.find("BTNBACK"), form->find("btnBack"));
    EXPECT_THROW(form->get<List>("btnGo"), std::logic_error);
    EXPECT_THROW(form->get<Object>("missing"), std::logic_error);
}

TEST(Names, AttachBindsByNameOrToAnObjectAndAFormVariableToTheForm) {
    auto form = probe::makeForm(probe::sampleRows());
    Object& button = form->get("btnGo");
    UIObject ui;
    // The name is looked up from the given object without regard to case, so "TXTINFO" binds
    // txtInfo.
    EXPECT_TRUE(ui.attach(button, "TXTINFO"));
    EXPECT_EQ(ui->name(), "txtInfo");
    ui.attach(button);
    EXPECT_EQ(ui.get(), &button);
    // A failed attach also drops the earlier binding to btnGo, which is why the next use throws
    // instead of reaching the old object.
    EXPECT_FALSE(ui.attach(button, "nope"));
    EXPECT_THROW(ui->name(), std::logic_error);
    // Any object of the form will do here; the reference binds to the form that holds it.
    FormRef f;
    f.attach(button);
    EXPECT_EQ(&*f, form.get());
}

// Each faulty row is refused when it is added. The first add of the page succeeds and gives the
// duplicate something to clash with.
TEST(Layout, RefusesDuplicateNamesUnknownContainersAndFactoriesOfAnotherKind) {
    Form form("x");
    LayoutRow page;
    page.kind = Kind::Page;
    page.name = "pg";
    form.add(page);
    EXPECT_THROW(form.add(page), std::invalid_argument);
    LayoutRow orphan;
    orphan.kind = Kind::Box;
    orphan.name = "box";
    orphan.container = "nowhere";
    EXPECT_THROW(form.add(orphan), std::invalid_argument);
    LayoutRow wrong;
    wrong.kind = Kind::Box;
    wrong.name = "box2";
    wrong.container = "pg";
    // The row says Box but its factory makes a Button. The name and container are valid, so the
    // kind is the only thing wrong.
    wrong.make = make<Button>();
    EXPECT_THROW(form.add(wrong), std::invalid_argument);
}

// A box that keeps a typed reference to an object of a later row, and to its box.
class Holder : public Box {
public:
    explicit Holder(std::string wanted) : wanted_(std::move(wanted)) {}
    // Runs once all rows are built, so the button of a later row can be found already. A
    // constructor would be too early for that. If the name is missing, get throws and the whole
    // build fails with it.
    void built() override { held = &get<Button>(wanted_); }
    Button* held = nullptr;

private:
    std::string wanted_;
};

class Inner : public Button {
public:
    // Looks outward through the containers for one of type Holder, so it needs no name.
    void built() override { holder = &enclosing<Holder>(); }
    Holder* holder = nullptr;
};

TEST(Layout, ObjectsLookUpTheirObjectsOnceEveryRowIsBuiltAndAMissingOneFailsTheBuild) {
    auto rows = [](std::string wanted) {
        std::vector<LayoutRow> r{placedRow(Kind::Page, "pg", "", 0, 0, 900, 900),
                                 placedRow(Kind::Box, "boxHolder", "pg", 0, 0, 900, 900),
                                 placedRow(Kind::Button, "btnInner", "boxHolder", 0, 0, 90, 90)};
        // Holder's constructor takes an argument, so the row gets a lambda as its factory. The
        // name is captured by copy because the factory runs after this helper has returned.
        r[1].make = [wanted] {
            return std::make_unique<Holder>(wanted);
        };
        r[2].make = make<Inner>();
        return r;
    };
    Form form("x");
    // The upper-case name still finds btnInner, as lookups ignore case.
    form.build(rows("BTNINNER"));
    auto& inner = form.get<Inner>("btnInner");
    EXPECT_EQ(form.get<Holder>("boxHolder").held, &inner);
    EXPECT_EQ(inner.holder, &form.get<Holder>("boxHolder"));

    // The name has one n too many. The exception from Holder's lookup must come out of build
    // itself, not at some later use of the pointer.
    Form misspelt("y");
    EXPECT_THROW(misspelt.build(rows("btnInnner")), std::logic_error);
}

TEST(Geometry, SettingTheSizeKeepsTheTopLeftCorner) {
    auto form = probe::makeForm(probe::sampleRows());
    Object& box = form->get("boxMain");
    box.setSize(Point{100, 200});
    EXPECT_EQ(box.getPosition(), (Rect{150, 150, 100, 200}));
    // The list's place follows from the positions of its containers: 150 + 150 + 30 = 330 across
    // and 150 + 600 + 30 = 780 down. Shrinking the box to 100 by 200 neither moves nor cuts what
    // it holds.
    EXPECT_EQ(form->get("lstItems").formRect(), (Rect{330, 780, 2340, 1440}));
}

TEST(Opening, ContainersOpenBeforeTheirContentsAndDoDefaultFirstActsAfterThem) {
    auto form = probe::makeForm(probe::sampleRows());
    Log log;
    probe::logInto(*form, log);
    Log order;
    probe::scriptOf(*form, "boxMain").on[EventKind::Open] = [&order](Object&, Event& e) {
        order.push_back("box before");
        // The default of a container's open event opens its contents. Calling it here makes the
        // field's handler run between the two entries; without the call, both would come before
        // the field.
        e.doDefault();
        order.push_back("box after");
    };
    probe::scriptOf(*form, "fldName").on[EventKind::Open] = [&order](Object&, Event&) {
        order.push_back("field");
    };
    Runtime runtime;
    runtime.open(*form);
    EXPECT_EQ(order, (Log{"box before", "field", "box after"}));
    // Open is delivered to each object (pre-filter first), never passed up.
    const Log expectedStart{"form.open",    "form.open(pre)", "pgOne.open",  "form.open(pre)",
                            "boxMain.open", "form.open(pre)", "fldName.open"};
    // The next line takes the first seven entries, which would run past the end of a shorter log,
    // so the size is a hard requirement.
    ASSERT_GE(log.size(), expectedStart.size());
    EXPECT_EQ(Log(log.begin(), log.begin() + 7), expectedStart);
}

TEST(Opening, PageOneArrivesAfterTheOpeningWithTheFocusAnObjectTookWhileOpening) {
    auto form = probe::makeForm(probe::sampleRows());
    Log log;
    probe::logInto(*form, log);
    // The move is asked for while the form is still opening. It must decide where the focus lands,
    // but the arrive events wait until the opening is over.
    probe::scriptOf(*form, "btnGo").on[EventKind::Open] = [](Object& self, Event&) {
        self.moveTo();
    };
    Runtime runtime;
    runtime.open(*form);
    auto firstArrive = std::find(log.begin(), log.end(), "pgOne.arrive");
    ASSERT_NE(firstArrive, log.end());
    // Searches from the first arrival to the end. fldOther lies on page 2, so an open event found
    // there would mean that page 1 arrived before the other page was opened.
    EXPECT_EQ(std::find(firstArrive, log.end(), "fldOther.open"), log.end())
        << "arrival comes after every object opened";
    EXPECT_EQ(form->focused(), form->find("btnGo"));
    EXPECT_EQ(form->currentPageNumber(), 1);
    EXPECT_NE(std::find(log.begin(), log.end(), "btnGo.arrive"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "boxMain.arrive"), log.end());
}

TEST(Values, DynamicArrayEmptiesContainsAndCreatesByKey) {
    DynArray<std::string> keys;
    EXPECT_FALSE(keys.contains("Alt+X"));
    // Naming a key without assigning to it is enough to create its entry.
    keys["Alt+X"];
    EXPECT_TRUE(keys.contains("Alt+X"));
    keys["Alt+Y"] = "y";
    EXPECT_EQ(keys.size(), 2u);
    // Unlike empty() of the standard containers, this call removes all entries rather than asking
    // whether there are none.
    keys.empty();
    EXPECT_EQ(keys.size(), 0u);
}

TEST(Values, ColourConstantsGiveTheirNames) {
    EXPECT_EQ(constantValueToName("Colors", Red), "Red");
    EXPECT_EQ(constantValueToName("Colors", Green), "Green");
    EXPECT_EQ(constantValueToName("Colors", Gray), "Gray");
    EXPECT_NE(Red, Green);
    EXPECT_NE(Green, Gray);
    // An unknown value and an unknown group both give an empty name rather than an error.
    EXPECT_EQ(constantValueToName("Colors", 0x123456), "");
    EXPECT_EQ(constantValueToName("Other", Red), "");
}

TEST(Services, PixelsToTwipsIsFifteenPerPixelOverTheScreenScale) {
    // At scale 1, 4 and 20 pixels give 4 * 15 = 60 and 20 * 15 = 300 twips. At scale 2 each pixel
    // counts half: 8 * 15 / 2 = 60 and 2 * 15 / 2 = 15.
    EXPECT_EQ(pixelsToTwips(Point{4, 20}, 1.0), (Point{60, 300}));
    EXPECT_EQ(pixelsToTwips(Point{8, 2}, 2.0), (Point{60, 15}));
    FixedSystemMetrics metrics({{SM_CXFRAME, 4}}, 1.0);
    // The runtime takes both the metric and the scale from this object: with scale 1.0, 4 pixels
    // become 60 twips.
    Runtime runtime(Services{.systemMetrics = &metrics});
    EXPECT_EQ(runtime.GetSystemMetrics(SM_CXFRAME), 4);
    EXPECT_EQ(runtime.pixelsToTwips(Point{4, 0}).x, 60);
}

TEST(Services, MessageBoxesAndStatusBarGoThroughTheirSeams) {
    auto form = probe::makeForm(probe::sampleRows());
    RecordingMessageBoxes boxes;
    RecordingStatusBar status;
    RecordingMousePointer pointer;
    CountingBeeper beeper;
    // The doubles are given by position, so their order must follow the members of Services. They
    // are declared before the runtime and so outlive it.
    Runtime runtime(Services{&boxes, &status, &pointer, &beeper, nullptr, nullptr});
    runtime.open(*form);
    // The calls are made on a button, not on the runtime, and reach the doubles because the form
    // was opened on that runtime.
    Object& go = form->get("btnGo");
    go.msgStop("Invalid Table", "Bad");
    go.msgInfo("Warning!", "Careful");
    go.message("hint");
    // A blank message still reaches the status bar, so the history holds it as a second entry.
    go.message("");
    go.setMouseShape(MouseWait);
    go.beep();
    EXPECT_EQ(boxes.shown, (std::vector<ShownMessage>{{MessageKind::Stop, "Invalid Table", "Bad"},
                                                      {MessageKind::Info, "Warning!", "Careful"}}));
    EXPECT_EQ(status.history, (std::vector<std::string>{"hint", ""}));
    EXPECT_EQ(pointer.shape(), MouseWait);
    EXPECT_EQ(beeper.beeps, 1);
}

} // namespace
