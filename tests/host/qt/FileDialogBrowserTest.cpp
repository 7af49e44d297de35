#include "host/qt/FileDialogBrowser.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(FileDialogBrowser, filterMatchesTablesInAnyCase) {
    EXPECT_EQ(host::qt::FileDialogBrowser::dialogFilter("*.DB*"), "Tables (*.[dD][bB]*)");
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
        QMetaObject::invokeMethod(dialog, "accept");
    });
    host::system::FileBrowserInfo info;
    std::string chosen;
    ASSERT_TRUE(browser.fileBrowser(chosen, info));
    EXPECT_EQ(chosen, "customer.db");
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
