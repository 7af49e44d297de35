// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a form must supply to hold the export-table field: the list building that a committed
// name starts, the table check of a browsed name, the Done button and the variable that says
// whether a commit is checked at all.

#include <string>

namespace host::ui {
class Object;
}

namespace tool {

class TableForm {
public:
    virtual ~TableForm() = default;

    // Empties both field lists and the record count; with false it then fills them from the
    // table named in the export-table field.
    virtual void BuildLists(bool lClear) = 0;
    // Whether a table name can be exported from; when not, a stop box says why.
    virtual bool lIsTableValid(const std::string& aTable) const = 0;
    // The Done button: a name committed on the way there is taken unchecked, since the form is
    // about to close.
    virtual const host::ui::Object& doneButton() const = 0;

    // Whether a committed change of the export-table field is validated and the lists rebuilt.
    bool lCheckValid = true;
};

} // namespace tool
