// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The objects inside boxLists that have behaviour of their own: the two lists, which hand their
// mouse events to the box for drag and drop, and the buttons that move items.

#include "host/ui/Layout.h"
#include "host/ui/Object.h"

#include <string>

namespace tool {

class FieldChooser;

// lstSelected and lstNonSelected. A press makes the item under the mouse current before the box
// sees it; a held mouse never moves the current item, so the pressed item is the dragged one.
class ChooserList : public host::ui::List {
public:
    void mouseDown(host::ui::MouseEvent& event) override;
    void mouseMove(host::ui::MouseEvent& event) override;
    void mouseUp(host::ui::MouseEvent& event) override;
};

// A button inside the field chooser, which it reaches as the box around it.
class ChooserButton : public host::ui::Button {
public:
    void built() override;

protected:
    FieldChooser& chooser() const { return *chooser_; }

private:
    FieldChooser* chooser_ = nullptr;
};

// ">> Select >>": moves the current non-selected field to the selected list.
class SelectButton : public ChooserButton {
public:
    void pushButton(host::ui::Event& event) override;
};

// "<< Un-select <<": moves the current selected field to the non-selected list.
class UnSelectButton : public ChooserButton {
public:
    void pushButton(host::ui::Event& event) override;
};

// An arrow under a list: moves that list's current item one place up or down, drawn inverted
// for as long as the move lasts (a warning box included).
class ArrowButton : public host::ui::BitmapButton {
public:
    ArrowButton(std::string list, std::string direction)
        : listName_(std::move(list)), direction_(std::move(direction)) {}
    void built() override;
    void mouseClick(host::ui::MouseEvent& event) override;

private:
    std::string listName_;
    std::string direction_;
    FieldChooser* chooser_ = nullptr;
    host::ui::List* list_ = nullptr;
};

// The factory of an arrow button for a layout row: the list it moves in and "UP" or "DOWN".
host::ui::Factory arrowButton(std::string list, std::string direction);

} // namespace tool
