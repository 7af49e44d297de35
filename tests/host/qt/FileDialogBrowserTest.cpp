// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/qt/FileDialogBrowser.h"

#include "support/Within.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Checks the file browser from two sides. The name filter that dialogFilter derives from a
// FileBrowserInfo is compared as plain text, while fileBrowser is run with its real modal dialog
// on a temporary directory. That call blocks until the dialog closes, so a dialog test must queue
// a zero-delay timer before it. The timer's callback then runs in the dialog's own event loop,
// finds the dialog as the active modal widget and accepts or rejects it, which lets fileBrowser
// return.
TEST(FileDialogBrowser, filterOffersTheTablesOfTheAllowedTypesInAnyCase) {
    host::system::FileBrowserInfo info;
    EXPECT_EQ(host::qt::FileDialogBrowser::dialogFilter(info),
              "Tables (*.[dD][bB] *.[dD][bB][fF])");
    info.AllowableTypes = host::system::fbDBase;
    EXPECT_EQ(host::qt::FileDialogBrowser::dialogFilter(info), "Tables (*.[dD][bB][fF])");
    info.AllowableTypes = host::system::fbAllTables;
    // FileFilters narrows what the types allow: with all tables allowed, "*.DB" leaves just the
    // .db pattern, its letters still spread into both cases.
    info.FileFilters = "*.DB";
    EXPECT_EQ(host::qt::FileDialogBrowser::dialogFilter(info), "Tables (*.[dD][bB])");
}

// The table filter "*.DB*" alone would also offer dBASE memo files.
TEST(FileDialogBrowser, theDialogListsTablesButNotTheirMemoBlobOrIndexFiles) {
    QTemporaryDir work;
    for (const char* name : {"CUSTOMER.DB", "CUSTOMER.MB", "CUSTOMER.PX", "lower.db", "PARTS.DBF",
                             "PARTS.DBT", "PARTS.MDX", "Mixed.Dbf"}) {
        QFile file(work.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    host::qt::FileDialogBrowser browser(work.path().toStdString(), {});
    QStringList listed;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* view = dialog->findChild<QListView*>("listView");
        ASSERT_NE(view, nullptr);
        // The dialog's file model fills in asynchronously, so the rows are read once the four
        // tables of the eight files have arrived.
        ASSERT_TRUE(test_support::within(
            10s, [&] { return view->model()->rowCount(view->rootIndex()) == 4; }));
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
            listed << view->model()->index(row, 0, view->rootIndex()).data().toString();
        }
        dialog->reject();
    });
    host::system::FileBrowserInfo info;
    std::string chosen;
    EXPECT_FALSE(browser.fileBrowser(chosen, info));
    // The default sort compares case-sensitively, so lower.db comes after the names in capitals,
    // whatever order the view had.
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"CUSTOMER.DB", "Mixed.Dbf", "PARTS.DBF", "lower.db"}));
}

TEST(FileDialogBrowser, aChoiceInTheDialogComesBackAsNameAliasAndPath) {
    QTemporaryDir work;
    ASSERT_TRUE(QDir(work.path()).mkpath("sub"));
    QFile table(work.path() + "/sub/customer.db");
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    table.close();
    host::qt::FileDialogBrowser browser(work.path().toStdString(), {});
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(work.path() + "/sub/customer.db");
        // QFileDialog::accept is protected, but as a slot it can still be invoked by name.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    host::system::FileBrowserInfo info;
    std::string chosen;
    ASSERT_TRUE(browser.fileBrowser(chosen, info));
    EXPECT_EQ(chosen, "customer.db");
    // The chosen file is split in three: work/sub/customer.db gives the bare name, the alias of
    // the directory handed to the constructor, and the path from there with its closing slash.
    EXPECT_EQ(info.alias, "WORK");
    EXPECT_EQ(info.path, "sub/");
}

TEST(FileDialogBrowser, cancellingTheDialogChoosesNothing) {
    QTemporaryDir work;
    host::qt::FileDialogBrowser browser(work.path().toStdString(), {});
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->reject();
    });
    host::system::FileBrowserInfo info;
    std::string chosen;
    EXPECT_FALSE(browser.fileBrowser(chosen, info));
}

} // namespace
