// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The field chooser placed unchanged on another, small form that supplies only what the box
// needs: BuildLists, a hint table with its hover handler and a hot-key table with its Alt-key
// handler.
#include "ChooserFixture.h"
#include "host/system/Text.h"
#include "host/ui/Form.h"
#include "shell/FormLayout.h"

#include <QApplication>
#include <set>

namespace chooser_tests {
namespace {

using namespace host::ui;

// The box's rows exactly as the export form has them, moved onto a page of this form.
std::vector<LayoutRow> pickerRows() {
    // The page is row 0, so the box, the first row taken over, becomes row 1, which the
    // assignments at the end rely on.
    std::vector<LayoutRow> rows{placedRow(Kind::Page, "pgPicker", "", 0, 0, 9000, 3300)};
    std::set<std::string> inBox;
    // A single pass is enough only while each container's row precedes the rows inside it: a taken
    // row's name lets later rows in.
    for (const LayoutRow& row : tool::formLayout()) {
        if (row.name == "boxLists" || inBox.count(row.container) != 0) {
            rows.push_back(row);
            // An unnamed row is copied but cannot contain others; its empty name in the set would
            // let in rows that name no container.
            if (!row.name.empty()) {
                inBox.insert(row.name);
            }
        }
    }
    // Only the box's own row changes. The rows within keep naming the box or its parts as their
    // container.
    rows[1].container = "pgPicker";
    rows[1].x = 300;
    rows[1].y = 300;
    return rows;
}

class FieldPicker : public Form, public tool::ChooserForm {
public:
    // Runs in the constructor's body, when the tables and the counter declared below already
    // exist.
    FieldPicker() : Form("Field Picker") { build(pickerRows()); }

    void BuildLists(bool lClear) override {
        // Counted before the early return, so a call that only clears counts too.
        ++builds;
        get<List>("lstNonSelected").setCount(0);
        List& selected = get<List>("lstSelected");
        selected.setCount(0);
        if (lClear) {
            return;
        }
        for (const char* field : {"TITLE", "AUTHOR", "YEAR"}) {
            // One past the end is where setValue appends: positions 1, 2 and 3 for the three
            // fields.
            selected.setSelection(selected.count() + 1);
            selected.setValue(field);
        }
        selected.setSelection(1);
    }
    DynArray<std::string>& hoverHints() override { return hints; }
    DynArray<UIObject>& hotKeys() override { return keys; }

    // Objects without an entry leave the status bar as it is.
    void mouseEnter(MouseEvent& event) override {
        if (event.isPreFilter() && hints.contains(event.getTarget()->name())) {
            message(hints[event.getTarget()->name()]);
        }
    }
    void menuAction(MenuEvent& event) override {
        if (event.isPreFilter() || event.id() != MenuControlKeyMenu) {
            return;
        }
        // Upper-casing lets s and S both find Alt+S.
        const std::string key =
            "Alt+" + host::system::upper(std::string(1, static_cast<char>(event.data())));
        if (keys.contains(key)) {
            // Only keys in the table lose their default handling; others pass on untouched.
            event.disableDefault();
            keys[key]->mouseClick();
        }
    }

    DynArray<std::string> hints;
    DynArray<UIObject> keys;
    int builds = 0;
};

class SecondForm : public ChooserFixture {
protected:
    // The inherited helpers then work on this form, and the cast in picker() holds because no
    // other type is made here.
    std::unique_ptr<Form> makeForm() override { return std::make_unique<FieldPicker>(); }
    FieldPicker& picker() { return static_cast<FieldPicker&>(form()); }
    void altKey(Qt::Key key) {
        // With no focused widget the key goes to the box instead, so it still arrives in this
        // form.
        QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget()
                                                                 : widget("boxLists");
        QTest::keyClick(target, key, Qt::AltModifier);
    }
};

TEST_F(SecondForm, TheBoxOpensEmptyWithItsHintsAndKeysInThisFormsTables) {
    // One call that left both lists empty, so it asked for clearing rather than for the three
    // fields.
    EXPECT_EQ(picker().builds, 1);
    EXPECT_EQ(selected().count(), 0);
    EXPECT_EQ(picker().hints.size(), 8u);
    EXPECT_EQ(picker().keys.size(), 4u);
    moveTo(widget("btmpSUp"), widget("btmpSUp")->rect().center());
    EXPECT_EQ(statusText(), "Move selected item up in list");
}

TEST_F(SecondForm, MovesArrowsKeysAndDragsWorkAsOnTheExportForm) {
    picker().BuildLists(false);
    click("btnUnSelect");
    EXPECT_EQ(nonSelected().items(), Items{"TITLE"});

    // AUTHOR became current when TITLE left, so it is the one that moves below YEAR.
    click("btmpSDown");
    EXPECT_EQ(selected().items(), (Items{"YEAR", "AUTHOR"}));

    altKey(Qt::Key_S);
    EXPECT_EQ(selected().items(), (Items{"YEAR", "AUTHOR", "TITLE"}));
    EXPECT_EQ(nonSelected().count(), 0);

    // Positions count from 1 here too: item 2 is AUTHOR, the one missing from the list after the
    // drop.
    const QPoint at = itemCentre("lstSelected", 2);
    moveTo(viewport("lstSelected"), at);
    press(viewport("lstSelected"), at);
    moveTo(widget("lstNonSelected"), widget("lstNonSelected")->rect().center());
    // Read before the button is released, while the drag is still on.
    EXPECT_EQ(statusText(), "You can drop the selected list item here.");
    release(widget("lstNonSelected"), widget("lstNonSelected")->rect().center());
    EXPECT_EQ(selected().items(), (Items{"YEAR", "TITLE"}));
    EXPECT_EQ(nonSelected().items(), Items{"AUTHOR"});
    EXPECT_TRUE(boxes.shown.empty());

    // The first push takes AUTHOR, the only item there; the second meets an empty list and shows
    // the single box.
    click("btnSelect");
    click("btnSelect");
    EXPECT_EQ(boxes.shown.size(), 1u) << "the second Select finds no current item";
}

} // namespace
} // namespace chooser_tests
