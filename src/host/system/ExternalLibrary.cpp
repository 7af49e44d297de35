// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/system/ExternalLibrary.h"

#include "host/system/OwnFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

namespace host::system {

// Finds a shared library in a list of directories and hands out its symbols. The first resolve()
// or isLoaded() triggers the search, and its outcome, good or bad, is kept for the object's life.
// CursorLibrary builds on this and also remembers the one function it needs.
std::vector<std::string> libraryPlaces(const std::string& workDir) {
    std::vector<std::string> places;
    for (const char* variable : {"LD_LIBRARY_PATH", "PATH"}) {
        const QStringList dirs =
            QString::fromLocal8Bit(qgetenv(variable)).split(':', Qt::SkipEmptyParts);
        for (const QString& dir : dirs) {
            places.push_back(dir.toStdString());
        }
    }
    places.push_back(workDir);
    // The executable's folder is known only through the application object; without one, both
    // places that depend on it are left out.
    if (QCoreApplication::instance() != nullptr) {
        const QString exeDir = QCoreApplication::applicationDirPath();
        places.push_back(exeDir.toStdString());
        // Installed, the programs' own libraries sit in their folder under lib/ beside bin/.
        places.push_back(
            QDir::cleanPath(exeDir + "/" + DDEXPORT_PRIVATE_LIBDIR_FROM_BIN).toStdString());
    }
    return places;
}

ExternalLibrary::ExternalLibrary(std::string fileName, std::vector<std::string> places,
                                 Report onMissing, std::string ownFilesDir)
    : fileName_(std::move(fileName)), places_(std::move(places)), onMissing_(std::move(onMissing)),
      ownFilesDir_(std::move(ownFilesDir)) {}

ExternalLibrary::~ExternalLibrary() = default; // the library stays mapped: its code may be in use

bool ExternalLibrary::load() {
    if (tried_) {
        return library_ != nullptr;
    }
    // Set before the search, so a failure is neither searched for nor reported again.
    tried_ = true;
    for (const std::string& dir : places_) {
        // QDir would read an empty name as the current directory.
        if (dir.empty()) {
            continue;
        }
        const QFileInfo file(QDir(QString::fromStdString(dir)), QString::fromStdString(fileName_));
        if (!file.isFile()) {
            continue;
        }
        const bool ownFilesOnly =
            !ownFilesDir_.empty() && QDir::cleanPath(QString::fromStdString(dir)) ==
                                         QDir::cleanPath(QString::fromStdString(ownFilesDir_));
        // The paths are compared in cleaned form, so "/work/" matches "/work", and the ownership
        // rule also holds when that directory came from the search path.
        if (ownFilesOnly && !isOwnFile(file.absoluteFilePath().toStdString())) {
            continue;
        }
        auto library = std::make_unique<QLibrary>(file.absoluteFilePath());
        // A file that exists but does not load is dropped, and the search goes on with the next
        // directory.
        if (library->load()) {
            library_ = std::move(library);
            path_ = file.absoluteFilePath().toStdString();
            return true;
        }
    }
    if (onMissing_) {
        onMissing_(fileName_);
    }
    return false;
}

void* ExternalLibrary::resolve(const char* symbol) {
    return load() ? reinterpret_cast<void*>(library_->resolve(symbol)) : nullptr;
}

bool ExternalLibrary::isLoaded() {
    return load();
}

// Wraps the caller's report so that it receives the fixed message instead of the bare file name.
CursorLibrary::CursorLibrary(std::vector<std::string> places, ExternalLibrary::Report onMissing,
                             std::string ownFilesDir)
    : library_(
          fileName, std::move(places),
          [report = std::move(onMissing)](const std::string&) {
              if (report) {
                  report(missingMessage);
              }
          },
          std::move(ownFilesDir)) {}

// The symbol is looked up once, on the first call. When it is missing, each call returns 0.
uint16_t CursorLibrary::cursor(uint16_t shape) {
    if (!resolved_) {
        resolved_ = true;
        function_ = reinterpret_cast<CursorFunction>(library_.resolve("Cursor"));
    }
    return function_ != nullptr ? function_(shape) : 0;
}

} // namespace host::system
