// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// boxLists: the field chooser. Two lists of field names (lstNonSelected on the left, lstSelected
// on the right, whose order is the export order), moves between them, reordering within them and
// drag and drop from one to the other. The box carries its own hover hints and hot keys and
// reaches its form only through ChooserForm, so it can be placed on any form that implements it.

#include "chooser/ChooserForm.h"
#include "host/ui/Object.h"

#include <cstdint>
#include <string>

namespace tool {

class FieldChooser : public host::ui::Box {
public:
    // Pointer shapes of the pointer library while an item is dragged.
    static constexpr int16_t MoveItem = 4;
    static constexpr int16_t DropOk = 3;

    static constexpr const char* selectWarning = "Please select an item before you try to move it.";

    void built() override;
    void open(host::ui::Event& event) override;
    void mouseDown(host::ui::MouseEvent& event) override;
    void mouseMove(host::ui::MouseEvent& event) override;
    void mouseUp(host::ui::MouseEvent& event) override;
    // Ctrl+Up and Ctrl+Down in a list click that list's up and down arrow.
    void keyPhysical(host::ui::KeyEvent& event) override;

    // Moves the current item of the non-selected list (true) or of the selected list (false) to
    // the end of the other list, where it becomes current.
    void MoveSelectedItem(bool lSelect);
    // Moves the current item of the list one place "UP" or "DOWN"; it stays current.
    void MoveListItemUpOrDown(const std::string& aDirection, host::ui::List& uiList);

    // The drag state: whether an item is being dragged, from which list, and the item. A drag
    // ends at the next mouse-up, or at a mouse move with the button up, whose release was lost.
    bool lDrag = false;
    std::string aFromObj;
    std::string aDragVal;

    host::ui::List& lstSelected() const { return *lstSelected_; }
    host::ui::List& lstNonSelected() const { return *lstNonSelected_; }

private:
    void SetUpUIMessages();
    void SetUpAltKeys();
    ChooserForm& chooserForm() const;
    bool isList(const host::ui::Object* object) const;
    void setPointer(int16_t shape) const;
    // The arrow back and the drag state idle.
    void endDrag();

    // The box's own objects, looked up when the form is built.
    host::ui::Field* fldNonSelected_ = nullptr;
    host::ui::List* lstNonSelected_ = nullptr;
    host::ui::Field* fldSelected_ = nullptr;
    host::ui::List* lstSelected_ = nullptr;
    host::ui::Button* btnSelect_ = nullptr;
    host::ui::Button* btnUnSelect_ = nullptr;
    host::ui::BitmapButton* btmpNSUp_ = nullptr;
    host::ui::BitmapButton* btmpNSDown_ = nullptr;
    host::ui::BitmapButton* btmpSUp_ = nullptr;
    host::ui::BitmapButton* btmpSDown_ = nullptr;
};

} // namespace tool
