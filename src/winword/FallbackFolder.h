// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace winword {

// The folder where a document goes when it cannot be saved where it should is
// host::system::winwordFallbackFolder().

// Makes `folder` when it is missing, only when a save needs it, and checks that it is private:
// a real folder of the user's own, mode 0700 (set so if looser). False with the reason.
bool prepareFallbackFolder(const std::string& folder, std::string* error);

} // namespace winword
