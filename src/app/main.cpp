#include "app/CommandLine.h"
#include "app/ExportCommand.h"
#include "app/Startup.h"

#include <QApplication>
#include <cstring>
#include <iostream>

namespace {

// Without a window the platform plugin warns about every window call it cannot honour; that
// is no news to the caller of the export command.
void quietPlatformWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && text.startsWith("This plugin does not support")) {
        return;
    }
    std::cerr << qPrintable(qFormatLogMessage(type, context, text)) << "\n";
}

} // namespace

int main(int argc, char** argv) {
    // The export command runs the form without a window; the programs it starts must not
    // inherit that, so the setting is taken back once Qt has read it.
    const bool headless = argc > 1 && std::strcmp(argv[1], "export") == 0 &&
                          qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (headless) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(quietPlatformWarnings);
    }
    QApplication application(argc, argv);
    if (headless) {
        qunsetenv("QT_QPA_PLATFORM");
    }

    std::vector<std::string> arguments;
    for (const QString& argument : QCoreApplication::arguments().mid(1)) {
        arguments.push_back(argument.toStdString());
    }
    std::string error;
    const auto line = app::parseCommandLine(arguments, error);
    if (!line) {
        std::cerr << "ddexport: " << error << "\n" << app::usage();
        return 2;
    }
    app::installSession(line->workDir, [](const std::string& problem) {
        std::cerr << "ddexport: " << problem << "\n";
    });
    return line->exportCommand ? app::runExportCommand(*line) : app::runForm();
}
