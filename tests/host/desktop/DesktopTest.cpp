// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window list, program start and pointer library as form code reaches them.

#include "host/desktop/Desktop.h"

#include "host/system/ExternalLibrary.h"
#include "host/system/Failure.h"
#include "host/ui/Doubles.h"
#include "host/ui/Form.h"
#include "host/ui/Runtime.h"

#include <QCursor>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace host::ui;
using host::system::Desktop;

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        form.build({placedRow(Kind::Page, "pgOne", "", 0, 0, 3000, 2000)});
        runtime.open(form);
    }
    void TearDown() override {
        Desktop::install({});
        while (QGuiApplication::overrideCursor() != nullptr) {
            QGuiApplication::restoreOverrideCursor();
        }
    }

    RecordingStatusBar statusBar;
    RecordingHostWindows hostWindows;
    Runtime runtime{Services{.statusBar = &statusBar, .hostWindows = &hostWindows}};
    Form form{"Probe"};
};

TEST_F(DesktopTest, WindowNamesAreTheHostsOwnThenTheServers) {
    hostWindows.titles = {"ddexport", "Probe"};
    host::system::FixedServerTitles servers({"Microsoft Word - Document2"});
    Desktop::install({.serverTitles = &servers});

    EXPECT_EQ(host::system::enumWindowNames(form),
              (std::vector<std::string>{"ddexport", "Probe", "Microsoft Word - Document2"}));
}

TEST_F(DesktopTest, ExecuteRemembersWhatItStartedAndPassesFailuresOn) {
    host::system::RecordingStarter starter;
    Desktop::install({.programs = &starter});

    EXPECT_TRUE(host::system::execute("WINWORD"));
    EXPECT_TRUE(host::system::startedWithin("winword.exe", std::chrono::seconds(5)));
    EXPECT_FALSE(host::system::startedWithin("NOTEPAD", std::chrono::seconds(5)));

    starter.failWith("cannot find it");
    EXPECT_THROW(host::system::execute("NOTEPAD"), host::system::Failure);
    EXPECT_FALSE(host::system::startedWithin("NOTEPAD", std::chrono::seconds(5)));
}

TEST_F(DesktopTest, MissingPointerLibraryIsReportedOnceInTheStatusBar) {
    QTemporaryDir nowhere;
    Desktop::install({.libraryPlaces = {nowhere.path().toStdString()}});

    EXPECT_EQ(host::system::Cursor(form, 4), 0);
    EXPECT_EQ(host::system::Cursor(form, 3), 0);

    EXPECT_EQ(statusBar.history,
              std::vector<std::string>{host::system::CursorLibrary::missingMessage});
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(DesktopTest, PointerLibraryBesideTheHostSetsTheShape) {
    // libcursors.so is built beside the test programs, as beside the host's.
    Desktop::install({});
    EXPECT_EQ(host::system::Cursor(form, 4), 4);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BitmapCursor);
    EXPECT_TRUE(statusBar.history.empty());
}

} // namespace
