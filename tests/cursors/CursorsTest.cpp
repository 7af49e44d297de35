// libcursors.so, loaded the way the host loads it, sets the pointer until the next change.
#include "host/system/ExternalLibrary.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPixmap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using host::system::CursorLibrary;

namespace {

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
    CursorLibrary cursors({"/nonexistent", DDEXPORT_CURSORS_DIR},
                          [&](const std::string& message) { reports.push_back(message); });

    EXPECT_EQ(cursors.cursor(CursorLibrary::MoveItem), CursorLibrary::MoveItem);
    const QCursor* shape = QGuiApplication::overrideCursor();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->shape(), Qt::BitmapCursor);
    const QImage image = shape->pixmap().toImage();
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
    EXPECT_EQ(cursors.cursor(99), 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(CursorShapes, missingLibraryIsReportedOnceAndCallsDoNothing) {
    QTemporaryDir empty;
    std::vector<std::string> reports;
    CursorLibrary cursors({empty.path().toStdString()},
                          [&](const std::string& message) { reports.push_back(message); });
    EXPECT_EQ(cursors.cursor(CursorLibrary::MoveItem), 0);
    EXPECT_EQ(cursors.cursor(CursorLibrary::DropOk), 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], CursorLibrary::missingMessage);
}

TEST(LibraryPlaces, searchPathThenWorkingDirectoryThenBesideTheProgram) {
    const QByteArray savedLd = qgetenv("LD_LIBRARY_PATH");
    const QByteArray savedPath = qgetenv("PATH");
    qputenv("LD_LIBRARY_PATH", "/ld1:/ld2");
    qputenv("PATH", "/p1");
    const auto places = host::system::libraryPlaces("/work");
    qputenv("LD_LIBRARY_PATH", savedLd);
    qputenv("PATH", savedPath);
    ASSERT_EQ(places.size(), 5u);
    EXPECT_EQ(places[0], "/ld1");
    EXPECT_EQ(places[1], "/ld2");
    EXPECT_EQ(places[2], "/p1");
    EXPECT_EQ(places[3], "/work");
    EXPECT_EQ(places[4], QCoreApplication::applicationDirPath().toStdString());
}

} // namespace
