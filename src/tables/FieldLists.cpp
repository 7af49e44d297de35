// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/FieldLists.h"

#include "host/data/TCursor.h"
#include "host/desktop/Desktop.h"
#include "host/system/Array.h"
#include "host/system/Text.h"
#include "host/ui/Form.h"
#include "indicators/StatusLight.h"
#include "tables/ExportableFields.h"
#include "tables/TableCheck.h"

namespace tool {

namespace {

using host::ui::List;

// The names the lists show for the table's fields whose types can be exported, in table order.
// Each field is taken by its position, so that two names equal but for case, or equal, stay
// two fields.
host::system::Array exportableNames(const host::ui::Object& context,
                                    const host::data::TCursor& tcExportTable) {
    host::system::Array ayFields;
    // Hands control to the host once per field while the screen updates are held.
    for (const host::data::ListedField& field :
         exportableFields(tcExportTable, [&context] { context.sleep(10); })) {
        ayFields.append(field.name);
    }
    return ayFields;
}

void fillSelected(List& lstSelected, const host::system::Array& ayFields) {
    for (int64_t ii = 1; ii <= ayFields.size(); ++ii) {
        // One past the end: each value appends.
        lstSelected.setSelection(static_cast<int32_t>(ii));
        lstSelected.setValue(ayFields[ii]);
    }
    lstSelected.setSelection(1);
}

// Reads the table, opened by the check or else here, into the record count and the selected
// list. A table that passed the checks and still does not open leaves both blank, without a
// message.
void fillFromTable(const FieldListObjects& objects, const std::string& aTable,
                   host::data::TCursor& tcExportTable) {
    if (!tcExportTable.isOpen() && !tcExportTable.open(aTable)) {
        return;
    }
    const host::ui::Form& form = objects.fldExportTable.form();
    objects.txtNbrRecs.setValue(host::system::ltrim(
        host::system::format("W15,ENW,AR", static_cast<int64_t>(tcExportTable.nRecords())) +
        " records"));
    form.message("Please wait, building field list...");
    form.setMouseShape(host::ui::MouseWait);
    form.delayScreenUpdates(host::ui::Yes);
    fillSelected(objects.lstSelected, exportableNames(form, tcExportTable));
    tcExportTable.close();
    form.delayScreenUpdates(host::ui::No);
    form.setMouseShape(host::ui::MouseArrow);
    form.message("");
}

} // namespace

void buildFieldLists(const FieldListObjects& objects, bool lClear) {
    objects.lstNonSelected.setCount(0);
    objects.lstSelected.setCount(0);
    objects.txtNbrRecs.setValue("");
    if (lClear) {
        return;
    }
    objects.boxStatusLight.Lights(host::ui::Red, "ON");
    const std::string aTable = objects.fldExportTable.value();
    host::data::TCursor tcExportTable(host::system::sessionOf(objects.fldExportTable));
    if (!lIsTableValid(objects.fldExportTable.form(), aTable, tcExportTable)) {
        objects.fldExportTable.moveTo();
    } else {
        fillFromTable(objects, aTable, tcExportTable);
    }
    objects.boxStatusLight.Lights(host::ui::Green, "ON");
}

} // namespace tool
