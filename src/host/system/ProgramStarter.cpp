// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/system/ProgramStarter.h"

#include "host/system/Failure.h"
#include "host/system/OwnFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

namespace host::system {

namespace {

// Finds the program a command names and starts it detached from the host. ProcessStarter splits
// the command, lets findProgram pick the file from the places it holds, and throws Failure when
// nothing is found or the start fails. Names are matched without a ".exe" ending and regardless of
// case. RecordingStarter only notes commands and starts nothing.
QString withoutExe(const QString& name) {
    return name.endsWith(".exe", Qt::CaseInsensitive) ? name.chopped(4) : name;
}

bool isProgram(const QFileInfo& file) {
    return file.isFile() && file.isExecutable();
}

// Whose files a folder's candidates may be.
enum class Candidates {
    Anyone,
    // One that others could have put there or changed is passed over.
    OwnFilesOnly,
};

// Entries come sorted by name, and the stable partition keeps that order within both groups. For
// "Tool", a file "Tool.exe" is tried before "TOOL", although both match. An entry that fails the
// ownership test is skipped, and a later spelling can still be taken.
std::optional<std::string> findIn(const std::string& dir, const QString& wanted,
                                  Candidates candidates) {
    if (dir.empty()) {
        return std::nullopt;
    }
    const QDir directory(QString::fromStdString(dir));
    QFileInfoList entries = directory.entryInfoList(QDir::Files | QDir::Executable, QDir::Name);
    // The exact name first, then any other spelling.
    std::stable_partition(entries.begin(), entries.end(),
                          [&](const QFileInfo& f) { return withoutExe(f.fileName()) == wanted; });
    for (const QFileInfo& entry : entries) {
        if (withoutExe(entry.fileName()).compare(wanted, Qt::CaseInsensitive) == 0 &&
            isProgram(entry) &&
            (candidates == Candidates::Anyone ||
             isOwnFile(entry.absoluteFilePath().toStdString()))) {
            return entry.absoluteFilePath().toStdString();
        }
    }
    return std::nullopt;
}

} // namespace

ProgramPlaces ProgramPlaces::ofThisProcess(const std::string& workDir) {
    ProgramPlaces places;
    if (QCoreApplication::instance() != nullptr) {
        places.exeDir = QCoreApplication::applicationDirPath().toStdString();
    }
    places.workDir = workDir;
    const QStringList path = QString::fromLocal8Bit(qgetenv("PATH")).split(':', Qt::SkipEmptyParts);
    for (const QString& dir : path) {
        places.searchPath.push_back(dir.toStdString());
    }
    return places;
}

// Searches the host's own folder, then the working directory, then the search path; the first
// match wins.
std::optional<std::string> findProgram(const std::string& name, const ProgramPlaces& places) {
    const QString wanted = QString::fromStdString(name).trimmed();
    if (wanted.isEmpty()) {
        return std::nullopt;
    }
    // A name with a slash is a path: relative ones start at the working directory, and neither the
    // search nor the loose matching of case and ".exe" applies.
    if (wanted.contains('/')) {
        const QFileInfo file(QDir(QString::fromStdString(places.workDir)), wanted);
        return isProgram(file) ? std::optional(file.absoluteFilePath().toStdString())
                               : std::nullopt;
    }
    const QString bare = withoutExe(wanted);
    if (auto found = findIn(places.exeDir, bare, Candidates::Anyone)) {
        return found;
    }
    // The working directory is the tables' folder and may hold files from others.
    if (auto found = findIn(places.workDir, bare, Candidates::OwnFilesOnly)) {
        return found;
    }
    for (const std::string& dir : places.searchPath) {
        if (auto found = findIn(dir, bare, Candidates::Anyone)) {
            return found;
        }
    }
    return std::nullopt;
}

// Gives one key for different spellings of a program: "server.exe -x" and "Server" both become
// "SERVER". Arguments are dropped but a directory in the name is kept; an empty command gives an
// empty key.
std::string programIdentity(const std::string& command) {
    const QStringList words = QProcess::splitCommand(QString::fromStdString(command));
    return words.isEmpty() ? std::string() : withoutExe(words.first()).toUpper().toStdString();
}

bool ProcessStarter::start(const std::string& command) {
    QStringList words = QProcess::splitCommand(QString::fromStdString(command));
    if (words.isEmpty()) {
        throw Failure("no program to start");
    }
    // Taking the first word out leaves just the arguments in `words`, which are passed on below as
    // a list, without a shell.
    const std::string name = words.takeFirst().toStdString();
    const auto program = findProgram(name, places_);
    if (!program) {
        throw Failure("cannot find the program " + name +
                      " beside the host, in the working directory or on the search path");
    }
    QProcess process;
    process.setProgram(QString::fromStdString(*program));
    process.setArguments(words);
    process.setWorkingDirectory(QString::fromStdString(places_.workDir));
    // The program outlives the host: it must not hold the host's terminal or pipes open, or a
    // script that reads the host's output would wait for the program's end too.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // Detached, the program keeps running after the local QProcess is destroyed. Success means
    // that it was launched, not that it is ready or has finished.
    if (!process.startDetached()) {
        throw Failure("cannot start the program " + *program);
    }
    return true;
}

bool RecordingStarter::start(const std::string& command) {
    // Recorded before the failure is raised, so a command that is made to fail still appears in
    // the list.
    commands_.push_back(command);
    if (failure_) {
        throw Failure(*failure_);
    }
    return true;
}

} // namespace host::system
