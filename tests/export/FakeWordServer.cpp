// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeWordServer.h"

#include "host/dde/Frame.h"
#include "host/dde/RuntimeDirectory.h"
#include "host/dde/UnixSocket.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace export_tests {

using namespace host::dde;

namespace {

// One send may take only part of a long answer, so this loops until all bytes are out. False means
// the connection no longer takes data, and the caller then drops that peer.
bool sendAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t sent = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (sent <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(sent);
    }
    return true;
}

} // namespace

FakeWordServer::FakeWordServer(std::function<bool(const std::string&)> refuse, long hangUpAfter,
                               AnswerText answerText)
    : refuse_(std::move(refuse)), answerText_(std::move(answerText)), hangUpAfter_(hangUpAfter) {
    const auto path = socketPath("WINWORD", CreateMode::CreateIfMissing);
    UniqueFd listener;
    // If the path or the socket cannot be had, no thread starts and listening() stays false. The
    // thread starts last because serve() reads listener_ from its first round.
    if (path && listenUnixSocket(*path, listener, lock_) == ListenResult::Listening) {
        listener_ = listener.release();
        listening_ = true;
        thread_ = std::thread([this] { serve(); });
    }
}

FakeWordServer::~FakeWordServer() {
    // serve() looks at this flag once a round. The descriptor is closed only after the join, since
    // the thread polls it until then.
    stop_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
    if (listener_ >= 0) {
        ::close(listener_);
    }
}

std::vector<std::string> FakeWordServer::commands() const {
    // Returns a copy made under the lock, so a test can read it while the server thread appends.
    std::lock_guard lock(mutex_);
    return commands_;
}

void FakeWordServer::serve() {
    struct Peer {
        UniqueFd fd;
        FrameDecoder decoder{FrameDecoder::Accepts::ClientFrames};
        long executed = 0;
    };
    std::vector<Peer> peers;
    while (!stop_) {
        // Entry 0 is the listener and entry i + 1 belongs to peers[i]. The list is rebuilt each
        // round because peers come and go.
        std::vector<pollfd> fds{{listener_, POLLIN, 0}};
        for (auto& peer : peers) {
            fds.push_back({peer.fd.get(), POLLIN, 0});
        }
        // The 20 ms timeout lets an idle server notice stop_.
        if (::poll(fds.data(), fds.size(), 20) <= 0) {
            continue;
        }
        // Only the peers that were polled; one accepted now waits for the next round.
        for (std::size_t i = 0; i + 1 < fds.size(); ++i) {
            if (fds[i + 1].revents == 0) {
                continue;
            }
            Peer& peer = peers[i];
            char buffer[4096];
            const ssize_t got = ::read(peer.fd.get(), buffer, sizeof buffer);
            if (got <= 0) {
                // Only the descriptor goes here; erasing the peer now would shift the indexes that
                // match fds.
                peer.fd.reset();
                continue;
            }
            peer.decoder.feed(std::string_view(buffer, static_cast<std::size_t>(got)));
            while (auto frame = peer.decoder.next()) {
                bool accept = true;
                std::string answer;
                if (frame->type == FrameType::Execute) {
                    // The lock also covers both callbacks, which run on the server thread, so they
                    // must not call commands(). A command is recorded before refuse_ decides, so
                    // refused ones are listed too.
                    std::lock_guard lock(mutex_);
                    commands_.push_back(frame->payload);
                    accept = !refuse_(frame->payload);
                    if (answerText_) {
                        answer = answerText_(frame->payload);
                    }
                } else if (frame->type == FrameType::WindowTitles) {
                    answer = "Microsoft Word - Document1\n";
                }
                const std::string reply =
                    encodeFrame(accept ? FrameType::Accepted : FrameType::Refused, answer);
                // A client that gave up waiting may be gone: no SIGPIPE for that. A long answer
                // goes out whole: the socket is blocking.
                if (!sendAll(peer.fd.get(), reply) ||
                    (frame->type == FrameType::Execute && ++peer.executed == hangUpAfter_)) {
                    // The reply goes out before the count is compared: with hangUpAfter_ 2, the
                    // second execute command is still answered, then the connection closes.
                    // Refused commands count as well.
                    peer.fd.reset();
                    break;
                }
            }
        }
        std::erase_if(peers, [](const Peer& peer) { return !peer.fd.valid(); });
        if ((fds[0].revents & POLLIN) != 0) {
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                peers.push_back(Peer{UniqueFd(fd)});
            }
        }
    }
}

} // namespace export_tests
