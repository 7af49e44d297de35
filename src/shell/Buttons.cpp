// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Buttons.h"

#include "host/ui/Form.h"
#include "shell/ExportForm.h"
#include "shell/FormLayout.h"
#include "tables/ExportTableField.h"

namespace tool {

using namespace host::ui;

void DoneButton::pushButton(Event& event) {
    event.doDefault();
    form().close();
}

void DoneButton::canDepart(MoveEvent& /*event*/) {
    // A table name taken unchecked on the way here, since the form was to close, is checked now.
    formAs<ExportForm>().checkNameTakenForDone();
}

void HelpButton::pushButton(Event& event) {
    event.doDefault();
    form().moveToPage(HelpPage);
}

void ReturnButton::pushButton(Event& event) {
    event.doDefault();
    form().moveToPage(MainPage);
    formAs<ExportForm>().formObjects().fldExportTable.moveTo();
}

} // namespace tool
