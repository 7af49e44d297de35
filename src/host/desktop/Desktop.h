// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The host's window list, program start and file browser, as form code calls them, with seams
// for tests.

#include "host/system/FileBrowser.h"
#include "host/system/ProgramStarter.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace host::ui {
class Object;
}

namespace host::system {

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

// The outside services behind enumWindowNames and execute. Left empty, a service is the real
// one: programs start from beside the host, the working directory or the search path, and the
// titles come from the live DDE servers.
struct Desktop {
    ProgramStarter* programs = nullptr;
    ServerTitles* serverTitles = nullptr;
    // Where run-time libraries are looked for; empty: the search path, the working directory,
    // then beside the host's executable.
    std::vector<std::string> libraryPlaces = {};
    // The table browser of a host with a window; without one nothing is ever chosen.
    FileBrowser* fileBrowser = nullptr;

    static void install(Desktop desktop);
    static const Desktop& current();
};

// The titles of the open windows: the host's own, then those of every live DDE server.
std::vector<std::string> enumWindowNames(const host::ui::Object& context);

// Starts a program without waiting for its end. True once started; a program that cannot be
// found or started raises Failure.
bool execute(const std::string& program);

// The pointer library's Cursor (3 DropOk, 4 MoveItem), loaded on first use. When it cannot be
// found the status bar says so once and the pointer stays as it is; the result is then 0.
uint16_t Cursor(const host::ui::Object& context, uint16_t sWhichOne);

// The host's file browser: true when a table was chosen, its file name in aSelectedTable and
// its place in fbInfo.alias and fbInfo.path.
bool fileBrowser(std::string& aSelectedTable, FileBrowserInfo& fbInfo);

// Whether execute started a program of this name (letter case and ".EXE" aside) within the
// last `window`.
bool startedWithin(const std::string& program, std::chrono::milliseconds window);

} // namespace host::system
