// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/dde/UnixSocket.h"

#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <gtest/gtest.h>
#include <latch>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace host::dde {
namespace {

// Checks that one server at most serves a socket path, and that a lock file beside the socket
// decides which. listenAt gathers the outcome of one attempt with the two descriptors it was
// given, and whoever keeps that value keeps the service: clearing or dropping it lets the next
// server start. The tests race two servers over a stale socket, remove a live server's socket, and
// look at the lock file itself.
struct Listening {
    ListenResult result = ListenResult::Failed;
    UniqueFd listener;
    UniqueFd lock;
    std::string error;
};

Listening listenAt(const std::string& path) {
    Listening listening;
    listening.result = listenUnixSocket(path, listening.listener, listening.lock, &listening.error);
    return listening;
}

class ServiceSocketTest : public ::testing::Test {
protected:
    // A socket file whose server is gone: bound, never unlinked.
    void leaveStaleSocket() {
        // The descriptor closes at the end of this method, but the file that bind made stays, and
        // connecting to it then finds no listener.
        UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM, 0));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Copies the closing zero as well. The path has to fit in sun_path, which is 108 bytes on
        // Linux.
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        ASSERT_EQ(::bind(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }

    QTemporaryDir directory;
    // Declared after the directory because its initializer uses it.
    std::string path = QFile::encodeName(directory.filePath("WINWORD")).toStdString();
};

TEST_F(ServiceSocketTest, TwoServersStartingTogetherOnAStaleSocketGiveOneServer) {
    // The race is short: many rounds give it many chances to show.
    for (int round = 0; round < 50; ++round) {
        ::unlink(path.c_str());
        leaveStaleSocket();
        // Lives for one round: its end releases the winner's socket and lock, so the next round
        // starts without a server.
        std::array<Listening, 2> servers;
        // Holds each thread until both have arrived, so that the two attempts overlap as closely
        // as possible.
        std::latch start(2);
        std::array<std::thread, 2> threads;
        for (std::size_t index = 0; index < threads.size(); ++index) {
            threads[index] = std::thread([&, index] {
                start.arrive_and_wait();
                // Each thread writes only its own element, and the results are read after both
                // joins, so no lock is needed.
                servers[index] = listenAt(path);
            });
        }
        for (auto& thread : threads) {
            thread.join();
        }
        int listening = 0, served = 0;
        for (const Listening& server : servers) {
            listening += server.result == ListenResult::Listening;
            served += server.result == ListenResult::AlreadyServed;
        }
        ASSERT_EQ(listening, 1) << "round " << round << ": " << servers[0].error << " / "
                                << servers[1].error;
        // The loser must report that the path is served, not merely fail.
        ASSERT_EQ(served, 1) << "round " << round;
        // The socket at the path is the winner's own.
        const Listening& winner =
            servers[0].result == ListenResult::Listening ? servers[0] : servers[1];
        // The connection waits in the listener's queue, so one thread can connect first and accept
        // afterwards.
        UniqueFd client = connectUnixSocket(path);
        ASSERT_TRUE(client.valid()) << "round " << round;
        // The connection turns up here only if the path leads to the winner's socket and not to
        // one the loser bound over it.
        UniqueFd accepted(::accept(winner.listener.get(), nullptr, nullptr));
        ASSERT_TRUE(accepted.valid()) << "round " << round;
    }
}

TEST_F(ServiceSocketTest, TheLockNotTheSocketFileDecidesWhoServes) {
    Listening first = listenAt(path);
    ASSERT_EQ(first.result, ListenResult::Listening) << first.error;
    // Someone removes the live server's socket: a second server must still not start.
    ASSERT_EQ(::unlink(path.c_str()), 0);
    Listening second = listenAt(path);
    EXPECT_EQ(second.result, ListenResult::AlreadyServed);
    EXPECT_FALSE(second.listener.valid());
    struct stat info {};
    // The second server has to give up before it binds, otherwise a socket would be back at the
    // path.
    EXPECT_NE(::lstat(path.c_str(), &info), 0) << "the second server bound a socket";
    // Once the first lets go, the next one serves.
    first = {};
    EXPECT_EQ(listenAt(path).result, ListenResult::Listening);
}

TEST_F(ServiceSocketTest, LockFileIsPrivateAndStaysBesideTheSocket) {
    ::umask(022);
    const Listening server = listenAt(path);
    ASSERT_EQ(server.result, ListenResult::Listening) << server.error;
    struct stat info {};
    ASSERT_EQ(::lstat(lockFilePath(path).c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    // With the umask of 022 a file created as 0666 would get 0644, so 0600 must have been set on
    // purpose.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(lockFilePath(path), path + ".lock");
}

TEST_F(ServiceSocketTest, ALockPathThatIsNoFileIsRefused) {
    // /dev/null opens without trouble when the link is followed, so a successful open alone must
    // not count as a lock.
    ASSERT_EQ(::symlink("/dev/null", lockFilePath(path).c_str()), 0);
    const Listening server = listenAt(path);
    EXPECT_EQ(server.result, ListenResult::Failed);
    EXPECT_FALSE(server.listener.valid());
}

} // namespace
} // namespace host::dde
