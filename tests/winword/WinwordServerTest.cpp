// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/dde/Channel.h"
#include "host/dde/Frame.h"
#include "host/dde/UnixSocket.h"
#include "winword/RunningWinword.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>

namespace {

using host::dde::Channel;
using testing_support::readParagraphsWithPandoc;
using testing_support::readTableWithPandoc;
using testing_support::RunningWinword;
using Rows = std::vector<std::vector<std::string>>;

// Runs a real winword process and talks to it over its socket, then judges it from outside: by the
// saved .docx read back with pandoc, by its answers, standard error, log and exit code. The tests
// share the `winword` member, and a conversation needs start() to have succeeded first. Unless a
// command saves by itself, the end of a conversation sets off the save. That save runs on in the
// other process, so a test waits with waitForSavedFile() or stop() before it reads the file.
class WinwordServerTest : public ::testing::Test {
protected:
    // A fatal assertion in here returns from this helper only; the calling test goes on with its
    // next line even when winword did not start.
    void start(const QStringList& arguments = {}) {
        ASSERT_TRUE(winword.start(arguments)) << winword.standardError().toStdString();
    }
    // One conversation that makes one document holding `text`.
    void makeDocument(const std::string& text) {
        // The channel is local on purpose: its destruction at the end of the helper ends the
        // conversation, and that end makes winword save the document. No save is asked for here,
        // so the caller has to wait for the file.
        Channel channel;
        ASSERT_TRUE(channel.open("WINWORD")) << channel.lastError();
        ASSERT_TRUE(channel.execute("[FileNewDefault]"));
        ASSERT_TRUE(channel.execute("[Insert \"" + text + "\"]"));
    }
    std::vector<std::string> paragraphs(const QString& name) {
        // This helper returns a value, and googletest's ASSERT macros work only in functions that
        // return void, so a reading error is recorded with EXPECT and the result is handed back
        // anyway.
        std::string error;
        auto result = readParagraphsWithPandoc(winword.savedFile(name), &error);
        EXPECT_TRUE(error.empty()) << error;
        return result;
    }

    RunningWinword winword;
};

TEST_F(WinwordServerTest, ExportIsSavedAsATableWhenItsConversationEnds) {
    start();
    {
        Channel channel;
        ASSERT_TRUE(channel.open("WINWORD"));
        ASSERT_TRUE(channel.execute("[FileNewDefault]"));
        // The awkward cases of an export: a row with one cell too few, a line feed inside a cell,
        // an ampersand that XML must escape, a control character that XML 1.0 cannot hold, and a
        // closing bracket inside the quotes that must not end the statement.
        for (const char* line : {"Name\tCity\r", "Smith\tRome\r", "Jones\r", "Multi\nline\tA & B\r",
                                 "Bell\x07\tC:\\path]\r"}) {
            ASSERT_TRUE(channel.execute(std::string("[Insert \"") + line + "\"]")) << line;
        }
        // After the inserts the insertion point stands at the end, so extending the selection to
        // the start takes in the whole text. Without a selection the conversion is refused.
        ASSERT_TRUE(channel.execute("[StartOfDocument 1]"));
        // .NumRows says 4, yet the result has five rows: one per paragraph, the heading included.
        // The number does not cut the table.
        ASSERT_TRUE(channel.execute("[TableInsertTable .ConvertFrom = 1, .NumColumns = 2, "
                                    ".NumRows = 4, .InitialColWidth = \"Auto\"]"));
    }
    // The conversation ended with the scope above; only then is the document saved.
    ASSERT_TRUE(winword.waitForSavedFile("Document1.docx"));
    const auto table = readTableWithPandoc(winword.savedFile("Document1.docx"));
    ASSERT_TRUE(table.error.empty()) << table.error;
    // The first row is marked as a heading in the file itself, which pandoc reports apart from the
    // data.
    EXPECT_EQ(table.headingRows, 1);
    // "Jones" is filled up with an empty cell to the two columns, the line feed survives as a line
    // break, and the bell 0x07 comes back as its visible symbol U+2407, the bytes E2 90 87.
    EXPECT_EQ(table.rows, (Rows{{"Name", "City"},
                                {"Smith", "Rome"},
                                {"Jones", ""},
                                {"Multi\nline", "A & B"},
                                {"Bell\xE2\x90\x87", "C:\\path]"}}));
}

TEST_F(WinwordServerTest, FileSaveAsWritesTheNamedFileAndNeverReplacesOne) {
    start();
    const QString named = winword.savedFile("named.docx");
    Channel channel;
    ASSERT_TRUE(channel.open("WINWORD"));
    ASSERT_TRUE(channel.execute("[FileNewDefault][Insert \"first\"]"));
    ASSERT_TRUE(channel.execute("[FileSaveAs .Name = \"" + named.toStdString() + "\"]"));
    ASSERT_TRUE(QFile::exists(named)) << "saved before the answer";
    EXPECT_EQ(paragraphs("named.docx"), std::vector<std::string>{"first"});

    // This text goes into the open document after the first save. The last check finds it in
    // second.docx, so the refused save in between has cost nothing.
    ASSERT_TRUE(channel.execute("[Insert \" and more\"]"));
    // The relative name leads to the same file as the absolute path above, so the two spellings
    // collide.
    EXPECT_FALSE(channel.execute("[FileSaveAs .Name = \"named.docx\"]")) << "exists already";
    EXPECT_EQ(paragraphs("named.docx"), std::vector<std::string>{"first"});
    // A relative name lands in the save folder.
    ASSERT_TRUE(channel.execute("[FileSaveAs .Name = \"second.docx\"]"));
    EXPECT_EQ(paragraphs("second.docx"), std::vector<std::string>{"first and more"});
}

// The next winword to start removes what looks like the temporary of a save that never
// finished: a document must never be saved under such a name.
TEST_F(WinwordServerTest, ANameOfWinwordsTemporariesIsRefused) {
    start();
    Channel channel;
    ASSERT_TRUE(channel.open("WINWORD"));
    ASSERT_TRUE(channel.execute("[FileNewDefault][Insert \"precious\"]"));
    // The two shapes such a name can have here: the bare one, and one with a further ending after
    // a dot.
    for (const char* name : {".winword-save-999999999-0", ".winword-save-999999999-3.AbC123"}) {
        EXPECT_FALSE(channel.execute(std::string("[FileSaveAs .Name = \"") + name + "\"]")) << name;
        EXPECT_FALSE(QFile::exists(winword.savedFile(name))) << name;
    }
}

TEST_F(WinwordServerTest, WinwordsOwnEngineRefusesAnOdtNameAndWritesNoFileOfIt) {
    start();
    const QString odt = winword.savedFile("list.odt");
    Channel channel;
    ASSERT_TRUE(channel.open("WINWORD"));
    ASSERT_TRUE(channel.execute("[FileNewDefault][Insert \"first\"]"));
    EXPECT_FALSE(channel.execute("[FileSaveAs .Name = \"" + odt.toStdString() + "\"]"));
    // A refusal's answer carries its reason, so the client learns which format is possible.
    EXPECT_NE(channel.lastAnswer().find(".docx only"), std::string::npos) << channel.lastAnswer();
    EXPECT_FALSE(QFile::exists(odt));
}

TEST_F(WinwordServerTest, FileSaveKeepsTheDocumentsOwnNameAndAnswersWithItsPath) {
    start();
    // A stranger's file of the name waits there already.
    QFile taken(winword.savedFile("Document1 (2).docx"));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    Channel channel;
    ASSERT_TRUE(channel.open("WINWORD"));
    // Three statements in one command get one answer, and it is the path that the closing FileSave
    // chose.
    ASSERT_TRUE(channel.execute("[FileNewDefault][Insert \"first\"][FileSave]"));
    EXPECT_EQ(channel.lastAnswer(), winword.savedFile("Document1.docx").toStdString());
    EXPECT_EQ(paragraphs("Document1.docx"), std::vector<std::string>{"first"});
    // The document changed, and its first file must not be replaced. Document1.docx and Document1
    // (2).docx both exist, so the number goes on to 3. The lower-case keyword counts as the same
    // statement.
    ASSERT_TRUE(channel.execute("[Insert \" again\"][filesave]"));
    EXPECT_EQ(channel.lastAnswer(), winword.savedFile("Document1 (3).docx").toStdString());
    EXPECT_EQ(paragraphs("Document1 (3).docx"), std::vector<std::string>{"first again"});
    channel.close();
    // Saved as it stands: the end of the conversation writes no further copy.
    ASSERT_TRUE(winword.stop());
    // The three are Document1.docx, the stranger's Document1 (2).docx and Document1 (3).docx. A
    // needless save at the end of the conversation would make a fourth.
    EXPECT_EQ(QDir(winword.saveFolder()).entryList({"*.docx"}, QDir::Files).size(), 3);
}

TEST_F(WinwordServerTest, ASecondDocumentDoesNotOverwriteTheFirst) {
    start();
    makeDocument("one");
    ASSERT_TRUE(winword.waitForSavedFile("Document1.docx"));
    makeDocument("two");
    ASSERT_TRUE(winword.waitForSavedFile("Document2.docx"));
    EXPECT_EQ(paragraphs("Document1.docx"), std::vector<std::string>{"one"});
    EXPECT_EQ(paragraphs("Document2.docx"), std::vector<std::string>{"two"});

    // A new winword on the same folder numbers past the files already there.
    ASSERT_TRUE(winword.stop());
    // The same `winword` object starts a new process on the same save folder, so the next free
    // number can come only from the files lying there.
    start();
    makeDocument("three");
    ASSERT_TRUE(winword.waitForSavedFile("Document3.docx"));
    EXPECT_EQ(paragraphs("Document1.docx"), std::vector<std::string>{"one"});
    EXPECT_EQ(paragraphs("Document3.docx"), std::vector<std::string>{"three"});
}

TEST_F(WinwordServerTest, AFailedSaveIsReportedAndTheDocumentKept) {
    const QString folder = winword.saveFolder() + "/docs";
    ASSERT_TRUE(QDir().mkpath(folder));
    start({"--save-dir", folder});
    // The folder goes only after the start, so that winword starts with a valid folder and then
    // fails at the save itself.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    makeDocument("precious");
    EXPECT_TRUE(winword.standardErrorShows("could not save Document1"))
        << winword.standardError().toStdString();
    // With the folder back before the stop, the save that winword tries again as it ends can
    // succeed. This shows that the document was kept in memory after the failure.
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(winword.stop());
    EXPECT_EQ(paragraphs("docs/Document1.docx"), std::vector<std::string>{"precious"});
}

TEST_F(WinwordServerTest, LogShowsEveryFrameAndItsAnswerOnOneLine) {
    const QString logPath = winword.saveFolder() + "/frames.log";
    start({"--log", logPath});
    {
        Channel channel;
        ASSERT_TRUE(channel.open("WINWORD"));
        ASSERT_TRUE(channel.execute("[FileNewDefault]"));
        ASSERT_TRUE(channel.execute("[Insert \"a\tb\\c\r\n\"]"));
        EXPECT_FALSE(channel.execute("[Bogus]"));
    }
    // The log is read only after winword has ended, so that the line of the terminate frame is in
    // it too.
    ASSERT_TRUE(winword.stop());
    QFile log(logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    // An initiate frame has no payload, hence the two spaces: one after the letter and one before
    // the arrow, with nothing between them. The terminate line below looks the same.
    EXPECT_TRUE(text.contains("I  -> A\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("X [FileNewDefault] -> A\n")) << text.toStdString();
    // Tab, carriage return and line feed are written as escapes so that a frame stays on one line.
    // The backslash is doubled, so a real one followed by "t" cannot be taken for a tab.
    EXPECT_TRUE(text.contains("X [Insert \"a\\tb\\\\c\\r\\n\"] -> A\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("X [Bogus] -> N (unknown statement Bogus)\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("T  -> A\n")) << text.toStdString();
}

TEST_F(WinwordServerTest, ASecondWinwordLeavesTheRunningOneAlone) {
    start();
    QProcess second;
    // The second process gets the environment of the first and so the same runtime folder and
    // socket path; otherwise the two would not meet.
    second.setProcessEnvironment(winword.process().processEnvironment());
    second.start(RunningWinword::program(), {"--headless", "--save-dir", winword.saveFolder()});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_NE(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardError().contains("already serves"));
    // The second process has ended by now. A new conversation shows that it did not take the first
    // one's socket file away with it.
    Channel channel;
    EXPECT_TRUE(channel.open("WINWORD"));
}

TEST_F(WinwordServerTest, RefusesToServeFromADirectoryOthersCanEnter) {
    const QString directory = winword.runtimeFolder() + "/dde";
    ASSERT_TRUE(QDir().mkpath(directory));
    // The owner's bits alone are mode 0700. ExeOther makes it 0701, and that single bit already
    // lets others enter the directory.
    ASSERT_TRUE(QFile::setPermissions(directory, QFile::ReadOwner | QFile::WriteOwner |
                                                     QFile::ExeOwner | QFile::ExeOther));
    EXPECT_FALSE(winword.start());
    // start() has only reported that nothing serves; the exit code is meaningful once the process
    // has finished.
    winword.process().waitForFinished(20000);
    EXPECT_NE(winword.process().exitCode(), 0);
    EXPECT_TRUE(winword.standardError().contains("0700")) << winword.standardError().toStdString();
    EXPECT_FALSE(QFile::exists(winword.socketPath()));
}

// A client may send many frames in one go and read their answers only then: every answer
// comes, the terminate's last, however many wait when the terminate arrives.
TEST_F(WinwordServerTest, EveryAnswerOfAPipelinedConversationArrivesBeforeTheClose) {
    start();
    host::dde::UniqueFd fd = host::dde::connectUnixSocket(winword.socketPath().toStdString());
    ASSERT_TRUE(fd.valid());
    // Setting the status flags to 0 clears O_NONBLOCK, so the plain send and recv loops below wait
    // instead of failing with EAGAIN.
    ASSERT_EQ(::fcntl(fd.get(), F_SETFL, 0), 0);
    // More answers than a socket holds, fewer than make winword stop reading.
    constexpr int kInserts = 150000;
    // The whole conversation is built as one string and sent before the first answer is read, so
    // the answers have to pile up on winword's side.
    std::string frames = host::dde::encodeFrame(host::dde::FrameType::Initiate);
    host::dde::appendFrame(frames, host::dde::FrameType::Execute, "[FileNewDefault]");
    for (int i = 0; i < kInserts; ++i) {
        host::dde::appendFrame(frames, host::dde::FrameType::Execute, "[Insert \"\"]");
    }
    host::dde::appendFrame(frames, host::dde::FrameType::Terminate);
    // send() may take only a part of what it is offered, so the loop goes on from the number of
    // bytes already taken. MSG_NOSIGNAL turns a closed peer into an error return instead of a
    // SIGPIPE that would end the test program.
    for (std::size_t sent = 0; sent < frames.size();) {
        const ssize_t wrote =
            ::send(fd.get(), frames.data() + sent, frames.size() - sent, MSG_NOSIGNAL);
        ASSERT_GT(wrote, 0) << "winword stopped reading";
        sent += static_cast<std::size_t>(wrote);
    }
    host::dde::FrameDecoder decoder(host::dde::FrameDecoder::Accepts::ServerFrames);
    int answers = 0;
    std::optional<host::dde::Frame> last;
    for (;;) {
        // Frames are drained before the next recv(), so those that came with the last bytes are
        // counted before the end of the stream leaves the loop. One recv() may bring many frames
        // or a part of one; the decoder keeps the rest.
        while (auto frame = decoder.next()) {
            ++answers;
            last = std::move(frame);
        }
        char buffer[65536];
        const ssize_t got = ::recv(fd.get(), buffer, sizeof buffer, 0);
        if (got <= 0) {
            break;
        }
        decoder.feed(std::string_view(buffer, static_cast<std::size_t>(got)));
    }
    // The three beyond the inserts are the initiate, the FileNewDefault and the terminate: 150003
    // answers in all.
    EXPECT_EQ(answers, kInserts + 3);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->type, host::dde::FrameType::Accepted);
    EXPECT_TRUE(winword.waitForSavedFile("Document1.docx"));
}

// A refusal quotes what it refuses, and still fits a frame: the client reads it as a refusal,
// not as a broken link.
// Both sides hold frames to 1 MiB, in place of 64 MiB: the same edge, a 64th of the bytes.
TEST_F(WinwordServerTest, TheRefusalOfTheLongestCommandFitsAFrame) {
    const host::dde::ScopedFrameLimit limit(1u << 20);
    // The limit above holds for this test process only. winword is a process of its own and gets
    // the same number, 1048576, through its environment, so it must be set before the start.
    winword.setEnvironment(host::dde::kFrameLimitVariable, QString::number(1u << 20));
    start();
    Channel channel(std::chrono::seconds(60));
    ASSERT_TRUE(channel.open("WINWORD"));
    // Two bytes of the payload are left for what closes the command around the filling: the two
    // brackets, or the quote and bracket at the end.
    const std::size_t inside = host::dde::maxPayloadSize() - 2;
    // Both commands fill the payload to its last byte. In the second, 37 characters stand before
    // the name and 2 after it: 37 + (inside - 37) + 2 = inside + 2, the whole payload. A refusal
    // that quoted the command in full would therefore have no room for its own words.
    for (const std::string& command :
         {"[" + std::string(inside, 'A') + "]",
          "[FileNewDefault][FileSaveAs .Name = \"" + std::string(inside - 37, 'n') + "\"]"}) {
        EXPECT_FALSE(channel.execute(command)) << command.substr(0, 20);
        EXPECT_FALSE(channel.lastAnswer().empty()) << command.substr(0, 20);
        EXPECT_NE(channel.lastErrorKind(), host::dde::ChannelError::LinkLost)
            << command.substr(0, 20) << ": " << channel.lastError();
        EXPECT_TRUE(channel.isOpen());
        // The conversation must still work after the refusal, and the next long command needs it
        // open.
        ASSERT_TRUE(channel.execute("[FileNewDefault]")) << channel.lastError();
    }
}

} // namespace
