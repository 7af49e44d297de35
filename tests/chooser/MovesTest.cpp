// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The field chooser's moves, pushed as a user pushes them: Select, Un-select and the arrows.
#include "ChooserFixture.h"
#include "support/CaseNames.h"

#include <algorithm>
#include <ostream>

namespace chooser_tests {
namespace {

using host::ui::MessageKind;
using host::ui::ShownMessage;

// Drives the chooser from a table: each row lays out the two lists, pushes named buttons in turn,
// then compares items, current positions and message boxes. The same table, filtered, serves the
// key test, so arrows and keys are held to the same results. Tests without a row check the opening
// state, the arrow's look during a warning and the status bar. The two expected boxes differ only
// in kind: Stop comes from Select and Un-select, Info from the arrows.
const ShownMessage stopWarning{MessageKind::Stop, "Warning!", tool::FieldChooser::selectWarning};
const ShownMessage infoWarning{MessageKind::Info, "Warning!", tool::FieldChooser::selectWarning};

// Positions count from 1, and 0 means no current item. A position past the end is allowed too: one
// row starts two items at 3.
struct ListState {
    Items items;
    int current;
    // Compares the items in order as well as the current position, so a right set of names in the
    // wrong order still fails.
    friend bool operator==(const ListState&, const ListState&) = default;
    // GoogleTest finds this by argument-dependent lookup and uses it in failure messages. The
    // quotes keep a blank item visible: one blank item at position 1 prints as {"" current 1}.
    friend void PrintTo(const ListState& s, std::ostream* os) {
        *os << "{";
        for (const std::string& item : s.items) {
            *os << "\"" << item << "\" ";
        }
        *os << "current " << s.current << "}";
    }
};

// The lists before, the buttons in the order pushed, the lists after the last push, and the boxes
// shown over the whole run. States between two pushes are not compared.
struct MoveCase {
    const char* name;
    ListState nonSelected;
    ListState selected;
    std::vector<const char*> clicks;
    ListState nonSelectedAfter;
    ListState selectedAfter;
    std::vector<ShownMessage> shown;
    // Prints the name alone, so a failing case is not reported with its whole row.
    friend void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }
};

class Moves : public ChooserFixture, public ::testing::WithParamInterface<MoveCase> {
protected:
    // Blank items too, which a form's own filling never writes.
    static void setUp(host::ui::List& list, const ListState& state) {
        // Counting down to zero first keeps items of an earlier state from surviving the resize.
        list.setCount(0);
        list.setCount(static_cast<int32_t>(state.items.size()));
        for (std::size_t i = 0; i < state.items.size(); ++i) {
            // setValue writes at the current position, so the selection walks ahead of it: index 0
            // goes to position 1, index 2 to position 3.
            list.setSelection(static_cast<int32_t>(i + 1));
            list.setValue(state.items[i]);
        }
        // Must come after the loop, which leaves the last item current: for three items with
        // current 1 the list would otherwise stay at 3.
        list.setSelection(state.current);
    }
    static ListState stateOf(const host::ui::List& list) {
        return {list.items(), list.selection()};
    }
};

// Takes its argument by value, so the caller's order is untouched. Sorting drops the order but
// keeps duplicates, which the count of names relies on.
Items sorted(Items items) {
    std::sort(items.begin(), items.end());
    return items;
}

TEST_P(Moves, ArrangeTheListsAsPushed) {
    const MoveCase& c = GetParam();
    setUp(nonSelected(), c.nonSelected);
    setUp(selected(), c.selected);
    // Each push acts on what the one before left: with NAME and CITY, the third Un-select meets an
    // empty list and warns.
    for (const char* name : c.clicks) {
        click(name);
    }
    EXPECT_EQ(stateOf(nonSelected()), c.nonSelectedAfter);
    EXPECT_EQ(stateOf(selected()), c.selectedAfter);
    // Compares the full sequence, so an unexpected box fails as surely as a missing one; an empty
    // list in the row demands silence.
    EXPECT_EQ(boxes.shown, c.shown);

    // Every name stays in exactly one of the lists.
    Items before = c.nonSelected.items;
    before.insert(before.end(), c.selected.items.begin(), c.selected.items.end());
    Items after = nonSelected().items();
    after.insert(after.end(), selected().items().begin(), selected().items().end());
    // Only the names from before are rid of blanks. A blank still in either list after the moves
    // therefore makes the comparison fail.
    before.erase(std::remove(before.begin(), before.end(), ""), before.end());
    // Duplicates count here: a name left in both lists, or lost from both, makes the two sides
    // differ.
    EXPECT_EQ(sorted(after), sorted(before));
}

// Must stay below the two warnings it copies, since objects at namespace scope in one file are
// initialised in order of definition. The rows fix where the current position goes: taking item 2
// of three leaves 2 current, now the old third item, while taking the last of two drops it to 1.
// The moved item becomes current at the target's end, except that a lone blank item there is
// replaced rather than followed.
const std::vector<MoveCase> moveCases = {
    MoveCase{"SelectRightAfterATableIsChosenWarns",
             {{}, 0},
             {{"NAME", "CITY", "ZIP"}, 1},
             {"btnSelect"},
             {{}, 0},
             {{"NAME", "CITY", "ZIP"}, 1},
             {stopWarning}},
    MoveCase{"UnSelectMovesTheFirstField",
             {{}, 0},
             {{"NAME", "CITY", "ZIP"}, 1},
             {"btnUnSelect"},
             {{"NAME"}, 1},
             {{"CITY", "ZIP"}, 1},
             {}},
    MoveCase{"UnSelectingEveryFieldEmptiesTheListThenWarns",
             {{}, 0},
             {{"NAME", "CITY"}, 1},
             {"btnUnSelect", "btnUnSelect", "btnUnSelect"},
             {{"NAME", "CITY"}, 2},
             {{}, 0},
             {stopWarning}},
    MoveCase{"TheMovedItemLandsAtTheEndOfTheTargetAndIsCurrentThere",
             {{"PHONE", "FAX"}, 1},
             {{"NAME", "CITY", "ZIP"}, 2},
             {"btnUnSelect"},
             {{"PHONE", "FAX", "CITY"}, 3},
             {{"NAME", "ZIP"}, 2},
             {}},
    MoveCase{"SelectAppendsToTheSelectedList",
             {{"PHONE", "FAX"}, 2},
             {{"NAME"}, 1},
             {"btnSelect"},
             {{"PHONE"}, 1},
             {{"NAME", "FAX"}, 2},
             {}},
    MoveCase{"ATargetHoldingOneBlankItemReceivesAtPositionOne",
             {{""}, 1},
             {{"NAME", "CITY"}, 1},
             {"btnUnSelect"},
             {{"NAME"}, 1},
             {{"CITY"}, 1},
             {}},
    MoveCase{"UpOnItemTwoOfThreeThenUpAgain",
             {{}, 0},
             {{"NAME", "CITY", "ZIP"}, 2},
             {"btmpSUp", "btmpSUp"},
             {{}, 0},
             {{"CITY", "NAME", "ZIP"}, 1},
             {}},
    MoveCase{"DownTwiceCarriesTheSameItem",
             {{"PHONE", "FAX", "MEMO"}, 1},
             {{}, 0},
             {"btmpNSDown", "btmpNSDown"},
             {{"FAX", "MEMO", "PHONE"}, 3},
             {{}, 0},
             {}},
    MoveCase{"DownOnTheLastChangesNothing",
             {{}, 0},
             {{"NAME", "CITY", "ZIP"}, 3},
             {"btmpSDown"},
             {{}, 0},
             {{"NAME", "CITY", "ZIP"}, 3},
             {}},
    MoveCase{"UpAndDownInAOneItemListChangeNothing",
             {{"PHONE"}, 1},
             {{"NAME"}, 1},
             {"btmpNSUp", "btmpNSDown", "btmpSUp", "btmpSDown"},
             {{"PHONE"}, 1},
             {{"NAME"}, 1},
             {}},
    MoveCase{"AnArrowWithoutACurrentItemShowsAnInformationBox",
             {{"PHONE", "FAX"}, 0},
             {{}, 0},
             {"btmpNSDown", "btmpSUp"},
             {{"PHONE", "FAX"}, 0},
             {{}, 0},
             {infoWarning, infoWarning}},
    MoveCase{"AnArrowInAnEmptyListShowsAnInformationBox",
             {{}, 0},
             {{"NAME"}, 1},
             {"btmpNSDown"},
             {{}, 0},
             {{"NAME"}, 1},
             {infoWarning}},
    MoveCase{"UnSelectWithTheCurrentPositionPastTheEndWarns",
             {{}, 0},
             {{"NAME", "CITY"}, 3},
             {"btnUnSelect"},
             {{}, 0},
             {{"NAME", "CITY"}, 3},
             {stopWarning}}};

INSTANTIATE_TEST_SUITE_P(Cases, Moves, ::testing::ValuesIn(moveCases), test_support::ByName());

// The moves within a list, by the keys: Ctrl+Up and Ctrl+Down in the list, warnings included.
class KeyMoves : public Moves {
protected:
    // Turns an arrow's name into the matching key: btmpSUp becomes Ctrl+Up in lstSelected,
    // btmpNSDown becomes Ctrl+Down in lstNonSelected. The prefix btmpS cannot match the NS names,
    // whose next letter is N.
    void pressInTheList(const std::string& arrow) {
        const bool inSelected = arrow.starts_with("btmpS");
        // Done before each key, because successive arrows of a row may belong to different lists.
        form().get(inSelected ? "fldSelected" : "fldNonSelected").moveTo();
        QTest::keyClick(listWidget(inSelected ? "lstSelected" : "lstNonSelected"),
                        arrow.ends_with("Up") ? Qt::Key_Up : Qt::Key_Down, Qt::ControlModifier);
    }
};

// A list that takes the keyboard focus makes its first item current when none is (Qt's list
// does): the cases of a list without a current item are the arrows' alone.
bool keysReachTheSameState(const MoveCase& c) {
    // An empty list passes because it has no first item that taking the focus could make current.
    // Otherwise the position must lie from 1 to the item count.
    const auto hasCurrentOrIsEmpty = [](const ListState& s) {
        return s.items.empty() || (s.current >= 1 && s.current <= static_cast<int>(s.items.size()));
    };
    // One push of a btn button rules the row out, as Select and Un-select are no moves within a
    // list. Of the rows above, five pass, among them the empty list that shows an information box.
    return std::all_of(c.clicks.begin(), c.clicks.end(),
                       [](const char* name) { return std::string(name).starts_with("btmp"); }) &&
           hasCurrentOrIsEmpty(c.nonSelected) && hasCurrentOrIsEmpty(c.selected);
}

std::vector<MoveCase> arrowCases() {
    std::vector<MoveCase> out;
    for (const MoveCase& c : moveCases) {
        if (keysReachTheSameState(c)) {
            out.push_back(c);
        }
    }
    return out;
}

// Expects the arrows' own results, boxes included, so Ctrl+Down in an empty list must warn just as
// the arrow does.
TEST_P(KeyMoves, ArrangeTheListAsTheArrowsDo) {
    const MoveCase& c = GetParam();
    setUp(nonSelected(), c.nonSelected);
    setUp(selected(), c.selected);
    for (const char* arrow : c.clicks) {
        pressInTheList(arrow);
    }
    EXPECT_EQ(stateOf(nonSelected()), c.nonSelectedAfter);
    EXPECT_EQ(stateOf(selected()), c.selectedAfter);
    EXPECT_EQ(boxes.shown, c.shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyMoves, ::testing::ValuesIn(arrowCases()),
                         test_support::ByName());

TEST_F(ChooserFixture, TheBoxOpensEmptyWithItsHintsAndKeys) {
    auto& chooser = form().get<tool::FieldChooser>("boxLists");
    EXPECT_EQ(selected().count(), 0);
    EXPECT_EQ(nonSelected().count(), 0);
    EXPECT_FALSE(chooser.lDrag);
    EXPECT_EQ(chooser.aFromObj, "");

    // A cast across to the chooser's interface, which need not be a base of Form. It throws if the
    // form does not implement it, and the test then fails.
    auto& chooserForm = dynamic_cast<tool::ChooserForm&>(form());
    const std::vector<std::pair<std::string, std::string>> hints{
        {"fldSelected", "List of selected items"},
        {"fldNonSelected", "List of non-selected items"},
        {"btnSelect", "Move items from the non-selected to the selected list"},
        {"btnUnSelect", "Move items from the selected to the non-selected list"},
        {"btmpNSUp", "Move non-selected item up in list"},
        {"btmpNSDown", "Move non-selected item down in list"},
        {"btmpSUp", "Move selected item up in list"},
        {"btmpSDown", "Move selected item down in list"}};
    for (const auto& [name, text] : hints) {
        const std::string* hint = chooserForm.hoverHints().find(name);
        // Stops the test before a missing hint is dereferenced below.
        ASSERT_NE(hint, nullptr) << name;
        EXPECT_EQ(*hint, text) << name;
    }
    for (const auto& [key, name] :
         {std::pair{"Alt+N", "fldNonSelected"}, std::pair{"Alt+T", "fldSelected"},
          std::pair{"Alt+S", "btnSelect"}, std::pair{"Alt+U", "btnUnSelect"}}) {
        const host::ui::UIObject* entry = chooserForm.hotKeys().find(key);
        ASSERT_NE(entry, nullptr) << key;
        // Compares addresses: the table must refer to the form's own control, not to another
        // object of the same name.
        EXPECT_EQ(entry->get(), &form().get(name)) << key;
    }
}

TEST_F(ChooserFixture, TheArrowIsDrawnInvertedForAsLongAsItsWarningIsOpen) {
    std::vector<host::ui::RasterOperation> whileOpen;
    // Runs while the box is open, the only moment the inverted drawing can be seen; after the
    // click the arrow is back to normal.
    boxes.whileOpen = [&](const ShownMessage&) {
        whileOpen.push_back(form().get("btmpSDown").rasterOperation());
    };
    // The lists open empty, so this push is sure to find no current item and warn.
    click("btmpSDown");
    EXPECT_EQ(whileOpen, std::vector<host::ui::RasterOperation>{host::ui::NotSourceCopy});
    EXPECT_EQ(form().get("btmpSDown").rasterOperation(), host::ui::SourceCopy);
}

// Un-select comes first because only the selected list is filled. NAME goes over and comes back
// behind CITY, so the final order shows that both buttons did move an item.
TEST_F(ChooserFixture, SelectAndUnSelectBlankTheStatusBar) {
    fill(selected(), {"NAME", "CITY"});
    for (const char* button : {"btnUnSelect", "btnSelect"}) {
        // The pointer enters the button before the text is put up, so a hint shown on entering
        // cannot replace the text under test.
        moveTo(widget(button), widget(button)->rect().center());
        form().message("a hint");
        click(button);
        EXPECT_EQ(statusText(), "") << button;
    }
    EXPECT_EQ(selected().items(), (Items{"CITY", "NAME"}));
}

} // namespace
} // namespace chooser_tests
