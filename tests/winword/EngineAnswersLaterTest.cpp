// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// An engine whose table and saves take long: the server answers that command when the engine
// is done, keeps the conversation's next commands until then, and meanwhile serves others.
#include "host/dde/Frame.h"
#include "host/dde/UnixSocket.h"
#include "winword/DdeServer.h"
#include "winword/DocxEngine.h"
#include "winword/FrameLog.h"
#include "winword/WordProcessor.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <thread>

namespace winword {
namespace {

using host::dde::encodeFrame;
using host::dde::Frame;
using host::dde::FrameDecoder;
using host::dde::FrameType;
using namespace std::chrono_literals;

// Tables take `delay` and come back through the event loop; the rest as winword's own.
class SlowTableEngine final : public DocumentEngine {
public:
    explicit SlowTableEngine(std::chrono::milliseconds delay) : delay_(delay) {}
    std::string name() const override { return "slow"; }
    // Lets the real engine make the document and wraps the result, so that inserts and images work
    // as usual and only the table step is slow.
    void newDocument(const Document& model, MadeDone done) override {
        own_.newDocument(model, [this, done](std::unique_ptr<EngineDocument> inner, std::string) {
            done(std::make_unique<SlowDocument>(std::move(inner), delay_), {});
        });
    }
    // The save itself also runs in the timer's call, on the thread of the event loop, so nothing
    // is written before the delay is over. The lambda holds copies and does not need the engine.
    void runSave(SaveWork save, SaveDone done) override {
        QTimer::singleShot(delay_, [save, done] { done(save()); });
    }

private:
    class SlowDocument final : public EngineDocument {
    public:
        SlowDocument(std::unique_ptr<EngineDocument> inner, std::chrono::milliseconds delay)
            : inner_(std::move(inner)), delay_(delay) {}
        void inserted(const Document& model, std::size_t at, std::string_view text,
                      EngineDone done) override {
            // Passed straight on, so an insert is answered as fast as the real engine does it.
            inner_->inserted(model, at, text, std::move(done));
        }
        // The inner document is not told about the table; only the answer is delayed, and it
        // reports no error. The timer holds a copy of `done` and not the document, so it can fire
        // after the document is gone.
        void tableMade(const Document&, const TableRange&, EngineDone done) override {
            QTimer::singleShot(delay_, [done] { done({}); });
        }
        std::shared_ptr<const DocumentImage> image(const Document& model) override {
            return inner_->image(model);
        }

    private:
        std::unique_ptr<EngineDocument> inner_;
        std::chrono::milliseconds delay_;
    };

    DocxEngine own_;
    std::chrono::milliseconds delay_;
};

// A blocking client on its own thread, speaking raw frames.
class RawClient {
public:
    // Takes O_NONBLOCK off the socket, because this client has no event loop and relies on send()
    // and recv() to wait.
    explicit RawClient(const std::string& path) : fd_(host::dde::connectUnixSocket(path)) {
        if (fd_.valid()) {
            ::fcntl(fd_.get(), F_SETFL, ::fcntl(fd_.get(), F_GETFL) & ~O_NONBLOCK);
        }
    }
    bool connected() const { return fd_.valid(); }
    void send(FrameType type, const std::string& payload = {}) {
        const std::string bytes = encodeFrame(type, payload);
        // MSG_NOSIGNAL turns a write to a closed connection into an error that the test reports;
        // without it SIGPIPE would end the whole test program.
        ASSERT_EQ(::send(fd_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(bytes.size()));
    }
    // Asks the decoder before the socket, since one recv() may bring several frames and the later
    // ones would otherwise sit there while recv() blocks. Gives nothing when the server has hung
    // up or the read fails.
    std::optional<Frame> receive() {
        for (;;) {
            if (auto frame = decoder_.next()) {
                return frame;
            }
            char buffer[4096];
            const ssize_t got = ::recv(fd_.get(), buffer, sizeof buffer, 0);
            if (got <= 0) {
                return std::nullopt;
            }
            decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(got)));
        }
    }

private:
    host::dde::UniqueFd fd_;
    FrameDecoder decoder_{FrameDecoder::Accepts::ServerFrames};
};

class EngineAnswersLaterTest : public ::testing::Test {
protected:
    // The listening socket moves into the server, while the lock descriptor stays with the fixture
    // for the length of the test.
    void SetUp() override {
        socketPath = runtime.filePath("WINWORD").toStdString();
        host::dde::UniqueFd listener;
        std::string error;
        ASSERT_EQ(host::dde::listenUnixSocket(socketPath, listener, lock, &error),
                  host::dde::ListenResult::Listening)
            << error;
        server = std::make_unique<DdeServer>(std::move(listener), processor, log);
    }
    // Runs the event loop until `finished` or a bound.
    void serveUntil(const std::atomic<bool>& finished) {
        QDeadlineTimer deadline(20000);
        while (!finished && !deadline.hasExpired()) {
            // The server lives on this thread, so clients get answers and the engine's timers fire
            // only while this loop runs. That is why the clients need threads of their own.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        ASSERT_TRUE(finished) << "the clients did not finish";
    }

    QTemporaryDir runtime;
    QTemporaryDir save;
    std::string socketPath;
    host::dde::UniqueFd lock;
    FrameLog log;
    WordProcessor processor{save.path().toStdString(), std::make_unique<SlowTableEngine>(300ms)};
    // Declared last so that it is destroyed first, before the log and the processor that it was
    // made with.
    std::unique_ptr<DdeServer> server;
};

TEST_F(EngineAnswersLaterTest, LaterCommandsWaitForTheAnswerWhileOtherConversationsGoOn) {
    std::atomic<bool> finished{false};
    std::vector<std::string> answers;
    // Written by the client thread and read only after join(), as `answers` is, so neither needs a
    // lock.
    std::chrono::steady_clock::duration titlesTook{};
    std::thread clients([&] {
        RawClient busy(socketPath);
        RawClient other(socketPath);
        ASSERT_TRUE(busy.connected() && other.connected());
        busy.send(FrameType::Initiate);
        busy.send(FrameType::Execute,
                  "[FileNewDefault][Insert \"a\tb\r1\t2\r\"][StartOfDocument 1]");
        // Sent at once, without waiting: the insert must come after the table.
        busy.send(FrameType::Execute, "[TableInsertTable .ConvertFrom = 1]");
        busy.send(FrameType::Execute, "[Insert \"after\"]");
        busy.send(FrameType::Execute, "[FileSave]");
        // This answers the Initiate. The four Execute frames are answered in the loop further
        // down, which makes five answers for five frames.
        auto first = busy.receive();
        ASSERT_TRUE(first && first->type == FrameType::Accepted);
        // While the table takes its time, another conversation is answered.
        const auto asked = std::chrono::steady_clock::now();
        other.send(FrameType::WindowTitles);
        const auto titles = other.receive();
        titlesTook = std::chrono::steady_clock::now() - asked;
        ASSERT_TRUE(titles && titles->type == FrameType::Accepted);
        for (int i = 0; i < 4; ++i) {
            const auto frame = busy.receive();
            ASSERT_TRUE(frame.has_value());
            answers.push_back(std::string(1, static_cast<char>(frame->type)) + frame->payload);
        }
        // An ASSERT that fails in this lambda ends the thread before this line. Then serveUntil()
        // runs to its deadline and reports it, and join() still returns.
        finished = true;
    });
    serveUntil(finished);
    clients.join();
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(answers[0], "A");
    EXPECT_EQ(answers[1], "A");
    EXPECT_EQ(answers[2], "A");
    // The answer to the save carries the path of the new file after the type letter; the other
    // three have no payload.
    EXPECT_EQ(answers[3], "A" + save.filePath("Document1.docx").toStdString());
    // The limit lies below the engine's delay of 300 ms, so an answer held back for the whole
    // table step would exceed it.
    EXPECT_LT(titlesTook, 250ms) << "the window titles waited for the other conversation's table";
    const DocumentContent& content = processor.activeDocument()->content();
    EXPECT_EQ(content.text, "a\tb\r1\t2\rafter");
    ASSERT_EQ(content.tables.size(), 1u);
    // The two lines "a\tb\r" and "1\t2\r" have four characters each, so the table ends at 8, just
    // where "after" begins.
    EXPECT_EQ(content.tables[0].end, 8u) << "the later insert went into the table";
}

TEST_F(EngineAnswersLaterTest, AClientThatHangsUpWhileWaitingIsLetGo) {
    std::atomic<bool> finished{false};
    std::thread client([&] {
        {
            RawClient gone(socketPath);
            gone.send(FrameType::Initiate);
            gone.send(FrameType::Execute, "[FileNewDefault][Insert \"x\r\"][StartOfDocument 1]");
            gone.send(FrameType::Execute, "[TableInsertTable]");
            // Reads only the answer to the Initiate, so the connection closes with the table
            // command still unanswered.
            ASSERT_TRUE(gone.receive().has_value());
        } // hangs up before the table is answered
        RawClient next(socketPath);
        next.send(FrameType::Initiate);
        next.send(FrameType::Execute, "[FileNewDefault]");
        // The first answer is for the Initiate and the second for the new document. Both must
        // arrive although the first client's table may still be pending.
        ASSERT_TRUE(next.receive().has_value());
        const auto made = next.receive();
        ASSERT_TRUE(made && made->type == FrameType::Accepted);
        finished = true;
    });
    serveUntil(finished);
    client.join();
    // The answer that came for no one changed nothing else.
    QDeadlineTimer settle(500);
    // Runs for 500 ms, longer than the engine's delay of 300 ms, so that the late table answer
    // arrives while the server still exists.
    while (!settle.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // One document from each client: the one whose client hung up stays open. Both connections are
    // gone, since the second client closed its own when its thread ended.
    EXPECT_EQ(processor.documentCount(), 2u);
    EXPECT_EQ(server->openConnections(), 0u);
}

} // namespace
} // namespace winword
