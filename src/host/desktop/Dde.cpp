#include "host/desktop/Dde.h"

#include "host/desktop/Desktop.h"
#include "host/ui/Object.h"

#include <chrono>

namespace host::system {

namespace {
using namespace std::chrono_literals;
// A server that this host started has this long to come up (winword listens within a few
// tens of milliseconds; a loaded machine, or one running a sanitizer build, takes longer).
constexpr auto startGrace = 10s;
constexpr auto retryPause = 25ms;
} // namespace

Dde::Dde(const host::ui::Object& context) : context_(context) {}

bool Dde::open(const std::string& service, const std::string& topic) {
    if (channel_.open(service, topic)) {
        return true;
    }
    if (!startedWithin(service, startGrace)) {
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + startGrace;
    while (std::chrono::steady_clock::now() < deadline) {
        context_.sleep(static_cast<int32_t>(retryPause.count()));
        if (channel_.open(service, topic)) {
            return true;
        }
    }
    return false;
}

bool Dde::execute(const std::string& command) {
    bytesExecuted_ += command.size();
    return channel_.execute(command);
}

void Dde::close() {
    channel_.close();
}

} // namespace host::system
