#include "winword/Options.h"

#include <cstdlib>

namespace winword {

std::optional<Options> parseOptions(const std::vector<std::string>& arguments, std::string* error) {
    Options options;
    if (const char* folder = std::getenv(kSaveFolderVariable); folder != nullptr) {
        options.saveFolder = folder;
    }
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        auto value = [&](std::string& target) {
            if (i + 1 >= arguments.size()) {
                *error = argument + " needs a value";
                return false;
            }
            target = arguments[++i];
            return true;
        };
        if (argument == "--save-dir") {
            if (!value(options.saveFolder)) {
                return std::nullopt;
            }
        } else if (argument == "--log") {
            if (!value(options.logFile)) {
                return std::nullopt;
            }
        } else if (argument == "--headless") {
            options.headless = true;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else {
            *error = "unknown option " + argument;
            return std::nullopt;
        }
    }
    return options;
}

const char* usage() {
    return "usage: winword [--save-dir DIR] [--log FILE] [--headless]\n"
           "Serves the DDE service WINWORD and saves every new document as DocumentN.docx\n"
           "in DIR (default: $WINWORD_SAVE_DIR, else the documents folder).\n"
           "  --save-dir DIR  where documents are saved\n"
           "  --log FILE      log every frame received and its answer\n"
           "  --headless      show no window (also when there is no display)\n";
}

} // namespace winword
