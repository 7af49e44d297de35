// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShellFixture.h"
#include "shell/FormLayout.h"

#include <ostream>
#include <vector>

namespace shell_tests {
namespace {

using namespace host::ui;

// Presses Alt with a letter on the export form and checks what that key clicked by its visible
// results: the page, the focus, the message boxes and whether the form closed. The main page's
// keys are rows of one parameterized test. The other tests cover letter case, the commit of a
// changed field, the help page's own key, and keys without an entry. The last one dispatches menu
// events straight to the focused object, to see whether their default action runs.
const ShownMessage noExportFields{MessageKind::Stop, "No Export Fields",
                                  "You must select at least one field to export."};
const ShownMessage selectFirst{MessageKind::Stop, "Warning!",
                               "Please select an item before you try to move it."};

class HotKeys : public ShellFixture {};

// What one main-page key does, from the focus on the Export button.
struct KeyCase {
    const char* name;
    Qt::Key key;
    // The defaults from here on describe a key that leaves everything as it was, so a row names
    // only what its key changes.
    bool closes = false;
    int page = tool::MainPage;
    const char* focus = "btnExport";
    std::vector<ShownMessage> shown = {};
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of KeyCase.
void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.name;
}

class MainPageKey : public ShellFixture, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(MainPageKey, ClicksItsObject) {
    const KeyCase& c = GetParam();
    // The form opens with the focus on fldExportTable. Starting from btnExport instead lets the
    // row for Alt+A show a real move.
    form().get("btnExport").moveTo();
    alt(c.key);
    ASSERT_EQ(form().isClosed(), c.closes);
    if (c.closes) {
        return;
    }
    EXPECT_EQ(page(), c.page);
    EXPECT_EQ(focused(), c.focus);
    EXPECT_EQ(boxes.shown, c.shown);
}

// Each row's name becomes the end of a test name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Nine, MainPageKey,
    ::testing::Values(
        KeyCase{.name = "X", .key = Qt::Key_X, .shown = {noExportFields}},
        KeyCase{.name = "A", .key = Qt::Key_A, .focus = "fldExportTable"},
        KeyCase{.name = "D", .key = Qt::Key_D, .closes = true},
        KeyCase{.name = "N", .key = Qt::Key_N, .focus = "fldNonSelected"},
        KeyCase{.name = "T", .key = Qt::Key_T, .focus = "fldSelected"},
        KeyCase{.name = "S", .key = Qt::Key_S, .shown = {selectFirst}},
        KeyCase{.name = "U", .key = Qt::Key_U, .shown = {selectFirst}},
        KeyCase{.name = "H", .key = Qt::Key_H, .page = tool::HelpPage, .focus = "txtHelp"},
        KeyCase{.name = "Q", .key = Qt::Key_Q, .page = tool::HelpPage, .focus = "txtHelp"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(HotKeys, LowerAndUpperCaseLettersActAlike) {
    form().get("btnExport").moveTo();
    alt(Qt::Key_N);
    EXPECT_EQ(focused(), "fldNonSelected");
    // Without this move back, the next check would pass even if Alt+Shift+N did nothing.
    form().get("btnExport").moveTo();
    alt(Qt::Key_N, Qt::ShiftModifier);
    EXPECT_EQ(focused(), "fldNonSelected");

    alt(Qt::Key_X);
    alt(Qt::Key_X, Qt::ShiftModifier);
    EXPECT_EQ(boxes.shown, (std::vector<ShownMessage>{noExportFields, noExportFields}));
}

TEST_F(HotKeys, LeavingTheTableFieldByAKeyCommitsItsChange) {
    form().get("fldExportTable").moveTo();
    type("nosuchtable");
    alt(Qt::Key_T);
    EXPECT_EQ(form().get("fldExportTable").value(), "NOSUCHTABLE");
    // An assertion that ends the test, since the next line reads the first box.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Invalid Table");
    EXPECT_EQ(focused(), "fldExportTable") << "the refused name keeps the focus";
}

TEST_F(HotKeys, AltDOnTheHelpPageOnlyReturns) {
    alt(Qt::Key_H);
    ASSERT_EQ(page(), tool::HelpPage);
    alt(Qt::Key_D);
    EXPECT_FALSE(form().isClosed());
    EXPECT_EQ(page(), tool::MainPage);
    EXPECT_EQ(focused(), "fldExportTable");
    alt(Qt::Key_D);
    EXPECT_TRUE(form().isClosed()) << "back on the main page, Alt+D is Done again";
}

TEST_F(HotKeys, KeysWithoutAnEntryChangeNothing) {
    alt(Qt::Key_H);
    alt(Qt::Key_H);
    alt(Qt::Key_Q);
    EXPECT_EQ(page(), tool::HelpPage) << "the help page has only Alt+D";
    EXPECT_EQ(focused(), "txtHelp");

    alt(Qt::Key_D);
    auto& table = form().get<Field>("fldExportTable");
    key(Qt::Key_C);
    // The typed letter gives the field a text to compare with, so a digit that slipped in would
    // show.
    const std::string typed = table.editText();
    alt(Qt::Key_5);
    alt(Qt::Key_1);
    EXPECT_EQ(page(), tool::MainPage);
    EXPECT_EQ(focused(), "fldExportTable");
    EXPECT_EQ(table.editText(), typed) << "Alt with a digit types nothing";
    EXPECT_TRUE(boxes.shown.empty());
}

// The host's own handling of an Alt key is the default of its menu event: the form leaves it
// to run for a key without an entry and stops it for a key it clicks.
TEST_F(HotKeys, TheHostsOwnHandlingRunsOnlyForKeysWithoutAnEntry) {
    // Gives the event a default action that only records that it ran, and sends it to whatever
    // object has the focus at that moment.
    auto hostHandling = [this](int32_t character) {
        bool ran = false;
        MenuEvent menu(MenuControlKeyMenu, character);
        menu.setDefaultAction([&](Event&) { ran = true; });
        host->runtime().dispatcher().dispatch(menu, *form().focused());
        return ran;
    };
    EXPECT_TRUE(hostHandling('5'));
    EXPECT_TRUE(hostHandling('z'));
    // The order of these calls matters: 'h' has an entry on the main page and turns to the help
    // page, where the same letter has none and 'd' does.
    EXPECT_FALSE(hostHandling('h')) << "Help was pushed instead";
    ASSERT_EQ(page(), tool::HelpPage);
    EXPECT_TRUE(hostHandling('h'));
    EXPECT_FALSE(hostHandling('d'));
    EXPECT_EQ(page(), tool::MainPage);
}

} // namespace
} // namespace shell_tests
