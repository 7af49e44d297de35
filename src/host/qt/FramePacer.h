// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Paces the painting of the host's main window, which holds the form windows. Qt paints what
// changed (its own dirty regions) when the window's update request arrives; the pacer decides
// when that request may go through: at most once a frame while the runtime yields, and while
// screen updates are held only at yields. Outside yields, with updates not held, Qt paints as
// it always does. Nothing is painted while the window is hidden or minimised.

#include "host/ui/Runtime.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <set>

class QWidget;

namespace host::qt {

class FramePacer : public QObject {
public:
    FramePacer(QWidget& window, const host::ui::Runtime& runtime);
    ~FramePacer() override;
    FramePacer(const FramePacer&) = delete;
    FramePacer& operator=(const FramePacer&) = delete;

    // Each form window holds and releases screen updates for itself; they are held while any
    // holds them.
    void hold(const void* holder) { setHeld(holder, true); }
    void release(const void* holder) { setHeld(holder, false); }
    bool held() const { return !holders_.empty(); }
    // At a yield: paints what changed since the last paint, once a frame has passed since it.
    void yielded();
    // One refresh of the window's screen (60 Hz where Qt does not know the rate).
    std::chrono::nanoseconds frame() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setHeld(const void* holder, bool held);
    bool mayPaint() const;
    // Neither hidden nor minimised.
    bool onScreen() const;
    bool frameHasPassed() const;
    void paint();
    void paintAtNextFrame();

    QWidget& window_;
    const host::ui::Runtime& runtime_;
    std::set<const void*> holders_;
    QElapsedTimer sinceLastPaint_;
    QTimer nextFrame_;
    // An update request was held back: the window has changes that are not painted yet.
    bool owed_ = false;
    bool painting_ = false;
};

} // namespace host::qt
