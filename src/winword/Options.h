#pragma once

#include <optional>
#include <string>
#include <vector>

namespace winword {

struct Options {
    std::string saveFolder; // Empty: the user's documents folder.
    std::string logFile;
    bool headless = false;
    bool help = false;
};

inline constexpr const char* kSaveFolderVariable = "WINWORD_SAVE_DIR";

// Reads the command line; the save folder falls back to $WINWORD_SAVE_DIR. Gives nothing
// (and the reason) for an unknown option or a missing value.
std::optional<Options> parseOptions(const std::vector<std::string>& arguments, std::string* error);

const char* usage();

} // namespace winword
