// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The export form in a real host window on the offscreen platform, over real tables in a
// working folder of its own, with doubles only where the host meets the outside world: the
// message boxes, the status bar, the mouse pointer, the file browser and the clock (the list
// building's pauses take no time).

#include "host/data/Session.h"
#include "host/data/TableFixtures.h"
#include "host/desktop/Desktop.h"
#include "host/qt/FormView.h"
#include "host/qt/Host.h"
#include "host/system/FileBrowser.h"
#include "host/system/ProgramStarter.h"
#include "host/ui/Doubles.h"
#include "shell/ExportForm.h"

#include <QLineEdit>
#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tables_tests {

// A status bar that also tells a test the moment a text is shown.
class WatchedStatusBar : public host::ui::RecordingStatusBar {
public:
    void setText(const std::string& text) override {
        RecordingStatusBar::setText(text);
        if (onText) {
            onText(text);
        }
    }
    std::function<void(const std::string&)> onText;
};

class TableFormFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The form's layout; a test may put an object of its own in a row.
    virtual std::vector<host::ui::LayoutRow> rows();
    // The tables the cases use, in the working folder, under the alias SALES and elsewhere.
    void writeTables();

    tool::ExportForm& form() { return *form_; }
    host::ui::Object& object(const std::string& name) { return form_->get(name); }
    host::ui::Field& tableField() { return form_->get<host::ui::Field>("fldExportTable"); }
    QWidget* widget(const std::string& name);
    QLineEdit* tableEdit();
    QWidget* focusWidget();

    // Real input through the window, as the window system delivers it.
    void typeKeys(const QString& text);
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    void click(const std::string& name);
    void rightClick(const std::string& name);
    // The left button goes down on `name` and comes up outside it: the focus moves there, but
    // nothing is pushed.
    void pressWithoutClick(const std::string& name);

    std::vector<std::string> items(const std::string& list);
    std::string records() { return object("txtNbrRecs").value(); }
    std::vector<std::string> boxTexts() const;
    // What the check and the build of the lists have shown in the status bar (hover hints
    // aside).
    std::vector<std::string> workTexts() const;
    // The lamp that the status light shows: "bmpRedLight", "bmpGreenLight" or "bmpGrayLight".
    std::string lamp();

    fixtures::TableDir tables;
    fixtures::TableDir sales;
    fixtures::TableDir elsewhere;
    host::ui::RecordingMessageBoxes boxes;
    WatchedStatusBar status;
    host::ui::RecordingMousePointer pointer;
    std::unique_ptr<host::system::ScriptedFileBrowser> browser;
    host::system::RecordingStarter programs;
    host::ui::ManualClock clock;
    std::optional<host::data::Session> session;
    std::optional<host::system::Desktop> desktop;
    std::unique_ptr<host::qt::Host> host;

private:
    void mouseAt(QWidget* widget, Qt::MouseButton button);
    std::unique_ptr<tool::ExportForm> form_;
};

} // namespace tables_tests
