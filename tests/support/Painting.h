// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the host window paints and what its screen shows, for the tests of painting at yields.

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QScreen>
#include <QWidget>
#include <set>

namespace testing_support {

// Counts the paint events of a widget and of every widget inside it.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* w) : watched_(w) { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    int paints = 0;
    // The widgets painted, each once.
    std::set<const QWidget*> painted;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* w = qobject_cast<QWidget*>(o);
        if (e->type() == QEvent::Paint && w != nullptr &&
            (w == watched_ || watched_->isAncestorOf(w))) {
            ++paints;
            painted.insert(w);
        }
        return false;
    }

private:
    QWidget* watched_;
};

// Whether the screen shows the widget as it would draw itself now: the top-level window's
// pixels as last painted, against a fresh rendering of the window where the widget shows.
inline bool screenShowsNow(QWidget* w) {
    QWidget* top = w->window();
    const QRect visible = w->visibleRegion().boundingRect();
    if (visible.isEmpty()) {
        return false;
    }
    const QRect area = visible.translated(w->mapTo(top, QPoint()));
    const QImage onScreen = top->screen()->grabWindow(top->winId()).toImage().copy(area);
    const QImage drawn = top->grab(area).toImage();
    return onScreen.convertToFormat(QImage::Format_RGB32) ==
           drawn.convertToFormat(QImage::Format_RGB32);
}

} // namespace testing_support
