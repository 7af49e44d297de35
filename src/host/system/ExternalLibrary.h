// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLibrary;

namespace host::system {

// Where run-time libraries are looked for, in order: the directories of LD_LIBRARY_PATH and
// PATH (the search path), the working directory, beside the host's executable, then in the
// programs' own library folder of an install (../lib/ddexport from the executable's folder). Pass
// the same working directory to the library as its `ownFilesDir`.
std::vector<std::string> libraryPlaces(const std::string& workDir);

// A shared library loaded at run time by file name from a list of directories, on first use.
// When it cannot be found or loaded, `onMissing` hears of it once and every symbol is null.
// In `ownFilesDir` (the working directory, which may hold files from others) the library is
// taken only when it and the directory belong to this user (or root) and neither is writable
// by group or others; otherwise the next place is tried.
class ExternalLibrary {
public:
    using Report = std::function<void(const std::string&)>;

    ExternalLibrary(std::string fileName, std::vector<std::string> places, Report onMissing,
                    std::string ownFilesDir = {});
    ~ExternalLibrary();
    ExternalLibrary(const ExternalLibrary&) = delete;
    ExternalLibrary& operator=(const ExternalLibrary&) = delete;

    void* resolve(const char* symbol);
    bool isLoaded();
    const std::string& loadedFrom() const { return path_; }

private:
    bool load();

    std::string fileName_;
    std::vector<std::string> places_;
    Report onMissing_;
    std::string ownFilesDir_;
    std::unique_ptr<QLibrary> library_;
    std::string path_;
    bool tried_ = false;
};

// The pointer library: `Cursor(shape)` of libcursors.so sets the mouse pointer (3 DropOk,
// 4 MoveItem) until the next change. Without the library every call does nothing.
class CursorLibrary {
public:
    static constexpr uint16_t DropOk = 3;
    static constexpr uint16_t MoveItem = 4;
    static constexpr const char* fileName = "libcursors.so";
    static constexpr const char* missingMessage =
        "libcursors.so must be on your path or in the working dir; dragging uses the standard "
        "pointer.";

    CursorLibrary(std::vector<std::string> places, ExternalLibrary::Report onMissing,
                  std::string ownFilesDir = {});
    uint16_t cursor(uint16_t shape);

private:
    ExternalLibrary library_;
    using CursorFunction = uint16_t (*)(uint16_t);
    CursorFunction function_ = nullptr;
    bool resolved_ = false;
};

} // namespace host::system
