// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/OutFile.h"

#include <QStringDecoder>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace app {

namespace {

// Why winword could not be given `path` in its FileSaveAs statement, or "".
std::string unsendable(const std::string& path) {
    if (path.find('"') != std::string::npos) {
        return "the name holds a double quote, which a WordBasic statement cannot carry";
    }
    for (const char c : path) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return "the name holds a control character";
        }
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    [[maybe_unused]] const QString decoded = utf8(QByteArrayView(path.data(), path.size()));
    if (utf8.hasError()) {
        return "the name is not valid UTF-8";
    }
    return {};
}

} // namespace

OutFile checkOutFile(const std::string& name) {
    OutFile out;
    if (name.empty()) {
        out.problem = "--out names no file";
        return out;
    }
    std::error_code failure;
    const std::filesystem::path path = std::filesystem::absolute(name, failure).lexically_normal();
    out.path = path.string();
    if (failure) {
        out.problem = "cannot save as " + name + ": " + failure.message();
        return out;
    }
    const std::string fileName = path.filename().string();
    const std::string folder = path.parent_path().string();
    auto refuse = [&](const std::string& why) {
        out.problem = "cannot save as " + out.path + ": " + why;
    };
    if (fileName.empty()) {
        refuse("the name ends in a folder, not a file");
    } else if (const std::string why = unsendable(out.path); !why.empty()) {
        refuse(why);
    } else if (fileName.size() > NAME_MAX) {
        refuse("the file name is longer than " + std::to_string(NAME_MAX) + " bytes");
    } else if (out.path.size() >= PATH_MAX) {
        refuse("the path is longer than " + std::to_string(PATH_MAX - 1) + " bytes");
    } else if (struct stat info{}; ::lstat(out.path.c_str(), &info) == 0) {
        refuse(S_ISDIR(info.st_mode) ? "it is a folder" : "the file exists already");
    } else if (struct stat parent{}; ::stat(folder.c_str(), &parent) != 0) {
        refuse(errno == ENOENT
                   ? "the folder " + folder + " does not exist"
                   : "the folder " + folder + " cannot be used: " + std::strerror(errno));
    } else if (!S_ISDIR(parent.st_mode)) {
        refuse(folder + " is not a folder");
    } else if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        refuse("the folder " + folder + " is not writable: " + std::strerror(errno));
    }
    return out;
}

} // namespace app
