// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace host::ui {
class Field;
class List;
class Text;
} // namespace host::ui

namespace tool {

class StatusLight;

// What the list building works on: the form's objects of those names.
struct FieldListObjects {
    host::ui::Field& fldExportTable;
    host::ui::Text& txtNbrRecs;
    host::ui::List& lstNonSelected;
    host::ui::List& lstSelected;
    StatusLight& boxStatusLight;
};

// The work of the form's BuildLists. Empties both field lists and the record count; with
// lClear false it then validates the name in fldExportTable and, for a valid table, shows its
// record count and fills the selected list with every field whose type can be exported, in
// table order, the first current. The status light is red from the check to the end of the
// build; an invalid name puts the focus back into fldExportTable.
void buildFieldLists(const FieldListObjects& objects, bool lClear);

} // namespace tool
