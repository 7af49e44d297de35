// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A document that was never finished never looks whole: one closed as incomplete, one whose
// conversation broke off and one whose conversation is still open when winword ends all go to
// the fallback folder as "DocumentN (incomplete).docx", or are dropped when they hold only
// their header line. A real winword over its real socket.

#include "host/dde/Channel.h"
#include "host/dde/Frame.h"
#include "host/dde/UnixSocket.h"
#include "winword/RunningWinword.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

namespace {

using host::dde::Channel;
using host::dde::FrameType;
using testing_support::readParagraphsWithPandoc;
using testing_support::RunningWinword;
using Paragraphs = std::vector<std::string>;

class IncompleteDocument : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(winword.start()) << winword.standardError().toStdString(); }
    QString incomplete(int number) const {
        return winword.fallbackFolder() + "/Document" + QString::number(number) +
               " (incomplete).docx";
    }
    Paragraphs paragraphsOf(const QString& path) {
        std::string error;
        auto read = readParagraphsWithPandoc(path, &error);
        EXPECT_TRUE(error.empty()) << error;
        return read;
    }
    QStringList wholeDocuments() const {
        return QDir(winword.saveFolder()).entryList({"*.docx"}, QDir::Files);
    }

    RunningWinword winword;
};

TEST_F(IncompleteDocument, ClosedAsIncompleteItIsKeptApartAndTheAnswerSaysWhere) {
    Channel channel;
    ASSERT_TRUE(channel.open("WINWORD")) << channel.lastError();
    ASSERT_TRUE(channel.execute("[FileNewDefault][Insert \"NAME\rSmith\rJones\r\"]"));

    ASSERT_TRUE(channel.execute("[FileCloseIncomplete]")) << channel.lastAnswer();

    EXPECT_EQ(channel.lastAnswer(), incomplete(1).toStdString());
    EXPECT_EQ(paragraphsOf(incomplete(1)), (Paragraphs{"NAME", "Smith", "Jones"}));
    // The document is closed: nothing more goes into it, and its conversation's end saves no
    // whole copy of it.
    EXPECT_FALSE(channel.execute("[Insert \"more\r\"]"));
    EXPECT_EQ(channel.lastAnswer(), "no document is open");
    channel.close();
    ASSERT_TRUE(winword.stop());
    EXPECT_TRUE(wholeDocuments().isEmpty()) << wholeDocuments().join(", ").toStdString();
}

TEST_F(IncompleteDocument, OneThatHoldsOnlyItsHeaderIsDroppedAndTheAnswerIsEmpty) {
    Channel channel;
    ASSERT_TRUE(channel.open("WINWORD")) << channel.lastError();
    ASSERT_TRUE(channel.execute("[FileNewDefault][Insert \"NAME\tCITY\r\"]"));

    ASSERT_TRUE(channel.execute("[FileCloseIncomplete]"));

    EXPECT_EQ(channel.lastAnswer(), "");
    channel.close();
    ASSERT_TRUE(winword.stop());
    EXPECT_TRUE(wholeDocuments().isEmpty());
    EXPECT_FALSE(QFile::exists(incomplete(1)));
}

// The client hangs up without a terminate (it died, or its link broke): what it sent is kept,
// as incomplete.
TEST_F(IncompleteDocument, AConversationThatBreaksOffLeavesAnIncompleteDocument) {
    host::dde::UniqueFd fd = host::dde::connectUnixSocket(winword.socketPath().toStdString());
    ASSERT_TRUE(fd.valid());
    ASSERT_EQ(::fcntl(fd.get(), F_SETFL, 0), 0);
    std::string frames = host::dde::encodeFrame(FrameType::Initiate);
    frames += host::dde::encodeFrame(FrameType::Execute, "[FileNewDefault]");
    frames += host::dde::encodeFrame(FrameType::Execute, "[Insert \"NAME\rSmith\r\"]");
    ASSERT_EQ(::write(fd.get(), frames.data(), frames.size()), static_cast<ssize_t>(frames.size()));
    // Three answers, each of five bytes with nothing after them.
    char answers[15];
    std::size_t got = 0;
    while (got < sizeof answers) {
        const ssize_t read = ::read(fd.get(), answers + got, sizeof answers - got);
        ASSERT_GT(read, 0);
        got += static_cast<std::size_t>(read);
    }
    fd.reset();

    ASSERT_TRUE(winword.stop());
    EXPECT_TRUE(wholeDocuments().isEmpty()) << wholeDocuments().join(", ").toStdString();
    EXPECT_EQ(paragraphsOf(incomplete(1)), (Paragraphs{"NAME", "Smith"}));
}

TEST_F(IncompleteDocument, AConversationStillOpenAtExitLeavesAnIncompleteDocument) {
    Channel channel;
    ASSERT_TRUE(channel.open("WINWORD"));
    ASSERT_TRUE(channel.execute("[FileNewDefault]"));
    ASSERT_TRUE(channel.execute("[Insert \"NAME\rkept\r\"]"));
    Channel headerOnly;
    ASSERT_TRUE(headerOnly.open("WINWORD"));
    ASSERT_TRUE(headerOnly.execute("[FileNewDefault][Insert \"NAME\r\"]"));

    ASSERT_TRUE(winword.stop()); // Both conversations are still open.

    EXPECT_TRUE(wholeDocuments().isEmpty()) << wholeDocuments().join(", ").toStdString();
    EXPECT_EQ(paragraphsOf(incomplete(1)), (Paragraphs{"NAME", "kept"}));
    EXPECT_FALSE(QFile::exists(incomplete(2))) << "only its header: dropped";
    EXPECT_FALSE(QFile::exists(winword.socketPath())) << "the socket goes with the server";
}

// A whole export still ends as before: with its terminate, its document is saved whole.
TEST_F(IncompleteDocument, AConversationThatEndsWithATerminateSavesItsDocumentWhole) {
    {
        Channel channel;
        ASSERT_TRUE(channel.open("WINWORD"));
        ASSERT_TRUE(channel.execute("[FileNewDefault][Insert \"NAME\rSmith\r\"]"));
    }
    ASSERT_TRUE(winword.waitForSavedFile("Document1.docx"));
    ASSERT_TRUE(winword.stop());
    EXPECT_FALSE(QFile::exists(incomplete(1)));
}

} // namespace
