// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/desktop/Desktop.h"

#include "host/data/Session.h"
#include "host/dde/Channel.h"
#include "host/system/ExternalLibrary.h"
#include "host/ui/Object.h"
#include "host/ui/Runtime.h"

#include <filesystem>

namespace host::system {

using Clock = std::chrono::steady_clock;

// Carries form code's calls to the world outside its runtime. The free functions look up the
// Desktop and the Session of the calling object's runtime, or built-in ones, and pass the call on.
// Desktop then uses the seam it was given, or the real thing where there is none. It remembers two
// things between calls: when each program was last started, which startedWithin reads, and the
// pointer library, which is made once.
std::vector<std::string> LiveServerTitles::titles() const {
    return host::dde::serverWindowTitles();
}

Desktop::Desktop() : Desktop(Seams{}) {}

Desktop::Desktop(Seams seams) : seams_(std::move(seams)) {}

// Defined here because the header only declares CursorLibrary, and destroying the unique_ptr needs
// the complete type.
Desktop::~Desktop() = default;

std::vector<std::string> Desktop::serverTitles() const {
    if (seams_.serverTitles != nullptr) {
        return seams_.serverTitles->titles();
    }
    return LiveServerTitles().titles();
}

bool Desktop::startProgram(const std::string& program, const std::string& workDir) {
    bool started = false;
    if (seams_.programs != nullptr) {
        started = seams_.programs->start(program);
    } else {
        ProcessStarter real(ProgramPlaces::ofThisProcess(workDir));
        started = real.start(program);
    }
    if (started) {
        // Only a successful start is noted. Starting the same program again overwrites the time,
        // so startedWithin measures from the latest start.
        starts_[programIdentity(program)] = Clock::now();
    }
    return started;
}

bool Desktop::startedWithin(const std::string& program, std::chrono::milliseconds window) const {
    auto it = starts_.find(programIdentity(program));
    // A program that this desktop never started gives false, even if it is running. The steady
    // clock keeps the measure free of changes to the system time.
    return it != starts_.end() && Clock::now() - it->second <= window;
}

uint16_t Desktop::cursor(uint16_t shape, const std::string& workDir,
                         const std::function<void(const std::string&)>& report) {
    // The first call settles the places and `report` for good; what later calls pass for them is
    // ignored.
    if (!cursors_) {
        std::vector<std::string> places = seams_.libraryPlaces;
        std::string ownFilesDir;
        // Places given through the seam replace the usual search entirely, and `ownFilesDir` then
        // stays empty.
        if (places.empty()) {
            ownFilesDir = workDir;
            places = libraryPlaces(workDir);
        }
        cursors_ = std::make_unique<CursorLibrary>(std::move(places), report, ownFilesDir);
    }
    return cursors_->cursor(shape);
}

bool Desktop::browse(std::string& aSelectedTable, FileBrowserInfo& fbInfo) {
    // Without a file browser both arguments stay untouched.
    return seams_.fileBrowser != nullptr && seams_.fileBrowser->fileBrowser(aSelectedTable, fbInfo);
}

Desktop& desktopOf(const host::ui::Object& context) {
    if (Desktop* given = context.runtime().services().desktop) {
        return *given;
    }
    // Shared by all runtimes that were given no desktop, so a program started from one of them
    // counts as started for the others too.
    static Desktop builtIn;
    return builtIn;
}

const host::data::Session& sessionOf(const host::ui::Object& context) {
    if (const host::data::Session* given = context.runtime().services().session) {
        return *given;
    }
    // The current directory is read once, on the first call that gets here; a later change of
    // directory does not alter this session.
    static const host::data::Session builtIn(
        host::data::Aliases(std::filesystem::current_path().string()));
    return builtIn;
}

std::vector<std::string> enumWindowNames(const host::ui::Object& context) {
    std::vector<std::string> titles = context.runtime().windowTitles();
    // Asks the servers anew on each call; their titles follow the host's own.
    for (std::string& title : desktopOf(context).serverTitles()) {
        titles.push_back(std::move(title));
    }
    return titles;
}

bool startProgram(const host::ui::Object& context, const std::string& program) {
    return desktopOf(context).startProgram(program, sessionOf(context).aliases().workDir());
}

bool startedWithin(const host::ui::Object& context, const std::string& program,
                   std::chrono::milliseconds window) {
    return desktopOf(context).startedWithin(program, window);
}

uint16_t Cursor(const host::ui::Object& context, uint16_t sWhichOne) {
    // The library is looked for once, on the first call, so `context` is still alive when it
    // reports.
    return desktopOf(context).cursor(
        sWhichOne, sessionOf(context).aliases().workDir(),
        [&context](const std::string& text) { context.message(text); });
}

bool fileBrowser(const host::ui::Object& context, std::string& aSelectedTable,
                 FileBrowserInfo& fbInfo) {
    return desktopOf(context).browse(aSelectedTable, fbInfo);
}

} // namespace host::system
