// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace bench {

// The export form in the host, its window shown on the display or kept hidden, the table BIG
// of `dir` typed into its field, Export pushed. Writes the seconds from the push to the end
// of the export into dir/window-seconds; 0 when the export made a complete document.
int pushExportInForm(int argc, char** argv, const std::string& dir, bool shown);

} // namespace bench
