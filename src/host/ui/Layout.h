// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A form is described by a table of rows, one per object: kind, name, container, place, look
// and text. A row may name the class that builds its object, for objects with behaviour.

#include "host/ui/Object.h"
#include "host/ui/Types.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace host::ui {

using Factory = std::function<std::unique_ptr<Object>()>;

// The factory of a row whose object is of class T (T derives from the row's kind).
template <class T> Factory make() {
    return [] {
        return std::make_unique<T>();
    };
}

// The edit area of a field that shows a caption beside it: place in the field, and look.
struct EditArea {
    int32_t x = 0, y = 0, w = 0, h = 0;
    Colour colour = Colour::of(White);
    Frame frame{FrameStyle::Sunken, TwipsPerPixel};
};

struct LayoutRow {
    Kind kind = Kind::Box;
    std::string name;      // "" for objects never addressed by name
    std::string container; // the containing object's name; "" for a page (the form holds it)
    int32_t x = 0, y = 0, w = 0, h = 0; // twips, in the container
    Colour colour = Colour::none();
    Frame frame;
    Font font;
    std::string text;  // a text's text, a field's initial value
    RichText richText; // a text's formatted text, in place of `text`
    Alignment alignment = Alignment::Left;
    int hotKeyIndex = -1; // the underlined letter of text
    std::string image;    // a registered image's name, or a resource or file path
    bool visible = true;  // visible at open
    Factory make;         // empty: a plain object of the row's kind
    std::string label;    // the name assistive technology reads where no caption inside says it
    std::optional<EditArea> editArea; // a field's: empty, the whole field
    // A text the user reads with the keys: it takes the focus (a tab stop) and scrolls with the
    // arrow keys, PgUp and PgDn, Home and End.
    bool readByKeys = false;
};

// A row of `kind` named `name` in `container`, at x, y with size w × h; the rest as default.
inline LayoutRow placedRow(Kind kind, std::string name, std::string container, int32_t x, int32_t y,
                           int32_t w, int32_t h) {
    LayoutRow row;
    row.kind = kind;
    row.name = std::move(name);
    row.container = std::move(container);
    row.x = x;
    row.y = y;
    row.w = w;
    row.h = h;
    return row;
}

// The edit area of a field is not an object of its own: a row of this shape names the field
// (container) and gives the area's place and look.
struct EditAreaRow {
    std::string field;
    int32_t x = 0, y = 0, w = 0, h = 0;
    Colour colour = Colour::of(White);
    Frame frame{FrameStyle::Sunken, TwipsPerPixel};
};

} // namespace host::ui
