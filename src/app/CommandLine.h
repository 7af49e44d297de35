#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

// ddexport [--work DIR]
// ddexport export TABLE [--fields NAME,NAME,...] [--work DIR] [--out FILE.docx]
struct CommandLine {
    bool exportCommand = false;
    std::string workDir; // "" is the current directory
    std::string table;
    std::optional<std::vector<std::string>> fields; // nothing: every field the table offers
    std::string out;                                // "" when no copy is asked for
};

// The command line, or nothing with the reason in `error`.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& arguments,
                                            std::string& error);
const char* usage();

} // namespace app
