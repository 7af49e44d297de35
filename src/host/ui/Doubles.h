// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Test doubles for the services at the seams to the outside world. Tests read what was shown
// and script the answers.

#include "host/ui/Services.h"

#include <functional>
#include <map>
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

} // namespace host::ui
