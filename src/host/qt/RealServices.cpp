// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/qt/RealServices.h"

#include "host/qt/Accessibility.h"
#include "host/qt/Widgets.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <algorithm>
#include <memory>

namespace host::qt {

// Carries out the host's service interfaces with Qt calls, converting strings on the way in and
// out. The widgets are held through QPointer, which turns null when the widget is destroyed, so
// calls that arrive later find nothing to act on and fall back to doing nothing or to an empty or
// default result. Pointer shapes live in the application's override cursor and the metrics are
// read afresh at each call, so neither is cached here.
void MessageBoxes::show(host::ui::MessageKind kind, const std::string& title,
                        const std::string& text) {
    QMessageBox box(kind == host::ui::MessageKind::Stop ? QMessageBox::Critical
                                                        : QMessageBox::Information,
                    toQString(title), toQString(text), QMessageBox::Ok, parent_.data());
    // The text quotes table names and peers' answers, which may hold "<B>" or "&amp;".
    box.setTextFormat(Qt::PlainText);
    // Runs its own event loop and returns only once the box is closed, so the caller waits while
    // other events are still handled.
    box.exec();
}

Announcer::Announcer(QWidget* window) : notice_(makeNotice(window)) {}

void Announcer::announce(const std::string& text) {
    if (notice_) {
        showNotice(notice_, toQString(text));
    }
}

void StatusBar::setText(const std::string& text) {
    if (bar_) {
        // Without a timeout the message stays until it is replaced or cleared; text() reads this
        // same message back.
        bar_->showMessage(toQString(text));
    }
}

std::string StatusBar::text() const {
    return bar_ ? fromQString(bar_->currentMessage()) : std::string();
}

namespace {
// MouseOther ends as an arrow that overrides the widgets' own cursors, whereas setShape() handles
// MouseArrow earlier by removing the override.
Qt::CursorShape cursorShape(host::ui::MouseShape shape) {
    switch (shape) {
    case host::ui::MouseWait:
        return Qt::WaitCursor;
    case host::ui::MouseCross:
        return Qt::CrossCursor;
    case host::ui::MouseIBeam:
        return Qt::IBeamCursor;
    case host::ui::MouseArrow:
    case host::ui::MouseOther:
        break;
    }
    return Qt::ArrowCursor;
}
} // namespace

void MousePointer::setShape(host::ui::MouseShape shape) {
    if (shape == host::ui::MouseArrow) {
        // The arrow hands the pointer back to the widgets, so an edit field shows its I-beam
        // again; the pointer library's shapes go with it.
        while (QGuiApplication::overrideCursor() != nullptr) {
            // Qt stacks override cursors and each call pops one, so a single call could leave an
            // older shape showing.
            QGuiApplication::restoreOverrideCursor();
        }
        return;
    }
    const QCursor cursor(cursorShape(shape));
    // Changing the top entry keeps the stack from growing with each new shape.
    if (QGuiApplication::overrideCursor() != nullptr) {
        QGuiApplication::changeOverrideCursor(cursor);
    } else {
        QGuiApplication::setOverrideCursor(cursor);
    }
}

host::ui::MouseShape MousePointer::shape() const {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    // No override reads as the arrow, even while the widget under the pointer shows a cursor of
    // its own.
    if (cursor == nullptr) {
        return host::ui::MouseArrow;
    }
    switch (cursor->shape()) {
    case Qt::ArrowCursor:
        return host::ui::MouseArrow;
    case Qt::WaitCursor:
        return host::ui::MouseWait;
    case Qt::CrossCursor:
        return host::ui::MouseCross;
    case Qt::IBeamCursor:
        return host::ui::MouseIBeam;
    default:
        return host::ui::MouseOther;
    }
}

void Beeper::beep() {
    QApplication::beep();
}

// Answers in device pixels, taken from the first form window or, with none open, from a temporary
// one. An index it does not know gives 0.
uint16_t SystemMetrics::GetSystemMetrics(uint16_t index) const {
    // The margins between a form window's outer edge and its page area: frame on the sides
    // and at the bottom, frame and caption at the top.
    QMargins margins;
    std::unique_ptr<QMdiSubWindow> probe;
    QMdiSubWindow* window = nullptr;
    if (area_ && !area_->subWindowList().isEmpty()) {
        window = area_->subWindowList().front();
    } else {
        // Never shown, and freed with its inner widget on return.
        probe = std::make_unique<QMdiSubWindow>(area_ ? area_->viewport() : nullptr);
        probe->setWidget(new QWidget);
        // Applies the style now, which would otherwise wait until the window is first shown, so
        // the margins can be read.
        probe->ensurePolished();
        window = probe.get();
    }
    margins = window->contentsMargins();
    const double scale = screenScale();
    auto device = [scale](int pixels) {
        // Rounds to the nearest pixel: a margin of 5 at scale 1.5 is 7.5 and gives 8. Negative
        // values become 0, since the unsigned cast would wrap them to large numbers.
        return static_cast<uint16_t>(std::max(0L, std::lround(pixels * scale)));
    };
    switch (index) {
    case host::ui::SM_CYCAPTION:
        // The top margin holds frame and caption, so the bottom frame is taken off: 30 above and 4
        // below leave 26.
        return device(margins.top() - margins.bottom());
    case host::ui::SM_CXBORDER:
        return device(1);
    case host::ui::SM_CXFRAME:
        return device(margins.left());
    case host::ui::SM_CYFRAME:
        return device(margins.bottom());
    default:
        return 0;
    }
}

double SystemMetrics::screenScale() const {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->devicePixelRatio() : 1.0;
}

void HostWindows::bringToTop() {
    if (main_) {
        // Shown first, because a hidden window cannot become the active one.
        main_->show();
        main_->raise();
        main_->activateWindow();
    }
}

// The main window's title comes first, then those of the form windows in the order they were
// created.
std::vector<std::string> HostWindows::windowTitles() const {
    std::vector<std::string> titles;
    if (main_) {
        titles.push_back(fromQString(main_->windowTitle()));
    }
    if (area_) {
        for (QMdiSubWindow* window : area_->subWindowList()) {
            titles.push_back(fromQString(window->windowTitle()));
        }
    }
    return titles;
}

} // namespace host::qt
