// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The events that the host delivers to form objects, with the data their handlers read.

#include "host/ui/Types.h"

#include <functional>
#include <string>

namespace host::ui {

class Object;
class Dispatcher;

enum class EventKind {
    Open,
    Arrive,
    CanDepart,
    ChangeValue,
    MouseDown,
    MouseMove,
    MouseUp,
    MouseRightDown,
    MouseRightUp,
    MouseEnter,
    MouseExit,
    MouseClick,
    KeyChar,
    KeyPhysical,
    MenuAction,
    PushButton,
    Timer,
};
const char* eventName(EventKind kind);

// Routing controls and error code, common to every event. A handler either handles the event
// (the default then runs after it unless disabled), or calls passEvent() to hand it to the
// container; a kind's base handlers do just that.
class Event {
public:
    explicit Event(EventKind kind) : kind_(kind) {}
    virtual ~Event() = default;
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;

    EventKind kind() const { return kind_; }

    // The object the event was first addressed to; for mouseUp where the mouse went down.
    Object* getTarget() const { return target_; }
    // True while the form sees the event before its target.
    bool isPreFilter() const { return preFilter_; }

    void setErrorCode(int code) { errorCode_ = code; }
    int errorCode() const { return errorCode_; }

    // Runs the default behaviour now (once); later calls and the host's own run do nothing.
    void doDefault();
    // Suppresses the default behaviour.
    void disableDefault() { defaultDisabled_ = true; }
    // Hands the event on to the container once this handler returns.
    void passEvent() { passed_ = true; }

    bool isDefaultDisabled() const { return defaultDisabled_; }
    bool hasDefaultRun() const { return defaultDone_; }

    // What the default behaviour is, set by whoever raises the event.
    void setDefaultAction(std::function<void(Event&)> action) {
        defaultAction_ = std::move(action);
    }

private:
    friend class Dispatcher;
    EventKind kind_;
    Object* target_ = nullptr;
    bool preFilter_ = false;
    bool passed_ = false;
    bool defaultDisabled_ = false;
    bool defaultDone_ = false;
    int errorCode_ = NoError;
    std::function<void(Event&)> defaultAction_;
};

// arrive and canDepart.
class MoveEvent : public Event {
public:
    MoveEvent(EventKind kind, Object* destination, MoveReason reason)
        : Event(kind), destination_(destination), reason_(reason) {}
    // Where the focus goes.
    Object* getDestination() const { return destination_; }
    MoveReason reason() const { return reason_; }

private:
    Object* destination_;
    MoveReason reason_;
};

// changeValue: the field's value is still the old one until the default runs.
class ValueEvent : public Event {
public:
    explicit ValueEvent(std::string newValue)
        : Event(EventKind::ChangeValue), newValue_(std::move(newValue)) {}
    const std::string& newValue() const { return newValue_; }
    void setNewValue(std::string value) { newValue_ = std::move(value); }

private:
    std::string newValue_;
};

// Modifier keys and mouse buttons held during an input event.
struct InputState {
    bool control = false;
    bool shift = false;
    bool alt = false;
    bool leftButton = false;
    bool rightButton = false;
};

class MouseEvent : public Event {
public:
    // An empty mouse event, as a handler makes one to call another handler directly.
    MouseEvent() : Event(EventKind::MouseClick) {}
    MouseEvent(EventKind kind, Point formPoint, Object* objectHit, InputState state)
        : Event(kind), formPoint_(formPoint), objectHit_(objectHit), state_(state) {}

    // The object under the mouse (nullptr outside the form).
    Object* getObjectHit() const { return objectHit_; }
    // The mouse position in twips, from the top-left corner of the form's page area.
    Point formPoint() const { return formPoint_; }
    // The mouse position in twips relative to the target.
    Point point() const;
    int32_t x() const { return point().x; }
    int32_t y() const { return point().y; }

    bool isControlKeyDown() const { return state_.control; }
    bool isShiftKeyDown() const { return state_.shift; }
    bool isAltKeyDown() const { return state_.alt; }
    bool isLeftDown() const { return state_.leftButton; }
    bool isRightDown() const { return state_.rightButton; }

private:
    Point formPoint_;
    Object* objectHit_ = nullptr;
    InputState state_;
};

// keyPhysical (every key) and keyChar (keys that type a character).
class KeyEvent : public Event {
public:
    KeyEvent(EventKind kind, std::string character, std::string vChar, InputState state)
        : Event(kind), char_(std::move(character)), vChar_(std::move(vChar)), state_(state) {}

    // The character of the key (UTF-8, one character; "" for keys without one).
    const std::string& getChar() const { return char_; }
    // Replaces the character that the default processing types.
    void setChar(std::string character) { char_ = std::move(character); }
    // The key's name: "VK_TAB", "VK_RETURN", "VK_PGDN", "VK_SPACE", "A", ...
    const std::string& vChar() const { return vChar_; }

    bool isControlKeyDown() const { return state_.control; }
    bool isShiftKeyDown() const { return state_.shift; }
    bool isAltKeyDown() const { return state_.alt; }
    const InputState& state() const { return state_; }

private:
    std::string char_;
    std::string vChar_;
    InputState state_;
};

class MenuEvent : public Event {
public:
    MenuEvent(int id, int32_t data) : Event(EventKind::MenuAction), id_(id), data_(data) {}
    int id() const { return id_; }
    int32_t data() const { return data_; }

private:
    int id_;
    int32_t data_;
};

class TimerEvent : public Event {
public:
    TimerEvent() : Event(EventKind::Timer) {}
};

} // namespace host::ui
