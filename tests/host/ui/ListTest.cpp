// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/ui/Object.h"
#include "support/Numbered.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

using host::ui::List;

// One case: the list is filled with items, the selection is set, act runs, and then items,
// selection and value are compared. Selections count from 1 and may lie outside the list.
struct ListCase {
    const char* name;
    std::vector<std::string> items;
    int32_t selection;
    std::function<void(List&)> act;
    std::vector<std::string> expectedItems;
    int32_t expectedSelection;
    std::string expectedValue;
    friend void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }
};

class ListSemantics : public ::testing::TestWithParam<ListCase> {};

TEST_P(ListSemantics, ActsAsTheHostListDoes) {
    const ListCase& c = GetParam();
    List list;
    // Filling relies on the append rule that the table also tests: setting a value at count + 1
    // adds an item. If that rule breaks, nearly all cases fail together.
    for (std::size_t i = 0; i < c.items.size(); ++i) {
        list.setSelection(static_cast<int32_t>(i + 1));
        list.setValue(c.items[i]);
    }
    // Filling leaves the selection on the last item, so the case's own selection is set
    // afterwards. A value outside the list, such as 3 with two items, is kept as it is and reads
    // blank.
    list.setSelection(c.selection);
    c.act(list);
    EXPECT_EQ(list.items(), c.expectedItems);
    EXPECT_EQ(list.count(), static_cast<int32_t>(c.expectedItems.size()));
    EXPECT_EQ(list.selection(), c.expectedSelection);
    EXPECT_EQ(list.value(), c.expectedValue);
}

// For cases that check only what a list reads after it has been filled and its selection set.
const auto nothing = [](List&) {
};

// What setValue does depends on the selection: within the list it replaces, at count + 1 it
// appends, further out it changes nothing. A blank value erases the selected item instead. The
// selection then stays unless it would lie past the end: erasing item 2 of three leaves 2, which
// now reads "C", while erasing item 3 of three gives 2 and erasing the only item gives 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListSemantics,
    ::testing::Values(
        ListCase{
            "ValueIsTheItemAtTheSelection", {"A", "B", "C"}, 2, nothing, {"A", "B", "C"}, 2, "B"},
        ListCase{"EmptyListReadsBlank", {}, 1, nothing, {}, 1, ""},
        ListCase{"SelectionZeroReadsBlank", {"A"}, 0, nothing, {"A"}, 0, ""},
        ListCase{"SelectionPastTheEndReadsBlank", {"A", "B"}, 3, nothing, {"A", "B"}, 3, ""},
        ListCase{"ValueAtCountPlusOneAppends",
                 {"A", "B"},
                 3,
                 [](List& l) { l.setValue("C"); },
                 {"A", "B", "C"},
                 3,
                 "C"},
        ListCase{"ValueAtAValidSelectionReplaces",
                 {"A", "B"},
                 1,
                 [](List& l) { l.setValue("Z"); },
                 {"Z", "B"},
                 1,
                 "Z"},
        ListCase{"ValueFarPastTheEndChangesNothing",
                 {"A"},
                 5,
                 [](List& l) { l.setValue("Z"); },
                 {"A"},
                 5,
                 ""},
        ListCase{"BlankErasesAndLaterItemsCloseUp",
                 {"A", "B", "C"},
                 2,
                 [](List& l) { l.setValue(""); },
                 {"A", "C"},
                 2,
                 "C"},
        ListCase{"ErasingTheLastItemSelectsTheNewLast",
                 {"A", "B", "C"},
                 3,
                 [](List& l) { l.setValue(""); },
                 {"A", "B"},
                 2,
                 "B"},
        ListCase{"ErasingTheOnlyItemLeavesAnEmptyList",
                 {"A"},
                 1,
                 [](List& l) { l.setValue(""); },
                 {},
                 0,
                 ""},
        ListCase{"BlankAtAnInvalidSelectionErasesNothing",
                 {"A", "B"},
                 0,
                 [](List& l) { l.setValue(""); },
                 {"A", "B"},
                 0,
                 ""},
        ListCase{"CountZeroEmpties", {"A", "B"}, 2, [](List& l) { l.setCount(0); }, {}, 0, ""},
        ListCase{"CountOneOnAnEmptyListGivesOneBlankItem",
                 {},
                 0,
                 [](List& l) {
                     // A blank item comes from setCount here, as setting a blank value erases. The
                     // selection starts at 0 and is moved onto the new item. An invalid selection
                     // would read blank too, so it is the comparison of the items that shows the
                     // item exists.
                     l.setCount(1);
                     l.setSelection(1);
                 },
                 {""},
                 1,
                 ""},
        ListCase{"FillingByMovingTheSelectionPastTheEnd",
                 {},
                 0,
                 [](List& l) {
                     l.setCount(0);
                     // Each pass selects count + 1 and so appends: F1 at 1, F2 at 2, F3 at 3. The
                     // selection ends on 3, which is why it is set back to 1 afterwards.
                     for (int i = 1; i <= 3; ++i) {
                         l.setSelection(i);
                         l.setValue(test_support::numbered("F", i));
                     }
                     l.setSelection(1);
                 },
                 {"F1", "F2", "F3"},
                 1,
                 "F1"}),
    [](const ::testing::TestParamInfo<ListCase>& p) { return std::string(p.param.name); });

// The parameterised suite runs under the name Cases/ListSemantics, so this plain test can share
// the suite name without clashing with its fixture.
TEST(ListSemantics, SwapWithTheSelectionMovesAnItemUp) {
    List list;
    for (const char* item : {"A", "B", "C"}) {
        list.setSelection(list.count() + 1);
        list.setValue(item);
    }
    list.setSelection(2);
    // Both values are read before either is written, since the first write overwrites one of them.
    // The items go from A, B, C to B, B, C and then to B, A, C. Neither value is blank; a blank
    // one would erase an item and shift the rest.
    const std::string a = list.value();
    list.setSelection(1);
    const std::string b = list.value();
    list.setValue(a);
    list.setSelection(2);
    list.setValue(b);
    list.setSelection(1);
    EXPECT_EQ(list.items(), (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_EQ(list.value(), "B");
}

} // namespace
