// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/desktop/Dde.h"

#include "host/dde/UserSettings.h"
#include "host/desktop/Desktop.h"
#include "host/system/TestBound.h"
#include "host/ui/Object.h"

#include <algorithm>
#include <chrono>
#include <optional>

namespace host::system {

namespace {
using namespace std::chrono_literals;
// A server that this host started has this long to come up (winword listens within a few
// tens of milliseconds; a loaded machine, or one running a sanitizer build, takes longer).
constexpr auto startGrace = 10s;
// A running server whose socket file was taken away listens anew at its next check of the
// socket, once a second: a few of those, not the whole grace of a start.
constexpr auto lostSocketGrace = 4s;
constexpr auto retryPause = 25ms;
std::optional<std::int64_t> givenLostSocketGrace; // milliseconds
std::optional<std::int64_t> givenAnswerLimit;     // milliseconds
} // namespace

bool takeAnswerLimitFromEnvironment(std::string* problem) {
    return testBoundFromEnvironment(kAnswerLimitVariable, "milliseconds", givenAnswerLimit,
                                    problem);
}

bool takeLostSocketGraceFromEnvironment(std::string* problem) {
    return testBoundFromEnvironment(kLostSocketGraceVariable, "milliseconds", givenLostSocketGrace,
                                    problem);
}

Dde::Dde(const host::ui::Object& context) : context_(context) {
    channel_.setAnswerTimeout(givenAnswerLimit
                                  ? std::chrono::milliseconds(*givenAnswerLimit)
                                  : host::dde::answerTimeFor(host::dde::wordProcessorInUse()));
}

bool Dde::open(const std::string& service, const std::string& topic) {
    if (channel_.open(service, topic)) {
        return true;
    }
    // Only a server that is not up yet is worth waiting for: a folder open to others, a path
    // too long or a server of another user stays what it is.
    if (channel_.lastErrorKind() != host::dde::ChannelError::NoServer ||
        !startedWithin(context_, service, startGrace)) {
        return false;
    }
    using Clock = std::chrono::steady_clock;
    const std::chrono::milliseconds lostSocket =
        givenLostSocketGrace ? std::chrono::milliseconds(*givenLostSocketGrace) : lostSocketGrace;
    const auto deadline = Clock::now() + (channel_.serverLostItsSocket() ? lostSocket : startGrace);
    const auto answerTimeout = channel_.answerTimeout();
    bool opened = false;
    while (!opened && Clock::now() < deadline &&
           channel_.lastErrorKind() == host::dde::ChannelError::NoServer) {
        context_.sleep(static_cast<int32_t>(retryPause.count()));
        // The last try gets what is left of the grace, not a whole answer time on top of it.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        channel_.setAnswerTimeout(std::clamp(left, std::chrono::milliseconds(1), answerTimeout));
        opened = channel_.open(service, topic);
    }
    channel_.setAnswerTimeout(answerTimeout);
    return opened;
}

bool Dde::execute(const std::string& command) {
    bytesExecuted_ += command.size();
    return channel_.execute(command);
}

bool Dde::post(const std::string& command) {
    bytesExecuted_ += command.size();
    return channel_.post(command);
}

void Dde::close() {
    channel_.close();
}

} // namespace host::system
