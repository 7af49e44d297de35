// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShellFixture.h"
#include "host/qt/Widgets.h"
#include "indicators/PercentGauge.h"
#include "shell/FormLayout.h"

#include <QApplication>
#include <QScrollBar>
#include <map>
#include <utility>
#include <vector>

namespace shell_tests {
namespace {

using namespace host::ui;

// Checks the export form's three pages: how the form opens, which keys are set on which page, what
// survives a visit to the help page, and how the form closes. The tests act through real clicks
// and keys, then compare the form's own state with what the Qt widgets show. The expected key
// tables for the main and help pages are kept in the fixture, and keys() reads the form's current
// table in the same shape, so that one comparison covers both keys and objects.
class Pages : public ShellFixture {
protected:
    std::map<std::string, std::string> keys() {
        std::map<std::string, std::string> named;
        for (const auto& [key, object] : exportForm().dyKeys) {
            // A key whose object is not assigned stays in the result with an empty name, so it
            // fails the comparison instead of going unnoticed.
            named[key] = object.isAssigned() ? object->name() : "";
        }
        return named;
    }
    // Three presses, because one down and one up would cancel out and could hide that the page had
    // turned.
    void pageKeys() {
        key(Qt::Key_PageDown, Qt::ControlModifier);
        key(Qt::Key_PageUp, Qt::ControlModifier);
        key(Qt::Key_PageDown, Qt::ControlModifier);
    }
    // Alt+H and Alt+Q share btnHelp, so nine keys lead to eight objects.
    const std::map<std::string, std::string> mainKeys{
        {"Alt+X", "btnExport"},      {"Alt+A", "fldExportTable"}, {"Alt+D", "btnDone"},
        {"Alt+N", "fldNonSelected"}, {"Alt+T", "fldSelected"},    {"Alt+S", "btnSelect"},
        {"Alt+U", "btnUnSelect"},    {"Alt+H", "btnHelp"},        {"Alt+Q", "btnHelp"}};
    const std::map<std::string, std::string> helpKeys{{"Alt+D", "btnReturn"}};
};

TEST_F(Pages, TheFormOpensInItsStartState) {
    EXPECT_EQ(page(), tool::MainPage);
    EXPECT_EQ(focused(), "fldExportTable");
    // The form and Qt each keep a focus of their own. Keys go to Qt's, so both must agree for
    // typing to reach the field.
    EXPECT_EQ(QApplication::focusWidget(),
              host->viewOf(form())->keyWidgetOf(form().get("fldExportTable")));
    EXPECT_EQ(form().get<Field>("fldExportTable").editText(), "");
    EXPECT_EQ(selected().count(), 0);
    EXPECT_EQ(nonSelected().count(), 0);
    EXPECT_EQ(form().get("txtNbrRecs").value(), "");
    // Each lamp is checked twice, in the form's state and in its widget, since a lamp could be
    // right in one and wrong in the other.
    for (const auto& [lamp, lit] :
         {std::pair{"bmpGreenLight", true}, std::pair{"bmpRedLight", false},
          std::pair{"bmpGrayLight", false}}) {
        EXPECT_EQ(form().get(lamp).isShowing(), lit) << lamp;
        EXPECT_EQ(widget(lamp)->isVisible(), lit) << lamp;
    }
    EXPECT_EQ(keys(), mainKeys);
    std::vector<std::string> hinted;
    for (const auto& [name, hint] : exportForm().dyUiObjMsg) {
        hinted.push_back(name);
    }
    // Compared as a sequence, so these names must stand in the order in which dyUiObjMsg yields
    // them.
    EXPECT_EQ(hinted, (std::vector<std::string>{"btmpNSDown", "btmpNSUp", "btmpSDown", "btmpSUp",
                                                "btnDone", "btnExport", "btnHelp", "btnReturn",
                                                "btnSelect", "btnUnSelect", "fldExportTable",
                                                "fldNonSelected", "fldSelected"}));
    EXPECT_TRUE(exportForm().lCheckValid);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Pages, TheHostsPageKeysLeaveTheMainPageWhereItIs) {
    form().get("fldSelected").moveTo();
    pageKeys();
    EXPECT_EQ(page(), tool::MainPage);
    EXPECT_EQ(focused(), "fldSelected");
    EXPECT_TRUE(host->viewOf(form())->widgetOf(form().get("btnExport"))->isVisible());
}

TEST_F(Pages, TheHostsPageKeysLeaveTheHelpPageWhereItIs) {
    click("btnHelp");
    ASSERT_EQ(page(), tool::HelpPage);
    pageKeys();
    key(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(page(), tool::HelpPage);
    EXPECT_EQ(focused(), "txtHelp");
    EXPECT_TRUE(widget("btnReturn")->isVisible());
    EXPECT_EQ(keys(), helpKeys);
}

TEST_F(Pages, TheHostsPageKeysLeaveTheProgressPageWhereItIs) {
    auto& gauge = form().get<tool::PercentGauge>("boxPercentGauge");
    // ShowGauge turns to the progress page by itself, and HideGauge below turns back to the main
    // page. No export has to run.
    gauge.ShowGauge();
    ASSERT_EQ(page(), tool::ProgressPage);
    key(Qt::Key_PageUp, Qt::ControlModifier);
    key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(page(), tool::ProgressPage);
    EXPECT_TRUE(widget("boxPercentGauge")->isVisible());
    EXPECT_EQ(keys(), mainKeys) << "the main page's keys stay while the progress page shows";
    gauge.HideGauge();
    EXPECT_EQ(page(), tool::MainPage);
}

TEST_F(Pages, TheMainPagesKeysDoNothingWhileTheProgressPageShows) {
    auto& gauge = form().get<tool::PercentGauge>("boxPercentGauge");
    gauge.ShowGauge();
    // These keys still have their entries while the gauge shows, as the test above checks, so
    // their silence here does not come from an empty table.
    for (Qt::Key k : {Qt::Key_D, Qt::Key_H, Qt::Key_Q, Qt::Key_X, Qt::Key_A, Qt::Key_S}) {
        alt(k);
    }
    EXPECT_FALSE(form().isClosed());
    EXPECT_EQ(page(), tool::ProgressPage);
    EXPECT_EQ(focused(), "boxPercentGauge");
    EXPECT_TRUE(boxes.shown.empty());
    gauge.HideGauge();
    // Shows that the key path works at all; otherwise the checks above would also pass if no key
    // ever arrived.
    alt(Qt::Key_H);
    EXPECT_EQ(page(), tool::HelpPage) << "back on the main page its keys act again";
}

TEST_F(Pages, HelpShowsTheHelpPageWithItsOneKey) {
    click("btnHelp");
    EXPECT_EQ(page(), tool::HelpPage);
    EXPECT_EQ(keys(), helpKeys);
    EXPECT_TRUE(widget("txtHelp")->isVisible());
}

TEST_F(Pages, ReturningFromHelpKeepsTheTableTheListsAndTheCount) {
    // Values are set directly on the objects, so the test needs no table on disk. Each list gets
    // different items, so a mix-up of the two would show.
    form().get("fldExportTable").setValue("CUSTOMER");
    fill(selected(), {"Name", "City"});
    fill(nonSelected(), {"Id"});
    form().get("txtNbrRecs").setValue("12 records");
    click("btnHelp");
    click("btnReturn");
    EXPECT_EQ(page(), tool::MainPage);
    EXPECT_EQ(focused(), "fldExportTable");
    EXPECT_EQ(form().get("fldExportTable").value(), "CUSTOMER");
    EXPECT_EQ(selected().items(), (chooser_tests::Items{"Name", "City"}));
    EXPECT_EQ(nonSelected().items(), (chooser_tests::Items{"Id"}));
    EXPECT_EQ(form().get("txtNbrRecs").value(), "12 records");
    EXPECT_EQ(keys(), mainKeys);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Pages, TheHelpTextTakesTheFocusAndScrollsWithTheKeys) {
    click("btnHelp");
    ASSERT_EQ(focused(), "txtHelp");
    auto* text = dynamic_cast<host::qt::TextWidget*>(widget("txtHelp"));
    ASSERT_NE(text, nullptr);
    // A text that fits its box leaves the bar no room to move, and the comparisons below would
    // then fail for the wrong reason.
    ASSERT_TRUE(text->isScrolling());
    const QScrollBar* bar = text->browser()->verticalScrollBar();
    ASSERT_EQ(bar->value(), 0);
    key(Qt::Key_Down);
    // Kept so that Page Down has to get further than the line step did, not merely away from the
    // top.
    const int down = bar->value();
    EXPECT_GT(down, 0);
    key(Qt::Key_PageDown);
    EXPECT_GT(bar->value(), down);
    key(Qt::Key_End);
    EXPECT_EQ(bar->value(), bar->maximum());
    // From the very end, any step up must bring the bar below its maximum. Home then has to reach
    // 0 from wherever Up left it.
    key(Qt::Key_PageUp);
    EXPECT_LT(bar->value(), bar->maximum());
    key(Qt::Key_Up);
    key(Qt::Key_Home);
    EXPECT_EQ(bar->value(), 0);
    // Tab must leave the text for the button and not be taken as input by the text itself.
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), "btnReturn");
    alt(Qt::Key_D);
    EXPECT_EQ(page(), tool::MainPage);
}

TEST_F(Pages, DoneClosesTheFormAndLeavesNoHintInTheStatusBar) {
    click("btnDone");
    EXPECT_TRUE(form().isClosed());
    EXPECT_TRUE(boxes.shown.empty());
    // btnDone has an entry in dyUiObjMsg, so a hint left over from the click would show up here.
    EXPECT_EQ(statusText(), "");
}

TEST_F(Pages, DoneWithAnUncommittedInvalidNameClosesWithoutAMessage) {
    form().get("fldExportTable").moveTo();
    // The name is only typed, not committed. Leaving the field by Alt+T with such a name brings up
    // the "Invalid Table" box, but leaving it by btnDone must not.
    type("NOSUCHTABLE");
    click("btnDone");
    EXPECT_TRUE(form().isClosed());
    EXPECT_TRUE(boxes.shown.empty());
}

} // namespace
} // namespace shell_tests
