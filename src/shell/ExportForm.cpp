// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ExportForm.h"

#include "shell/FormLayout.h"
#include "tables/ExportTableField.h"
#include "tables/ExportableFields.h"
#include "tables/FieldLists.h"
#include "tables/TableCheck.h"

namespace tool {

// Builds the form from its layout rows, then passes calls made on it to the table field or to the
// free functions that do the work.
ExportForm::ExportForm() : ExportForm(formLayout()) {}

ExportForm::ExportForm(const std::vector<host::ui::LayoutRow>& rows) : Form("DDE Export Tool") {
    build(rows);
    // Must follow build(): the lookup by name throws when an object is not there yet.
    objects_.emplace(*this);
}

void ExportForm::BuildLists(bool lClear) {
    buildFieldLists(objects_->fieldLists, lClear);
}

bool ExportForm::lIsTableValid(const std::string& aTable) const {
    // The tool:: prefix is needed, as the bare name would find this member instead.
    return tool::lIsTableValid(*this, aTable);
}

const host::ui::Object& ExportForm::doneButton() const {
    return objects_->btnDone;
}

void ExportForm::checkNameTakenForDone() {
    objects_->fldExportTable.checkNameTakenForDone();
}

bool ExportForm::takeInTableName(host::ui::Object& pushed) {
    return objects_->fldExportTable.takeInName(pushed);
}

std::vector<host::data::ListedField>
ExportForm::exportableFields(const host::data::TCursor& table) const {
    return tool::exportableFields(table);
}

} // namespace tool
