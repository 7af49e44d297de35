// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"
#include "app/DocumentSave.h"
#include "app/ExportCommand.h"
#include "app/QtMessages.h"
#include "app/SavedTable.h"
#include "app/Startup.h"
#include "host/dde/Frame.h"
#include "host/desktop/Dde.h"
#include "host/system/SignalPipe.h"

#include <QApplication>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace {

bool hasDisplay(const app::CommandLine& line) {
    return line.platformGiven || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char** argv) {
    // From the start: a reader of standard error that went away (SIGPIPE) ends nothing, and
    // the signals that ask for the end wait for the export to take them up (Interruption).
    host::system::SignalPipe::install({SIGINT, SIGTERM, SIGHUP});
    // Read before Qt starts: help, version and mistakes need no display.
    std::string error;
    const auto line = app::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!line) {
        std::cerr << "ddexport: " << error << "\n" << app::usage();
        return 2;
    }
    if (line->help) {
        std::cout << app::helpText();
        return 0;
    }
    if (line->version) {
        std::cout << app::versionText() << "\n";
        return 0;
    }
    if (!line->exportCommand && !hasDisplay(*line)) {
        std::cerr << "ddexport: there is no display to show the form on (DISPLAY and "
                     "WAYLAND_DISPLAY are unset).\n"
                     "To export without one: ddexport export TABLE [--fields NAME,...] "
                     "[--out FILE.docx]\n";
        return 2;
    }

    // The word processor decides how long its answers may take.
    std::optional<host::dde::WordProcessor> wordProcessor = line->wordProcessor;
    if (!wordProcessor) {
        wordProcessor = host::dde::configuredWordProcessor(&error);
        if (!wordProcessor) {
            std::cerr << "ddexport: " << error << "\n";
            return 2;
        }
    }
    host::dde::useWordProcessor(*wordProcessor);
    if (!app::takeSaveAnswerLimitFromEnvironment(&error) ||
        !host::system::takeLostSocketGraceFromEnvironment(&error) ||
        !host::system::takeAnswerLimitFromEnvironment(&error) ||
        !app::takeReadBackBaseFromEnvironment(&error) ||
        !host::dde::takeFrameLimitFromEnvironment(&error)) {
        std::cerr << "ddexport: " << error << "\n";
        return 2;
    }

    app::routeQtMessages(line->exportCommand);
    // The export command runs the form without a window; the programs it starts must not
    // inherit that, so the setting is taken back once Qt has read it.
    const bool offscreen = line->exportCommand && !line->platformGiven &&
                           qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (offscreen) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    if (offscreen) {
        qunsetenv("QT_QPA_PLATFORM");
    }
    const std::optional<host::data::Session> session =
        app::loadSession(line->workDir, [](const std::string& problem) {
            std::cerr << "ddexport: " << problem << "\n";
        });
    if (!session) {
        return 2;
    }
    return line->exportCommand ? app::runExportCommand(*line, *session) : app::runForm(*session);
}
