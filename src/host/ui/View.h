// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a form asks of whatever shows it on screen. The Qt view is one; a form without a view
// runs headless.

#include "host/ui/Object.h"
#include "host/ui/Types.h"

#include <optional>

namespace host::ui {

class FormView {
public:
    virtual ~FormView() = default;
    // A property of an object changed (called only when the value really changed).
    virtual void changed(Object& object, Change what) = 0;
    virtual void showPage(Page& page) = 0;
    // The focus went to this object.
    virtual void focus(Object& object) = 0;
    // The form window's outer rectangle in twips, frame and caption included.
    virtual Rect outerRect() const = 0;
    virtual void setOuterRect(Rect rect) = 0;
    virtual void holdUpdates(bool hold) = 0;
    // A yield of the runtime: paints what changed since the last paint, even while updates are
    // held, but no more often than the screen shows a frame.
    virtual void yielded() = 0;
    virtual void bringToTop() = 0;
    virtual void closeWindow() = 0;
    // The item (from 1) that a list shows at a point of the page area, 0 for none; nullopt
    // where the view cannot tell.
    virtual std::optional<int32_t> itemAt(const List&, Point) const { return std::nullopt; }
    // The centre of an item of a list in the page area, scrolled into sight first; nullopt
    // where the view cannot tell.
    virtual std::optional<Point> itemCentre(List&, int32_t) { return std::nullopt; }
    // The form is being destroyed; the view must not touch it any more.
    virtual void formDestroyed() {}
};

} // namespace host::ui
