// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/dde/UserSettings.h"
#include "host/system/ProgramStarter.h"

#include <chrono>
#include <optional>

namespace app {

// How long a winword that the export command started, and that shows no window, waits
// without any conversation before it ends (once its documents are saved).
inline constexpr std::chrono::seconds kWinwordIdleExit{60};

// Starts programs for the export command as `programs` does, but tells a winword to end
// itself once it is idle: without a display no one would ever close it. (With a window it
// stays for the person who sees it.)
// A word processor named on the command line goes to winword as its engine.
class ScriptPrograms final : public host::system::ProgramStarter {
public:
    explicit ScriptPrograms(host::system::ProgramStarter& programs,
                            std::optional<host::dde::WordProcessor> engine = {})
        : programs_(programs), engine_(engine) {}
    bool start(const std::string& command) override;

private:
    host::system::ProgramStarter& programs_;
    std::optional<host::dde::WordProcessor> engine_;
};

} // namespace app
