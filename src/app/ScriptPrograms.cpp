// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ScriptPrograms.h"

#include "host/system/ProgramStarter.h"

namespace app {

bool ScriptPrograms::start(const std::string& command) {
    if (host::system::programIdentity(command) != "WINWORD") {
        return programs_.start(command);
    }
    return programs_.start(command + " --idle-exit " + std::to_string(kWinwordIdleExit.count()));
}

} // namespace app
