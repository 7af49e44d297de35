// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The host's window list, program start, file browser and pointer library, as form code calls
// them: through the desktop and the session of the runtime that the calling object runs on.

#include "host/system/FileBrowser.h"
#include "host/system/ProgramStarter.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace host::ui {
class Object;
}
namespace host::data {
class Session;
}

namespace host::system {

class CursorLibrary;

// The window titles that the DDE servers report.
class ServerTitles {
public:
    virtual ~ServerTitles() = default;
    virtual std::vector<std::string> titles() const = 0;
};

// Asks every live server of this user.
class LiveServerTitles final : public ServerTitles {
public:
    std::vector<std::string> titles() const override;
};

// A test double: the titles it is given.
class FixedServerTitles final : public ServerTitles {
public:
    explicit FixedServerTitles(std::vector<std::string> titles) : titles_(std::move(titles)) {}
    std::vector<std::string> titles() const override { return titles_; }

private:
    std::vector<std::string> titles_;
};

// The outside world of a runtime (Services::desktop): other programs' windows, program start,
// the table browser and the pointer library. What it started, and the library it loaded, are
// its own.
class Desktop {
public:
    // A seam left empty is the real one: programs start from beside the host, the working
    // directory or the search path; the titles come from the live DDE servers; run-time
    // libraries are looked for on the search path, in the working directory, then beside the
    // host's executable. Without a file browser nothing is ever chosen.
    struct Seams {
        ProgramStarter* programs = nullptr;
        ServerTitles* serverTitles = nullptr;
        std::vector<std::string> libraryPlaces = {};
        FileBrowser* fileBrowser = nullptr;
    };

    Desktop();
    explicit Desktop(Seams seams);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    std::vector<std::string> serverTitles() const;
    // `workDir` is where the real program start looks after the host's own folder.
    bool startProgram(const std::string& program, const std::string& workDir);
    bool startedWithin(const std::string& program, std::chrono::milliseconds window) const;
    // The library is looked for once, at the first call; `report` hears that it is missing.
    uint16_t cursor(uint16_t shape, const std::string& workDir,
                    const std::function<void(const std::string&)>& report);
    bool browse(std::string& aSelectedTable, FileBrowserInfo& fbInfo);

private:
    Seams seams_;
    // The programs that startProgram started, by programIdentity.
    std::map<std::string, std::chrono::steady_clock::time_point> starts_;
    std::unique_ptr<CursorLibrary> cursors_;
};

// The desktop and the session of the runtime that `context` runs on. A runtime given none has
// built-in ones: the real desktop without a file browser, and WORK as the current directory.
Desktop& desktopOf(const host::ui::Object& context);
const host::data::Session& sessionOf(const host::ui::Object& context);

// The titles of the open windows: the host's own, then those of every live DDE server.
std::vector<std::string> enumWindowNames(const host::ui::Object& context);

// Starts a program without waiting for its end. True once started; a program that cannot be
// found or started raises Failure.
bool startProgram(const host::ui::Object& context, const std::string& program);

// Whether startProgram started a program of this name (letter case and ".EXE" aside) within
// the last `window`.
bool startedWithin(const host::ui::Object& context, const std::string& program,
                   std::chrono::milliseconds window);

// The pointer library's Cursor (3 DropOk, 4 MoveItem), loaded on first use. When it cannot be
// found the status bar says so once and the pointer stays as it is; the result is then 0.
uint16_t Cursor(const host::ui::Object& context, uint16_t sWhichOne);

// The host's file browser: true when a table was chosen, its file name in aSelectedTable and
// its place in fbInfo.alias and fbInfo.path.
bool fileBrowser(const host::ui::Object& context, std::string& aSelectedTable,
                 FileBrowserInfo& fbInfo);

} // namespace host::system
