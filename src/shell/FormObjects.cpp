// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/FormObjects.h"

#include "export/ExportButton.h"
#include "host/ui/Form.h"
#include "indicators/Blinker.h"
#include "indicators/PercentGauge.h"
#include "indicators/StatusLight.h"
#include "tables/ExportTableField.h"

namespace tool {

using namespace host::ui;

// Finds the form's objects by their layout names and keeps references to them, so the form must
// have been built already and must outlive this struct. The two groups at the end, for list
// building and for the export, are bound to references set earlier in the same list. Members are
// initialized in the order of their declaration, not of this list, so fieldLists and pipeline must
// stay declared after the objects they take.
FormObjects::FormObjects(const Form& form)
    : fldExportTable(form.get<ExportTableField>("fldExportTable")),
      txtNbrRecs(form.get<Text>("txtNbrRecs")), btnExport(form.get<ExportButton>("btnExport")),
      btnDone(form.get<Button>("btnDone")), btnHelp(form.get<Button>("btnHelp")),
      boxStatusLight(form.get<StatusLight>("boxStatusLight")),
      fldNonSelected(form.get<Field>("fldNonSelected")),
      lstNonSelected(form.get<List>("lstNonSelected")), fldSelected(form.get<Field>("fldSelected")),
      lstSelected(form.get<List>("lstSelected")), btnSelect(form.get<Button>("btnSelect")),
      btnUnSelect(form.get<Button>("btnUnSelect")), btnReturn(form.get<Button>("btnReturn")),
      boxPercentGauge(form.get<PercentGauge>("boxPercentGauge")),
      txtPleaseWait(form.get<Text>("txtPleaseWait")), boxBlinker(form.get<Blinker>("boxBlinker")),
      boxPctGauge(form.get<PctGauge>("boxPctGauge")),
      txtPct(form.get<Text>("txtPct")), fieldLists{fldExportTable, txtNbrRecs, lstNonSelected,
                                                   lstSelected, boxStatusLight},
      pipeline{fldExportTable,  lstSelected, txtPleaseWait,
               boxPercentGauge, boxPctGauge, boxBlinker} {}

} // namespace tool
