// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one place that routes events and the one place that moves the focus.

#include "host/ui/Event.h"

#include <string>

namespace host::ui {

class Form;
class Object;
class Runtime;

class Dispatcher {
public:
    explicit Dispatcher(Runtime& runtime) : runtime_(runtime) {}

    // Routes an event addressed to `target`: the form first (isPreFilter true) unless the
    // target is the form; then the target; while the handler passes it on (or has none) and
    // the kind comes back up, each container in turn up to the form (isPreFilter false). Then
    // the default runs, unless a handler disabled it, already ran it with doDefault or set an
    // error code. What a handler (or the default) throws ends the event there: an information
    // box titled FailureTitle names the handler and the reason, the event counts as refused
    // (UserError) and the host goes on.
    void dispatch(Event& event, Object& target);
    static constexpr const char* FailureTitle = "Developer Error";

    // Moves the focus to `destination` (a tab stop; an object inside a field gives the field):
    // canDepart to each object left, innermost first, with destination and reason; then
    // changeValue when the object left holds an uncommitted edit; then the focus moves, the
    // destination's page comes to the front and arrive goes to each object entered, outermost
    // first. A refusal (an error code) leaves focus and value as they were. A move started by a
    // handler during canDepart or changeValue replaces this one. True when the focus is at the
    // destination.
    bool moveFocus(Object& destination, MoveReason reason);
    // Moves to a page (counted from 1): the focus goes to its first tab stop, else to the page.
    bool moveToPage(Form& form, int number, MoveReason reason);
    // The next or previous tab stop of the current page after the focused object.
    enum class TabOrder { Forward, Backward };
    Object* nextTabStop(const Form& form, TabOrder order) const;

    // Whether events of this kind go up the containers when passed on. mouseEnter and
    // mouseExit never do, nor open, arrive, canDepart, changeValue and timer, which are
    // addressed to each object concerned.
    static bool comesBackUp(EventKind kind);

private:
    void route(Event& event, Object& target, const Object*& running);
    void invoke(Object& object, Event& event);
    void reportFailure(Event& event, const Object* running, const std::string& reason);
    Runtime& runtime_;
    unsigned focusGeneration_ = 0;
};

} // namespace host::ui
