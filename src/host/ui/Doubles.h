// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Test doubles for the services at the seams to the outside world. Tests read what was shown
// and script the answers.

#include "host/ui/Services.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace host::ui {

struct ShownMessage {
    MessageKind kind;
    std::string title;
    std::string text;
    friend bool operator==(const ShownMessage&, const ShownMessage&) = default;
};

// Records every box; the box "stays open" for as long as `whileOpen` runs, then is answered.
class RecordingMessageBoxes : public MessageBoxes {
public:
    void show(MessageKind kind, const std::string& title, const std::string& text) override {
        shown.push_back({kind, title, text});
        if (whileOpen) {
            whileOpen(shown.back());
        }
    }
    std::vector<ShownMessage> shown;
    std::function<void(const ShownMessage&)> whileOpen;
};

class RecordingStatusBar : public StatusBar {
public:
    void setText(const std::string& text) override {
        current = text;
        history.push_back(text);
    }
    std::string text() const override { return current; }
    std::string current;
    std::vector<std::string> history;
};

class RecordingMousePointer : public MousePointer {
public:
    void setShape(MouseShape shape) override {
        current = shape;
        history.push_back(shape);
    }
    MouseShape shape() const override { return current; }
    MouseShape current = MouseArrow;
    std::vector<MouseShape> history;
};

class CountingBeeper : public Beeper {
public:
    void beep() override { ++beeps; }
    int beeps = 0;
};

class RecordingAnnouncer : public Announcer {
public:
    void announce(const std::string& text) override {
        said.push_back(text);
        if (whileSaying) {
            whileSaying(text);
        }
    }
    std::vector<std::string> said;
    std::function<void(const std::string&)> whileSaying;
};

// Answers each index from a table (pixels); unknown indices give 0.
class FixedSystemMetrics : public SystemMetrics {
public:
    FixedSystemMetrics() = default;
    explicit FixedSystemMetrics(std::map<uint16_t, uint16_t> pixels, double screenScale = 1.0)
        : values(std::move(pixels)), scale(screenScale) {}
    uint16_t GetSystemMetrics(uint16_t index) const override {
        auto it = values.find(index);
        return it == values.end() ? 0 : it->second;
    }
    double screenScale() const override { return scale; }
    std::map<uint16_t, uint16_t> values{
        {SM_CYCAPTION, 20}, {SM_CXBORDER, 1}, {SM_CXFRAME, 4}, {SM_CYFRAME, 4}};
    double scale = 1.0;
};

class RecordingHostWindows : public HostWindows {
public:
    void bringToTop() override { ++broughtToTop; }
    std::vector<std::string> windowTitles() const override { return titles; }
    int broughtToTop = 0;
    std::vector<std::string> titles{"ddexport"};
};

// A clock that stands still until the test moves it. advance() lets time pass and runs every
// timer that falls due on the way, in the order they fall due; a pause moves the clock by its
// own length at once. Nothing waits in real time.
class ManualClock : public Clock {
public:
    std::unique_ptr<Timer> start(Duration interval, Ticks repeat,
                                 std::function<void()> due) override {
        auto entry = std::make_shared<Entry>(Entry{
            now_ + interval, interval, repeat == Ticks::Repeatedly, std::move(due), true, next_++});
        entries_.push_back(entry);
        return std::make_unique<Handle>(entry);
    }
    void pause(Duration duration) override { advance(duration); }

    void advance(Duration duration) {
        const Duration until = now_ + duration;
        while (std::shared_ptr<Entry> entry = firstDueBy(until)) {
            now_ = std::max(now_, entry->dueAt);
            if (entry->repeat) {
                // A repeating timer of no interval ticks once a millisecond, so that time moves.
                entry->dueAt = now_ + std::max(entry->interval, Duration(1));
            } else {
                entry->active = false;
            }
            // A copy: the tick may stop or restart its own timer.
            std::function<void()> due = entry->due;
            due();
        }
        // A tick that paused moved the clock on already.
        now_ = std::max(now_, until);
    }
    Duration now() const { return now_; }
    // Timers that have not stopped.
    int running() const {
        return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                              [](const auto& e) { return e->active; }));
    }

private:
    struct Entry {
        Duration dueAt;
        Duration interval;
        bool repeat;
        std::function<void()> due;
        bool active;
        long order;
    };
    class Handle : public Timer {
    public:
        explicit Handle(std::shared_ptr<Entry> entry) : entry_(std::move(entry)) {}
        ~Handle() override { entry_->active = false; }
        bool isActive() const override { return entry_->active; }

    private:
        std::shared_ptr<Entry> entry_;
    };

    std::shared_ptr<Entry> firstDueBy(Duration until) {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                      [](const auto& e) { return !e->active; }),
                       entries_.end());
        std::shared_ptr<Entry> first;
        for (const auto& e : entries_) {
            if (e->dueAt <= until && (!first || e->dueAt < first->dueAt ||
                                      (e->dueAt == first->dueAt && e->order < first->order))) {
                first = e;
            }
        }
        return first;
    }

    Duration now_{0};
    long next_ = 0;
    std::vector<std::shared_ptr<Entry>> entries_;
};

} // namespace host::ui
