// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/ExportButton.h"

#include <string>

namespace tool {

// What went wrong on the table's side of a run, for the report after the table command: records
// that could not be read (the table changed under the run, or is damaged) and records that
// lost a value, and where the records read of a table read short were kept. Empty when the
// table gave every record whole.
std::string tableProblems(const ExportOutcome& outcome);

} // namespace tool
