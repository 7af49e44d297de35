// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// ddexport export --fields arranges the chooser with its own buttons, as a user does.
#include "app/FieldArrangement.h"

#include "chooser/FieldChooser.h"
#include "host/qt/Host.h"
#include "host/ui/Doubles.h"
#include "shell/ExportForm.h"
#include "shell/FormLayout.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using host::ui::List;
using Items = std::vector<std::string>;

class Arrangement : public ::testing::Test {
protected:
    void open(std::vector<host::ui::LayoutRow> rows = tool::formLayout()) {
        host = std::make_unique<host::qt::Host>(host::ui::Services{.messageBoxes = &boxes});
        form = std::make_unique<tool::ExportForm>(rows);
        host->window().show();
        host->show(*form);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host->window()));
        // As the form fills the lists from a table: every field selected, the first current.
        auto& selected = form->get<List>("lstSelected");
        for (const char* field : {"NAME", "CITY", "ZIP", "PHONE"}) {
            selected.setSelection(selected.count() + 1);
            selected.setValue(field);
        }
        selected.setSelection(1);
    }
    app::FieldArrangement arrange(const Items& asked) {
        return app::arrangeFields(host->runtime().input(), *form, asked, "PEOPLE");
    }
    List& list(const char* name) { return form->get<List>(name); }

    host::ui::RecordingMessageBoxes boxes;
    std::unique_ptr<host::qt::Host> host;
    std::unique_ptr<tool::ExportForm> form;
};

TEST_F(Arrangement, TheNamedFieldsAreSelectedInTheNamedOrderTheRestNot) {
    open();
    const app::FieldArrangement result = arrange({"zip", "Name"});
    EXPECT_EQ(result.problem, "");
    EXPECT_EQ(list("lstSelected").items(), (Items{"ZIP", "NAME"}));
    EXPECT_EQ(list("lstNonSelected").items(), (Items{"CITY", "PHONE"}));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(form->get<tool::FieldChooser>("boxLists").lDrag);
}

TEST_F(Arrangement, NamesTheTableDoesNotOfferChangeNothing) {
    open();
    for (const auto& [asked, problem] :
         {std::pair{Items{"NAME", "FAX"}, "the table PEOPLE offers no field FAX"},
          std::pair{Items{"city", "CITY"}, "--fields names the field CITY twice"}}) {
        const app::FieldArrangement result = arrange(asked);
        EXPECT_EQ(result.problem, problem);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(list("lstSelected").items(), (Items{"NAME", "CITY", "ZIP", "PHONE"}));
    }
}

// The lists are never written around the chooser: a Select button that does nothing leaves
// the selected list empty, and the run says so.
TEST_F(Arrangement, AChooserThatDoesNotMoveIsReportedNotWorkedAround) {
    std::vector<host::ui::LayoutRow> rows = tool::formLayout();
    for (host::ui::LayoutRow& row : rows) {
        if (row.name == "btnSelect") {
            row.make = nullptr;
        }
    }
    open(rows);
    const app::FieldArrangement result = arrange({"CITY"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.problem, "the field chooser did not take the fields as asked");
    EXPECT_EQ(list("lstSelected").count(), 0);
    EXPECT_EQ(list("lstNonSelected").count(), 4);
}

} // namespace
