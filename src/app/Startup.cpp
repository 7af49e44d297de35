// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Startup.h"

#include "app/Interruption.h"
#include "export/ExportButton.h"
#include "host/data/Session.h"
#include "host/desktop/Desktop.h"
#include "host/qt/FileDialogBrowser.h"
#include "host/qt/Host.h"
#include "shell/ExportForm.h"

#include <QApplication>
#include <filesystem>
#include <iostream>

namespace app {

std::optional<host::data::Session> loadSession(const std::string& workDir,
                                               void (*report)(const std::string&)) {
    std::error_code failure;
    const std::filesystem::path path = workDir.empty()
                                           ? std::filesystem::current_path(failure)
                                           : std::filesystem::absolute(workDir, failure);
    if (failure) {
        report("the working directory cannot be found: " + failure.message());
        return std::nullopt;
    }
    const std::string dir = workDir.empty() ? path.string() : path.lexically_normal().string();
    auto aliases =
        host::data::Aliases::load(dir, host::data::Aliases::defaultConfigFile(),
                                  [report](const std::string& problem) { report(problem); });
    return host::data::Session(std::move(aliases));
}

int runForm(const host::data::Session& session) {
    host::qt::Host host;
    host.window().show();
    const host::data::Aliases& aliases = session.aliases();
    host::qt::FileDialogBrowser browser(aliases.workDir(), aliases.others(), &host.window());
    host::system::Desktop desktop({.fileBrowser = &browser});
    host.runtime().setServices({.desktop = &desktop, .session = &session});
    tool::ExportForm form;
    host::qt::FormView& view = host.show(form);
    // A signal to end stops an export under way first, so that no document looks whole that
    // is not.
    tool::ExportButton& exportButton = form.formObjects().btnExport;
    Interruption interruption(exportButton, [] { QCoreApplication::quit(); });
    // The host window was opened only to show the form: closing the form ends the program.
    // Its window goes once the handler that closed it has returned.
    QObject::connect(view.window(), &QObject::destroyed, &host.window(), [&host] {
        host.window().close();
        QCoreApplication::quit();
    });
    const int status = QApplication::exec();
    if (interruption.signal() != 0) {
        std::cerr << "ddexport: " << interruption.report(exportButton.lastOutcome()) << "\n";
        return interruption.exitStatus();
    }
    return status;
}

} // namespace app
