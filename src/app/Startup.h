// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/data/Session.h"

#include <optional>
#include <string>

namespace app {

// The table names of this run: WORK is `workDir` (the current directory when empty), the other
// aliases come from the user's config file. A bad config line is reported through `report` and
// skipped. Nothing (and the reason, through `report`) when there is no working directory to
// take: the current one was removed, and `workDir` is empty or relative.
std::optional<host::data::Session> loadSession(const std::string& workDir,
                                               void (*report)(const std::string&));

// The host window with the export form on `session`'s tables, until the user closes it.
int runForm(const host::data::Session& session);

} // namespace app
