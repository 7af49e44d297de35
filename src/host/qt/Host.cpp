// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/qt/Host.h"

#include "host/qt/Widgets.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <algorithm>

namespace host::qt {

namespace {
// Assembles the main window, the services, the runtime and the pacer, then keeps one view per form
// in views_. Construction follows the member order in the class: the services need the window and
// its MDI area, the runtime needs the services, and the pacer needs window and runtime. show()
// builds and registers a view before the runtime opens its form.
QMdiArea* makeArea(QMainWindow& window) {
    auto* area = new QMdiArea;
    area->setObjectName("mdiArea");
    area->setBackground(QColor(128, 128, 128));
    window.setCentralWidget(area);
    window.statusBar()->setObjectName("statusBar");
    return area;
}
} // namespace

Host::Host(host::ui::Services overrides, const std::string& title)
    : area_(makeArea(window_)), messageBoxes_(&window_), statusBar_(window_.statusBar()),
      systemMetrics_(area_), hostWindows_(&window_, area_), announcer_(&window_),
      runtime_(host::ui::Services{&messageBoxes_, &statusBar_, &mousePointer_, &beeper_,
                                  &systemMetrics_, &hostWindows_, &announcer_}),
      pacer_(window_, runtime_) {
    window_.setWindowTitle(toQString(title));
    runtime_.setServices(overrides);
}

Host::~Host() {
    // Views refer to runtime_ and pacer_, so they go first.
    views_.clear();
}

FormView& Host::show(host::ui::Form& form) {
    auto view = std::make_unique<FormView>(form, runtime_, *area_, pacer_);
    FormView& shown = *view;
    // Showing the same form again destroys its earlier view, and references to that one end here.
    views_[&form] = std::move(view);
    // The main window opens large enough to hold the form window and the status bar.
    const QSize needed = shown.window()->frameGeometry().size() + QSize(8, 8);
    // What the window needs around the area. An 800x600 window with an 800x560 area has 0x40; a
    // need of 900x500 then gives 900x600, as neither side shrinks.
    const QSize chrome = window_.size() - area_->size();
    window_.resize(window_.size().expandedTo(needed + chrome));
    runtime_.open(form);
    return shown;
}

FormView* Host::viewOf(const host::ui::Form& form) const {
    auto it = views_.find(&form);
    return it == views_.end() ? nullptr : it->second.get();
}

} // namespace host::qt
