// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShellFixture.h"
#include "shell/FormLayout.h"
#include "shell/FormTexts.h"

#include <ostream>

namespace shell_tests {
namespace {

using namespace host::ui;

// Moves the mouse over the widgets of the form and reads the status text that results. Hints come
// from entering an object and the banner from leaving one.
class Hints : public ShellFixture {
protected:
    // The mouse onto a spot of the top panel that no object covers.
    void hoverTopPanel() { moveTo(widget("boxTopPanel"), QPoint(3, 3)); }
    // Looks only at what lies directly in the button and returns the first text found. A button
    // without one throws, so the test fails with the button's name.
    Object& captionOf(const std::string& button) {
        for (Object* inside : form().get(button).contents()) {
            if (inside->kind() == Kind::Text) {
                return *inside;
            }
        }
        throw std::logic_error("no caption in " + button);
    }
};

struct HintCase {
    const char* object;
    const char* hint;
    // Only an object on another page needs to name its page.
    int page = tool::MainPage;
};
void PrintTo(const HintCase& c, std::ostream* out) {
    *out << c.object;
}

// Adds the parameter to the existing fixture, and gives the TEST_P tests a suite name apart from
// that of the TEST_F tests.
class EveryHint : public Hints, public ::testing::WithParamInterface<HintCase> {};

TEST_P(EveryHint, ShowsAsTheMouseEntersItsObject) {
    // The object's page has to be in view before the mouse can enter its widget.
    form().moveToPage(GetParam().page);
    hover(GetParam().object);
    EXPECT_EQ(statusText(), GetParam().hint);
}

// The object's name becomes the name of the test, so an object can appear in only one row.
INSTANTIATE_TEST_SUITE_P(
    Thirteen, EveryHint,
    ::testing::Values(
        HintCase{"fldExportTable", "Right click or ctrl+spacebar for file browser"},
        HintCase{"btnExport", "Export the selected fields from the Export table to WinWord"},
        HintCase{"btnDone", "Close this dialog"},
        HintCase{"btnHelp", "Press me for instructions on using Varnek's Export Tool."},
        HintCase{"btnReturn", "Return to the main screen", tool::HelpPage},
        HintCase{"fldSelected", "List of selected items"},
        HintCase{"fldNonSelected", "List of non-selected items"},
        HintCase{"btnSelect", "Move items from the non-selected to the selected list"},
        HintCase{"btnUnSelect", "Move items from the selected to the non-selected list"},
        HintCase{"btmpNSUp", "Move non-selected item up in list"},
        HintCase{"btmpNSDown", "Move non-selected item down in list"},
        HintCase{"btmpSUp", "Move selected item up in list"},
        HintCase{"btmpSDown", "Move selected item down in list"}),
    [](const auto& row) { return std::string(row.param.object); });

TEST_F(Hints, EnteringAnObjectWithoutAHintLeavesTheText) {
    hoverTopPanel();
    // The message is set after the mouse has settled on the panel, so that leaving an earlier
    // object cannot overwrite it. Entering the record count then keeps the message, while moving
    // on from it brings the banner.
    form().message("Reading the table");
    hover("txtNbrRecs");
    EXPECT_EQ(statusText(), "Reading the table");
    moveTo(widget("boxStatusLight"), QPoint(2, 2));
    EXPECT_EQ(statusText(), tool::Banner) << "leaving the record count";
}

TEST_F(Hints, LeavingAnyObjectShowsTheBanner) {
    hover("btnExport");
    hoverTopPanel();
    EXPECT_EQ(statusText(), tool::Banner) << "off an object with a hint";

    // Off the caption inside a button, onto the button itself.
    QWidget* caption = widgetOf(captionOf("btnExport"));
    moveTo(caption, caption->rect().center());
    // Emptied so that the banner read afterwards can only come from leaving the caption. The mouse
    // is still within the button, yet the banner is expected and not the button's hint.
    form().message("");
    moveTo(widget("btnExport"), QPoint(3, 3));
    EXPECT_EQ(statusText(), tool::Banner);

    // Off the list inside a list field, onto the field's frame.
    hover("lstSelected");
    form().message("");
    moveTo(widget("fldSelected"), QPoint(1, 1));
    EXPECT_EQ(statusText(), tool::Banner);
}

TEST_F(Hints, TheBannerNamesTheTool) {
    // rfind() with position 0 can match only at the very start, so this tests the prefix and
    // leaves the rest of the banner free.
    EXPECT_EQ(std::string(tool::Banner).rfind("Varnek's Export Tool v2.0", 0), 0u);
}

} // namespace
} // namespace shell_tests
