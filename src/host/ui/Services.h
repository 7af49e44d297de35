// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Services at the seams to the outside world. Each has a real version in host/qt (the clock's is
// the runtime's own) and a test double in host/ui/Doubles.h.

#include "host/ui/Types.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace host::ui {

enum class MessageKind { Stop, Info };

// Modal message boxes: they return when the user has closed them.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual void show(MessageKind kind, const std::string& title, const std::string& text) = 0;
};

class StatusBar {
public:
    virtual ~StatusBar() = default;
    virtual void setText(const std::string& text) = 0;
    virtual std::string text() const = 0;
};

// The mouse pointer, shared with the pointer library: both use the application's override
// cursor, so a shape holds until the next change.
class MousePointer {
public:
    virtual ~MousePointer() = default;
    virtual void setShape(MouseShape shape) = 0;
    virtual MouseShape shape() const = 0;
};

class Beeper {
public:
    virtual ~Beeper() = default;
    virtual void beep() = 0;
};

// Words for a screen reader alone, for what the screen shows without a word, such as the end
// of a piece of work; nothing is drawn.
class Announcer {
public:
    virtual ~Announcer() = default;
    virtual void announce(const std::string& text) = 0;
};

class SystemMetrics {
public:
    virtual ~SystemMetrics() = default;
    // A size in pixels of the form windows' frame, border or caption (SM_CYCAPTION, ...); 0 for
    // an unknown index.
    virtual uint16_t GetSystemMetrics(uint16_t index) const = 0;
    // Device pixels per drawing pixel.
    virtual double screenScale() const = 0;
};

// The host's own windows.
class HostWindows {
public:
    virtual ~HostWindows() = default;
    // The host's main window comes to the front with the focus.
    virtual void bringToTop() = 0;
    // Titles of the main window and of every form window.
    virtual std::vector<std::string> windowTitles() const = 0;
};

// The time that timers and pauses run on. The real one is the runtime's own, on Qt's event loop;
// tests move ManualClock by hand.
class Clock {
public:
    using Duration = std::chrono::milliseconds;
    virtual ~Clock() = default;

    // A started timer; it stops when it is destroyed.
    class Timer {
    public:
        virtual ~Timer() = default;
        // False once a timer that does not repeat has ticked.
        virtual bool isActive() const = 0;
    };
    // Calls `due` once `interval` has passed, and with Ticks::Repeatedly every `interval` after.
    virtual std::unique_ptr<Timer> start(Duration interval, Ticks repeat,
                                         std::function<void()> due) = 0;
    // Lets `duration` pass; timers fall due meanwhile, and the real clock keeps the window
    // system answered.
    virtual void pause(Duration duration) = 0;
};

// Pixels to twips on each axis: 15 twips to the drawing pixel, a pixel being `scale` device
// pixels.
Point pixelsToTwips(Point pixels, double scale);
Point twipsToPixels(Point twips, double scale);

} // namespace host::ui
