// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace app {

// Routes Qt's own messages for this run. Qt's note that XDG_RUNTIME_DIR is not set is never
// shown: the DDE sockets then live in /tmp/dde-<uid>/, as they should. For the export command,
// whose standard error scripts read, Qt's debug, info and warning messages are dropped too
// (the platform's "does not support raise()" and the like), unless QT_LOGGING_RULES asks for
// them; its critical and fatal messages still appear.
void routeQtMessages(bool exportCommand);

} // namespace app
