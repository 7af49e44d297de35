// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ScriptPrograms.h"

#include "host/desktop/Desktop.h"

namespace app {

bool ScriptPrograms::execute(const std::string& command) {
    if (host::system::programIdentity(command) != "WINWORD") {
        return programs_.execute(command);
    }
    return programs_.execute(command + " --idle-exit " + std::to_string(kWinwordIdleExit.count()));
}

ScriptProgramsInstalled::ScriptProgramsInstalled(const std::string& workDir)
    : processes_(host::system::ProgramPlaces::ofThisProcess(workDir)) {
    host::system::Desktop::install({.programs = &programs_});
}

ScriptProgramsInstalled::~ScriptProgramsInstalled() {
    host::system::Desktop::install({});
}

} // namespace app
