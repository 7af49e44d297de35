// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "chooser/FieldChooser.h"

#include "host/data/TCursor.h"
#include "host/desktop/Desktop.h"
#include "host/system/Text.h"
#include "host/ui/Form.h"

namespace tool {

using namespace host::ui;
using host::system::upper;

namespace {

bool sameName(const std::string& a, const std::string& b) {
    return upper(a) == upper(b);
}

} // namespace

void FieldChooser::keyPhysical(KeyEvent& event) {
    const std::string& key = event.vChar();
    if (!event.isControlKeyDown() || (key != "VK_UP" && key != "VK_DOWN")) {
        event.passEvent();
        return;
    }
    const Object* target = event.getTarget();
    BitmapButton* arrow = nullptr;
    if (target == fldNonSelected_ || target == lstNonSelected_) {
        arrow = key == "VK_UP" ? btmpNSUp_ : btmpNSDown_;
    } else if (target == fldSelected_ || target == lstSelected_) {
        arrow = key == "VK_UP" ? btmpSUp_ : btmpSDown_;
    }
    if (arrow == nullptr) {
        event.passEvent();
        return;
    }
    // The arrow's own click, its warning included; the list's own keys must not move the item.
    event.disableDefault();
    arrow->mouseClick();
}

void FieldChooser::built() {
    fldNonSelected_ = &get<Field>("fldNonSelected");
    lstNonSelected_ = &get<List>("lstNonSelected");
    fldSelected_ = &get<Field>("fldSelected");
    lstSelected_ = &get<List>("lstSelected");
    btnSelect_ = &get<Button>("btnSelect");
    btnUnSelect_ = &get<Button>("btnUnSelect");
    btmpNSUp_ = &get<BitmapButton>("btmpNSUp");
    btmpNSDown_ = &get<BitmapButton>("btmpNSDown");
    btmpSUp_ = &get<BitmapButton>("btmpSUp");
    btmpSDown_ = &get<BitmapButton>("btmpSDown");
}

ChooserForm& FieldChooser::chooserForm() const {
    return formAs<ChooserForm>();
}

bool FieldChooser::isList(const Object* object) const {
    return object == lstNonSelected_ || object == lstSelected_;
}

void FieldChooser::open(Event& event) {
    // Everything inside the box is open before the lists are emptied.
    event.doDefault();
    lDrag = false;
    aFromObj = "";
    SetUpUIMessages();
    SetUpAltKeys();
    chooserForm().BuildLists(true);
}

void FieldChooser::SetUpUIMessages() {
    DynArray<std::string>& dyUiObjMsg = chooserForm().hoverHints();
    dyUiObjMsg[fldSelected_->name()] = "List of selected items";
    dyUiObjMsg[fldNonSelected_->name()] = "List of non-selected items";
    dyUiObjMsg[btnSelect_->name()] = "Move items from the non-selected to the selected list";
    dyUiObjMsg[btnUnSelect_->name()] = "Move items from the selected to the non-selected list";
    dyUiObjMsg[btmpNSUp_->name()] = "Move non-selected item up in list";
    dyUiObjMsg[btmpNSDown_->name()] = "Move non-selected item down in list";
    dyUiObjMsg[btmpSUp_->name()] = "Move selected item up in list";
    dyUiObjMsg[btmpSDown_->name()] = "Move selected item down in list";
}

void FieldChooser::SetUpAltKeys() {
    DynArray<UIObject>& dyKeys = chooserForm().hotKeys();
    dyKeys["Alt+N"].attach(*fldNonSelected_);
    dyKeys["Alt+T"].attach(*fldSelected_);
    dyKeys["Alt+S"].attach(*btnSelect_);
    dyKeys["Alt+U"].attach(*btnUnSelect_);
}

void FieldChooser::MoveSelectedItem(bool lSelect) {
    List& selected = lstSelected();
    List& nonSelected = lstNonSelected();
    List& source = lSelect ? nonSelected : selected;
    List& target = lSelect ? selected : nonSelected;
    const int32_t sourcePosition = source.selection();
    const int32_t sourceCount = source.count();
    const std::string sourceValue = source.value();
    const int32_t targetCount = target.count();
    const std::string targetValue = target.value();

    if (sourcePosition < 1 || sourcePosition > sourceCount) {
        msgStop("Warning!", selectWarning);
        return;
    }
    // A target holding a single blank item counts as empty.
    const int32_t targetPosition =
        (targetCount == 1 && host::data::isBlank(targetValue)) ? 1 : targetCount + 1;
    target.setSelection(targetPosition);
    target.setValue(sourceValue);
    source.setValue("");
}

void FieldChooser::MoveListItemUpOrDown(const std::string& aDirection, List& uiList) {
    const auto i = static_cast<int16_t>(uiList.selection());
    const auto n = static_cast<int16_t>(uiList.count());
    if (i < 1 || i > n) {
        msgInfo("Warning!", selectWarning);
        return;
    }
    const int16_t d = aDirection == "UP" ? -1 : 1;
    const bool canMove =
        (aDirection == "UP" && n > 1 && i > 1) || (aDirection == "DOWN" && n > 1 && i < n);
    if (!canMove) {
        return;
    }
    // Held, so that the name never shows at both places at once.
    delayScreenUpdates(Yes);
    const std::string a = uiList.value();
    uiList.setSelection(i + d);
    const std::string b = uiList.value();
    uiList.setValue(a);
    uiList.setSelection(i);
    uiList.setValue(b);
    uiList.setSelection(i + d);
    delayScreenUpdates(No);
}

void FieldChooser::setPointer(int16_t shape) const {
    host::system::Cursor(*this, static_cast<uint16_t>(shape));
}

void FieldChooser::mouseDown(MouseEvent& event) {
    Object* target = event.getTarget();
    if (!isList(target)) {
        return;
    }
    auto* list = dynamic_cast<List*>(target);
    if (list == nullptr || list->count() <= 0 || host::data::isBlank(list->value())) {
        return;
    }
    aFromObj = list->name();
    aDragVal = list->value();
    setPointer(MoveItem);
    lDrag = true;
}

void FieldChooser::endDrag() {
    setMouseShape(MouseArrow);
    lDrag = false;
}

void FieldChooser::mouseMove(MouseEvent& event) {
    if (!lDrag) {
        return;
    }
    if (!event.isLeftDown()) {
        // The release was lost on its way (the window system let go of the mouse outside the
        // form): the drag ends as a drop outside both lists would.
        endDrag();
        message("");
        return;
    }
    const bool fromSelected = sameName(aFromObj, lstSelected_->name());
    const List* dropTarget = fromSelected ? lstNonSelected_ : lstSelected_;
    if (event.getObjectHit() == dropTarget) {
        message(fromSelected ? "You can drop the selected list item here."
                             : "You can drop the non-selected list item here.");
        setPointer(DropOk);
    } else {
        const std::string from = fromSelected ? "selected" : "non-selected";
        const std::string to = fromSelected ? "non-selected" : "selected";
        message("Dragging item from " + from + " to " + to + " list.");
        setPointer(MoveItem);
    }
    event.disableDefault();
}

void FieldChooser::mouseUp(MouseEvent& event) {
    if (lDrag) {
        List& selected = lstSelected();
        List& nonSelected = lstNonSelected();
        const bool fromSelected = sameName(aFromObj, lstSelected_->name());
        // The mouse-up comes to the list where the mouse went down, wherever it is released,
        // so the drop asks the lists where the mouse is.
        List* from = nullptr;
        List* to = nullptr;
        if (nonSelected.hasMouse()) {
            if (fromSelected) {
                from = &selected;
                to = &nonSelected;
            }
        } else if (selected.hasMouse()) {
            if (!fromSelected) {
                from = &nonSelected;
                to = &selected;
            }
        }
        // Keys act while the mouse is held: an item that is no longer current in its list (the
        // current one moved, or the item went by Select) is not dropped, or a name would end up
        // in both lists and another be lost.
        if (to != nullptr && from->value() == aDragVal) {
            to->setSelection(to->count() + 1);
            to->setValue(aDragVal);
            from->setValue("");
        }
        endDrag();
        event.setErrorCode(UserError);
    } else {
        event.doDefault();
    }
    message("");
}

} // namespace tool
