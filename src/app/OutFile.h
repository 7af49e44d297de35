// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app {

// The name `--out -`: the document goes to standard output.
inline constexpr std::string_view kStandardOutput = "-";

// The extensions, with their dot and in lower case, of the files that the word processor
// `engine` writes ("" is winword's own engine, which writes .docx only).
std::vector<std::string> writableExtensions(std::string_view engine = {});

// The file that `ddexport export --out` saves the document as, checked before anything is
// sent, so that a refusal costs neither the export nor a stray document.
struct OutFile {
    std::string path;            // absolute, without "." or ".." parts
    std::string problem;         // empty when the file can be saved there
    bool standardOutput = false; // `--out -`: no file of its own, standard output
};

// Checks `name` as a file to be made, whose extension (in any letter case) is one of
// `extensions`. "-" stands for standard output, which must not be a terminal.
OutFile checkOutFile(const std::string& name,
                     const std::vector<std::string>& extensions = writableExtensions());

} // namespace app
