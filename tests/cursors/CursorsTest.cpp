// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// libcursors.so, loaded the way the host loads it, sets the pointer until the next change.
#include "host/system/ExternalLibrary.h"

#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using host::system::CursorLibrary;
using host::system::ExternalLibrary;

namespace {

// Loads the cursor library through the host's classes and checks what reaches the application,
// then which folder a library is taken from. The shape tests read Qt's override cursor, which
// belongs to the whole application and would carry over into the next test. TearDown therefore
// restores until none is left, since overrides stack. The folder tests need no such clearing, as
// they set no cursor.
class CursorShapes : public ::testing::Test {
protected:
    void TearDown() override {
        while (QGuiApplication::overrideCursor() != nullptr) {
            QGuiApplication::restoreOverrideCursor();
        }
    }
};

TEST_F(CursorShapes, moveItemIsAWhiteDocumentAndDropOkReplacesIt) {
    std::vector<std::string> reports;
    // The first place does not exist, so the search has to go on to the second. The reports stay
    // empty at the end: a place without the library is no failure while a later one has it.
    CursorLibrary cursors({"/nonexistent", DDEXPORT_CURSORS_DIR},
                          [&](const std::string& message) { reports.push_back(message); });

    EXPECT_EQ(cursors.cursor(CursorLibrary::MoveItem), CursorLibrary::MoveItem);
    const QCursor* shape = QGuiApplication::overrideCursor();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->shape(), Qt::BitmapCursor);
    const QImage image = shape->pixmap().toImage();
    // Pixels can be read only from an image that exists, so a null one ends the test here.
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(QColor(image.pixel(12, 20)), QColor(Qt::white)); // inside the page
    EXPECT_EQ(qAlpha(image.pixel(1, 1)), 0);                   // outside it

    EXPECT_EQ(cursors.cursor(CursorLibrary::DropOk), CursorLibrary::DropOk);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::DragCopyCursor);

    // Changing the shape replaces the one override: a single restore brings the arrow back.
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(reports.empty());
}

TEST_F(CursorShapes, unknownShapeChangesNothing) {
    CursorLibrary cursors({DDEXPORT_CURSORS_DIR}, nullptr);
    // The library is present but does not know the shape: the answer is 0, and no override is set.
    EXPECT_EQ(cursors.cursor(99), 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(CursorShapes, missingLibraryIsReportedOnceAndCallsDoNothing) {
    QTemporaryDir empty;
    std::vector<std::string> reports;
    CursorLibrary cursors({empty.path().toStdString()},
                          [&](const std::string& message) { reports.push_back(message); });
    EXPECT_EQ(cursors.cursor(CursorLibrary::MoveItem), 0);
    // A second call after the failed load gives 0 again but adds no report, which the count of one
    // below confirms.
    EXPECT_EQ(cursors.cursor(CursorLibrary::DropOk), 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], CursorLibrary::missingMessage);
}

// The working directory holds tables handed over by others: a library there is loaded only
// when nobody else can have put it there or changed it; else the next place is tried.
TEST(LibraryPlaces, theWorkingDirectoryServesOnlyLibrariesNobodyElseCanChange) {
    // Each row adds its extra rights to this base. The folder needs the execute right as well, or
    // its owner could not reach the file inside.
    const QFileDevice::Permissions ownerOnly =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // The second and fourth rows have the same group-writable copy and differ only in whether its
    // folder is named as the working directory: it is passed over when named and loaded when not.
    const struct {
        const char* label;
        QFileDevice::Permissions fileExtra;
        QFileDevice::Permissions dirExtra;
        bool guarded; // the folder is named as the working directory
        bool takenFromWork;
    } cases[] = {
        {"own file in own folder", {}, {}, true, true},
        {"group may write the file", QFile::WriteGroup, {}, true, false},
        {"others may write the folder", {}, QFile::WriteOther | QFile::ExeOther, true, false},
        {"another place is not guarded", QFile::WriteGroup, {}, false, true},
    };
    const std::string built = std::string(DDEXPORT_CURSORS_DIR) + "/" + CursorLibrary::fileName;
    for (const auto& c : cases) {
        QTemporaryDir work;
        const QString copy = work.path() + "/" + CursorLibrary::fileName;
        ASSERT_TRUE(QFile::copy(QString::fromStdString(built), copy)) << c.label;
        // Set after copying, because QFile::copy gives the copy the source's permissions.
        ASSERT_TRUE(QFile::setPermissions(copy, ownerOnly | c.fileExtra)) << c.label;
        ASSERT_TRUE(QFile::setPermissions(work.path(), ownerOnly | c.dirExtra)) << c.label;
        const std::string workDir = work.path().toStdString();
        // The built library's folder is the second place in each row, so a refused copy still
        // leaves one to load.
        ExternalLibrary library(CursorLibrary::fileName, {workDir, DDEXPORT_CURSORS_DIR}, nullptr,
                                c.guarded ? workDir : std::string());
        EXPECT_TRUE(library.isLoaded()) << c.label;
        // Loading succeeds in each row, so only the path tells which of the two files was taken.
        EXPECT_EQ(library.loadedFrom(),
                  c.takenFromWork
                      ? copy.toStdString()
                      : QFileInfo(QString::fromStdString(built)).absoluteFilePath().toStdString())
            << c.label;
        // Takes the extra rights off the folder before QTemporaryDir removes it at the end of the
        // round.
        ASSERT_TRUE(QFile::setPermissions(work.path(), ownerOnly));
    }
}

TEST(LibraryPlaces, searchPathThenWorkingDirectoryThenBesideTheProgramThenItsInstalledFolder) {
    // The environment is shared by the whole process, so both values are kept and put back before
    // the first ASSERT, which could leave the test early.
    const QByteArray savedLd = qgetenv("LD_LIBRARY_PATH");
    const QByteArray savedPath = qgetenv("PATH");
    qputenv("LD_LIBRARY_PATH", "/ld1:/ld2");
    qputenv("PATH", "/p1");
    const auto places = host::system::libraryPlaces("/work");
    qputenv("LD_LIBRARY_PATH", savedLd);
    qputenv("PATH", savedPath);
    // Two entries from LD_LIBRARY_PATH, split at the colon, one from PATH, then the working
    // directory, the program's folder and the installed one.
    ASSERT_EQ(places.size(), 6u);
    EXPECT_EQ(places[0], "/ld1");
    EXPECT_EQ(places[1], "/ld2");
    EXPECT_EQ(places[2], "/p1");
    EXPECT_EQ(places[3], "/work");
    const QDir exeDir(QCoreApplication::applicationDirPath());
    EXPECT_EQ(places[4], exeDir.path().toStdString());
    // The programs' own library folder of an install, as seen from its bin/.
    EXPECT_EQ(places[5],
              QDir::cleanPath(exeDir.filePath(DDEXPORT_PRIVATE_LIBDIR_FROM_BIN)).toStdString());
}

} // namespace
