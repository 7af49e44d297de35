// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowedExport.h"

#include "export/ExportButton.h"
#include "host/data/Session.h"
#include "host/qt/Host.h"
#include "shell/ExportForm.h"

#include <QApplication>
#include <QFile>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <memory>

namespace bench {

// Times one export started through the form's own controls and leaves the seconds in
// window-seconds under dir. The time is written even when the export did not complete; only the
// return value tells the two apart.
int pushExportInForm(int argc, char** argv, const std::string& dir, bool shown) {
    if (!shown) {
        // Qt chooses its platform plugin while QApplication is constructed, so this must be set
        // before it.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const host::data::Session session{host::data::Aliases(dir)};
    host::qt::Host host(host::ui::Services{.session = &session});
    if (shown) {
        host.window().show();
    }
    tool::ExportForm form;
    host.show(form);
    // Exposure arrives as an event, so without pumping events here the wait would never end. An
    // offscreen run skips it.
    while (shown && !host.window().windowHandle()->isExposed()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    host::ui::UserInput& user = host.runtime().input();
    user.click(form.get<host::ui::Field>("fldExportTable"));
    user.type(form, "BIG");
    user.pressKey(form, "VK_TAB");
    auto& exportButton = form.get<tool::ExportButton>("btnExport");
    // Filling in the form stays outside the measured time.
    const auto start = std::chrono::steady_clock::now();
    user.click(exportButton);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    QFile result(QString::fromStdString(dir) + "/window-seconds");
    if (!result.open(QIODevice::WriteOnly)) {
        return 1;
    }
    // Three decimals keep milliseconds: 1.23456 is written as 1.235.
    result.write(QByteArray::number(seconds, 'f', 3));
    return exportButton.lastOutcome().complete() ? 0 : 1;
}

} // namespace bench
