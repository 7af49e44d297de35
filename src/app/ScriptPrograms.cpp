// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ScriptPrograms.h"

#include "host/system/ProgramStarter.h"

namespace app {

bool ScriptPrograms::start(const std::string& command) {
    if (host::system::programIdentity(command) != "WINWORD") {
        return programs_.start(command);
    }
    // The options follow whatever the command already holds, so it gains " --idle-exit 60";
    // --engine comes after that only when the constructor was given a word processor.
    std::string started = command + " --idle-exit " + std::to_string(kWinwordIdleExit.count());
    if (engine_) {
        started += std::string(" --engine ") + host::dde::wordProcessorName(*engine_);
    }
    return programs_.start(started);
}

} // namespace app
