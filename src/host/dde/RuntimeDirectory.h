// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace host::dde {

// Where the DDE sockets live: $XDG_RUNTIME_DIR/dde when that variable names an absolute
// path, else /tmp/dde-<uid>. Only a real directory owned by this user with no permission for
// group or others is trusted; anything else is refused with a reason in `error`.
std::string runtimeDirectoryPath();

enum class CreateMode { MustExist, CreateIfMissing };
std::optional<std::string> trustedRuntimeDirectory(CreateMode mode, std::string* error = nullptr);

// A service name is letters, digits, '_' and '-' (at most 64); its socket is named after it
// in upper case. Anything else could reach outside the directory and is refused.
bool isValidServiceName(const std::string& service);
std::string socketName(const std::string& service);

// The socket path of `service` inside a trusted directory, or nothing (with the reason).
std::optional<std::string> socketPath(const std::string& service, CreateMode mode,
                                      std::string* error = nullptr);

} // namespace host::dde
