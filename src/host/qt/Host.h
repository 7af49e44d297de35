// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The host on Qt: its main window (status bar, MDI area), its real services and the runtime
// that forms open in.

#include "host/qt/FormView.h"
#include "host/qt/FramePacer.h"
#include "host/qt/RealServices.h"
#include "host/ui/Form.h"
#include "host/ui/Runtime.h"

#include <QMainWindow>
#include <map>
#include <memory>
#include <string>

class QMdiArea;

namespace host::qt {

class Host {
public:
    // Services given here replace the real ones (test doubles at the seams).
    explicit Host(host::ui::Services overrides = {}, const std::string& title = "ddexport");
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    host::ui::Runtime& runtime() { return runtime_; }
    QMainWindow& window() { return window_; }
    QMdiArea& mdiArea() { return *area_; }

    // Shows the form in a child window of the MDI area and opens it.
    FormView& show(host::ui::Form& form);
    FormView* viewOf(const host::ui::Form& form) const;
    const FramePacer& pacer() const { return pacer_; }

    // The real services, for composing (window titles of other programs, ...).
    host::qt::HostWindows& hostWindows() { return hostWindows_; }

private:
    QMainWindow window_;
    QMdiArea* area_;
    MessageBoxes messageBoxes_;
    StatusBar statusBar_;
    MousePointer mousePointer_;
    Beeper beeper_;
    SystemMetrics systemMetrics_;
    HostWindows hostWindows_;
    Announcer announcer_;
    host::ui::Runtime runtime_;
    FramePacer pacer_;
    std::map<const host::ui::Form*, std::unique_ptr<FormView>> views_;
};

} // namespace host::qt
