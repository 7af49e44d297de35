// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace winword {

// The WordBasic statements winword runs. Each arrives in square brackets; keywords and
// argument names compare without regard to case.
struct FileNewDefault {};

struct Insert {
    // Everything between the quotes, byte for byte; no escapes. A view into the command.
    std::string_view text;
};

struct StartOfDocument {
    bool extendSelection = false;
};

struct TableInsertTable {
    std::optional<int> numColumns;
    std::optional<int> numRows;
};

struct FileSaveAs {
    std::string name;
};

// Saves the document under its own name in the save folder (the first free one).
struct FileSave {};

// The document's summary: its title, which the saved file carries in its properties.
struct FileSummaryInfo {
    std::string title;
};

// Closes the document as one that was never finished (its export was interrupted): it is kept
// in the fallback folder as "DocumentN (incomplete).docx", or dropped when it holds no more
// than its first paragraph (the header line); never saved as a whole document.
struct FileCloseIncomplete {};

using Statement = std::variant<FileNewDefault, Insert, StartOfDocument, TableInsertTable,
                               FileSaveAs, FileSave, FileSummaryInfo, FileCloseIncomplete>;

struct ParsedCommand {
    std::vector<Statement> statements;
    std::string error; // Empty when the whole command is well formed.
    bool ok() const { return error.empty(); }
};

// Parses a command of one or more bracketed statements. A command with any malformed or
// unknown statement yields none at all, so that nothing of it runs. The statements' views
// are into `command`, which must outlive them.
ParsedCommand parseCommand(std::string_view command);
// The same into `parsed`, whose room is used again.
void parseCommand(std::string_view command, ParsedCommand& parsed);

} // namespace winword
