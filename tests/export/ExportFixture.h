// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The export form in a real host window on the offscreen platform, with real tables in a
// working folder of its own, a real winword in folders of its own, and doubles only where the
// host meets the outside world (message boxes, metrics, window titles, program start, the
// clock: the export's pauses take no time, and the lamps blink only as the clock is moved).

#include "host/data/Session.h"
#include "host/data/TCursor.h"
#include "host/data/TableFixtures.h"
#include "host/desktop/Desktop.h"
#include "host/qt/Host.h"
#include "host/ui/Doubles.h"
#include "shell/ExportForm.h"
#include "shell/FormLayout.h"
#include "winword/RunningWinword.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace export_tests {

// A text that remembers every value written to it, for the progress texts.
class RecordingText : public host::ui::Text {
public:
    void open(host::ui::Event&) override { setValue(""); }
    void setValue(const std::string& value) override;
    std::vector<std::string> history;
    std::function<void(const std::string&)> onValue;
};

// The lines of a winword log that record an execute frame, as "[command]" texts.
std::vector<std::string> executedCommands(const QString& logPath);

// The process that serves a socket (it is not our child when the host started it).
bool stopServerAt(const QString& socketPath);

// A document of a NAME and CITY table of fixtures::namesAndCities whose export stopped after
// `records` records: its heading line, then exactly those records, in order. Fatal on failure
// only within itself: call it in ASSERT_NO_FATAL_FAILURE.
void expectNamesAndCitiesUpTo(const QString& docxPath, int records);

class ExportFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The host window with the export form open on its main page.
    void openForm();
    // The fields of the selected list, in order, with the first current.
    void selectFields(const std::vector<std::string>& names);
    void setTable(const std::string& name);
    // Pushes the Export button as a click of its widget.
    void pushExport();

    bool startWinword();
    QString logPath() const { return logDir_.filePath("winword.log"); }
    std::vector<std::string> commands() const { return executedCommands(logPath()); }

    tool::ExportForm& form() { return *form_; }
    host::ui::Object& object(const std::string& name) { return form_->get(name); }
    RecordingText& progressText() { return form_->get<RecordingText>("txtPleaseWait"); }

    fixtures::TableDir tables;
    std::unique_ptr<testing_support::RunningWinword> winword;
    host::ui::RecordingMessageBoxes boxes;
    host::ui::RecordingMousePointer pointer;
    host::ui::RecordingAnnouncer announcer;
    host::ui::FixedSystemMetrics metrics{{{host::ui::SM_CXFRAME, 4},
                                          {host::ui::SM_CYFRAME, 4},
                                          {host::ui::SM_CXBORDER, 1},
                                          {host::ui::SM_CYCAPTION, 20}}};
    host::system::RecordingStarter starter;
    std::unique_ptr<host::system::FixedServerTitles> titles;
    // Set before openForm: programs start for real, and the host waits in real time (on the
    // real clock) for a winword that it started to come up.
    bool realPrograms = false;
    // Set before openForm: the host's pauses wait in real time.
    bool realClock = false;
    host::ui::ManualClock clock;
    std::optional<host::data::Session> session;
    std::optional<host::system::Desktop> desktop;
    std::unique_ptr<host::qt::Host> host;

private:
    QTemporaryDir logDir_;
    std::unique_ptr<tool::ExportForm> form_;
};

} // namespace export_tests
