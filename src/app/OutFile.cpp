// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/OutFile.h"

#include <QStringDecoder>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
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
        return "the name is not valid UTF-8, which a WordBasic statement cannot carry";
    }
    return {};
}

// The kernel's views of itself and of devices: what looks writable there (to root) is no
// place for a document.
const char* pseudoFileSystem(const std::string& folder) {
    struct statfs info {};
    if (::statfs(folder.c_str(), &info) != 0) {
        return nullptr;
    }
    static const struct {
        decltype(info.f_type) magic;
        const char* name;
    } pseudo[] = {
        {PROC_SUPER_MAGIC, "proc"},      {SYSFS_MAGIC, "sysfs"},
        {DEVPTS_SUPER_MAGIC, "devpts"},  {DEBUGFS_MAGIC, "debugfs"},
        {TRACEFS_MAGIC, "tracefs"},      {SECURITYFS_MAGIC, "securityfs"},
        {CGROUP_SUPER_MAGIC, "cgroup"},  {CGROUP2_SUPER_MAGIC, "cgroup2"},
        {BPF_FS_MAGIC, "bpf"},           {PSTOREFS_MAGIC, "pstore"},
        {EFIVARFS_MAGIC, "efivarfs"},    {SELINUX_MAGIC, "selinuxfs"},
        {SMACK_MAGIC, "smackfs"},        {NSFS_MAGIC, "nsfs"},
        {BINFMTFS_MAGIC, "binfmt_misc"}, {0x62656570, "configfs"},
        {0x65735543, "fusectl"},         {0x19800202, "mqueue"},
    };
    for (const auto& kind : pseudo) {
        if (info.f_type == kind.magic) {
            return kind.name;
        }
    }
    return nullptr;
}

// Whether a file can be made in `folder`, asked of the file system itself: access() answers
// yes to root wherever the mode allows, even where no file can be made. "" when one can.
std::string cannotCreateIn(const std::string& folder) {
    std::string probe = folder + "/.ddexport-out-XXXXXX";
    const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0) {
        return std::strerror(errno);
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

// Why `fileName` is not a file that the word processor writes, or "".
std::string unwritable(const std::string& fileName, const std::vector<std::string>& extensions) {
    const std::size_t dot = fileName.rfind('.');
    std::string extension = dot == std::string::npos || dot == 0 ? "" : fileName.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (std::find(extensions.begin(), extensions.end(), extension) != extensions.end()) {
        return {};
    }
    std::string known;
    for (const std::string& each : extensions) {
        known += (known.empty() ? "" : " or ") + each;
    }
    return (extension.empty() ? std::string("the name has no extension")
                              : "the word processor cannot write " + extension + " files") +
           "; it writes " + known;
}

} // namespace

std::vector<std::string> writableExtensions(std::string_view engine) {
    // LibreOffice Writer stores through its own filters, ODF as well.
    if (engine == "writer") {
        return {".docx", ".odt"};
    }
    return {".docx"};
}

OutFile checkOutFile(const std::string& name, const std::vector<std::string>& extensions) {
    OutFile out;
    if (name.empty()) {
        out.problem = "--out names no file";
        return out;
    }
    if (name == kStandardOutput) {
        out.standardOutput = true;
        if (::isatty(STDOUT_FILENO) != 0) {
            out.problem = "--out - writes the document to standard output, which is a terminal; "
                          "send it to a file or a pipe";
        }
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
    } else if (const char* pseudo = pseudoFileSystem(folder)) {
        refuse("the folder " + folder + " is on " + pseudo +
               ", a pseudo file system, which holds no documents");
    } else if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        refuse("the folder " + folder + " is not writable: " + std::strerror(errno));
    } else if (const std::string cause = cannotCreateIn(folder); !cause.empty()) {
        refuse("the folder " + folder + " is not writable: no file can be made there (" + cause +
               ")");
    } else if (const std::string cannot = unwritable(fileName, extensions); !cannot.empty()) {
        refuse(cannot);
    }
    return out;
}

} // namespace app
