// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "chooser/ChooserControls.h"

#include "chooser/FieldChooser.h"

namespace tool {

using namespace host::ui;

void ChooserList::mouseDown(MouseEvent& event) {
    // The default runs first because FieldChooser::mouseDown copies the list's current value into
    // aDragVal; passed on earlier, the event would start a drag of the previously current item.
    event.doDefault();
    event.passEvent();
}

void ChooserList::mouseMove(MouseEvent& event) {
    event.disableDefault();
    event.passEvent();
}

void ChooserList::mouseUp(MouseEvent& event) {
    event.passEvent();
}

void ChooserButton::built() {
    chooser_ = &enclosing<FieldChooser>();
}

void SelectButton::pushButton(Event& event) {
    event.doDefault();
    // True takes from lstNonSelected; with no current item there, the box shows its warning and
    // neither list changes.
    chooser().MoveSelectedItem(true);
    message("");
}

void UnSelectButton::pushButton(Event& event) {
    event.doDefault();
    chooser().MoveSelectedItem(false);
    message("");
}

void ArrowButton::built() {
    chooser_ = &enclosing<FieldChooser>();
    list_ = &get<List>(listName_);
}

void ArrowButton::mouseClick(MouseEvent&) {
    setRasterOperation(NotSourceCopy);
    // Returns only once the move or its warning is over, so the normal drawing comes back after
    // it. A direction other than "UP" or "DOWN" moves nothing.
    chooser_->MoveListItemUpOrDown(direction_, *list_);
    setRasterOperation(SourceCopy);
}

Factory arrowButton(std::string list, std::string direction) {
    return [list = std::move(list), direction = std::move(direction)] {
        // Copied, not moved, so that each call of the factory finds both strings intact.
        return std::make_unique<ArrowButton>(list, direction);
    };
}

} // namespace tool
