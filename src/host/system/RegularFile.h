// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <sys/types.h>

namespace host::system {

// What a file of this mode is, for a reason given to people: "a FIFO", "a socket", "a folder".
std::string fileKind(mode_t mode);

// Opens `path` read-only (close-on-exec) without ever waiting on it: anything but a regular
// file (a FIFO, a socket, a device, a folder) is refused at once, looked at before it is
// opened and again once it is, so that one swapped in between is refused too. The descriptor,
// or -1 with the reason in `error` ("a FIFO, not a regular file", or the system's words).
int openRegularFile(const std::string& path, std::string& error);

// The whole content of the regular file `path`, opened as above; false with the reason.
bool readRegularFile(const std::string& path, std::string& content, std::string& error);

} // namespace host::system
