// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/ui/Dispatcher.h"

#include "host/ui/Form.h"
#include "host/ui/Runtime.h"
#include "host/ui/View.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

namespace host::ui {

namespace {

// Delivers events to form objects and moves the focus by means of those same events. dispatch()
// puts route() inside a handler scope and catches what it throws; route() chooses the objects and
// their order, and invoke() turns the kind into a call of the object's handler. moveFocus() sends
// its departures, value change and arrivals through dispatch() and reads the error code to learn
// of a refusal. Handlers may start another move before the outer one ends, and focusGeneration_ is
// how the outer one notices.
class HandlerScope {
public:
    explicit HandlerScope(Runtime& runtime) : runtime_(runtime) { runtime_.enterHandler(); }
    ~HandlerScope() { runtime_.leaveHandler(); }
    // A copy would call leaveHandler() a second time for a single enterHandler().
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

private:
    Runtime& runtime_;
};

// The focus rests on tab stops; an object inside a field (its list) gives the field.
Object& focusTarget(Object& object) {
    for (Object* o = &object; o != nullptr; o = o->container()) {
        if (o->kind() == Kind::Field) {
            return *o;
        }
    }
    return object;
}

// The objects from `from` up to, not including, the first container that also holds `other`
// (and never the form), innermost first.
std::vector<Object*> chainBelowCommon(Object* from, const Object* other) {
    std::vector<Object*> chain;
    for (Object* o = from; o != nullptr && o->kind() != Kind::Form; o = o->container()) {
        // With `other` null nothing stops the walk before the form, so the first focus in a form
        // enters every container around the destination.
        if (other != nullptr && other->isWithin(*o)) {
            break;
        }
        chain.push_back(o);
    }
    return chain;
}

} // namespace

bool Dispatcher::comesBackUp(EventKind kind) {
    // There is no default label, so a compiler can warn when a new kind has not been placed in
    // either group.
    switch (kind) {
    case EventKind::MouseDown:
    case EventKind::MouseMove:
    case EventKind::MouseUp:
    case EventKind::MouseRightDown:
    case EventKind::MouseRightUp:
    case EventKind::MouseClick:
    case EventKind::KeyChar:
    case EventKind::KeyPhysical:
    case EventKind::MenuAction:
    case EventKind::PushButton:
        return true;
    case EventKind::Open:
    case EventKind::Arrive:
    case EventKind::CanDepart:
    case EventKind::ChangeValue:
    case EventKind::MouseEnter:
    case EventKind::MouseExit:
    case EventKind::Timer:
        return false;
    }
    return false;
}

void Dispatcher::dispatch(Event& event, Object& target) {
    Form& form = target.form();
    if (form.isClosed()) {
        return;
    }
    // Declared outside the try block, so the scope is still open while a failure is being
    // reported.
    HandlerScope scope(runtime_);
    // Set before routing because reportFailure() falls back to the target when no handler was
    // running.
    event.target_ = &target;
    // The handler that runs, for the report of one that fails; nullptr while the default runs.
    const Object* running = nullptr;
    try {
        route(event, target, running);
    } catch (const std::exception& failure) {
        reportFailure(event, running, failure.what());
    } catch (...) {
        reportFailure(event, running, "an exception that says nothing of itself");
    }
}

// `running` is a reference to the caller's variable and is set before each call, so that
// dispatch() still knows after an exception whose handler threw.
void Dispatcher::route(Event& event, Object& target, const Object*& running) {
    Form& form = target.form();
    if (&target != &form) {
        event.preFilter_ = true;
        // What the form does with passEvent() as pre-filter has no effect: the flag is cleared
        // again before the target runs. Only closing the form keeps the event from the target.
        event.passed_ = false;
        running = &form;
        invoke(form, event);
        event.preFilter_ = false;
    }
    const bool up = comesBackUp(event.kind());
    // For a mouseDown on a button in a box on a page, passed on each time, the order is form as
    // pre-filter, button, box, page, form.
    for (Object* o = &target; o != nullptr && !form.isClosed(); o = o->container()) {
        event.passed_ = false;
        running = o;
        invoke(*o, event);
        if (!event.passed_ || !up) {
            break;
        }
    }
    // From here on a failure belongs to the default behaviour, which reportFailure() words
    // differently.
    running = nullptr;
    if (!event.defaultDisabled_ && !event.defaultDone_ && event.errorCode_ == NoError &&
        !form.isClosed()) {
        event.doDefault();
    }
}

// A handler that throws is a fault of the form, not of the user: the user is told, the event
// goes no further (no default; a departure or a mouse-up is refused) and the host goes on.
void Dispatcher::reportFailure(Event& event, const Object* running, const std::string& reason) {
    // moveFocus() reads this code after canDepart and changeValue, which is how a throwing handler
    // stops a move.
    event.errorCode_ = UserError;
    const Object& where = running != nullptr ? *running : *event.target_;
    const std::string name = where.name().empty() ? kindName(where.kind()) : where.name();
    // A pushButton handler of an object named ok gives "The pushButton handler of ok", and the
    // reason follows.
    const std::string what =
        running != nullptr ? std::string("The ") + eventName(event.kind()) + " handler of " + name
                           : std::string("The default ") + eventName(event.kind()) + " of " + name;
    runtime_.msgInfo(FailureTitle, what + " failed: " + reason);
}

// The casts are unchecked, so an event's kind must match its class: a MouseDown has to be a
// MouseEvent. A new kind needs a case here, or its handlers are not called.
void Dispatcher::invoke(Object& object, Event& event) {
    switch (event.kind()) {
    case EventKind::Open:
        object.open(event);
        break;
    case EventKind::Arrive:
        object.arrive(static_cast<MoveEvent&>(event));
        break;
    case EventKind::CanDepart:
        object.canDepart(static_cast<MoveEvent&>(event));
        break;
    case EventKind::ChangeValue:
        object.changeValue(static_cast<ValueEvent&>(event));
        break;
    case EventKind::MouseDown:
        object.mouseDown(static_cast<MouseEvent&>(event));
        break;
    case EventKind::MouseMove:
        object.mouseMove(static_cast<MouseEvent&>(event));
        break;
    case EventKind::MouseUp:
        object.mouseUp(static_cast<MouseEvent&>(event));
        break;
    case EventKind::MouseRightDown:
        object.mouseRightDown(static_cast<MouseEvent&>(event));
        break;
    case EventKind::MouseRightUp:
        object.mouseRightUp(static_cast<MouseEvent&>(event));
        break;
    case EventKind::MouseEnter:
        object.mouseEnter(static_cast<MouseEvent&>(event));
        break;
    case EventKind::MouseExit:
        object.mouseExit(static_cast<MouseEvent&>(event));
        break;
    case EventKind::MouseClick:
        object.mouseClick(static_cast<MouseEvent&>(event));
        break;
    case EventKind::KeyChar:
        object.keyChar(static_cast<KeyEvent&>(event));
        break;
    case EventKind::KeyPhysical:
        object.keyPhysical(static_cast<KeyEvent&>(event));
        break;
    case EventKind::MenuAction:
        object.menuAction(static_cast<MenuEvent&>(event));
        break;
    case EventKind::PushButton:
        object.pushButton(event);
        break;
    case EventKind::Timer:
        object.timer(static_cast<TimerEvent&>(event));
        break;
    }
}

bool Dispatcher::moveFocus(Object& requested, MoveReason reason) {
    Form& form = requested.form();
    if (form.isClosed()) {
        return false;
    }
    Object& destination = focusTarget(requested);
    // Each move takes a new number. If this one took 7 and a canDepart handler starts another, the
    // counter becomes 8 and this move gives up when it compares. The counter belongs to the
    // dispatcher, so moves in its other forms count too.
    const unsigned generation = ++focusGeneration_;
    Page* page =
        destination.kind() == Kind::Page ? static_cast<Page*>(&destination) : destination.page();
    auto bringPageToFront = [&form, page] {
        if (page != nullptr && page != form.currentPage_) {
            form.currentPage_ = page;
            if (form.view() != nullptr) {
                form.view()->showPage(*page);
            }
        }
    };

    if (form.state_ != Form::State::Open) {
        // While the form opens the focus is only taken; arrival follows the opening.
        form.active_ = &destination;
        bringPageToFront();
        return true;
    }
    Object* current = form.active_;
    // No events are sent when the focus is already there, but the page is still brought forward.
    if (current == &destination) {
        bringPageToFront();
        return true;
    }

    // From a field in box A to a field in box B on the same page, canDepart goes to the field and
    // then to A; the page holds both and hears nothing. The tests follow each dispatch because any
    // handler may refuse, start another move or close the form.
    for (Object* leaving : chainBelowCommon(current, &destination)) {
        MoveEvent departure(EventKind::CanDepart, &destination, reason);
        dispatch(departure, *leaving);
        if (departure.errorCode() != NoError || generation != focusGeneration_ || form.isClosed()) {
            return false;
        }
    }

    // This comes after the departures, so a refused departure does not commit the edit. The cast
    // also gives null when nothing had the focus.
    if (auto* field = dynamic_cast<Field*>(current);
        field != nullptr && field->list() == nullptr && field->isEdited()) {
        ValueEvent change(field->editText());
        // The commit is the default action and takes its value from the event, so a handler can
        // replace the text with setNewValue() first. Disabling the default skips the commit
        // without stopping the move.
        change.setDefaultAction(
            [field](Event& e) { field->commit(static_cast<ValueEvent&>(e).newValue()); });
        dispatch(change, *field);
        if (change.errorCode() != NoError || generation != focusGeneration_ || form.isClosed()) {
            return false;
        }
    }

    std::vector<Object*> entering = chainBelowCommon(&destination, current);
    std::reverse(entering.begin(), entering.end());
    // The focus changes before any arrive handler runs, so a move started by one of them departs
    // from the new object.
    form.active_ = &destination;
    bringPageToFront();
    if (form.view() != nullptr) {
        form.view()->focus(destination);
    }
    for (Object* entered : entering) {
        MoveEvent arrival(EventKind::Arrive, &destination, reason);
        dispatch(arrival, *entered);
        if (form.isClosed()) {
            break;
        }
    }
    // An arrive handler may have sent the focus elsewhere, so the result is read from the form.
    return form.active_ == &destination;
}

bool Dispatcher::moveToPage(Form& form, int number, MoveReason reason) {
    Page* page = form.pageNumber(number);
    if (page == nullptr) {
        return false;
    }
    // A focus already on this page stays on its object instead of jumping to the first tab stop.
    if (page == form.currentPage() && form.focused() != nullptr && form.focused()->page() == page) {
        return true;
    }
    Object* destination = page;
    for (Object* o : form.objects()) {
        if (o->page() == page && o->isTabStop() && o->visible()) {
            destination = o;
            break;
        }
    }
    return moveFocus(*destination, reason);
}

Object* Dispatcher::nextTabStop(const Form& form, TabOrder order) const {
    const bool forward = order == TabOrder::Forward;
    std::vector<Object*> stops;
    for (Object* o : form.objects()) {
        if (o->isTabStop() && o->isShowing()) {
            stops.push_back(o);
        }
    }
    if (stops.empty()) {
        return nullptr;
    }
    auto it = std::find(stops.begin(), stops.end(), form.focused());
    // The focus can rest on something that is not in the list, such as a page without tab stops;
    // going forward then starts at the first stop and going backward at the last.
    if (it == stops.end()) {
        return forward ? stops.front() : stops.back();
    }
    const auto n = static_cast<std::ptrdiff_t>(stops.size());
    std::ptrdiff_t i = it - stops.begin();
    // Adding n keeps the dividend from going negative. With three stops and i = 0, backward gives
    // (0 + 3 - 1) % 3 = 2, the last stop; forward from 2 gives 0.
    i = forward ? (i + 1) % n : (i + n - 1) % n;
    return stops[static_cast<std::size_t>(i)];
}

} // namespace host::ui
