// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace app {

// The file that `ddexport export --out` saves the document as, checked before anything is
// sent, so that a refusal costs neither the export nor a stray document.
struct OutFile {
    std::string path;    // absolute, without "." or ".." parts
    std::string problem; // empty when the file can be saved there
};

OutFile checkOutFile(const std::string& name);

} // namespace app
