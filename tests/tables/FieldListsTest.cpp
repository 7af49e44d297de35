// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TableFormFixture.h"
#include "host/ui/Runtime.h"
#include "indicators/StatusLight.h"

#include <QApplication>

namespace tables_tests {
namespace {

using Items = std::vector<std::string>;

class FieldLists : public TableFormFixture {
protected:
    void SetUp() override {
        TableFormFixture::SetUp();
        writeTables();
    }
    // Types a name into the empty field and leaves it with Tab, for the Export button.
    void chooseByTyping(const QString& name) {
        typeKeys(name);
        key(Qt::Key_Tab);
    }
};

struct ValidationCase {
    const char* label;
    const char* typed; // "@" stands for the absolute folder of `elsewhere`
    Items boxes;
    const char* records;
    Items selected;
};

std::ostream& operator<<(std::ostream& out, const ValidationCase& c) {
    return out << c.label;
}

class Validation : public FieldLists, public ::testing::WithParamInterface<ValidationCase> {};

TEST_P(Validation, ShowsTheFirstProblemOrFillsTheListsInTableOrder) {
    const ValidationCase& c = GetParam();
    std::string typed = c.typed;
    if (typed.starts_with("@")) {
        typed = elsewhere.path() + "/" + typed.substr(1);
    }

    chooseByTyping(QString::fromStdString(typed));

    EXPECT_EQ(boxTexts(), c.boxes);
    EXPECT_EQ(records(), c.records);
    EXPECT_EQ(items("lstSelected"), c.selected);
    EXPECT_EQ(items("lstNonSelected"), Items{});
    if (!c.selected.empty()) {
        EXPECT_EQ(form().get<host::ui::List>("lstSelected").selection(), 1);
    }
    // An invalid name keeps the user in the field.
    EXPECT_EQ(form().focused(), c.boxes.empty() ? &object("btnExport") : &tableField());
    EXPECT_EQ(lamp(), "bmpGreenLight");
    EXPECT_EQ(status.current, "");
    EXPECT_EQ(pointer.current, host::ui::MouseArrow);
    EXPECT_FALSE(host->runtime().screenUpdatesDelayed());
}

const char* const emptyTableText = "Invalid Table: The export table, EMPTY, is empty.  You must "
                                   "select a table that has data in it.";

INSTANTIATE_TEST_SUITE_P(
    Tables, Validation,
    ::testing::Values(
        ValidationCase{"blank",
                       "   ",
                       {"Invalid Table: The export table field cannot be left blank."},
                       "",
                       {}},
        ValidationCase{"missing",
                       "no such",
                       {"Invalid Table: The export table, NO SUCH, cannot be found."},
                       "",
                       {}},
        ValidationCase{"empty", "empty", {emptyTableText}, "", {}},
        ValidationCase{"oneRecord", "one", {}, "1 records", {"NAME"}},
        ValidationCase{"thousands", "many", {}, "1500 records", {"NAME"}},
        ValidationCase{"interleaved", "mixed", {}, "1 records", {"NAME", "CITY", "NOTE", "AGE"}},
        ValidationCase{"onlyFilteredTypes", "pictures", {}, "3 records", {}},
        // BINARY and OLE are parts of the filtered names, and so filtered too.
        ValidationCase{"dBase", "parts", {}, "1 records", {"PART", "QTY", "NOTE"}},
        ValidationCase{"alias", ":sales:orders", {}, "1 records", {"ORDERNO", "TOTAL"}},
        ValidationCase{"absolutePath", "@stock", {}, "2 records", {"ITEM"}},
        ValidationCase{"withExtension", "customer.db", {}, "2 records", {"NAME", "CITY"}},
        // A table that passes the checks but does not open: no message, nothing to choose.
        ValidationCase{"damaged", "broken", {}, "", {}}),
    [](const auto& row) { return std::string(row.param.label); });

TEST_F(FieldLists, TheLightIsRedForTheWholeCheckAndBuildAndGreenAfter) {
    std::vector<std::string> lampsSeen;
    boxes.whileOpen = [&](const host::ui::ShownMessage&) {
        lampsSeen.push_back(lamp());
    };
    status.onText = [&](const std::string& text) {
        if (!text.empty()) {
            lampsSeen.push_back(text + " " + lamp());
        }
    };

    chooseByTyping("empty");
    EXPECT_EQ(lampsSeen, (Items{"Validating table... bmpRedLight", "bmpRedLight"}));
    EXPECT_EQ(lamp(), "bmpGreenLight");

    lampsSeen.clear();
    tableEdit()->selectAll();
    chooseByTyping("customer");
    EXPECT_EQ(lampsSeen, (Items{"Validating table... bmpRedLight",
                                "Please wait, building field list... bmpRedLight"}));
    EXPECT_EQ(lamp(), "bmpGreenLight");
}

// A selected list that notes, for every item written, whether the screen updates were held.
class WatchedList : public host::ui::List {
public:
    void setValue(const std::string& value) override {
        held.push_back(runtime().screenUpdatesDelayed());
        List::setValue(value);
    }
    std::vector<bool> held;
};

class HeldScreen : public FieldLists {
protected:
    std::vector<host::ui::LayoutRow> rows() override {
        std::vector<host::ui::LayoutRow> layout = TableFormFixture::rows();
        for (host::ui::LayoutRow& row : layout) {
            if (row.name == "lstSelected") {
                row.make = host::ui::make<WatchedList>();
            }
        }
        return layout;
    }
};

TEST_F(HeldScreen, TheSelectedListIsFilledWhileTheScreenUpdatesAreHeld) {
    chooseByTyping("mixed");
    EXPECT_EQ(form().get<WatchedList>("lstSelected").held, std::vector<bool>(4, true));
    EXPECT_FALSE(host->runtime().screenUpdatesDelayed());
}

TEST_F(FieldLists, ClearingOnlyEmptiesTheListsWithoutACheckOrTheLight) {
    chooseByTyping("customer");
    form().get<tool::StatusLight>("boxStatusLight").Lights(host::ui::Red, "ON");
    status.history.clear();

    form().BuildLists(true);

    EXPECT_EQ(items("lstSelected"), Items{});
    EXPECT_EQ(items("lstNonSelected"), Items{});
    EXPECT_EQ(records(), "");
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(workTexts(), Items{});
    EXPECT_EQ(lamp(), "bmpRedLight");
}

TEST_F(FieldLists, LeavingTheFieldUnchangedRebuildsNothing) {
    chooseByTyping("customer");
    click("btnUnSelect");
    ASSERT_EQ(items("lstNonSelected"), Items{"NAME"});
    status.history.clear();

    click("fldExportTable");
    key(Qt::Key_Tab);

    EXPECT_EQ(items("lstSelected"), Items{"CITY"});
    EXPECT_EQ(items("lstNonSelected"), Items{"NAME"});
    EXPECT_EQ(workTexts(), Items{});
}

TEST_F(FieldLists, AChangedNameLeftForAnotherObjectRebuildsTheLists) {
    chooseByTyping("customer");
    click("fldExportTable");
    tableEdit()->selectAll();
    typeKeys("mixed");
    click("fldSelected");

    EXPECT_EQ(records(), "1 records");
    EXPECT_EQ(items("lstSelected"), (Items{"NAME", "CITY", "NOTE", "AGE"}));
    EXPECT_EQ(form().focused(), &object("fldSelected"));
}

TEST_F(FieldLists, ChoosingTheTableAgainPutsEveryKeptFieldBackInTableOrder) {
    chooseByTyping("mixed");
    click("btnUnSelect"); // NAME goes to the other list
    click("fldSelected"); // CITY current
    click("btmpSDown");   // NOTE, CITY, AGE
    ASSERT_EQ(items("lstNonSelected"), Items{"NAME"});
    ASSERT_EQ(items("lstSelected"), (Items{"NOTE", "CITY", "AGE"}));
    browser->choose(tables.file("MIXED.DB"));

    rightClick("fldExportTable");
    key(Qt::Key_Tab);

    EXPECT_EQ(items("lstSelected"), (Items{"NAME", "CITY", "NOTE", "AGE"}));
    EXPECT_EQ(items("lstNonSelected"), Items{});
}

// The browser's choice is a choice even when the field already holds that very name: leaving
// the field takes it in, and so does Export pushed by its hot key from the field.
class ChosenAgain : public FieldLists, public ::testing::WithParamInterface<bool> {};

TEST_P(ChosenAgain, PutsEveryFieldBackInTableOrder) {
    const bool byHotKey = GetParam();
    browser->choose(tables.file("MIXED.DB"));
    rightClick("fldExportTable");
    key(Qt::Key_Tab);
    for (int i = 0; i < 4; ++i) {
        click("btnUnSelect");
    }
    ASSERT_EQ(items("lstSelected"), Items{});

    browser->choose(tables.file("MIXED.DB"));
    rightClick("fldExportTable");
    key(byHotKey ? Qt::Key_X : Qt::Key_Tab, byHotKey ? Qt::AltModifier : Qt::NoModifier);

    EXPECT_EQ(items("lstSelected"), (Items{"NAME", "CITY", "NOTE", "AGE"}));
    EXPECT_EQ(items("lstNonSelected"), Items{});
    if (byHotKey) {
        // The export went as far as the word processor's start, which the test refuses.
        ASSERT_EQ(programs.commands(), Items{"WINWORD"});
    }
}

INSTANTIATE_TEST_SUITE_P(LeavingTheField, ChosenAgain, ::testing::Values(false, true),
                         [](const auto& row) { return row.param ? "ByExport" : "ByTab"; });

// Typed letters go upper case one by one, each keeping its place: a letter whose capital is two
// (the German sharp s capitalises as "SS") must still find its table.
TEST_F(FieldLists, ATypedNameOfLettersWithoutASingleCapitalFindsItsTable) {
    tables.paradox("straße.db", {{"NAME", "ALPHA", 20}}, {{"Smith"}});

    chooseByTyping(QString::fromUtf8("straße"));

    EXPECT_EQ(boxTexts(), Items{});
    EXPECT_EQ(records(), "1 records");
    EXPECT_EQ(items("lstSelected"), Items{"NAME"});
}

TEST_F(FieldLists, ABlankNameCommittedOnTheWayToAListIsRefusedAndKeepsTheFocus) {
    chooseByTyping("customer");
    click("fldExportTable");
    tableEdit()->selectAll();
    key(Qt::Key_Backspace);

    click("fldNonSelected");

    EXPECT_EQ(boxTexts(), Items{"Invalid Table: The export table field cannot be left blank."});
    EXPECT_EQ(form().focused(), &tableField()) << form().focused()->name();
    EXPECT_EQ(QApplication::focusWidget(), tableEdit());
    EXPECT_EQ(items("lstSelected"), Items{});
    EXPECT_EQ(records(), "");
}

TEST_F(FieldLists, AChangedNameTakenOnTheWayToDoneIsNeitherCheckedNorShown) {
    chooseByTyping("customer");
    click("fldExportTable");
    tableEdit()->selectAll();
    typeKeys("no such");
    status.history.clear();

    pressWithoutClick("btnDone");

    EXPECT_EQ(form().focused(), &object("btnDone"));
    EXPECT_EQ(tableField().value(), "NO SUCH");
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(workTexts(), Items{});
    EXPECT_EQ(items("lstSelected"), (Items{"NAME", "CITY"}));
    EXPECT_EQ(records(), "2 records");
}

TEST_F(FieldLists, DoneClosesTheFormWithoutAWordAboutAChangedInvalidName) {
    chooseByTyping("customer");
    click("fldExportTable");
    tableEdit()->selectAll();
    typeKeys("no such");

    click("btnDone");

    EXPECT_TRUE(boxes.shown.empty()) << boxTexts().front();
    EXPECT_TRUE(form().isClosed());
}

// The name taken on the way to Done must not stay unchecked once the form stays open: the lists
// would belong to another table than the one the Export button opens.
TEST_F(FieldLists, ANameTakenForDoneIsCheckedWhenDoneLosesTheFocus) {
    chooseByTyping("customer");
    click("fldExportTable");
    tableEdit()->selectAll();
    typeKeys("no such");
    pressWithoutClick("btnDone");
    ASSERT_TRUE(boxes.shown.empty());

    key(Qt::Key_Tab);

    EXPECT_EQ(boxTexts(), Items{"Invalid Table: The export table, NO SUCH, cannot be found."});
    EXPECT_EQ(form().focused(), &tableField());
    EXPECT_EQ(items("lstSelected"), Items{});
    EXPECT_EQ(records(), "");

    tableEdit()->selectAll();
    typeKeys("one");
    pressWithoutClick("btnDone");
    click("fldSelected");

    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(items("lstSelected"), Items{"NAME"});
    EXPECT_EQ(records(), "1 records");
    EXPECT_EQ(form().focused(), &object("fldSelected"));

    // Checked once: leaving Done again rebuilds nothing.
    click("btnUnSelect");
    pressWithoutClick("btnDone");
    key(Qt::Key_Tab);
    EXPECT_EQ(items("lstNonSelected"), Items{"NAME"});
}

TEST_F(FieldLists, ANameTakenForDoneIsCheckedBeforeAHotKeyExportsFromDone) {
    chooseByTyping("customer");
    click("fldExportTable");
    tableEdit()->selectAll();
    typeKeys("no such");
    pressWithoutClick("btnDone");

    key(Qt::Key_X, Qt::AltModifier);

    // The refused name ends the push: its box alone, nothing exported.
    EXPECT_EQ(boxTexts(), (Items{"Invalid Table: The export table, NO SUCH, cannot be found."}));
    EXPECT_EQ(form().focused(), &form().get("fldExportTable"));
}

} // namespace
} // namespace tables_tests
