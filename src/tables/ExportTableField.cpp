// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/ExportTableField.h"

#include "host/desktop/Desktop.h"
#include "host/system/Text.h"
#include "host/ui/Form.h"
#include "tables/BrowsedTableName.h"
#include "tables/TableForm.h"

namespace tool {

using namespace host::ui;

void ExportTableField::open(Event& /*event*/) {
    moveTo();
}

void ExportTableField::keyChar(KeyEvent& event) {
    // A full capitalisation would turn "ß" into "SS", a name that no longer finds its file.
    event.setChar(host::system::upperEachCharacter(event.getChar()));
}

void ExportTableField::keyPhysical(KeyEvent& event) {
    if (event.getChar() == " " && event.isControlKeyDown()) {
        MouseEvent rightUp;
        mouseRightUp(rightUp);
    }
}

void ExportTableField::mouseRightUp(MouseEvent& event) {
    host::system::FileBrowserInfo fbInfo;
    fbInfo.FileFilters = "*.DB*";
    fbInfo.AllowableTypes = host::system::fbAllTables;
    std::string aSelectedTable;
    if (host::system::fileBrowser(*this, aSelectedTable, fbInfo)) {
        aSelectedTable = browsedTableName(aSelectedTable, fbInfo);
        if (formAs<TableForm>().lIsTableValid(aSelectedTable)) {
            placeChosenName(aSelectedTable);
        }
    }
    // The browser took the focus away from the form.
    form().bringToTop();
    event.disableDefault();
}

void ExportTableField::placeChosenName(const std::string& aSelectedTable) {
    if (form().focused() != this && !moveTo()) {
        return;
    }
    setEditText(aSelectedTable);
    lChosenAgain_ = !isEdited();
}

void ExportTableField::canDepart(MoveEvent& event) {
    auto& tableForm = formAs<TableForm>();
    tableForm.lCheckValid = event.getDestination() != &tableForm.doneButton();
    if (lChosenAgain_ && !isEdited()) {
        // No change to commit, so no changeValue: the lists are rebuilt here, as for a change.
        lChosenAgain_ = false;
        lNameUnchecked_ = !tableForm.lCheckValid;
        if (tableForm.lCheckValid) {
            tableForm.BuildLists(false);
        }
    }
}

void ExportTableField::changeValue(ValueEvent& event) {
    event.doDefault();
    lChosenAgain_ = false;
    auto& tableForm = formAs<TableForm>();
    lNameUnchecked_ = !tableForm.lCheckValid;
    if (tableForm.lCheckValid) {
        tableForm.BuildLists(false);
    }
}

bool ExportTableField::checkNameTakenForDone() {
    if (!lNameUnchecked_) {
        return true;
    }
    lNameUnchecked_ = false;
    formAs<TableForm>().BuildLists(false);
    // The focus was elsewhere (on Done); a refused name puts it back here.
    return form().focused() != this;
}

bool ExportTableField::takeInName(Object& pushed) {
    if (form().focused() == this && (isEdited() || lChosenAgain_)) {
        // The departure commits the name and rebuilds the lists; a refused name keeps the focus.
        return pushed.moveTo();
    }
    return checkNameTakenForDone();
}

} // namespace tool
