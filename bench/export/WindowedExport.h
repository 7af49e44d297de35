#pragma once

#include <string>

namespace bench {

// On the display: the host window shown with the export form, the table BIG of `dir` typed
// into its field, Export pushed. Writes the seconds from the push to the end of the export
// into dir/window-seconds; 0 when the export made a complete document.
int pushExportInShownForm(int argc, char** argv, const std::string& dir);

} // namespace bench
