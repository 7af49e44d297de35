// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The real services of the host, on Qt.

#include "host/ui/Services.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <QStatusBar>
#include <QWidget>
#include <functional>
#include <vector>

namespace host::qt {

class MessageBoxes : public host::ui::MessageBoxes {
public:
    explicit MessageBoxes(QWidget* parent) : parent_(parent) {}
    void show(host::ui::MessageKind kind, const std::string& title,
              const std::string& text) override;

private:
    QPointer<QWidget> parent_;
};

class StatusBar : public host::ui::StatusBar {
public:
    explicit StatusBar(QStatusBar* bar) : bar_(bar) {}
    void setText(const std::string& text) override;
    std::string text() const override;

private:
    QPointer<QStatusBar> bar_;
};

// The application's override cursor, the same one the pointer library sets: change it when
// one is set, else set it. The arrow removes it, and each widget shows its own pointer again.
class MousePointer : public host::ui::MousePointer {
public:
    void setShape(host::ui::MouseShape shape) override;
    host::ui::MouseShape shape() const override;
};

// A notice in `window` that only assistive technology sees; a screen reader speaks its words.
class Announcer : public host::ui::Announcer {
public:
    explicit Announcer(QWidget* window);
    void announce(const std::string& text) override;

private:
    QPointer<QWidget> notice_;
};

class Beeper : public host::ui::Beeper {
public:
    void beep() override;
};

// Measured on a real form window of the MDI area: the frame and caption its style draws.
class SystemMetrics : public host::ui::SystemMetrics {
public:
    explicit SystemMetrics(QMdiArea* area) : area_(area) {}
    uint16_t GetSystemMetrics(uint16_t index) const override;
    double screenScale() const override;

private:
    QPointer<QMdiArea> area_;
};

// The main window and the form windows of its MDI area.
class HostWindows : public host::ui::HostWindows {
public:
    HostWindows(QMainWindow* main, QMdiArea* area) : main_(main), area_(area) {}
    void bringToTop() override;
    std::vector<std::string> windowTitles() const override;

private:
    QPointer<QMainWindow> main_;
    QPointer<QMdiArea> area_;
};

} // namespace host::qt
