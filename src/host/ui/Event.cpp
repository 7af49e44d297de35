// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/ui/Event.h"

#include "host/ui/Object.h"

namespace host::ui {

// Supplies the event names used in failure reports and the parts of events that need more than a
// stored value. The dispatcher sets an event's target and later asks for its default, which a
// handler may already have run through doDefault().
const char* eventName(EventKind kind) {
    switch (kind) {
    case EventKind::Open:
        return "open";
    case EventKind::Arrive:
        return "arrive";
    case EventKind::CanDepart:
        return "canDepart";
    case EventKind::ChangeValue:
        return "changeValue";
    case EventKind::MouseDown:
        return "mouseDown";
    case EventKind::MouseMove:
        return "mouseMove";
    case EventKind::MouseUp:
        return "mouseUp";
    case EventKind::MouseRightDown:
        return "mouseRightDown";
    case EventKind::MouseRightUp:
        return "mouseRightUp";
    case EventKind::MouseEnter:
        return "mouseEnter";
    case EventKind::MouseExit:
        return "mouseExit";
    case EventKind::MouseClick:
        return "mouseClick";
    case EventKind::KeyChar:
        return "keyChar";
    case EventKind::KeyPhysical:
        return "keyPhysical";
    case EventKind::MenuAction:
        return "menuAction";
    case EventKind::PushButton:
        return "pushButton";
    case EventKind::Timer:
        return "timer";
    }
    return "event";
}

void Event::doDefault() {
    if (defaultDone_) {
        return;
    }
    // Marked before the action runs, so an action that calls doDefault() itself returns at once
    // instead of recursing.
    defaultDone_ = true;
    if (defaultAction_) {
        defaultAction_(*this);
    }
}

Point MouseEvent::point() const {
    if (getTarget() == nullptr) {
        return formPoint_;
    }
    // A mouse at (500, 300) over a target at (200, 100) gives (300, 200). Left of or above the
    // target the result is negative.
    const Rect r = getTarget()->formRect();
    return {formPoint_.x - r.x, formPoint_.y - r.y};
}

} // namespace host::ui
