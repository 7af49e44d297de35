// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Loads the Writer engine module and LibreOffice's UNO runtime on the first use of Writer.
#include "winword/WriterEngine.h"

#include <QCoreApplication>
#include <dlfcn.h>
#include <string>
#include <vector>

namespace winword {
namespace {

using CreateEngine = DocumentEngine* (*)(const WriterSettings*);

constexpr const char* kModule = "libwinword-writer.so";
// In the order of their needs, each loaded by its real path so that the libraries it needs in
// turn are found beside it.
constexpr const char* kUnoLibraries[] = {"libuno_sal.so.3", "libuno_salhelpergcc3.so.3",
                                         "libuno_cppu.so.3", "libuno_cppuhelpergcc3.so.3"};

std::string lastLoadError() {
    const char* reason = ::dlerror();
    return reason != nullptr ? reason : "unknown reason";
}

// Beside the program (a build), then in the programs' own library folder (an install); never
// the search path or the working directory.
std::vector<std::string> modulePlaces() {
    const std::string bin = QCoreApplication::applicationDirPath().toStdString();
    return {bin + "/" + kModule, bin + "/" DDEXPORT_PRIVATE_LIBDIR_FROM_BIN "/" + kModule};
}

CreateEngine loadEngine(std::string* error) {
    // Loaded once and never unloaded: UNO's libraries do not survive being unloaded.
    static CreateEngine create = nullptr;
    static std::string failure;
    if (create == nullptr && failure.empty()) {
        for (const char* library : kUnoLibraries) {
            const std::string path = std::string(DDEXPORT_LIBREOFFICE_PROGRAM "/") + library;
            if (::dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL) == nullptr) {
                failure = "LibreOffice is not installed: its UNO runtime cannot be loaded (" +
                          lastLoadError() + ")";
                break;
            }
        }
        std::string tried;
        for (const std::string& place :
             failure.empty() ? modulePlaces() : std::vector<std::string>{}) {
            if (void* module = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL)) {
                create = reinterpret_cast<CreateEngine>(
                    ::dlsym(module, "ddexport_create_writer_engine"));
                if (create == nullptr) {
                    failure = place + " is not winword's Writer engine";
                }
                break;
            }
            tried += (tried.empty() ? "" : "; ") + lastLoadError();
        }
        if (create == nullptr && failure.empty()) {
            failure = "the writer engine is not available: " + tried;
        }
    }
    if (create == nullptr) {
        *error = failure;
    }
    return create;
}

} // namespace

bool writerEngineBuilt() {
    return true;
}

std::unique_ptr<DocumentEngine> makeWriterEngine(const WriterSettings& settings,
                                                 std::string* error) {
    const CreateEngine create = loadEngine(error);
    return create != nullptr ? std::unique_ptr<DocumentEngine>(create(&settings)) : nullptr;
}

} // namespace winword
