// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The host's `dde` variable: a conversation with a DDE server, for form code.

#include "host/dde/Channel.h"

#include <cstdint>
#include <string>

namespace host::ui {
class Object;
}

namespace host::system {

// For tests: how many milliseconds a running server whose socket file was taken away has to
// listen anew, in place of 4 s, so that a test of one that never does waits a fraction of it.
inline constexpr const char* kLostSocketGraceVariable = "DDEXPORT_LOST_SOCKET_GRACE_MS";
// Reads kLostSocketGraceVariable, once at the program's start: false (and the reason) when it
// is set to anything but a whole number of milliseconds, at least 1.
bool takeLostSocketGraceFromEnvironment(std::string* problem);
// For tests: how many milliseconds the server may take to answer a command, in place of the
// word processor's own bound (see host::dde::answerTimeFor), so that a test of a server that
// stops answering waits a fraction of it. The save keeps its own bound.
inline constexpr const char* kAnswerLimitVariable = "DDEXPORT_ANSWER_MS";
// Reads kAnswerLimitVariable, once at the program's start, as the grace above.
bool takeAnswerLimitFromEnvironment(std::string* problem);

class Dde {
public:
    // `context` is the object whose handler holds the channel: waits yield through it.
    explicit Dde(const host::ui::Object& context);

    // True when the server of `service` took the conversation. A server that this host started
    // a moment ago gets a few seconds to come up, with the host yielding meanwhile.
    bool open(const std::string& service, const std::string& topic = {});
    // True when the server accepted the command.
    bool execute(const std::string& command);
    // Sends the command without waiting for its answer (see host::dde::Channel::post); false
    // when it was never sent or the link is lost. posted() counts what the answers said.
    bool post(const std::string& command);
    // Waits for the answers of everything posted; false when the link was lost meanwhile.
    bool drain() { return channel_.drain(); }
    const host::dde::PostedCommands& posted() const { return channel_.posted(); }
    void close();
    bool isOpen() const { return channel_.isOpen(); }
    // The conversation itself, for callers that need its time limit or its answers' texts.
    host::dde::Channel& channel() { return channel_; }
    // The bytes of every command executed so far: what the server holds of this conversation.
    std::uint64_t bytesExecuted() const { return bytesExecuted_; }
    // Why the last call failed (see host::dde::ChannelError).
    host::dde::ChannelError lastErrorKind() const { return channel_.lastErrorKind(); }
    const std::string& lastError() const { return channel_.lastError(); }

private:
    const host::ui::Object& context_;
    host::dde::Channel channel_;
    std::uint64_t bytesExecuted_ = 0;
};

} // namespace host::system
