// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/dde/UserSettings.h"

#include <optional>
#include <string>
#include <vector>

namespace app {

// ddexport [--work DIR]
// ddexport export TABLE [--fields NAME,NAME,...] [--work DIR] [--out FILE.docx|-] [--progress]
//                       [--word-processor winword|writer]
struct CommandLine {
    bool help = false;    // -h, --help: the help text, and nothing else is done
    bool version = false; // --version
    bool exportCommand = false;
    std::string workDir; // "" is the current directory; a path's bytes as given
    std::string table;
    std::optional<std::vector<std::string>> fields; // nothing: every field the table offers
    std::string out;       // "" when no copy is asked for; the name's bytes as given
    bool progress = false; // the progress line also when standard error is no terminal
    // The word processor that the winword this run starts drives; nothing: the setting's.
    std::optional<host::dde::WordProcessor> wordProcessor;
    bool platformGiven = false; // Qt's -platform NAME, which the form's window passes on to Qt
};

// The command line (without the program's name), or nothing with the reason in `error`. Needs
// no application object, so that help, version and errors need no display.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& arguments,
                                            std::string& error);
// The two usage lines.
std::string usage();
// The usage lines, then what every option means.
std::string helpText();
// "ddexport 0.1", then the copyright and the licence
std::string versionText();

} // namespace app
