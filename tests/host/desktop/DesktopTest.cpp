// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window list, program start, pointer library, file browser and session as form code
// reaches them: through the runtime it runs on.

#include "host/desktop/Desktop.h"

#include "host/data/Session.h"
#include "host/system/ExternalLibrary.h"
#include "host/system/Failure.h"
#include "host/ui/Doubles.h"
#include "host/ui/Form.h"
#include "host/ui/Runtime.h"

#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <filesystem>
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
        // Override cursors form a stack that belongs to the whole application, so each one is
        // popped. One left behind would show up in the next test.
        while (QGuiApplication::overrideCursor() != nullptr) {
            QGuiApplication::restoreOverrideCursor();
        }
    }
    // The runtime's desktop from now on.
    void give(Desktop& desktop) { runtime.setServices(Services{.desktop = &desktop}); }

    RecordingStatusBar statusBar;
    RecordingHostWindows hostWindows;
    // Keeps the addresses of the two recorders, so they are declared before it and outlive it.
    Runtime runtime{Services{.statusBar = &statusBar, .hostWindows = &hostWindows}};
    Form form{"Probe"};
};

TEST_F(DesktopTest, WindowNamesAreTheHostsOwnThenTheServers) {
    hostWindows.titles = {"ddexport", "Probe"};
    host::system::FixedServerTitles servers({"Microsoft Word - Document2"});
    // Only the server titles are supplied here. The host's own titles come from the recorder the
    // runtime was built with, which stays in use after give().
    Desktop desktop({.serverTitles = &servers});
    give(desktop);

    EXPECT_EQ(host::system::enumWindowNames(form),
              (std::vector<std::string>{"ddexport", "Probe", "Microsoft Word - Document2"}));
}

TEST_F(DesktopTest, StartingAProgramIsRememberedByItsDesktopAndFailuresArePassedOn) {
    host::system::RecordingStarter starter;
    Desktop desktop({.programs = &starter});
    give(desktop);

    EXPECT_TRUE(host::system::startProgram(form, "WINWORD"));
    EXPECT_EQ(starter.commands(), std::vector<std::string>{"WINWORD"});
    // The program was started as WINWORD and is found as winword.exe: neither case nor the
    // extension matters.
    EXPECT_TRUE(host::system::startedWithin(form, "winword.exe", std::chrono::seconds(5)));
    EXPECT_FALSE(host::system::startedWithin(form, "NOTEPAD", std::chrono::seconds(5)));

    starter.failWith("cannot find it");
    EXPECT_THROW(host::system::startProgram(form, "NOTEPAD"), host::system::Failure);
    // A start that failed is not remembered, even though it was asked for a moment ago.
    EXPECT_FALSE(host::system::startedWithin(form, "NOTEPAD", std::chrono::seconds(5)));

    // Another runtime's desktop started nothing.
    Desktop other({.programs = &starter});
    // Both desktops share one starter, which has WINWORD on record. The answer is still no,
    // because the memory belongs to the desktop.
    give(other);
    EXPECT_FALSE(host::system::startedWithin(form, "WINWORD", std::chrono::seconds(5)));
}

TEST_F(DesktopTest, MissingPointerLibraryIsReportedOnceInTheStatusBar) {
    QTemporaryDir nowhere;
    // An empty folder is the only place to look, so the library cannot be found whatever is built
    // beside the tests.
    Desktop desktop({.libraryPlaces = {nowhere.path().toStdString()}});
    give(desktop);

    EXPECT_EQ(host::system::Cursor(form, 4), 0);
    // The second call fails like the first but adds no second message.
    EXPECT_EQ(host::system::Cursor(form, 3), 0);

    EXPECT_EQ(statusBar.history,
              std::vector<std::string>{host::system::CursorLibrary::missingMessage});
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(DesktopTest, PointerLibraryBesideTheHostSetsTheShape) {
    // libcursors.so is built beside the test programs, as beside the host's.
    Desktop desktop;
    give(desktop);
    EXPECT_EQ(host::system::Cursor(form, 4), 4);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    // The shape is a picture from the library and not one of Qt's standard pointers.
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BitmapCursor);
    EXPECT_TRUE(statusBar.history.empty());
}

TEST_F(DesktopTest, TheFileBrowserIsTheDesktopsAndWithoutOneNothingIsChosen) {
    std::string chosen;
    host::system::FileBrowserInfo info;
    // No desktop has been given yet, so the call reports that nothing was chosen.
    EXPECT_FALSE(host::system::fileBrowser(form, chosen, info));

    QTemporaryDir work;
    host::system::ScriptedFileBrowser browser(work.path().toStdString());
    browser.choose(work.filePath("CUSTOMER.DB").toStdString());
    Desktop desktop({.fileBrowser = &browser});
    give(desktop);
    EXPECT_TRUE(host::system::fileBrowser(form, chosen, info));
    // The full path was scripted, but the caller gets the bare file name, with the folder given as
    // the alias WORK.
    EXPECT_EQ(chosen, "CUSTOMER.DB");
    EXPECT_EQ(info.alias, "WORK");
}

TEST_F(DesktopTest, TablesAreFoundThroughTheRuntimesSessionElseInTheCurrentDirectory) {
    QTemporaryDir work;
    // An empty file is enough: the table only has to be found, not read.
    QFile table(work.filePath("HERE.DB"));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    table.close();
    EXPECT_EQ(host::system::sessionOf(form).aliases().workDir(),
              std::filesystem::current_path().string());
    // The table lies in the temporary folder, which the fallback session does not search.
    EXPECT_FALSE(host::system::sessionOf(form).locate("HERE"));

    const host::data::Session session(host::data::Aliases(work.path().toStdString()));
    runtime.setServices(Services{.session = &session});
    // Compares addresses: form code gets the very session the runtime was given, not a copy.
    EXPECT_EQ(&host::system::sessionOf(form), &session);
    // The name is given in lower case and without an extension, and still finds HERE.DB.
    EXPECT_EQ(host::system::sessionOf(form).locate("here"),
              std::filesystem::path(work.filePath("HERE.DB").toStdString()));
}

} // namespace
