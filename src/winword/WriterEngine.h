// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "winword/DocumentEngine.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace winword {

// How the Writer engine reaches its LibreOffice.
struct WriterSettings {
    // A Writer window for each document (needs a display); else a hidden document in a
    // LibreOffice without one (--headless).
    bool visible = false;
    // A private folder of this user's: the LibreOffice that the engine starts keeps its user
    // profile there, and its pipe is named after it, so that each runtime folder has a
    // LibreOffice of its own and a later winword finds the one still running.
    std::string runtimeFolder;
    // LibreOffice's own program (not its launcher, which would outlive a killed winword).
    std::string program;
    // How long LibreOffice may take to start and answer.
    std::chrono::seconds startLimit{90};
    // How long a call into LibreOffice may take before winword gives it up (plus a second for
    // every 16 KiB of the document's text).
    std::chrono::seconds callLimit{120};
    // Told, on the server's thread, what each call into LibreOffice was and how long it took
    // (winword's --log).
    std::function<void(const std::string&)> note;
};

// True when this winword was built with the Writer engine.
bool writerEngineBuilt();

// The LibreOffice Writer engine, or null with the reason. It starts (or finds) its
// LibreOffice at once, in the background, and ends the one it started when it goes. The engine
// is a module of its own (libwinword-writer.so), loaded with LibreOffice's UNO runtime on the
// first call, so that winword runs without LibreOffice until Writer is chosen.
std::unique_ptr<DocumentEngine> makeWriterEngine(const WriterSettings& settings,
                                                 std::string* error);

// The pipe name of the LibreOffice for `runtimeFolder` (the engine module's own).
std::string writerPipeName(const std::string& runtimeFolder);

} // namespace winword
