// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "winword/DdeServer.h"

#include "host/dde/UnixSocket.h"
#include "host/system/Text.h"
#include "winword/FrameLog.h"

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/socket.h>
#include <utility>

namespace winword {

using host::dde::FrameDecoder;
using host::dde::FrameType;
using host::dde::FrameView;

namespace {
// Reading pauses while this much of a client's answers waits to be sent.
constexpr std::size_t kMaxPendingAnswers = 1 << 20;
// Reads per wake-up, so that one busy client does not starve the others.
constexpr int kReadsPerWake = 16;
// How long the last answers of a closed connection may wait for a peer that does not read them.
constexpr std::chrono::milliseconds kLingerLimit{10000};

// A refusal is a text for people, and may quote a command or a file name of up to a whole
// frame: past this its middle goes, so that the answer fits a frame and keeps both its cause
// and its end (where the document went instead).
constexpr std::size_t kMaxRefusal = 64 * 1024;

bool isSystemTopic(std::string_view topic) {
    if (topic.empty()) {
        return true;
    }
    constexpr std::string_view system = "system";
    if (topic.size() != system.size()) {
        return false;
    }
    for (std::size_t i = 0; i < topic.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(topic[i])) != system[i]) {
            return false;
        }
    }
    return true;
}
} // namespace

struct DdeServer::Client {
    ConversationId id = 0;
    host::dde::UniqueFd fd;
    std::unique_ptr<QSocketNotifier> reader;
    std::unique_ptr<QSocketNotifier> writer;
    FrameDecoder decoder{FrameDecoder::Accepts::ClientFrames};
    std::string pending;
    bool initiated = false;
    bool closing = false;
    bool terminated = false; // the conversation ended with T, not broken off
    // A command whose answer the engine gives later: the conversation's next frames wait.
    bool awaiting = false;
    std::string awaitedCommand;
};

DdeServer::DdeServer(host::dde::UniqueFd listener, WordProcessor& processor, FrameLog& log,
                     QObject* parent)
    : QObject(parent), processor_(processor), log_(log) {
    listenOn(std::move(listener));
}

void DdeServer::listenOn(host::dde::UniqueFd listener) {
    stopListening();
    listener_ = std::move(listener);
    listenNotifier_ = new QSocketNotifier(listener_.get(), QSocketNotifier::Read, this);
    connect(listenNotifier_, &QSocketNotifier::activated, this, [this] { acceptAll(); });
}

DdeServer::~DdeServer() = default;

void DdeServer::stopListening() {
    if (listenNotifier_ != nullptr) {
        listenNotifier_->setEnabled(false);
        delete listenNotifier_;
        listenNotifier_ = nullptr;
    }
    listener_.reset();
}

void DdeServer::acceptAll() {
    for (;;) {
        host::dde::UniqueFd fd(
            ::accept4(listener_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!fd.valid()) {
            return; // EAGAIN: nothing more waiting.
        }
        const ConversationId id = nextId_++;
        if (!host::dde::peerIsSameUser(fd.get())) {
            log_.event(id, "refused: the peer runs as another user");
            continue;
        }
        auto client = std::make_unique<Client>();
        client->id = id;
        client->fd = std::move(fd);
        client->reader = std::make_unique<QSocketNotifier>(client->fd.get(), QSocketNotifier::Read);
        client->writer =
            std::make_unique<QSocketNotifier>(client->fd.get(), QSocketNotifier::Write);
        client->writer->setEnabled(false);
        connect(client->reader.get(), &QSocketNotifier::activated, this, [this, id] {
            if (auto it = clients_.find(id); it != clients_.end()) {
                readFrom(*it->second);
            }
        });
        connect(client->writer.get(), &QSocketNotifier::activated, this, [this, id] {
            if (auto it = clients_.find(id); it != clients_.end()) {
                writeTo(*it->second);
            }
        });
        log_.event(id, "connected");
        clients_.emplace(id, std::move(client));
        emit connectionOpened();
    }
}

std::size_t DdeServer::openConnections() const {
    return static_cast<std::size_t>(
        std::count_if(clients_.begin(), clients_.end(),
                      [](const auto& entry) { return !entry.second->closing; }));
}

void DdeServer::readFrom(Client& client) {
    // A pipelined client sends many frames to a write: each wake-up takes in what has come,
    // runs every whole frame and sends all their answers in one write.
    char buffer[65536];
    for (int round = 0; round < kReadsPerWake && !client.closing && !client.awaiting; ++round) {
        const ssize_t got = ::recv(client.fd.get(), buffer, sizeof buffer, 0);
        if (got == 0) {
            drop(client, client.decoder.midFrame() ? "ended in the middle of a frame"
                                                   : "the client hung up");
            break;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                drop(client, std::string("receive failed: ") + std::strerror(errno));
            }
            break;
        }
        client.decoder.feed(std::string_view(buffer, static_cast<std::size_t>(got)));
        if (!handleDecoded(client) || static_cast<std::size_t>(got) < sizeof buffer) {
            break; // a short read was most likely all there was: the next wake-up tells
        }
    }
    finishTurn(client);
}

void DdeServer::finishTurn(Client& client) {
    if (!client.closing) {
        writeTo(client);
    }
    if (documentsChanged_) {
        documentsChanged_ = false;
        emit documentsChanged();
    }
}

bool DdeServer::handleDecoded(Client& client) {
    while (!client.closing && !client.awaiting) {
        const auto frame = client.decoder.nextView();
        if (!frame) {
            break;
        }
        handle(client, *frame);
    }
    if (client.closing) {
        return false;
    }
    if (client.awaiting) {
        client.reader->setEnabled(false);
        return false;
    }
    if (client.decoder.failed()) {
        drop(client, "broken frame: " + client.decoder.error());
        return false;
    }
    if (client.pending.size() > kMaxPendingAnswers) {
        client.reader->setEnabled(false);
        return false;
    }
    return true;
}

void DdeServer::answerLater(ConversationId id, const WordProcessor::Result& result) {
    const auto it = clients_.find(id);
    if (it == clients_.end() || it->second->closing) {
        return;
    }
    Client& client = *it->second;
    client.awaiting = false;
    log_.frame(client.id, static_cast<char>(FrameType::Execute), client.awaitedCommand,
               static_cast<char>(result.accepted ? FrameType::Accepted : FrameType::Refused),
               result.accepted ? result.answer : result.reason);
    client.awaitedCommand.clear();
    answer(client, result.accepted ? FrameType::Accepted : FrameType::Refused,
           result.accepted ? result.answer : result.reason);
    documentsChanged_ = true;
    if (!client.closing && handleDecoded(client)) {
        client.reader->setEnabled(true);
    }
    finishTurn(client);
}

void DdeServer::handle(Client& client, const FrameView& frame) {
    const char type = static_cast<char>(frame.type);
    auto reply = [&](FrameType answerType, const std::string& payload = {},
                     const std::string& note = {}) {
        log_.frame(client.id, type, frame.payload, static_cast<char>(answerType),
                   note.empty() ? payload : note);
        answer(client, answerType, payload);
    };
    switch (frame.type) {
    case FrameType::Initiate:
        if (client.initiated) {
            reply(FrameType::Refused, {}, "a conversation is already open");
        } else if (!isSystemTopic(frame.payload)) {
            reply(FrameType::Refused, {}, "unknown topic");
        } else {
            client.initiated = true;
            reply(FrameType::Accepted);
        }
        return;
    case FrameType::Execute: {
        if (!client.initiated) {
            reply(FrameType::Refused, {}, "no conversation: send I first");
            return;
        }
        Running running{client.id, std::nullopt};
        Running* const outer = std::exchange(running_, &running);
        processor_.execute(client.id, frame.payload,
                           [this, id = client.id](WordProcessor::Result result) {
                               if (running_ != nullptr && running_->id == id && !running_->result) {
                                   running_->result = std::move(result);
                               } else {
                                   answerLater(id, result);
                               }
                           });
        running_ = outer;
        documentsChanged_ = true;
        if (!running.result) {
            client.awaiting = true;
            client.awaitedCommand = frame.payload;
            return;
        }
        // The answer carries the reason of a refusal, or what an accepted command gives back.
        const WordProcessor::Result& result = *running.result;
        reply(result.accepted ? FrameType::Accepted : FrameType::Refused,
              result.accepted ? result.answer : result.reason);
        return;
    }
    case FrameType::WindowTitles: {
        emit titlesAsked();
        std::string titles;
        for (const auto& title : processor_.windowTitles()) {
            titles += title;
            titles += '\n';
        }
        reply(FrameType::Accepted, titles);
        return;
    }
    case FrameType::Terminate:
        reply(FrameType::Accepted);
        client.terminated = true;
        drop(client, "conversation terminated");
        return;
    default:
        return; // The decoder lets no other type through.
    }
}

void DdeServer::answer(Client& client, FrameType type, const std::string& payload) {
    // Sent with the answers of the other frames of this wake-up (readFrom).
    host::dde::appendFrame(client.pending, type,
                           type == FrameType::Refused && payload.size() > kMaxRefusal
                               ? host::system::withoutItsMiddle(payload, kMaxRefusal)
                               : payload);
}

void DdeServer::writeTo(Client& client) {
    while (!client.pending.empty()) {
        const ssize_t sent = ::send(client.fd.get(), client.pending.data(), client.pending.size(),
                                    MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            client.pending.erase(0, static_cast<std::size_t>(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            client.writer->setEnabled(true);
            return;
        }
        if (!client.closing) {
            drop(client, std::string("send failed: ") + std::strerror(errno));
        } else {
            client.pending.clear();
            client.writer->setEnabled(false);
            forget(client.id, std::chrono::milliseconds(0));
        }
        return;
    }
    client.writer->setEnabled(false);
    if (client.closing) {
        forget(client.id, std::chrono::milliseconds(0));
        return;
    }
    if (!client.closing && !client.awaiting && !client.reader->isEnabled()) {
        client.reader->setEnabled(true);
    }
}

void DdeServer::forget(ConversationId id, std::chrono::milliseconds after) {
    // The notifier that called us may still be on the stack: remove the client afterwards.
    QTimer::singleShot(after, this, [this, id] { clients_.erase(id); });
}

void DdeServer::drop(Client& client, const std::string& reason) {
    if (client.closing) {
        return;
    }
    client.closing = true;
    // The answers of this wake-up go out first, the answer to a terminate among them: what the
    // socket does not take at once follows as the peer reads, for a while.
    client.reader->setEnabled(false);
    writeTo(client);
    log_.event(client.id, "closed: " + reason);
    const ConversationId id = client.id;
    const bool initiated = client.initiated;
    const ConversationEnd end =
        client.terminated ? ConversationEnd::Terminated : ConversationEnd::Broken;
    if (!client.pending.empty()) {
        forget(id, kLingerLimit);
    }
    if (initiated) {
        emit conversationEnded(id, end);
    }
}

} // namespace winword
