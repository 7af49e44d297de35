// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/dde/Channel.h"

#include "host/dde/Frame.h"
#include "winword/RunningWinword.h"

#include <QElapsedTimer>
#include <QFile>
#include <csignal>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace host::dde {
namespace {

using namespace std::chrono_literals;
using testing_support::RunningWinword;

// Speaks the wire protocol by hand, to send what a well-behaved client never would.
class RawClient {
public:
    // Connects straight to the socket file, bypassing the checks Channel makes. A failure is kept
    // in connected_ for the test to ask about. The path must be shorter than sun_path, which holds
    // 108 bytes on Linux.
    explicit RawClient(const QString& path) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Zero-filled first, because the path is copied without its terminating null.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray bytes = QFile::encodeName(path);
        std::memcpy(address.sun_path, bytes.constData(), static_cast<std::size_t>(bytes.size()));
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawClient() { ::close(fd_); }

    bool connected() const { return connected_; }
    // MSG_NOSIGNAL turns a write to a connection the server has ended into an error; a SIGPIPE
    // would kill the whole test process. The result is dropped, since tests judge by the reply or
    // by the closing.
    void send(const std::string& bytes) { ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    // The next frame from the server; nothing when it closed or stayed silent.
    std::optional<Frame> receive() {
        // The decoder lives for one call only, so bytes read past the first frame are lost with
        // it. Read the answer to each request before sending the next.
        FrameDecoder decoder(FrameDecoder::Accepts::ServerFrames);
        char buffer[4096];
        for (;;) {
            // The decoder is asked before the socket: a frame may arrive in several pieces, and
            // each pass feeds one piece and tries again.
            if (auto frame = decoder.next()) {
                return frame;
            }
            pollfd entry{fd_, POLLIN, 0};
            // The five seconds bound each wait for more bytes, not the whole frame.
            if (::poll(&entry, 1, 5000) <= 0) {
                return std::nullopt;
            }
            const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
            if (got <= 0) {
                return std::nullopt;
            }
            decoder.feed(std::string_view(buffer, static_cast<std::size_t>(got)));
        }
    }
    // True when the server ends the connection within a few seconds.
    bool closedByServer() {
        char byte;
        pollfd entry{fd_, POLLIN, 0};
        // recv gives 0 only at an orderly end of the stream. An unread answer would give 1 and
        // count as not closed, so read pending answers first. Silence makes poll return 0, which
        // is also false.
        return ::poll(&entry, 1, 5000) > 0 && ::recv(fd_, &byte, 1, 0) == 0;
    }

private:
    int fd_ = -1;
    bool connected_ = false;
};

class ChannelTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
    // winword that did not start.
    void SetUp() override { ASSERT_TRUE(winword.start()) << winword.standardError().toStdString(); }

    // winword still serves new conversations.
    void expectStillServing() {
        // Uses a fresh connection, so it proves that winword still accepts clients after an
        // earlier one misbehaved, and not merely that its process is alive.
        Channel channel(5s);
        ASSERT_TRUE(channel.open("WINWORD")) << channel.lastError();
        EXPECT_TRUE(channel.execute("[FileNewDefault]")) << channel.lastError();
        EXPECT_EQ(winword.process().state(), QProcess::Running);
    }

    // Each test gets its own fixture and so its own winword, which is why document numbers start
    // at Document1 again.
    RunningWinword winword;
};

TEST_F(ChannelTest, EveryFrameTypeGetsItsAnswer) {
    RawClient client(winword.socketPath());
    ASSERT_TRUE(client.connected());
    // ASSERT_TRUE leaves only this lambda, so the steps after a missing reply still run. The
    // default payload is checked too: a refusal listed without text must carry none.
    auto expectAnswer = [&](const std::string& frame, FrameType answer, std::string payload = {}) {
        client.send(frame);
        const auto reply = client.receive();
        ASSERT_TRUE(reply) << frame;
        EXPECT_EQ(reply->type, answer) << frame;
        EXPECT_EQ(reply->payload, payload) << frame;
    };
    // The title query needs no conversation, so it is answered before any Initiate.
    expectAnswer(encodeFrame(FrameType::WindowTitles), FrameType::Accepted, "Microsoft Word\n");
    // An Execute that comes too early is refused, but the connection stays usable, unlike after
    // the frames in ProtocolViolation.
    expectAnswer(encodeFrame(FrameType::Execute, "[FileNewDefault]"),
                 FrameType::Refused);                                                // no I yet
    expectAnswer(encodeFrame(FrameType::Initiate, "Document1"), FrameType::Refused); // topic
    expectAnswer(encodeFrame(FrameType::Initiate), FrameType::Accepted);
    expectAnswer(encodeFrame(FrameType::Initiate), FrameType::Refused); // already open
    expectAnswer(encodeFrame(FrameType::Execute, "[FileNewDefault]"), FrameType::Accepted);
    expectAnswer(encodeFrame(FrameType::Execute, "[NoSuchThing]"), FrameType::Refused,
                 "unknown statement NoSuchThing"); // a refusal says why
    // FileNewDefault was sent twice, but the first was refused before the Initiate, so there is
    // one document and its number is 1.
    expectAnswer(encodeFrame(FrameType::WindowTitles), FrameType::Accepted,
                 "Microsoft Word - Document1\n");
    expectAnswer(encodeFrame(FrameType::Terminate), FrameType::Accepted);
    // The answer to Terminate has been read by now, so the next thing on the socket must be its
    // end.
    EXPECT_TRUE(client.closedByServer());
}

TEST_F(ChannelTest, SystemTopicIsAccepted) {
    // The other tests open WINWORD in capitals; this one also shows that the case of the service
    // name does not matter.
    Channel channel;
    EXPECT_TRUE(channel.open("winword", "System")) << channel.lastError();
}

// The bytes are a std::string built with an explicit length, because the headers contain nulls
// that would end a plain C string early.
struct Violation {
    const char* name;
    std::string bytes;
};

class ProtocolViolation : public ChannelTest, public ::testing::WithParamInterface<Violation> {};

TEST_P(ProtocolViolation, EndsTheConnectionAndWinwordGoesOn) {
    RawClient client(winword.socketPath());
    ASSERT_TRUE(client.connected());
    client.send(encodeFrame(FrameType::Initiate));
    // The answer to Initiate must be taken off the socket here, or closedByServer would read its
    // first byte and report the connection as open.
    ASSERT_TRUE(client.receive());
    client.send(GetParam().bytes);
    EXPECT_TRUE(client.closedByServer());
    expectStillServing();
}

// The oversized header has the length bytes 01 00 00 04, lowest first: 0x04000001 or 67108865, one
// more than 64 MiB. The last case is a well-formed frame whose type only a server may send.
INSTANTIATE_TEST_SUITE_P(
    Frames, ProtocolViolation,
    ::testing::Values(Violation{"OversizedLength", std::string("X\x01\x00\x00\x04", 5)},
                      Violation{"UnknownType", std::string("Z\x00\x00\x00\x00", 5)},
                      Violation{"AnswerTypeFromClient", encodeFrame(FrameType::Accepted)}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(ChannelTest, CutFrameEndsOnlyItsConnection) {
    {
        RawClient client(winword.socketPath());
        client.send(encodeFrame(FrameType::Initiate));
        ASSERT_TRUE(client.receive());
        // The length 9 counts the 5 header bytes and 4 of payload. The client's destructor then
        // closes the socket, so the server meets the end of the stream inside a frame.
        client.send(std::string("X\x10\x00\x00\x00[Ins", 9)); // 16 bytes announced, 4 sent
    }
    {
        RawClient client(winword.socketPath());
        client.send(std::string("X\x10", 2)); // half a header
    }
    expectStillServing();
}

TEST_F(ChannelTest, OpenExecuteAndClose) {
    Channel channel;
    // With no connection there is nothing to send to, so execute gives false by itself.
    EXPECT_FALSE(channel.execute("[FileNewDefault]")); // not open yet
    ASSERT_TRUE(channel.open("WINWORD")) << channel.lastError();
    EXPECT_TRUE(channel.isOpen());
    EXPECT_TRUE(channel.execute("[FileNewDefault]"));
    // The closing bracket is missing. The server answers with a refusal, which is a complete
    // exchange, so the link stays in step.
    EXPECT_FALSE(channel.execute("[FileNewDefault"));
    EXPECT_TRUE(channel.isOpen()) << "a refused command leaves the channel open";
    // Of the three commands so far only the middle one was carried out, hence Document1.
    EXPECT_EQ(channel.windowTitles(), std::vector<std::string>{"Microsoft Word - Document1"});
    channel.close();
    EXPECT_FALSE(channel.isOpen());
    EXPECT_FALSE(channel.execute("[FileNewDefault]"));
}

// Under a frame limit of 1 MiB on both sides, in place of 64 MiB: the same edge, a 64th of the
// bytes.
TEST_F(ChannelTest, CommandsUpToTheSizeLimitPassAndLongerOnesAreRefusedUnsent) {
    // This limit holds in the test process, where Channel runs. winword is a separate process and
    // gets the same limit through its environment below.
    const host::dde::ScopedFrameLimit limit(1u << 20);
    // A process receives its environment when it starts, so winword must be restarted for the
    // variable to reach it.
    ASSERT_TRUE(winword.stop());
    winword.setEnvironment(host::dde::kFrameLimitVariable, QString::number(1u << 20));
    ASSERT_TRUE(winword.start()) << winword.standardError().toStdString();
    Channel channel(30s);
    ASSERT_TRUE(channel.open("WINWORD"));
    ASSERT_TRUE(channel.execute("[FileNewDefault]"));
    const std::string wrapperStart = "[Insert \"", wrapperEnd = "\"]";
    // The limit counts the whole command, not just the text. With 1048576 bytes allowed, the 9
    // bytes before the text and the 2 after it leave 1048565.
    const std::size_t textSize =
        host::dde::maxPayloadSize() - wrapperStart.size() - wrapperEnd.size();
    EXPECT_TRUE(channel.execute(wrapperStart + std::string(textSize, 'x') + wrapperEnd))
        << channel.lastError();
    // One byte more is turned down before anything is sent, so no half frame lies on the stream.
    // The short Insert below proves that the channel still works.
    EXPECT_FALSE(channel.execute(wrapperStart + std::string(textSize + 1, 'x') + wrapperEnd));
    EXPECT_EQ(channel.lastErrorKind(), ChannelError::TooLong);
    EXPECT_TRUE(channel.isOpen());
    EXPECT_TRUE(channel.execute("[Insert \"y\"]"));
}

TEST_F(ChannelTest, ServerKilledMidConversationMakesExecuteFail) {
    Channel channel(2s);
    ASSERT_TRUE(channel.open("WINWORD"));
    ASSERT_TRUE(channel.execute("[FileNewDefault]"));
    winword.kill();
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(channel.execute("[Insert \"x\"]"));
    EXPECT_FALSE(channel.isOpen());
    EXPECT_LT(timer.elapsed(), 10000);
    // A killed process cannot remove its socket file, so the path still exists but nobody listens
    // on it.
    EXPECT_FALSE(channel.open("WINWORD")) << "its socket is stale now";
}

TEST_F(ChannelTest, SilentServerBreaksTheChannelAtTheTimeLimit) {
    Channel channel(300ms);
    ASSERT_TRUE(channel.open("WINWORD"));
    // SIGSTOP freezes winword while the kernel keeps its sockets open. Sending therefore still
    // succeeds and only the answer is missing, which is different from a killed server.
    const qint64 pid = winword.process().processId();
    ::kill(static_cast<pid_t>(pid), SIGSTOP);
    QElapsedTimer timer;
    timer.start();
    const bool accepted = channel.execute("[FileNewDefault]");
    const qint64 elapsed = timer.elapsed();
    EXPECT_FALSE(channel.isOpen());
    // The query runs while winword is still frozen. The result of execute was stored above and is
    // checked once winword runs again.
    const auto titles = serverWindowTitles(300ms);
    ::kill(static_cast<pid_t>(pid), SIGCONT);
    EXPECT_FALSE(accepted);
    // The lower bound shows that execute really waited and did not fail at once; 250 leaves some
    // slack below the limit of 300 ms.
    EXPECT_GE(elapsed, 250);
    EXPECT_LT(elapsed, 10000);
    EXPECT_TRUE(titles.empty()) << "a server that does not answer is skipped";
}

TEST_F(ChannelTest, WindowTitlesOfLiveServersSkipStaleSockets) {
    // A socket file whose server is gone.
    const QString stale = winword.runtimeFolder() + "/dde/OLDSERVER";
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray bytes = QFile::encodeName(stale);
        std::memcpy(address.sun_path, bytes.constData(), static_cast<std::size_t>(bytes.size()));
        // bind creates the socket file, and closing the descriptor does not remove it. What
        // remains is a file that refuses connections.
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    }
    EXPECT_EQ(serverWindowTitles(), std::vector<std::string>{"Microsoft Word"});
    Channel channel;
    ASSERT_TRUE(channel.open("WINWORD"));
    ASSERT_TRUE(channel.execute("[FileNewDefault]"));
    ASSERT_TRUE(channel.execute("[FileNewDefault]"));
    // A server gives the title of its window with the current document, so two new documents still
    // make one title.
    EXPECT_EQ(serverWindowTitles(), std::vector<std::string>{"Microsoft Word - Document2"});
}

TEST_F(ChannelTest, DirectoryOthersCanEnterIsNotTrusted) {
    const QByteArray directory = QFile::encodeName(winword.runtimeFolder() + "/dde");
    // Group and others may now read and enter the folder. That alone must stop both open and the
    // title query, although winword is still running in it.
    ASSERT_EQ(::chmod(directory.constData(), 0755), 0);
    Channel channel;
    EXPECT_FALSE(channel.open("WINWORD"));
    EXPECT_NE(channel.lastError().find("0700"), std::string::npos) << channel.lastError();
    EXPECT_TRUE(serverWindowTitles().empty());
}

TEST(ChannelWithoutServer, OpenFailsAtOnce) {
    RunningWinword notStarted; // Only for its empty runtime folder.
    Channel channel;
    QElapsedTimer timer;
    timer.start();
    // Two different failures: a valid name with no server behind it, and a name that would lead
    // out of the socket folder. Neither may wait for the channel's time limit.
    EXPECT_FALSE(channel.open("WINWORD"));
    EXPECT_FALSE(channel.open("../etc"));
    EXPECT_LT(timer.elapsed(), 2000);
    EXPECT_TRUE(serverWindowTitles().empty());
}

TEST(ChannelWithoutServer, ServerThatNeverAcceptsTimesOut) {
    RunningWinword notStarted;
    const QString folder = notStarted.runtimeFolder() + "/dde";
    // The mode must be 0700, or open would fail on the folder's permissions and never reach the
    // silent socket.
    ASSERT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0700), 0);
    // Listening but never accepting: the connection sits in the backlog with no answer.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(folder + "/SILENT");
    std::memcpy(address.sun_path, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The kernel completes connections to a listening socket without an accept, so connect
    // succeeds and the time limit has to end the wait for an answer.
    ASSERT_EQ(::listen(fd, 4), 0);
    Channel channel(200ms);
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(channel.open("SILENT"));
    EXPECT_LT(timer.elapsed(), 10000);
    EXPECT_FALSE(channel.isOpen());
    ::close(fd);
}

} // namespace
} // namespace host::dde
