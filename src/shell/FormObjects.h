// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The objects of the export form that its code works with, each looked up once, by the name that
// the layout gives it, when the form is built; the parts below the form get theirs from here.

#include "export/PipelineForm.h"
#include "tables/FieldLists.h"

namespace host::ui {
class BitmapButton;
class Button;
class Field;
class Form;
class List;
class Text;
} // namespace host::ui

namespace tool {

class Blinker;
class ExportButton;
class ExportTableField;
class PctGauge;
class PercentGauge;
class StatusLight;

struct FormObjects {
    // Throws std::logic_error when the form lacks one of them or holds it in another class.
    explicit FormObjects(const host::ui::Form& form);

    // The main page.
    ExportTableField& fldExportTable;
    host::ui::Text& txtNbrRecs;
    ExportButton& btnExport;
    host::ui::Button& btnDone;
    host::ui::Button& btnHelp;
    StatusLight& boxStatusLight;
    host::ui::Field& fldNonSelected;
    host::ui::List& lstNonSelected;
    host::ui::Field& fldSelected;
    host::ui::List& lstSelected;
    host::ui::Button& btnSelect;
    host::ui::Button& btnUnSelect;
    // The help page.
    host::ui::Button& btnReturn;
    // The progress page.
    PercentGauge& boxPercentGauge;
    host::ui::Text& txtPleaseWait;
    Blinker& boxBlinker;
    PctGauge& boxPctGauge;
    host::ui::Text& txtPct;

    // What the list building and the export work on.
    FieldListObjects fieldLists;
    ExportObjects pipeline;
};

} // namespace tool
