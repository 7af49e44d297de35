// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "StandInServer.h"
#include "host/dde/Channel.h"
#include "host/dde/Frame.h"
#include "host/dde/RuntimeDirectory.h"
#include "host/dde/UnixSocket.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>

namespace host::dde {
namespace {

using namespace std::chrono_literals;

constexpr auto kAnswerLimit = 200ms;
// Each step is well inside the limit; the whole answer or the whole command takes many steps.
constexpr auto kStep = 80ms;
// Far below what the slow server needs in all, far above the limit.
constexpr qint64 kGenerousBoundMs = 4000;

enum class Pace {
    TricklesAnswers, // every answer but the one to an initiate, one byte per step
    ReadsSlowly,     // takes what the client sent once per step
};

// A server that keeps every single wait of its client short but never finishes in time.
class SlowServer {
public:
    SlowServer(const std::string& service, Pace pace)
        : pace_(pace), server_(service, [this](int fd) { converse(fd); }) {}

private:
    void converse(int fd) {
        FrameDecoder decoder(FrameDecoder::Accepts::ClientFrames);
        std::string buffer(1 << 20, '\0');
        while (!server_.stopping()) {
            while (auto frame = decoder.next()) {
                if (!answer(fd, frame->type)) {
                    return;
                }
            }
            pollfd entry{fd, POLLIN, 0};
            if (::poll(&entry, 1, 50) <= 0) {
                continue;
            }
            const ssize_t got = ::recv(fd, buffer.data(), buffer.size(), 0);
            if (got <= 0) {
                return;
            }
            decoder.feed(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
            if (pace_ == Pace::ReadsSlowly) {
                std::this_thread::sleep_for(kStep);
            }
        }
    }

    bool answer(int fd, FrameType type) {
        const std::string frame = encodeFrame(
            FrameType::Accepted,
            type == FrameType::WindowTitles ? "Microsoft Word - A slow server's document\n" : "");
        if (pace_ == Pace::ReadsSlowly || type == FrameType::Initiate) {
            return ::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL) ==
                   static_cast<ssize_t>(frame.size());
        }
        for (const char byte : frame) {
            std::this_thread::sleep_for(kStep);
            if (server_.stopping() || ::send(fd, &byte, 1, MSG_NOSIGNAL) != 1) {
                return false;
            }
        }
        return true;
    }

    Pace pace_;
    StandInServer server_;
};

class AnswerTimeLimitTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(runtime.isValid());
        ::setenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()).constData(), 1);
    }

    QTemporaryDir runtime;
};

struct SlowCase {
    const char* name;
    Pace pace;
    std::size_t commandSize; // of an Insert command
};

class SlowServerCase : public AnswerTimeLimitTest,
                       public ::testing::WithParamInterface<SlowCase> {};

TEST_P(SlowServerCase, ExecuteGivesFalseWithinTheLimit) {
    SlowServer server("SLOW", GetParam().pace);
    Channel channel(kAnswerLimit);
    ASSERT_TRUE(channel.open("SLOW")) << channel.lastError();
    const std::string command = "[Insert \"" + std::string(GetParam().commandSize, 'x') + "\"]";
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(channel.execute(command));
    EXPECT_LT(timer.elapsed(), kGenerousBoundMs);
    EXPECT_FALSE(channel.isOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Paces, SlowServerCase,
    ::testing::Values(SlowCase{"AnswerTrickles", Pace::TricklesAnswers, 1},
                      // Several socket buffers full: the server needs dozens of steps.
                      SlowCase{"CommandTakenSlowly", Pace::ReadsSlowly, 16u << 20}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(AnswerTimeLimitTest, TitleQuerySkipsAServerThatTricklesItsAnswer) {
    SlowServer server("SLOW", Pace::TricklesAnswers);
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(serverWindowTitles(kAnswerLimit).empty());
    EXPECT_LT(timer.elapsed(), kGenerousBoundMs);
}

} // namespace
} // namespace host::dde
