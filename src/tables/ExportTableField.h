// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/ui/Object.h"

#include <string>

namespace tool {

// fldExportTable: the name of the table to export. Typed names arrive in upper case; a right
// click or Ctrl+Space chooses a table in the file browser. A changed name is validated and the
// field lists rebuilt when it is committed, except on the way to the Done button.
class ExportTableField : public host::ui::Field {
public:
    void open(host::ui::Event& event) override;
    void keyChar(host::ui::KeyEvent& event) override;
    void keyPhysical(host::ui::KeyEvent& event) override;
    void mouseRightUp(host::ui::MouseEvent& event) override;
    void canDepart(host::ui::MoveEvent& event) override;
    void changeValue(host::ui::ValueEvent& event) override;

    // For the Done button when it loses the focus and the form stays open: a name committed on
    // the way to it, which was taken unchecked since the form was about to close, is validated
    // and the lists rebuilt now, so that they never belong to another table than the field.
    // False when the name was refused (its box shown, the focus back in this field).
    bool checkNameTakenForDone();
    // For a button pushed while the focus stays where it is (a hot key): a name typed or browsed
    // but not yet committed is taken in as a click on `pushed` would take it in, by leaving the
    // field for it; a name taken unchecked on the way to Done is checked. False when the name
    // was refused.
    bool takeInName(host::ui::Object& pushed);

private:
    // The name goes into the field as the user's edit, so that it is committed (and the lists
    // follow it) when the user leaves the field, as a typed name is.
    void placeChosenName(const std::string& aSelectedTable);

    bool lNameUnchecked_ = false;
    // The browser chose the name that the field already holds: no edit, and still a choice
    // that the departure takes in.
    bool lChosenAgain_ = false;
};

} // namespace tool
