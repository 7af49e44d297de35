#pragma once

// The host's `dde` variable: a conversation with a DDE server, for form code.

#include "host/dde/Channel.h"

#include <string>

namespace host::ui {
class Object;
}

namespace host::system {

class Dde {
public:
    // `context` is the object whose handler holds the channel: waits yield through it.
    explicit Dde(const host::ui::Object& context);

    // True when the server of `service` took the conversation. A server that this host started
    // a moment ago gets a few seconds to come up, with the host yielding meanwhile.
    bool open(const std::string& service, const std::string& topic = {});
    // True when the server accepted the command.
    bool execute(const std::string& command);
    void close();
    bool isOpen() const { return channel_.isOpen(); }

private:
    const host::ui::Object& context_;
    host::dde::Channel channel_;
};

} // namespace host::system
