// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/desktop/Desktop.h"

#include "host/data/Session.h"
#include "host/dde/Channel.h"
#include "host/system/ExternalLibrary.h"
#include "host/ui/Object.h"
#include "host/ui/Runtime.h"

#include <map>
#include <memory>

namespace host::system {

namespace {

Desktop& installed() {
    static Desktop desktop;
    return desktop;
}

std::unique_ptr<CursorLibrary>& cursorLibrary() {
    static std::unique_ptr<CursorLibrary> library;
    return library;
}

using Clock = std::chrono::steady_clock;

// The programs that execute started, by programIdentity.
std::map<std::string, Clock::time_point>& starts() {
    static std::map<std::string, Clock::time_point> times;
    return times;
}

} // namespace

std::vector<std::string> LiveServerTitles::titles() const {
    return host::dde::serverWindowTitles();
}

void Desktop::install(Desktop desktop) {
    installed() = std::move(desktop);
    cursorLibrary().reset();
}

const Desktop& Desktop::current() {
    return installed();
}

std::vector<std::string> enumWindowNames(const host::ui::Object& context) {
    std::vector<std::string> titles = context.runtime().windowTitles();
    const ServerTitles* servers = Desktop::current().serverTitles;
    const LiveServerTitles live;
    for (std::string& title : (servers != nullptr ? *servers : live).titles()) {
        titles.push_back(std::move(title));
    }
    return titles;
}

bool execute(const std::string& program) {
    bool started = false;
    if (ProgramStarter* programs = Desktop::current().programs) {
        started = programs->execute(program);
    } else {
        const std::string workDir = host::data::Session::current().aliases().workDir();
        ProcessStarter real(ProgramPlaces::ofThisProcess(workDir));
        started = real.execute(program);
    }
    if (started) {
        starts()[programIdentity(program)] = Clock::now();
    }
    return started;
}

uint16_t Cursor(const host::ui::Object& context, uint16_t sWhichOne) {
    auto& library = cursorLibrary();
    if (!library) {
        std::vector<std::string> places = Desktop::current().libraryPlaces;
        std::string workDir;
        if (places.empty()) {
            workDir = host::data::Session::current().aliases().workDir();
            places = libraryPlaces(workDir);
        }
        // The library is looked for once, on this first call, so `context` is still alive when
        // it reports.
        library = std::make_unique<CursorLibrary>(
            std::move(places), [&context](const std::string& text) { context.message(text); },
            workDir);
    }
    return library->cursor(sWhichOne);
}

bool fileBrowser(std::string& aSelectedTable, FileBrowserInfo& fbInfo) {
    FileBrowser* browser = Desktop::current().fileBrowser;
    return browser != nullptr && browser->fileBrowser(aSelectedTable, fbInfo);
}

bool startedWithin(const std::string& program, std::chrono::milliseconds window) {
    auto it = starts().find(programIdentity(program));
    return it != starts().end() && Clock::now() - it->second <= window;
}

} // namespace host::system
