// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "winword/Document.h"
#include "winword/DocumentEngine.h"

#include <string>
#include <vector>

namespace winword {

struct SaveResult {
    bool ok = false;
    std::string path;  // The file written.
    std::string error; // Why nothing was written.
    // Where the document went instead when the save failed, or "" (see saveInFallback).
    std::string fallbackPath;
    // An unfinished document that held nothing worth keeping: nothing written, nothing lost.
    bool dropped = false;
};

// Saves `content` as `folder/baseName.docx`, or, when that file exists, as the first free
// `baseName (2).docx`, `baseName (3).docx`, ... No existing file is ever replaced: the
// package is written under a temporary name and then renamed into place only if the name is
// still free.
SaveResult saveUnderFreeName(const DocumentImage& image, const std::string& folder,
                             const std::string& baseName);

// Saves `image` as exactly `path`, in the format its extension names, refusing when that file
// exists.
SaveResult saveAs(const DocumentImage& image, const std::string& path);

// After `failed`, a save that did not happen: saves `image` (its rescue, see DocumentImage) as
// `baseName.docx` (or the next free name) in `fallbackFolder` instead (made and checked first, see
// FallbackFolder.h), and gives `failed` with the path written there (or the second failure added to
// its error).
SaveResult saveInFallback(const DocumentImage& image, const std::string& fallbackFolder,
                          const std::string& baseName, SaveResult failed);

// Keeps a document that was never finished as `baseName (incomplete).docx` (or the next free
// name) in `fallbackFolder` (made and checked first): never where whole documents go. Its
// rescue is written once the image cannot be (see DocumentImage).
SaveResult saveIncomplete(const DocumentImage& image, const std::string& fallbackFolder,
                          const std::string& baseName);

// Removes the temporary files that a winword killed during a save left in `folder`: only those
// named as winword names them, owned by this user, of a process that is no longer running.
// Gives the files removed.
std::vector<std::string> removeAbandonedTemporaries(const std::string& folder);

// The same for the content of winword's own model, written as .docx.
SaveResult saveUnderFreeName(const DocumentContent& content, const std::string& folder,
                             const std::string& baseName);
SaveResult saveAs(const DocumentContent& content, const std::string& path);
SaveResult saveInFallback(const DocumentContent& content, const std::string& fallbackFolder,
                          const std::string& baseName, SaveResult failed);

// True when `folder/baseName.docx` exists.
bool docxNameTaken(const std::string& folder, const std::string& baseName);

} // namespace winword
