// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Commands posted ahead of their answers: the window that bounds them, the answers counted in
// order, a lost link, and every other call waiting for what was posted.
#include "StandInServer.h"
#include "host/dde/Channel.h"
#include "host/dde/Frame.h"
#include "support/CaseNames.h"
#include "winword/RunningWinword.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>

namespace host::dde {
namespace {

using namespace std::chrono_literals;

// How a stand-in answers the execute frames it receives.
struct Behaviour {
    // Refuses the commands that hold this text, each with a reason naming its number.
    std::string refuseWhat = "refuse me";
    // Hangs up once it has answered this many execute frames (-1: never).
    long hangUpAfter = -1;
    // When false, execute frames are still counted and recorded but get no answer. Frames of other
    // types are answered as usual, so a client can still open the channel.
    bool answers = true; // to execute frames
    // Holds its answers until nothing has come for this long, then sends them all.
    std::chrono::milliseconds holdAnswers{0};
};

class PipelineServer {
public:
    explicit PipelineServer(Behaviour behaviour)
        : behaviour_(std::move(behaviour)), server_("PIPE", [this](int fd) { converse(fd); }) {}

    std::vector<std::string> commands() const {
        std::lock_guard lock(mutex_);
        return commands_;
    }
    // Counts frames of every type, so it runs ahead of commands(), which holds execute frames
    // alone.
    long framesReceived() const { return received_; }
    // For every frame after the first: how many earlier frames had not been answered when it
    // arrived.
    std::vector<long> owedAtArrival() const {
        std::lock_guard lock(mutex_);
        return owedAtArrival_;
    }

private:
    // Decodes whatever has arrived, gathers the answers in one string and sends them together.
    // Each pass empties the decoder first, then polls, sends what is due and only then reads more,
    // so owedCount is the number of earlier frames still unanswered at that moment.
    void converse(int fd) {
        FrameDecoder decoder(FrameDecoder::Accepts::ClientFrames);
        std::string owed;
        long owedCount = 0;
        long executed = 0;
        char buffer[65536];
        while (!server_.stopping()) {
            while (auto frame = decoder.next()) {
                ++received_;
                FrameType type = FrameType::Accepted;
                std::string payload;
                if (frame->type == FrameType::Execute) {
                    std::lock_guard lock(mutex_);
                    // Taken before this frame's own answer is added. Three commands that arrive
                    // together with nothing owed record 0, 1 and 2.
                    owedAtArrival_.push_back(owedCount);
                    commands_.push_back(frame->payload);
                    if (frame->payload.find(behaviour_.refuseWhat) != std::string::npos) {
                        type = FrameType::Refused;
                        // The command is already stored, so the number counts from one: the
                        // command at index 1234 is refused as number 1235.
                        payload = "refused command " + std::to_string(commands_.size());
                    }
                }
                // Skipping here also bypasses the executed count, so hangUpAfter has no effect on
                // a server that does not answer.
                if (!behaviour_.answers && frame->type == FrameType::Execute) {
                    continue;
                }
                appendFrame(owed, type, payload);
                ++owedCount;
                // The count goes up only for execute frames. It starts at 1, so a limit of -1 is
                // never met. The owed answers go out before the return, and frames still in the
                // decoder are dropped.
                if (frame->type == FrameType::Execute && ++executed == behaviour_.hangUpAfter) {
                    ::send(fd, owed.data(), owed.size(), MSG_NOSIGNAL);
                    return;
                }
            }
            // With answers on hold the poll lasts the whole quiet period, so a timeout means that
            // nothing came for that long. Otherwise 20 ms keeps the loop looking at stopping()
            // often enough for a test to end quickly.
            const int wait = behaviour_.holdAnswers.count() > 0 && !owed.empty()
                                 ? static_cast<int>(behaviour_.holdAnswers.count())
                                 : 20;
            pollfd entry{fd, POLLIN, 0};
            const int ready = ::poll(&entry, 1, wait);
            // Without a hold the answers leave after every poll, even when more input is ready.
            // With one they leave only on a timeout.
            if (ready == 0 || behaviour_.holdAnswers.count() == 0) {
                if (!owed.empty() && ::send(fd, owed.data(), owed.size(), MSG_NOSIGNAL) < 0) {
                    return;
                }
                owed.clear();
                owedCount = 0;
            }
            if (ready <= 0) {
                continue;
            }
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            // Zero means that the client closed its end, a negative value that the read failed.
            // Either ends the conversation.
            if (got <= 0) {
                return;
            }
            decoder.feed(std::string_view(buffer, static_cast<std::size_t>(got)));
        }
    }

    Behaviour behaviour_;
    mutable std::mutex mutex_;
    std::vector<std::string> commands_;
    std::vector<long> owedAtArrival_;
    std::atomic<long> received_{0};
    // Declared last because its constructor starts the thread that uses the members above. It is
    // also destroyed first, which joins that thread while they still exist.
    StandInServer server_;
};

class PipelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(runtime.isValid());
        ::setenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()).constData(), 1);
    }

    static std::string insert(long i, bool refuse = false) {
        return "[Insert \"line " + std::to_string(i) + (refuse ? " refuse me" : "") + "\"]";
    }

    QTemporaryDir runtime;
};

TEST_F(PipelineTest, AnswersAreCountedInOrderAndTheFirstRefusalKept) {
    PipelineServer server({});
    Channel channel;
    ASSERT_TRUE(channel.open("PIPE")) << channel.lastError();
    constexpr long kCommands = 5000;
    std::vector<std::string> sent;
    for (long i = 0; i < kCommands; ++i) {
        // Two of the refusals are neighbours and come long after the first, so a later reason that
        // replaced the first would show.
        sent.push_back(insert(i, i == 1234 || i == 4000 || i == 4001));
        ASSERT_TRUE(channel.post(sent.back())) << i << ": " << channel.lastError();
    }
    // Waits for every posted answer, which makes the counters below final. The execute itself is
    // not among them: sent stays at 5000.
    ASSERT_TRUE(channel.execute("[StartOfDocument 1]")) << channel.lastError();

    const PostedCommands& posted = channel.posted();
    EXPECT_EQ(posted.sent, kCommands);
    EXPECT_EQ(posted.answered, kCommands);
    EXPECT_EQ(posted.refused, 3u);
    EXPECT_EQ(posted.firstRefusal, "refused command 1235");
    sent.push_back("[StartOfDocument 1]");
    EXPECT_EQ(server.commands(), sent);
}

// The stand-in holds its answers until nothing more comes: a client that did not wait would
// send the next command while answers are still owed.
TEST_F(PipelineTest, EveryOtherCallWaitsForTheAnswersOfWhatWasPosted) {
    PipelineServer server({.holdAnswers = 50ms});
    Channel channel;
    ASSERT_TRUE(channel.open("PIPE")) << channel.lastError();
    for (long i = 0; i < 10; ++i) {
        ASSERT_TRUE(channel.post(insert(i)));
    }
    ASSERT_TRUE(channel.execute("[TableInsertTable]")) << channel.lastError();
    for (long i = 0; i < 10; ++i) {
        ASSERT_TRUE(channel.post(insert(i)));
    }
    ASSERT_TRUE(channel.windowTitles()) << channel.lastError();
    // Left unanswered on purpose, so that close() has something to wait for.
    ASSERT_TRUE(channel.post(insert(99)));
    channel.close();

    const auto owed = server.owedAtArrival();
    // Only execute frames are recorded: 10 posted, the table command, 10 more and the last one
    // make 22. The request for window titles is of another type.
    ASSERT_EQ(owed.size(), 22u);
    // Index 10 is the table command, which follows the ten posts at 0 to 9.
    EXPECT_EQ(owed[10], 0) << "the table command came while answers were owed";
    EXPECT_GT(owed[9], 0) << "the posted commands did not go out together";
    // 10 + 10 + 1 posted commands. The table command and the title request do not count as posted.
    EXPECT_EQ(channel.posted().answered, 21u) << "closing waits for the answers too";
}

struct WindowCase {
    const char* name;
    PostWindow window;
    std::size_t commandBytes;
    long mostInFlight; // the window and the one batch that may be written beyond it
};

// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const WindowCase& c, std::ostream* out) {
    *out << c.name;
}

class WindowBound : public PipelineTest, public ::testing::WithParamInterface<WindowCase> {};

// A server that takes every frame and answers none: the client stops at its window and breaks
// the channel at the time limit of the oldest command.
TEST_P(WindowBound, PostingStopsAtTheWindowAndTheTimeLimitEndsIt) {
    PipelineServer server({.answers = false});
    Channel channel(300ms);
    channel.setPostWindow(GetParam().window);
    ASSERT_TRUE(channel.open("PIPE")) << channel.lastError();
    const std::string command = "[Insert \"" + std::string(GetParam().commandBytes, 'x') + "\"]";
    QElapsedTimer timer;
    timer.start();
    long accepted = 0;
    // The cap ends the loop if the window never stops the client, and the bound on accepted then
    // fails.
    while (channel.post(command) && accepted < 100000) {
        ++accepted;
    }
    // Far above the 300 ms limit to allow for a slow machine, yet low enough to catch a client
    // that hangs.
    EXPECT_LT(timer.elapsed(), 4000);
    EXPECT_EQ(channel.lastErrorKind(), ChannelError::LinkLost);
    EXPECT_NE(channel.lastError().find("no answer within the time limit"), std::string::npos)
        << channel.lastError();
    EXPECT_LE(accepted, GetParam().mostInFlight);
    // The server counts frames of all types, so one more than the commands is allowed.
    EXPECT_LE(server.framesReceived(), GetParam().mostInFlight + 1);
    EXPECT_GT(server.framesReceived(), 0);
    EXPECT_EQ(channel.posted().answered, 0u);
}

// In ByCount 64 commands of 21 bytes stay far below the byte limit, so the count binds. In ByBytes
// a command is 1011 bytes: 16 of them make 16176, and a 17th would pass 16384. The last case has a
// single command larger than the whole byte window.
INSTANTIATE_TEST_SUITE_P(
    Windows, WindowBound,
    ::testing::Values(WindowCase{"ByCount", {64, 1 << 20}, 10, 64 + 8},
                      WindowCase{"ByBytes", {1024, 16 * 1024}, 1000, 16 + 2 + 2},
                      WindowCase{"OneLargeCommandAlone", {1024, 16 * 1024}, 100 * 1024, 2}),
    test_support::ByName());

TEST_F(PipelineTest, LostLinkIsNoticedWithinTheWindowAndSaysWhatWasAnswered) {
    PipelineServer server({.hangUpAfter = 100});
    Channel channel;
    ASSERT_TRUE(channel.open("PIPE")) << channel.lastError();
    long accepted = 0;
    while (channel.post(insert(accepted)) && accepted < 100000) {
        ++accepted;
    }
    EXPECT_EQ(channel.lastErrorKind(), ChannelError::LinkLost);
    // The 100 answered commands, a full default window of unanswered ones, and 64 more as a
    // margin.
    EXPECT_LE(accepted, 100 + static_cast<long>(PostWindow{}.commands) + 64);
    // Answers sent just before the hang-up still count, although the link is lost afterwards.
    EXPECT_EQ(channel.posted().answered, 100u);
    // A lost link stays lost: neither posting nor draining works on this channel again.
    EXPECT_FALSE(channel.post(insert(0)));
    EXPECT_FALSE(channel.drain());
}

TEST_F(PipelineTest, TooLongCommandIsNeverSentAndTheRestGoOn) {
    PipelineServer server({});
    Channel channel(30s);
    ASSERT_TRUE(channel.open("PIPE")) << channel.lastError();
    ASSERT_TRUE(channel.post(insert(1)));
    // One byte over the limit. The refusal is the channel's own and leaves it usable, unlike a
    // lost link, and the command is not counted as sent.
    EXPECT_FALSE(channel.post(std::string(kMaxPayloadSize + 1, 'x')));
    EXPECT_EQ(channel.lastErrorKind(), ChannelError::TooLong);
    ASSERT_TRUE(channel.post(insert(2)));
    ASSERT_TRUE(channel.drain());
    EXPECT_EQ(channel.posted().sent, 2u);
    EXPECT_EQ(server.commands(), (std::vector<std::string>{insert(1), insert(2)}));
}

// A real winword reads and answers many frames a wake-up, and its document holds them all.
TEST(PipelineWithWinword, ManyPostedInsertsAllReachTheDocument) {
    testing_support::RunningWinword winword;
    ASSERT_TRUE(winword.start());
    Channel channel;
    ASSERT_TRUE(channel.open("WINWORD")) << channel.lastError();
    ASSERT_TRUE(channel.execute("[FileNewDefault]"));
    constexpr long kLines = 20000;
    for (long i = 0; i < kLines; ++i) {
        ASSERT_TRUE(channel.post("[Insert \"" + std::to_string(i) + "\r\"]")) << i;
    }
    // Posting succeeds although the command is malformed, because the refusal only comes with the
    // answer.
    ASSERT_TRUE(channel.post("[Insert \"refused\"")); // malformed: no closing bracket
    ASSERT_TRUE(channel.execute("[StartOfDocument 1]")) << channel.lastError();
    ASSERT_TRUE(channel.execute("[TableInsertTable .ConvertFrom = 1, .NumColumns = 1]"));
    ASSERT_TRUE(channel.execute("[FileSaveAs .Name = \"pipelined.docx\"]")) << channel.lastAnswer();
    // The 20000 inserts and the malformed command. The executed commands are not counted.
    EXPECT_EQ(channel.posted().answered, kLines + 1);
    EXPECT_EQ(channel.posted().refused, 1u);
    EXPECT_FALSE(channel.posted().firstRefusal.empty());
    const auto table = testing_support::readTableWithPandoc(winword.savedFile("pipelined.docx"));
    ASSERT_TRUE(table.error.empty()) << table.error;
    ASSERT_EQ(table.rows.size(), static_cast<std::size_t>(kLines));
    // Line i holds the number i, so a lost, doubled or reordered insert before this row would
    // shift it.
    EXPECT_EQ(table.rows[12345], std::vector<std::string>{"12345"});
    EXPECT_EQ(table.rows.back(), std::vector<std::string>{std::to_string(kLines - 1)});
}

} // namespace
} // namespace host::dde
