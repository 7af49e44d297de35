#include "app/CommandLine.h"

namespace app {

namespace {

std::vector<std::string> splitFields(const std::string& list) {
    std::vector<std::string> names;
    std::string::size_type start = 0;
    while (true) {
        const auto comma = list.find(',', start);
        names.push_back(list.substr(start, comma - start));
        if (comma == std::string::npos) {
            return names;
        }
        start = comma + 1;
    }
}

} // namespace

const char* usage() {
    return "usage: ddexport [--work DIR]\n"
           "       ddexport export TABLE [--fields NAME,NAME,...] [--work DIR] [--out FILE.docx]\n";
}

std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& arguments,
                                            std::string& error) {
    CommandLine line;
    std::size_t i = 0;
    if (!arguments.empty() && arguments[0] == "export") {
        line.exportCommand = true;
        ++i;
    }
    for (; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "--work" || argument == "--fields" || argument == "--out") {
            if (!hasValue) {
                error = argument + " needs a value";
                return std::nullopt;
            }
            const std::string& value = arguments[++i];
            if (argument == "--work") {
                line.workDir = value;
            } else if (!line.exportCommand) {
                error = argument + " belongs to the export command";
                return std::nullopt;
            } else if (argument == "--fields") {
                line.fields = splitFields(value);
            } else {
                line.out = value;
            }
        } else if (line.exportCommand && line.table.empty() && !argument.starts_with("--")) {
            line.table = argument;
        } else {
            error = "unexpected argument: " + argument;
            return std::nullopt;
        }
    }
    if (line.exportCommand && line.table.empty()) {
        error = "the export command needs a table";
        return std::nullopt;
    }
    if (line.fields) {
        for (const std::string& name : *line.fields) {
            if (name.empty()) {
                error = "--fields holds an empty field name";
                return std::nullopt;
            }
        }
    }
    return line;
}

} // namespace app
