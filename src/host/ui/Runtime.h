// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The host runtime: services, the dispatcher, timers and yields, for every open form.

#include "host/ui/Dispatcher.h"
#include "host/ui/Services.h"
#include "host/ui/UserInput.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace host::system {
class Desktop;
}
namespace host::data {
class Session;
}

namespace host::ui {

class Form;
class Object;

// The services a runtime uses. Any left empty is a quiet built-in one (no boxes shown, a status
// text kept in memory, no sound, metrics of a plain frame, the real clock).
struct Services {
    MessageBoxes* messageBoxes = nullptr;
    StatusBar* statusBar = nullptr;
    MousePointer* mousePointer = nullptr;
    Beeper* beeper = nullptr;
    SystemMetrics* systemMetrics = nullptr;
    HostWindows* hostWindows = nullptr;
    Announcer* announcer = nullptr;
    // Given before any timer starts: a running timer stays on the clock that started it.
    Clock* clock = nullptr;
    // The outside world and the table names of the form code above the runtime (host/desktop
    // and host/data); left empty, built-in ones serve (host::system::desktopOf, sessionOf).
    host::system::Desktop* desktop = nullptr;
    const host::data::Session* session = nullptr;
};

class Runtime {
public:
    explicit Runtime(Services services = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Services& services() { return services_; }
    void setServices(Services services);
    Dispatcher& dispatcher() { return dispatcher_; }
    UserInput& input() { return input_; }

    // Opens the form: open goes to the form, whose default opens its pages and so every
    // object, containers before their contents; then page 1 (or the page of an object that
    // took the focus while opening) is shown and arrive goes to it and the focused object.
    void open(Form& form);
    const std::vector<Form*>& forms() const { return forms_; }

    // Screen and messages.
    void message(const std::string& text);
    void msgStop(const std::string& title, const std::string& text);
    void msgInfo(const std::string& title, const std::string& text);
    void beep();
    void announce(const std::string& text);
    void setMouseShape(MouseShape shape);
    MouseShape mouseShape() const;
    void delayScreenUpdates(bool hold);
    bool screenUpdatesDelayed() const { return updatesHeld_; }
    // No argument: a yield; with milliseconds: a pause. Timer ticks and repaints run inside,
    // even while screen updates are delayed.
    void sleep(int32_t milliseconds = 0);
    // Inside a yield, and not in a handler that runs within it.
    bool yielding() const;

    uint16_t GetSystemMetrics(uint16_t index) const;
    Point pixelsToTwips(Point pixels) const;
    void bringToTop();
    std::vector<std::string> windowTitles() const;

    // Timers, one per object. Ticks come only between handlers or inside sleep: a tick that
    // falls due while a handler runs waits until it returns or yields.
    void setTimer(Object& object, int32_t milliseconds, Ticks repeat);
    void killTimer(Object& object);
    bool hasTimer(const Object& object) const;

    // Handler accounting, kept by the dispatcher.
    int handlerDepth() const { return handlerDepth_; }
    void enterHandler() { ++handlerDepth_; }
    void leaveHandler();

    // A form that closes.
    void closing(Form& form);

private:
    struct Timers;
    bool ticksMayRun() const;
    void deliverDueTicks();
    void paintChanges();
    void passEvents();
    void tick(Object& object);

    Services services_;
    struct BuiltIns;
    std::unique_ptr<BuiltIns> builtIns_;
    Dispatcher dispatcher_;
    UserInput input_;
    std::unique_ptr<Timers> timers_;
    std::vector<Form*> forms_;
    int handlerDepth_ = 0;
    std::vector<int> yieldDepths_;
    bool updatesHeld_ = false;
    bool ending_ = false;
    std::chrono::nanoseconds lastEventPass_{}; // on the coarse monotonic clock
};

} // namespace host::ui
