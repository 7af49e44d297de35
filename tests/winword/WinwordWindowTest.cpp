// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "winword/WinwordWindow.h"

#include "support/Within.h"
#include "winword/WordProcessor.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace winword {
namespace {

// Shows the window over a WordProcessor that the test drives directly, with no server between, and
// reads the result from the child widgets. The window shows the processor's state at its
// construction and takes up later changes after scheduleRefresh(). It goes on reading the
// processor, so the processor is made first and outlives it.
TEST(WinwordWindow, ShowsTheActiveDocumentAndTheSavedFiles) {
    QTemporaryDir folder;
    WordProcessor processor(folder.path().toStdString());
    WinwordWindow window(processor);
    window.show();
    EXPECT_EQ(window.windowTitle(), "Microsoft Word");

    processor.execute(1, "[FileNewDefault][Insert \"Name\tCity\rSmith\tRome\r\"]"
                         "[StartOfDocument 1][TableInsertTable .NumColumns = 2][Insert \"after\"]");
    window.scheduleRefresh();
    // The refresh is scheduled, not done at once, so the event loop has to run until the title
    // changes.
    EXPECT_TRUE(test_support::within(5s, [&] {
        return window.windowTitle() == "Microsoft Word - Document1";
    })) << window.windowTitle().toStdString();
    auto* text = window.findChild<QPlainTextEdit*>();
    ASSERT_NE(text, nullptr);
    // Table rows are drawn between bars. The text inserted after the conversion lands behind the
    // table, as a plain line.
    EXPECT_EQ(text->toPlainText(), "| Name | City |\n| Smith | Rome |\nafter\n");

    window.addSaved("/somewhere/Document1.docx");
    window.addProblem("could not save Document2");
    auto* files = window.findChild<QListWidget*>();
    ASSERT_NE(files, nullptr);
    // Saved files and problems share one list, in the order they were added.
    ASSERT_EQ(files->count(), 2);
    EXPECT_EQ(files->item(0)->text(), "/somewhere/Document1.docx");
}

TEST(WinwordWindow, ShowsOnlyTheStartOfALongDocument) {
    QTemporaryDir folder;
    WordProcessor processor(folder.path().toStdString());
    std::string lines;
    for (int i = 0; i < 1000; ++i) {
        lines += "line\r";
    }
    processor.execute(1, "[FileNewDefault][Insert \"" + lines + "\"]");
    WinwordWindow window(processor);
    // The window was made after the command, so it shows the text without a refresh.
    const QString text = window.findChild<QPlainTextEdit*>()->toPlainText();
    // 200 paragraphs and the line about the remaining 1000 - 200 = 800 make 201 line ends.
    EXPECT_EQ(text.count('\n'), 201);
    EXPECT_TRUE(text.endsWith("... 800 more paragraphs\n")) << text.right(40).toStdString();
}

// Whether a window manager gives it the keyboard is the window manager's; the window asks it not
// to (shown without activating).
TEST(WinwordWindow, OpensInsideTheAvailableAreaAskingNotToTakeTheKeyboard) {
    QTemporaryDir folder;
    WordProcessor processor(folder.path().toStdString());
    WinwordWindow window(processor);
    window.showAside();
    // The position and the frame are settled only once the window is on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect available = window.screen()->availableGeometry();
    EXPECT_TRUE(available.contains(window.frameGeometry()))
        << window.frameGeometry().x() << "," << window.frameGeometry().y();
    EXPECT_TRUE(window.testAttribute(Qt::WA_ShowWithoutActivating));
}

} // namespace
} // namespace winword
