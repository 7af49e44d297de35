// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The export form in a real window for a screen reader's test: it prints "ready" and then obeys
// one command a line on standard input, printing "done" after each:
//   progress  shows the progress box with its gauge at 42 percent
//   quit      ends
// Everything else the test does with real keys and through AT-SPI. Its table CUSTOMER is written
// into a folder of its own, which is its working directory; it exports to the winword that
// serves in its $XDG_RUNTIME_DIR.

#include "host/data/Session.h"
#include "host/data/samples/TableWriter.h"
#include "host/qt/Host.h"
#include "host/ui/Doubles.h"
#include "indicators/PercentGauge.h"
#include "shell/ExportForm.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

bool writeTable(const std::string& path) {
    host::data::samples::ParadoxWriter writer(
        path, {{"NAME", "ALPHA", 20}, {"CITY", "ALPHA", 20}, {"PHONE", "ALPHA", 15}});
    for (const char* name : {"Smith", "Jones", "Brown"}) {
        if (!writer.add({std::string(name), std::string("Rome"), std::string("555-0100")})) {
            return false;
        }
    }
    return writer.ok() && writer.finish();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir work;
    if (!work.isValid() || !writeTable(work.filePath("CUSTOMER.DB").toStdString())) {
        std::cerr << "cannot write the table\n";
        return 1;
    }
    const host::data::Session session(host::data::Aliases(work.path().toStdString()));
    host::ui::RecordingMessageBoxes boxes;
    host::qt::Host host(host::ui::Services{.messageBoxes = &boxes, .session = &session});
    host.window().show();
    tool::ExportForm form;
    host.show(form);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        std::string command;
        if (!std::getline(std::cin, command) || command == "quit") {
            QApplication::quit();
            return;
        }
        if (command == "progress") {
            form.get<tool::PercentGauge>("boxPercentGauge").ShowGauge();
            form.get<tool::PctGauge>("boxPctGauge").ChangePercentGauge(42);
            form.get("txtPleaseWait").setValue("Sending data to WinWord");
        }
        std::cout << "done" << std::endl;
    });
    std::cout << "ready" << std::endl;
    return QApplication::exec();
}
