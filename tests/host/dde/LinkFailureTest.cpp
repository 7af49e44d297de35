// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Why a link could not be made, a link that is lost, and servers that answer the title query
// with far more than a title list.
#include "StandInServer.h"
#include "host/dde/Channel.h"
#include "host/dde/Frame.h"
#include "host/dde/RuntimeDirectory.h"
#include "host/dde/TitleList.h"
#include "host/dde/UnixSocket.h"
#include "winword/RunningWinword.h"

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <csignal>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace host::dde {
namespace {

using namespace std::chrono_literals;
using testing_support::RunningWinword;

// Answers every title query with what `titles` gives, and every other frame with an empty A.
class TitleServer {
public:
    TitleServer(const std::string& service, std::function<std::string()> titles)
        : titles_(std::move(titles)), server_(service, [this](int fd) { converse(fd); }) {}

private:
    // Serves one connection until the client leaves, a send fails or the server stops. Complete
    // frames are answered before the socket is read again.
    void converse(int fd) {
        FrameDecoder decoder(FrameDecoder::Accepts::ClientFrames);
        char buffer[4096];
        while (!server_.stopping()) {
            while (auto frame = decoder.next()) {
                const std::string answer = encodeFrame(
                    FrameType::Accepted, frame->type == FrameType::WindowTitles ? titles_() : "");
                // A client that hangs up halfway through a flood ends it.
                if (::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL) < 0) {
                    return;
                }
            }
            pollfd entry{fd, POLLIN, 0};
            // A timeout is not an error here: the short wait brings the loop back to look at
            // stopping(), so an idle client cannot hold up the end of the test.
            if (::poll(&entry, 1, 50) <= 0) {
                continue;
            }
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0) {
                return;
            }
            decoder.feed(std::string_view(buffer, static_cast<std::size_t>(got)));
        }
    }

    // Declared before server_, whose callback uses it. Members are built in this order and
    // destroyed in reverse, so it exists for as long as server_ does.
    std::function<std::string()> titles_;
    StandInServer server_;
};

TEST(TitleList, KeepsTitlesWithinTheirBounds) {
    using Titles = std::vector<std::string>;
    const std::string longTitle(kMaxTitleLength + 40, 'x');
    // "é" is two bytes: a cut that would fall inside it falls before it.
    const std::string accented = std::string(kMaxTitleLength - 1, 'a') + "é";
    // Each row gives an answer as a server might send it and the titles that must be left of it.
    const struct {
        const char* what;
        std::string answer;
        Titles titles;
    } cases[] = {
        {"one title", "Microsoft Word - Document1\n", {"Microsoft Word - Document1"}},
        {"no final line feed", "A\nB", {"A", "B"}},
        {"empty lines skipped", "\n\nA\n\n\nB\n\n", {"A", "B"}},
        {"nothing", "", {}},
        {"only line feeds", std::string(100000, '\n'), {}},
        {"too long: cut", longTitle + "\nB\n", {std::string(kMaxTitleLength, 'x'), "B"}},
        {"cut at a character", accented + "\n", {std::string(kMaxTitleLength - 1, 'a')}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseTitleList(c.answer), c.titles) << c.what;
    }
    std::string many;
    // Ten lines more than are kept. Numbering starts at 0, so the last title kept must be number
    // kMaxTitles - 1, which shows that the surplus is dropped from the end.
    for (std::size_t i = 0; i < kMaxTitles + 10; ++i) {
        many += "Window " + std::to_string(i) + "\n";
    }
    const Titles kept = parseTitleList(many);
    ASSERT_EQ(kept.size(), kMaxTitles);
    EXPECT_EQ(kept.back(), "Window " + std::to_string(kMaxTitles - 1));
}

class TitleQueryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(winword.start()) << winword.standardError().toStdString(); }
    RunningWinword winword; // its socket folder is the test's
};

// 64 MiB of line feeds is refused at the frame header; the query goes on to the next server.
TEST_F(TitleQueryTest, FloodOfLineFeedsIsSkippedAndTheOtherServersStillAnswer) {
    // This size is allowed for a frame in general, but it exceeds the tighter bound for title
    // answers. The lambda below refers to the string, so it must outlive the server.
    const std::string flood(kMaxPayloadSize, '\n');
    TitleServer flooding("AFLOOD", [&] { return flood; });
    EXPECT_EQ(serverWindowTitles(), std::vector<std::string>{"Microsoft Word"});
}

TEST_F(TitleQueryTest, ServerWithTooManyTitlesGivesTheFirstOnesOnly) {
    TitleServer many("BMANY", [] {
        std::string titles;
        for (int i = 0; i < 1000; ++i) {
            titles += "Window " + std::to_string(i) + "\n";
        }
        // The thousand lines come to 10890 bytes. Cutting them to the allowed answer size makes
        // sure that the number of titles is tested and not the size of the frame.
        return titles.substr(0, kMaxTitleAnswerSize);
    });
    const auto titles = serverWindowTitles();
    // The bound on titles holds for each server, not for the whole query: a full share from BMANY
    // and one more from winword.
    ASSERT_EQ(titles.size(), kMaxTitles + 1);
    EXPECT_EQ(titles.front(), "Window 0");
    EXPECT_EQ(titles.back(), "Microsoft Word");
}

// A server that answers more than the bound over an open channel breaks it, like any other
// broken answer.
TEST_F(TitleQueryTest, OversizedAnswerOverAChannelBreaksIt) {
    // A single byte over the bound is enough.
    TitleServer large("CLARGE", [] { return std::string(kMaxTitleAnswerSize + 1, 'x'); });
    Channel channel;
    ASSERT_TRUE(channel.open("CLARGE")) << channel.lastError();
    // The result is empty in the sense of no value, which differs from a valid list without
    // titles.
    EXPECT_FALSE(channel.windowTitles());
    EXPECT_EQ(channel.lastErrorKind(), ChannelError::LinkLost);
}

TEST(LostLink, EveryLaterCallFailsAtOnceWithoutTryingTheSocketAgain) {
    RunningWinword winword;
    ASSERT_TRUE(winword.start());
    Channel channel;
    ASSERT_TRUE(channel.open("WINWORD"));
    ASSERT_TRUE(channel.execute("[FileNewDefault]"));
    winword.kill();
    // This is the call that discovers the loss. The later ones must fail because the channel
    // remembers it.
    EXPECT_FALSE(channel.execute("[Insert \"a\"]"));
    EXPECT_EQ(channel.lastErrorKind(), ChannelError::LinkLost);

    // Something new listens where winword did: the channel must not go there.
    const std::string path = QFile::encodeName(winword.socketPath()).toStdString();
    ::unlink(path.c_str());
    // Non-blocking, so that the accept at the end returns at once when no connection is waiting.
    // The old file had to be unlinked first, because bind fails on a path that exists.
    UniqueFd listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    ASSERT_EQ(::bind(listener.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener.get(), 4), 0);

    // Repeated calls must keep reporting a lost link, and the kind of error must not change from
    // one call to the next.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(channel.execute("[Insert \"b\"]"));
        EXPECT_EQ(channel.lastErrorKind(), ChannelError::LinkLost);
        EXPECT_NE(channel.lastError().find("lost"), std::string::npos) << channel.lastError();
    }
    EXPECT_FALSE(channel.windowTitles());
    // A connection would wait in the backlog even though nobody has accepted yet, so an accept
    // that finds none proves that the channel never tried.
    EXPECT_LT(::accept(listener.get(), nullptr, nullptr), 0) << "no connection was made";
}

class OpenFailureTest : public ::testing::Test {
protected:
    // Leaves a private runtime directory with a proper socket folder and no server. Each test then
    // spoils one thing, so the reported error can have only that cause.
    void SetUp() override {
        ASSERT_TRUE(runtime.isValid());
        ::setenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()).constData(), 1);
        ASSERT_TRUE(trustedRuntimeDirectory(CreateMode::CreateIfMissing));
    }
    std::string folder() const { return QFile::encodeName(runtime.path()).toStdString() + "/dde"; }

    // Checks both the kind, which code can act on, and part of the message, which people read. The
    // channel is new each time, so no earlier error can show through.
    void expectFailure(const std::string& service, ChannelError kind, const std::string& words) {
        Channel channel;
        EXPECT_FALSE(channel.open(service));
        EXPECT_EQ(channel.lastErrorKind(), kind) << channel.lastError();
        EXPECT_NE(channel.lastError().find(words), std::string::npos) << channel.lastError();
    }

    QTemporaryDir runtime;
};

TEST_F(OpenFailureTest, NoServerSaysThatNothingAnswers) {
    expectFailure("WINWORD", ChannelError::NoServer, "no server answers on " + folder());
}

// No server has ever made the folder: a server started a moment ago may still make it.
TEST_F(OpenFailureTest, MissingFolderIsNoServer) {
    // The folder made by SetUp is still empty, as rmdir requires.
    ASSERT_EQ(::rmdir(folder().c_str()), 0);
    expectFailure("WINWORD", ChannelError::NoServer, folder() + ": No such file or directory");
}

TEST_F(OpenFailureTest, FolderOpenToOthersIsNamed) {
    // Access for the group alone is already too much; the folder need not be open to everyone.
    ASSERT_EQ(::chmod(folder().c_str(), 0750), 0);
    expectFailure("WINWORD", ChannelError::SocketFolder, folder() + " is open to other users");
}

TEST_F(OpenFailureTest, PathTooLongForASocketIsNamed) {
    // The slash and 100 letters make 101 bytes and "/dde/WINWORD" adds 12, so the path has 113
    // bytes even before the temporary folder is counted. Linux allows 108 in a socket address.
    const std::string deep =
        QFile::encodeName(runtime.path()).toStdString() + "/" + std::string(100, 'd');
    ASSERT_EQ(::mkdir(deep.c_str(), 0700), 0);
    ::setenv("XDG_RUNTIME_DIR", deep.c_str(), 1);
    // The folder itself can still be made at this depth, so the failure below comes from the
    // socket's path.
    ASSERT_TRUE(trustedRuntimeDirectory(CreateMode::CreateIfMissing));
    expectFailure("WINWORD", ChannelError::PathTooLong, "path too long for a socket");
}

TEST_F(OpenFailureTest, InvalidServiceNameIsRefusedBeforeAnyPath) {
    expectFailure("../etc", ChannelError::BadService, "invalid DDE service name");
}

// The server's end is made by root and then handed to an unprivileged user, who listens.
TEST_F(OpenFailureTest, ServerOfAnotherUserIsRefused) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to run a server as another user";
    }
    const std::string path = folder() + "/WINWORD";
    // The child writes a byte to this pipe once it listens, so the parent does not connect too
    // early.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    // The child leaves only through _exit, which skips the destructors and exit handlers copied
    // from the test process; they could remove the parent's temporary folder.
    if (child == 0) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        // The order matters. bind needs root, as the folder is closed to others. The group changes
        // before the user, because afterwards the right to do so is gone. listen comes last, since
        // Linux reports to clients the user who called it.
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::setgid(65534) != 0 || ::setuid(65534) != 0 || ::listen(fd, 4) != 0) {
            ::_exit(1);
        }
        (void)!::write(ready[1], "r", 1);
        ::pause();
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    ::close(ready[1]);
    char byte = 0;
    // If the child fails it exits without writing, and read returns 0 because the parent has
    // closed its own writing end. With that end open, the read would wait forever.
    const bool listening = ::read(ready[0], &byte, 1) == 1;
    if (listening) {
        expectFailure("WINWORD", ChannelError::OtherUser, "the server runs as another user");
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    // Checked only after the child has been killed and reaped, so a failed start leaves no process
    // behind.
    EXPECT_TRUE(listening);
}

} // namespace
} // namespace host::dde
