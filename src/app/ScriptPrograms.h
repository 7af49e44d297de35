// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/system/ProgramStarter.h"

#include <chrono>

namespace app {

// How long a winword that the export command started, and that shows no window, waits
// without any conversation before it ends (once its documents are saved).
inline constexpr std::chrono::seconds kWinwordIdleExit{60};

// Starts programs for the export command as `programs` does, but tells a winword to end
// itself once it is idle: without a display no one would ever close it. (With a window it
// stays for the person who sees it.)
class ScriptPrograms final : public host::system::ProgramStarter {
public:
    explicit ScriptPrograms(host::system::ProgramStarter& programs) : programs_(programs) {}
    bool execute(const std::string& command) override;

private:
    host::system::ProgramStarter& programs_;
};

// The program start of the export command, installed for as long as this lives: programs are
// found as the host finds them (beside it, in `workDir`, on the search path) and started
// through ScriptPrograms.
class ScriptProgramsInstalled {
public:
    explicit ScriptProgramsInstalled(const std::string& workDir);
    ~ScriptProgramsInstalled();
    ScriptProgramsInstalled(const ScriptProgramsInstalled&) = delete;
    ScriptProgramsInstalled& operator=(const ScriptProgramsInstalled&) = delete;

private:
    host::system::ProcessStarter processes_;
    ScriptPrograms programs_{processes_};
};

} // namespace app
