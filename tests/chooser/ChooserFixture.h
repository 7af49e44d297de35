// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The export form in a real host window on the offscreen platform, driven through its widgets
// with real mouse events, as a user drives the field chooser.

#include "chooser/FieldChooser.h"
#include "host/desktop/Desktop.h"
#include "host/qt/FormView.h"
#include "host/qt/Host.h"
#include "host/ui/Doubles.h"
#include "shell/ExportForm.h"

#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace chooser_tests {

using Items = std::vector<std::string>;

class ChooserFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The form under test; the export form unless a test gives another.
    virtual std::unique_ptr<host::ui::Form> makeForm();

    host::ui::Form& form() { return *form_; }
    tool::FieldChooser& box() { return form_->get<tool::FieldChooser>("boxLists"); }
    host::ui::List& list(const std::string& name) { return form_->get<host::ui::List>(name); }
    host::ui::List& selected() { return list("lstSelected"); }
    host::ui::List& nonSelected() { return list("lstNonSelected"); }
    QWidget* widget(const std::string& name) { return view_->widgetOf(form_->get(name)); }
    QListWidget* listWidget(const std::string& name) { return view_->listOf(list(name)); }
    std::string statusText() const;
    // Every shape the box asked the pointer library for, in order.
    std::vector<uint16_t> pointerShapes();

    // Fills a list as the form does from a table: each item appended, the first current.
    static void fill(host::ui::List& list, const Items& items);

    // Real input through the host window.
    void press(QWidget* w, QPoint p);
    void release(QWidget* w, QPoint p);
    void moveTo(QWidget* w, QPoint p);
    void click(const std::string& name);
    // The centre of an item of a list (from 1) in the list widget's viewport.
    QPoint itemCentre(const std::string& listName, int position);
    QWidget* viewport(const std::string& listName);

    host::ui::RecordingMessageBoxes boxes;
    host::ui::ManualClock clock;
    // The pointer library is the recording one.
    host::system::Desktop desktop{{.libraryPlaces = {DDEXPORT_POINTER_DOUBLE_DIR}}};
    std::unique_ptr<host::qt::Host> host;

private:
    QWindow* window();
    std::unique_ptr<host::ui::Form> form_;
    host::qt::FormView* view_ = nullptr;
    int shapesBefore_ = 0;
};

} // namespace chooser_tests
