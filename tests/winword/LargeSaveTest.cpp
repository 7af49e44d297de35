// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A document of millions of rows takes seconds to save: meanwhile winword goes on answering
// everyone else.
#include "host/dde/Channel.h"
#include "winword/RunningWinword.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

using host::dde::Channel;
using namespace std::chrono_literals;

// This is also the number of posted commands that must be answered, and the size in bytes that the
// saved file must exceed.
constexpr long kRows = 3'000'000;

// A save has begun once its temporary file is in the folder.
bool waitForASaveToBegin(const QString& folder, const std::atomic<bool>& ended) {
    // The wait also stops once `ended` is set: by then the temporary file may have come and gone
    // between two looks, and waiting out the two minutes would gain nothing.
    QDeadlineTimer deadline(120000);
    while (!deadline.hasExpired() && !ended) {
        // The name starts with a dot, so the listing finds it only with QDir::Hidden.
        if (!QDir(folder).entryList({".winword-save-*"}, QDir::Files | QDir::Hidden).isEmpty()) {
            return true;
        }
        QThread::msleep(2);
    }
    return false;
}

// A small export, as ddexport makes one, each command within the usual answer limit.
void smallExport(const std::string& name) {
    // A failed ASSERT leaves only this function, not the test that called it, so the caller still
    // reaches its join.
    Channel channel;
    ASSERT_TRUE(channel.open("WINWORD")) << channel.lastError();
    for (const std::string& command : std::vector<std::string>{
             "[FileNewDefault]", "[Insert \"Name\tCity\r\"]", "[Insert \"Smith\tRome\r\"]",
             "[StartOfDocument 1]",
             "[TableInsertTable .ConvertFrom = 1, .NumColumns = 2, .NumRows = 1, "
             ".InitialColWidth = \"Auto\"]",
             "[FileSaveAs .Name = \"" + name + "\"]"}) {
        QElapsedTimer timer;
        // The clock starts anew for each command: the limit holds for one answer, not for the
        // whole export.
        timer.start();
        ASSERT_TRUE(channel.execute(command)) << command << ": " << channel.lastError();
        EXPECT_LT(timer.elapsed(), Channel::kDefaultAnswerTimeout.count()) << command;
    }
}

TEST(LargeSave, TitlesAndOtherExportsAreAnsweredWhileALargeDocumentSaves) {
    testing_support::RunningWinword winword;
    ASSERT_TRUE(winword.start()) << winword.standardError().toStdString();
    // The large save may take minutes under a sanitizer on a loaded machine.
    Channel large(10min);
    ASSERT_TRUE(large.open("WINWORD")) << large.lastError();
    ASSERT_TRUE(large.execute("[FileNewDefault]"));
    for (long i = 0; i < kRows; ++i) {
        // Rows are posted, not executed one by one. How many were answered is checked further
        // down, after two executed commands have had their answers.
        if (!large.post("[Insert \"" + std::to_string(i) + "\tcity\r\"]")) {
            FAIL() << "row " << i << ": " << large.lastError();
        }
    }
    ASSERT_TRUE(large.execute("[StartOfDocument 1]")) << large.lastError();
    ASSERT_TRUE(large.execute("[TableInsertTable .ConvertFrom = 1, .NumColumns = 2]"));
    ASSERT_EQ(large.posted().answered, static_cast<std::uint64_t>(kRows));

    std::atomic<bool> largeAnswered{false};
    bool largeSaved = false;
    std::thread saving([&] {
        // The result is written before the flag is set, and is read only after the join, so a
        // plain bool is enough here.
        largeSaved = large.execute("[FileSaveAs .Name = \"large.docx\"]");
        largeAnswered = true;
    });
    const bool began = waitForASaveToBegin(winword.saveFolder(), largeAnswered);

    QElapsedTimer timer;
    timer.start();
    // The titles are asked for before the small exports open documents of their own, so exactly
    // one title is expected.
    const auto titles = host::dde::serverWindowTitles();
    const qint64 titleMs = timer.elapsed();
    smallExport("small-1.docx");
    smallExport("small-2.docx");
    // This must be read before the join: after it the flag is set in every case, and the check
    // would say nothing.
    const bool othersDoneFirst = !largeAnswered;
    saving.join();

    // Nothing is asserted in this body between the start of the thread and its join. An ASSERT
    // that returned there would destroy a thread still joinable, which ends the whole test
    // program.
    ASSERT_TRUE(began) << "the large save never showed its temporary file";
    EXPECT_TRUE(othersDoneFirst) << "the large save was answered before the others were";
    EXPECT_EQ(titles, std::vector<std::string>{"Microsoft Word - Document1"});
    EXPECT_LT(titleMs, 1000);
    EXPECT_TRUE(QFileInfo::exists(winword.savedFile("small-1.docx")));
    EXPECT_TRUE(QFileInfo::exists(winword.savedFile("small-2.docx")));
    ASSERT_TRUE(largeSaved) << large.lastAnswer();
    EXPECT_EQ(large.lastAnswer(), winword.savedFile("large.docx").toStdString());
    EXPECT_GT(QFileInfo(winword.savedFile("large.docx")).size(), kRows);
}

} // namespace
