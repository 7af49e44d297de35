// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/dde/RuntimeDirectory.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace host::dde {
namespace {

constexpr std::size_t kMaxServiceNameLength = 64;

void setError(std::string* error, std::string text) {
    if (error != nullptr) {
        *error = std::move(text);
    }
}

bool isTrusted(const std::string& path, std::string* error) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        setError(error, path + ": " + std::strerror(errno));
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        setError(error, path + " is not a directory");
        return false;
    }
    if (info.st_uid != ::geteuid()) {
        setError(error, path + " belongs to another user");
        return false;
    }
    if ((info.st_mode & 077) != 0) {
        setError(error, path + " is open to other users (its mode must be 0700)");
        return false;
    }
    return true;
}

} // namespace

std::string runtimeDirectoryPath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') {
        std::string path = runtime;
        while (path.size() > 1 && path.back() == '/') {
            path.pop_back();
        }
        return path + "/dde";
    }
    return "/tmp/dde-" + std::to_string(::geteuid());
}

std::optional<std::string> trustedRuntimeDirectory(CreateMode mode, std::string* error) {
    const std::string path = runtimeDirectoryPath();
    if (mode == CreateMode::CreateIfMissing) {
        if (::mkdir(path.c_str(), 0700) == 0) {
            // The umask may have taken bits away, never added any; make the mode exact.
            ::chmod(path.c_str(), 0700);
        } else if (errno != EEXIST) {
            setError(error, path + ": " + std::strerror(errno));
            return std::nullopt;
        }
    }
    if (!isTrusted(path, error)) {
        return std::nullopt;
    }
    return path;
}

bool isValidServiceName(const std::string& service) {
    if (service.empty() || service.size() > kMaxServiceNameLength) {
        return false;
    }
    for (const char c : service) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) {
            return false;
        }
    }
    return true;
}

std::string socketName(const std::string& service) {
    std::string name = service;
    for (char& c : name) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return name;
}

std::optional<std::string> socketPath(const std::string& service, CreateMode mode,
                                      std::string* error) {
    if (!isValidServiceName(service)) {
        setError(error, "invalid DDE service name \"" + service + "\"");
        return std::nullopt;
    }
    auto directory = trustedRuntimeDirectory(mode, error);
    if (!directory) {
        return std::nullopt;
    }
    std::string path = *directory + "/" + socketName(service);
    if (path.size() >= sizeof(sockaddr_un::sun_path)) {
        setError(error, path + ": path too long for a socket");
        return std::nullopt;
    }
    return path;
}

} // namespace host::dde
