// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace bench {

// The floor of an export: the table BIG of `dir` read with the host's cursor, every record
// made into the export's line, the lines built into winword's document, made a table and
// saved by winword's writer as `out`, all in this one process with no conversation. 0 when
// the document was saved.
int writeFloorDocument(const std::string& dir, const std::string& out);

} // namespace bench
