#pragma once

#include <string>

namespace winword {

// The folder where a document goes when it cannot be saved where it should:
// $XDG_DATA_HOME/winword/unsaved (else ~/.local/share/winword/unsaved), made if missing and
// kept private (0700, the user's own, no symbolic link). "" with the reason in `error` when
// there is no such folder to be had.
std::string makeFallbackFolder(std::string* error);

} // namespace winword
