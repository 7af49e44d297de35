// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace host::system {

// True when `file` and the directory that holds it belong to this user (or to root) and
// neither may be written by group or others: nobody else can have put the file there or
// changed it. The working directory holds tables that others hand over, so programs and
// libraries are taken from it only when this holds.
bool isOwnFile(const std::string& file);

} // namespace host::system
