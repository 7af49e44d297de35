// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The user's input, as the host turns it into events: what the view hands over from real
// widgets, and what a simulated user (headless runs, tests) does through the same code.
// `widgetDefault` is the widget's own behaviour, run when the event's default runs; without
// one the host keeps the object's state itself (a field's edit text, a list's selection).

#include "host/ui/Event.h"
#include "host/ui/Types.h"

#include <deque>
#include <functional>
#include <string>

namespace host::ui {

class Form;
class List;
class Object;
class Runtime;

class UserInput {
public:
    explicit UserInput(Runtime& runtime) : runtime_(runtime) {}

    using WidgetDefault = std::function<void()>;
    using KeyDefault = std::function<void(const std::string& character)>;

    // A mouse event (MouseDown, MouseMove, MouseUp, MouseRightDown, MouseRightUp) that the
    // widget of `target` received at `formPoint`. Moves also raise mouseExit and mouseEnter for
    // the objects left and entered; a mouseUp over the object where the mouse went down raises
    // mouseClick. False when the widget default must not run.
    bool mouse(EventKind kind, Object& target, Point formPoint, InputState state,
               WidgetDefault widgetDefault = {});
    // The mouse left the form's page area.
    void mouseLeft(Form& form);

    // A key pressed while `form` has the keyboard. Alt plus a character becomes a menu event;
    // every other key a keyPhysical, then a keyChar when it types a character. The host's own
    // keys: Tab and Shift+Tab (and Enter in a field) move between tab stops, Ctrl+PageDown and
    // Ctrl+PageUp between pages, all as the user's moves.
    void key(Form& form, const std::string& character, const std::string& vChar, InputState state,
             KeyDefault widgetDefault = {});

    // Where the mouse was last seen; false when it is not over the form.
    bool mousePoint(const Form& form, Point& point) const;

    // A mouseClick on `target`: by default it pushes a button or focuses a field.
    void sendMouseClick(Object& target, Point formPoint, InputState state);

    // Simulated user: the same events a real one makes.
    void click(Object& object, InputState state = {});
    // A click on an item of a list (from 1), brought into sight first; false when the list has
    // no such item.
    bool clickItem(List& list, int32_t position, InputState state = {});
    void rightClick(Object& object, InputState state = {});
    // A press as assistive technology makes it: the click alone, the pointer where it is.
    void press(Object& object);
    void moveMouse(Object& over, InputState state = {});
    void type(Form& form, const std::string& text);
    void pressKey(Form& form, const std::string& vChar, InputState state = {});
    void altKey(Form& form, char letter);

    // One input at a time: input that comes while a handler runs (inside one of its yields)
    // waits, and is delivered in the order it came once no handler runs. Each call above waits
    // by itself; a view that must keep its own event for later asks `mustWait` and hands the
    // delivery to `deliverLater`.
    bool mustWait() const;
    void deliverLater(const Form& form, std::function<void()> delivery);
    bool hasWaiting() const { return !waiting_.empty(); }
    // Delivers what waits, while no handler runs.
    void deliverWaiting();

    // Forgets a form that is closing, with the input that waits for it.
    void forget(const Form& form);

private:
    void hover(Form& form, Object* hit, Point formPoint, InputState state);
    void keyDefault(Form& form, Object& target, KeyEvent& event, const KeyDefault& widgetDefault);

    Runtime& runtime_;
    const Form* mouseForm_ = nullptr;
    Point mousePoint_;
    Object* hovered_ = nullptr;
    Object* downTarget_ = nullptr;
    struct Waiting {
        const Form* form;
        std::function<void()> delivery;
    };
    std::deque<Waiting> waiting_;
};

} // namespace host::ui
