// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/QtMessages.h"

#include <QString>
#include <QtGlobal>
#include <iostream>

namespace app {

namespace {

// Kept at file level because Qt's message handler is a plain function pointer, with no argument to
// carry this choice into route.
bool quietExport = false;

void route(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith("QStandardPaths: XDG_RUNTIME_DIR not set")) {
        return;
    }
    if (quietExport && (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg)) {
        return;
    }
    std::cerr << qPrintable(qFormatLogMessage(type, context, text)) << std::endl;
}

} // namespace

void routeQtMessages(bool exportCommand) {
    // A variable that is set but empty counts as unset. The flag is stored before the handler is
    // installed, so route's first message finds it.
    quietExport = exportCommand && qEnvironmentVariableIsEmpty("QT_LOGGING_RULES");
    qInstallMessageHandler(route);
}

} // namespace app
