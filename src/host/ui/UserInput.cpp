// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/ui/UserInput.h"

#include "host/ui/Form.h"
#include "host/ui/ListItems.h"
#include "host/ui/Runtime.h"

#include <vector>

namespace host::ui {

namespace {

// Turns mouse and key input, real or simulated, into dispatched events whose default actions move
// the focus, change pages, push buttons or update a field or list. The simulated calls end in the
// same mouse, key and sendMouseClick paths as real input. Input that arrives while a handler runs
// is queued with its form, and deliverWaiting replays it in order; forget drops a closing form's
// entries and pointers. The hovered object and the press target are kept between calls, so a
// release makes a click only after a press on the same target.
Object* fieldOf(Object& object) {
    for (Object* o = &object; o != nullptr; o = o->container()) {
        if (o->kind() == Kind::Field) {
            return o;
        }
    }
    return nullptr;
}

// The object a click gives the focus to: a tab stop, or the field around a list.
Object* clickFocus(Object& object) {
    if (Object* field = fieldOf(object)) {
        return field;
    }
    return object.isTabStop() ? &object : nullptr;
}

// Looks at the first byte only: values below 0x20 and 0x7f type nothing, while the lead byte of a
// multi-byte UTF-8 character is 0x80 or more and passes. The unsigned cast matters, since such a
// byte could be negative as a plain char.
bool typesCharacter(const std::string& character, const InputState& state) {
    if (character.empty() || state.control || state.alt) {
        return false;
    }
    const auto first = static_cast<unsigned char>(character[0]);
    return first >= 0x20 && first != 0x7f;
}

Point centre(const Object& object) {
    const Rect r = object.formRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
}

// Only the letters a to z change, so "a" gives "A", while "7" and multi-byte characters come back
// as they are.
std::string vCharOf(const std::string& character) {
    if (character == " ") {
        return "VK_SPACE";
    }
    if (character.size() == 1) {
        char c = character[0];
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
        return std::string(1, c);
    }
    return character;
}

// Splits UTF-8 text into its characters.
std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the length: 0xc3 >> 5 is 6, so two bytes; 0xe2 >> 4
        // is 0xe, so three. Everything else from 0x80 up counts as four.
        std::size_t len = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xe ? 3 : 4;
        // A sequence cut short at the end of the text yields just the bytes that are left, so i
        // never passes the end.
        len = std::min(len, text.size() - i);
        out.push_back(text.substr(i, len));
        i += len;
    }
    return out;
}

void eraseLastCharacter(std::string& text) {
    if (text.empty()) {
        return;
    }
    std::size_t i = text.size() - 1;
    // Continuation bytes have the form 10xxxxxx, so this steps back to the lead byte. For the
    // bytes 61 c3 a9, i goes from 2 to 1 and only 61 remains.
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xc0) == 0x80) {
        --i;
    }
    text.erase(i);
}

} // namespace

bool UserInput::mustWait() const {
    return runtime_.handlerDepth() > 0;
}

void UserInput::deliverLater(const Form& form, std::function<void()> delivery) {
    waiting_.push_back({&form, std::move(delivery)});
}

void UserInput::deliverWaiting() {
    // A delivery may start a handler that yields: what comes then queues behind the rest.
    while (!waiting_.empty() && !mustWait()) {
        // Taken out of the queue before it runs, because the delivery may itself queue more input
        // or make forget erase entries.
        std::function<void()> delivery = std::move(waiting_.front().delivery);
        waiting_.pop_front();
        delivery();
    }
}

bool UserInput::mouse(EventKind kind, Object& target, Point formPoint, InputState state,
                      WidgetDefault widgetDefault) {
    Form& form = target.form();
    if (!form.isOpen()) {
        return false;
    }
    // The widget default travels with the queued call, so the caller gets false now and the
    // default runs at replay. The replay passes the open check above again, as the form may have
    // closed meanwhile.
    if (mustWait()) {
        deliverLater(form, [this, kind, &target, formPoint, state, widgetDefault] {
            mouse(kind, target, formPoint, state, widgetDefault);
        });
        return false;
    }
    mouseForm_ = &form;
    mousePoint_ = formPoint;
    Object* hit = form.objectAt(formPoint);
    if (kind == EventKind::MouseMove) {
        hover(form, hit, formPoint, state);
        // A mouseExit or mouseEnter handler may have closed the form.
        if (!form.isOpen()) {
            return false;
        }
    }
    if (kind == EventKind::MouseDown) {
        // Set before the dispatch, so that a refused focus move in the default action can clear it
        // again.
        downTarget_ = &target;
    }

    // Becomes true only if the event's default action runs and the focus move, if one is needed,
    // succeeds. It is both the answer to the caller and a condition for the click.
    bool widgetMayRun = false;
    MouseEvent event(kind, formPoint, hit, state);
    event.setDefaultAction([&](Event&) {
        if (kind == EventKind::MouseDown) {
            Object* focus = clickFocus(target);
            if (focus != nullptr && focus != form.focused() &&
                !runtime_.dispatcher().moveFocus(*focus, UserMove)) {
                // The object that refused to let the focus go keeps it: the release that
                // follows clicks nothing.
                downTarget_ = nullptr;
                return;
            }
        }
        widgetMayRun = true;
        if (widgetDefault) {
            widgetDefault();
        } else if (kind == EventKind::MouseDown && target.kind() == Kind::List) {
            // As the list widget does: a press on an item makes it current.
            auto& list = static_cast<List&>(target);
            if (const int32_t item = listItemAt(list, formPoint); item > 0) {
                list.setSelection(item);
            }
        }
    });
    runtime_.dispatcher().dispatch(event, target);

    if (kind == EventKind::MouseUp) {
        // Taken and cleared before the click is sent, so one press leads to at most one click,
        // even when the release lands elsewhere.
        Object* down = downTarget_;
        downTarget_ = nullptr;
        // The release point must still lie within the target: dragging off an object before
        // letting go clicks nothing.
        if (widgetMayRun && down == &target && hit != nullptr && hit->isWithin(target) &&
            form.isOpen()) {
            sendMouseClick(target, formPoint, state);
        }
    }
    return widgetMayRun;
}

void UserInput::sendMouseClick(Object& target, Point formPoint, InputState state) {
    Form& form = target.form();
    if (!form.isOpen()) {
        return;
    }
    MouseEvent click(EventKind::MouseClick, formPoint, form.objectAt(formPoint), state);
    click.setDefaultAction([this, &target](Event&) {
        if (target.kind() == Kind::Button) {
            Event push(EventKind::PushButton);
            runtime_.dispatcher().dispatch(push, target);
        } else if (Object* field = fieldOf(target)) {
            // A press by assistive technology has no mouseDown before it, so for such a click the
            // focus moves to the field here.
            runtime_.dispatcher().moveFocus(*field, UserMove);
        }
    });
    runtime_.dispatcher().dispatch(click, target);
}

void UserInput::mouseLeft(Form& form) {
    if (mustWait()) {
        deliverLater(form, [this, &form] { mouseLeft(form); });
        return;
    }
    // A leave reported by a form that is not the last one to see the mouse is ignored. With no
    // object hit, hover sends exits all the way out and no enters.
    if (mouseForm_ == &form) {
        hover(form, nullptr, mousePoint_, {});
        mouseForm_ = nullptr;
    }
}

bool UserInput::mousePoint(const Form& form, Point& point) const {
    if (mouseForm_ != &form) {
        return false;
    }
    point = mousePoint_;
    return true;
}

void UserInput::hover(Form& form, Object* hit, Point formPoint, InputState state) {
    if (hit == hovered_) {
        return;
    }
    Object* previous = hovered_;
    // An object of another form counts as no previous object: it gets no mouseExit here, and the
    // whole chain on this form is entered.
    if (previous != nullptr && &previous->form() != &form) {
        previous = nullptr;
    }
    // Stored before any handler runs. If one closes the form, forget clears the pointer and
    // nothing below sets it again.
    hovered_ = hit;
    // mouseExit for each object left, innermost first; mouseEnter for each entered, outermost
    // first. The form itself is never entered or left.
    for (Object* o = previous; o != nullptr && o->kind() != Kind::Form; o = o->container()) {
        // Stops at the first container that old and new share. Going from a text in box A to a
        // text in box B, both inside box C, exits the text and A, then enters B and its text; C
        // gets neither event.
        if (hit != nullptr && hit->isWithin(*o)) {
            break;
        }
        MouseEvent exit(EventKind::MouseExit, formPoint, hit, state);
        runtime_.dispatcher().dispatch(exit, *o);
        if (!form.isOpen()) {
            return;
        }
    }
    std::vector<Object*> entered;
    for (Object* o = hit; o != nullptr && o->kind() != Kind::Form; o = o->container()) {
        if (previous != nullptr && previous->isWithin(*o)) {
            break;
        }
        entered.push_back(o);
    }
    for (auto it = entered.rbegin(); it != entered.rend(); ++it) {
        MouseEvent enter(EventKind::MouseEnter, formPoint, hit, state);
        runtime_.dispatcher().dispatch(enter, **it);
        if (!form.isOpen()) {
            return;
        }
    }
}

void UserInput::key(Form& form, const std::string& character, const std::string& vChar,
                    InputState state, KeyDefault widgetDefault) {
    if (!form.isOpen()) {
        return;
    }
    if (mustWait()) {
        deliverLater(form, [this, &form, character, vChar, state, widgetDefault] {
            key(form, character, vChar, state, widgetDefault);
        });
        return;
    }
    // With no focused object the form itself receives the key.
    Object& target = form.focused() != nullptr ? *form.focused() : form;
    // Alt with a printable ASCII character other than space becomes a menu event alone: no
    // keyPhysical follows and the widget default is not run.
    if (state.alt && !state.control && character.size() == 1 &&
        static_cast<unsigned char>(character[0]) > 0x20 &&
        static_cast<unsigned char>(character[0]) < 0x7f) {
        MenuEvent menu(MenuControlKeyMenu, static_cast<unsigned char>(character[0]));
        runtime_.dispatcher().dispatch(menu, target);
        return;
    }
    KeyEvent physical(EventKind::KeyPhysical, character, vChar, state);
    physical.setDefaultAction(
        [&](Event& e) { keyDefault(form, target, static_cast<KeyEvent&>(e), widgetDefault); });
    runtime_.dispatcher().dispatch(physical, target);
}

// The order of the tests decides who gets a key: tab moves, page moves, button pushes, typing,
// then the widget or the host's own editing. A key taken by the first three never reaches the
// widget default, even when there is nowhere to move.
void UserInput::keyDefault(Form& form, Object& target, KeyEvent& event,
                           const KeyDefault& widgetDefault) {
    Dispatcher& dispatcher = runtime_.dispatcher();
    const std::string& vChar = event.vChar();
    const InputState& state = event.state();
    const bool inField = target.kind() == Kind::Field;
    // A field without a list is edited as text; one with a list uses the arrow keys to select
    // instead.
    const bool inEdit = inField && static_cast<Field&>(target).list() == nullptr;
    if (vChar == "VK_TAB" || (vChar == "VK_RETURN" && inEdit)) {
        if (Object* next =
                dispatcher.nextTabStop(form, state.shift ? Dispatcher::TabOrder::Backward
                                                         : Dispatcher::TabOrder::Forward)) {
            dispatcher.moveFocus(*next, UserMove);
        }
        return;
    }
    if (state.control && (vChar == "VK_PGDN" || vChar == "VK_PGUP")) {
        const int page = form.currentPageNumber() + (vChar == "VK_PGDN" ? 1 : -1);
        // At the first or last page there is no such neighbour, so the key is used up without a
        // move.
        if (form.pageNumber(page) != nullptr) {
            dispatcher.moveToPage(form, page, UserMove);
        }
        return;
    }
    // Tested before typing, so Space on a button clicks it and raises no keyChar. The centre
    // stands in for a mouse position.
    if ((vChar == "VK_SPACE" || vChar == "VK_RETURN") && target.kind() == Kind::Button &&
        !state.control) {
        sendMouseClick(target, centre(target), state);
        return;
    }
    if (typesCharacter(event.getChar(), state)) {
        KeyEvent typed(EventKind::KeyChar, event.getChar(), vChar, state);
        typed.setDefaultAction([&](Event& e) {
            const std::string& ch = static_cast<KeyEvent&>(e).getChar();
            if (widgetDefault) {
                widgetDefault(ch);
            } else if (inEdit) {
                auto& field = static_cast<Field&>(target);
                // Without a widget there is no caret, so text grows at the end, just where
                // Backspace removes it.
                field.setEditText(field.editText() + ch);
            }
        });
        dispatcher.dispatch(typed, target);
        return;
    }
    // Keys that type nothing, such as Backspace and the arrows, go to the widget when there is
    // one; the code below serves only input without a widget.
    if (widgetDefault) {
        widgetDefault(event.getChar());
        return;
    }
    if (inEdit && vChar == "VK_BACK") {
        auto& field = static_cast<Field&>(target);
        std::string text = field.editText();
        eraseLastCharacter(text);
        field.setEditText(text);
    } else if (inField && !inEdit && (vChar == "VK_UP" || vChar == "VK_DOWN")) {
        List& list = *static_cast<Field&>(target).list();
        const int32_t next = list.selection() + (vChar == "VK_UP" ? -1 : 1);
        // No wrapping: Down on item 3 of 3 gives 4 and leaves the selection alone.
        if (next >= 1 && next <= list.count()) {
            list.setSelection(next);
        }
    }
}

void UserInput::click(Object& object, InputState state) {
    if (mustWait()) {
        // The press and the release wait as one, so that nothing comes between them.
        deliverLater(object.form(), [this, &object, state] { click(object, state); });
        return;
    }
    // Moving first raises the exits and enters that a real pointer would cause before the press.
    moveMouse(object, state);
    InputState down = state;
    down.leftButton = true;
    mouse(EventKind::MouseDown, object, centre(object), down);
    mouse(EventKind::MouseUp, object, centre(object), state);
}

bool UserInput::clickItem(List& list, int32_t position, InputState state) {
    if (mustWait()) {
        deliverLater(list.form(),
                     [this, &list, position, state] { clickItem(list, position, state); });
        // The click has not happened yet, so the answer rests on the item count as it is now.
        return position >= 1 && position <= list.count();
    }
    const std::optional<Point> at = listItemCentre(list, position);
    if (!at) {
        return false;
    }
    // Uses the item's own point, since moveMouse would aim at the centre of the whole list.
    mouse(EventKind::MouseMove, list, *at, state);
    InputState down = state;
    down.leftButton = true;
    mouse(EventKind::MouseDown, list, *at, down);
    mouse(EventKind::MouseUp, list, *at, state);
    return true;
}

void UserInput::press(Object& object) {
    if (mustWait()) {
        deliverLater(object.form(), [this, &object] { press(object); });
        return;
    }
    sendMouseClick(object, centre(object), {});
}

void UserInput::rightClick(Object& object, InputState state) {
    if (mustWait()) {
        deliverLater(object.form(), [this, &object, state] { rightClick(object, state); });
        return;
    }
    moveMouse(object, state);
    InputState down = state;
    down.rightButton = true;
    mouse(EventKind::MouseRightDown, object, centre(object), down);
    mouse(EventKind::MouseRightUp, object, centre(object), state);
}

void UserInput::moveMouse(Object& over, InputState state) {
    mouse(EventKind::MouseMove, over, centre(over), state);
}

void UserInput::type(Form& form, const std::string& text) {
    for (const std::string& ch : characters(text)) {
        key(form, ch, vCharOf(ch), {});
    }
}

void UserInput::pressKey(Form& form, const std::string& vChar, InputState state) {
    // Only Space carries a character here; other keys pass an empty one and so raise no keyChar.
    key(form, vChar == "VK_SPACE" ? " " : "", vChar, state);
}

void UserInput::altKey(Form& form, char letter) {
    InputState state;
    state.alt = true;
    key(form, std::string(1, letter), vCharOf(std::string(1, letter)), state);
}

// Queued deliveries hold references to the form and its objects, so they must go before those are
// destroyed. The objects must still exist during this call, because their form is read from them.
void UserInput::forget(const Form& form) {
    std::erase_if(waiting_, [&form](const Waiting& w) { return w.form == &form; });
    if (mouseForm_ == &form) {
        mouseForm_ = nullptr;
    }
    if (hovered_ != nullptr && &hovered_->form() == &form) {
        hovered_ = nullptr;
    }
    if (downTarget_ != nullptr && &downTarget_->form() == &form) {
        downTarget_ = nullptr;
    }
}

} // namespace host::ui
