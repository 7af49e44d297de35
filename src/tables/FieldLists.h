// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace host::ui {
class Form;
}

namespace tool {

// The work of the form's BuildLists. Empties both field lists and the record count; with
// lClear false it then validates the name in fldExportTable and, for a valid table, shows its
// record count and fills the selected list with every field whose type can be exported, in
// table order, the first current. The status light is red from the check to the end of the
// build; an invalid name puts the focus back into fldExportTable.
void buildFieldLists(host::ui::Form& form, bool lClear);

} // namespace tool
