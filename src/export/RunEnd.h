// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/ExportButton.h"

#include <string>

namespace tool {

// "Exported 3 records", or "Export incomplete: 2 of 3 records sent".
std::string recordsResult(int recordsSent, int recordsCounted, bool complete);

// How a run ended, in a line for a screen reader to say once the progress page has gone:
// the records of a document, else "Export stopped." with `linkFailure`, the progress text of a
// link that could not be made.
std::string endOfRun(const ExportOutcome& outcome, const std::string& linkFailure);

} // namespace tool
