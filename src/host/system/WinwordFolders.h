// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where winword keeps its documents, as both winword and the host that reads them back know it.

#include <string>

namespace host::system {

// The variable that names winword's save folder when its command line names none.
inline constexpr const char* kWinwordSaveFolderVariable = "WINWORD_SAVE_DIR";

// The folder winword saves in when its command line names none: $WINWORD_SAVE_DIR, else the
// user's documents folder. Not made, not checked.
std::string winwordDefaultSaveFolder();

// Where a document goes when it cannot be saved where it should:
// $XDG_DATA_HOME/winword/unsaved, else ~/.local/share/winword/unsaved; "" when neither
// variable names an absolute folder.
std::string winwordFallbackFolder();

} // namespace host::system
