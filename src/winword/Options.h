// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/dde/UserSettings.h"
#include "winword/Page.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace winword {

struct Options {
    std::string saveFolder; // Empty: the user's documents folder.
    std::string logFile;
    bool headless = false;
    bool platformGiven = false; // Qt's -platform NAME, passed on to Qt for the window
    // Without a window: end once every document is saved and no conversation has come for
    // this long. Nothing: serve until told to end.
    std::optional<std::chrono::milliseconds> idleExit;
    // How often the socket file is looked at, besides at each title query.
    std::chrono::milliseconds socketCheckInterval{1000};
    // The paper of every new document; nothing: the user's locale decides.
    std::optional<Paper> paper;
    // The document engine --engine names; nothing: the user's setting decides.
    std::optional<host::dde::WordProcessor> engine;
    bool help = false;
    bool version = false;
};

// The LibreOffice program that the writer engine starts, when not the one it was built for.
inline constexpr const char* kLibreOfficeVariable = "WINWORD_LIBREOFFICE";
// How many seconds a call into LibreOffice may take before the writer engine gives it up, when
// not its usual 120 (a second more for every 16 KiB of the document's text either way).
inline constexpr const char* kWriterCallLimitVariable = "WINWORD_WRITER_CALL_LIMIT";
// For tests: the quiet time of --idle-exit in milliseconds, in place of the option's seconds, so
// that a test of the idle exit waits a fraction of a second.
inline constexpr const char* kIdleExitMillisecondsVariable = "WINWORD_IDLE_EXIT_MS";
// For tests: how many milliseconds apart the socket file is looked at, in place of a second, so
// that a test of a socket file taken away waits a fraction of a second for winword to listen anew.
inline constexpr const char* kSocketCheckVariable = "WINWORD_SOCKET_CHECK_MS";

// Reads the command line (without the program's name); the save folder falls back to
// $WINWORD_SAVE_DIR. Gives nothing (and the reason) for an unknown option, a missing value or
// a bad one. Needs no application object.
std::optional<Options> parseOptions(const std::vector<std::string>& arguments, std::string* error);

std::string usage();
std::string helpText();
std::string versionText();

} // namespace winword
