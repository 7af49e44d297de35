// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace host::system {

// Where a program is looked for, in this order: beside the host's own executable, the working
// directory, then every directory of the search path. The working directory may hold files
// from others: a program there is taken only when it and the directory belong to this user
// (or root) and neither is writable by group or others; otherwise the search goes on.
struct ProgramPlaces {
    std::string exeDir;
    std::string workDir;
    std::vector<std::string> searchPath;

    // This process: its executable's directory, `workDir`, and $PATH.
    static ProgramPlaces ofThisProcess(const std::string& workDir);
};

// The file of a program named without regard to case or a ".EXE" ending ("WINWORD" finds
// "winword"); a name with a "/" is taken as a path (from the working directory).
std::optional<std::string> findProgram(const std::string& name, const ProgramPlaces& places);

// The program that a command names, as the search compares it: the first word, in upper case,
// without a ".EXE" ending ("winword.exe /n" gives "WINWORD").
std::string programIdentity(const std::string& command);

// Starts programs without waiting for their end.
class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // `command` is a program name, optionally followed by arguments. True once it has started;
    // raises Failure when it cannot be found or started.
    virtual bool start(const std::string& command) = 0;
};

class ProcessStarter final : public ProgramStarter {
public:
    explicit ProcessStarter(ProgramPlaces places) : places_(std::move(places)) {}
    bool start(const std::string& command) override;

private:
    ProgramPlaces places_;
};

// A test double: remembers each command; starts nothing; fails when told to.
class RecordingStarter final : public ProgramStarter {
public:
    bool start(const std::string& command) override;
    void failWith(std::string message) { failure_ = std::move(message); }
    const std::vector<std::string>& commands() const { return commands_; }

private:
    std::vector<std::string> commands_;
    std::optional<std::string> failure_;
};

} // namespace host::system
