// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/qt/FramePacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace host::qt {

// Acts as an event filter on the window, where each UpdateRequest is either let through to Qt or
// swallowed and remembered in owed_. A swallowed request is made good by yielded(), by the
// single-shot timer, or by a fresh request posted when the last hold ends or the window is back on
// screen. Paints that go through restart sinceLastPaint_, the clock that frameHasPassed() compares
// with the screen's refresh time.
FramePacer::FramePacer(QWidget& window, const host::ui::Runtime& runtime)
    : window_(window), runtime_(runtime) {
    nextFrame_.setSingleShot(true);
    nextFrame_.setTimerType(Qt::PreciseTimer);
    connect(&nextFrame_, &QTimer::timeout, this, [this] {
        if (owed_ && mayPaint() && onScreen()) {
            paint();
        }
    });
    window_.installEventFilter(this);
}

FramePacer::~FramePacer() {
    window_.removeEventFilter(this);
}

void FramePacer::setHeld(const void* holder, bool held) {
    const bool wasHeld = this->held();
    if (held) {
        holders_.insert(holder);
    } else {
        holders_.erase(holder);
    }
    // Only the last release counts: with two holders, the first release posts nothing. The posted
    // request comes back through eventFilter(), so a window off screen by then owes it again.
    if (wasHeld && !this->held() && owed_) {
        // What changed while held is painted the ordinary way.
        owed_ = false;
        QCoreApplication::postEvent(&window_, new QEvent(QEvent::UpdateRequest),
                                    Qt::LowEventPriority);
    }
}

void FramePacer::yielded() {
    if (!owed_ || !onScreen()) {
        return;
    }
    if (frameHasPassed()) {
        paint();
    } else {
        paintAtNextFrame();
    }
}

std::chrono::nanoseconds FramePacer::frame() const {
    const QScreen* screen = window_.screen();
    const double hertz = screen != nullptr ? screen->refreshRate() : 0.0;
    // Rates below 1 Hz count as unknown too; 60 Hz gives a frame of 16,666,666 ns.
    const double rate = hertz >= 1.0 ? hertz : 60.0;
    return std::chrono::nanoseconds(static_cast<long long>(1e9 / rate));
}

bool FramePacer::mayPaint() const {
    // Keeps the timer from painting when it fires between yields under a hold; owed_ then stays
    // set.
    return !held() || runtime_.yielding();
}

bool FramePacer::frameHasPassed() const {
    // The clock is invalid until the first paint, which therefore never waits.
    return !sinceLastPaint_.isValid() ||
           std::chrono::nanoseconds(sinceLastPaint_.nsecsElapsed()) >= frame();
}

void FramePacer::paint() {
    owed_ = false;
    nextFrame_.stop();
    sinceLastPaint_.start();
    // Lets this request past the filter, which would otherwise owe it again because the clock has
    // just restarted. sendEvent() delivers before it returns, so the flag covers just this paint.
    painting_ = true;
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(&window_, &request);
    painting_ = false;
}

void FramePacer::paintAtNextFrame() {
    // A running timer keeps its deadline, so frequent yields cannot push the paint back.
    if (nextFrame_.isActive()) {
        return;
    }
    const auto left = frame() - std::chrono::nanoseconds(sinceLastPaint_.nsecsElapsed());
    // Rounded up so the timer is not set short of the frame: 6.67 ms left becomes 7 ms. A frame
    // that has ended meanwhile gives 0.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    nextFrame_.start(static_cast<int>(std::max<long long>(ms, 0)));
}

bool FramePacer::onScreen() const {
    const QWindow* handle = window_.windowHandle();
    // Without a native window there is no exposure to ask about, so the widget's own state
    // decides.
    return window_.isVisible() && !window_.isMinimized() &&
           (handle == nullptr || handle->isExposed());
}

bool FramePacer::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &window_ || painting_) {
        return false;
    }
    if (event->type() == QEvent::WindowStateChange || event->type() == QEvent::Show) {
        if (owed_ && onScreen()) {
            // Back on the screen: what changed meanwhile is painted the ordinary way.
            owed_ = false;
            QCoreApplication::postEvent(&window_, new QEvent(QEvent::UpdateRequest),
                                        Qt::LowEventPriority);
        }
        return false;
    }
    if (event->type() != QEvent::UpdateRequest) {
        return false;
    }
    const bool yielding = runtime_.yielding();
    if (!onScreen()) {
        owed_ = true; // painted when the window is back on a screen
        return true;
    }
    if (held() && !yielding) {
        owed_ = true; // the next yield paints it, or the release
        return true;
    }
    if (yielding && !frameHasPassed()) {
        owed_ = true;
        paintAtNextFrame();
        return true;
    }
    // This paint also settles what was owed, so the pending timer is stopped.
    owed_ = false;
    nextFrame_.stop();
    sinceLastPaint_.start();
    return false;
}

} // namespace host::qt
