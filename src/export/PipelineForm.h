// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a form must supply to hold the Export button: the objects that a run reads and shows
// its progress in, the check of a table name that was left unchecked, the fields that the lists
// offer, and the form-level list of the fields that a run exports.

#include "host/data/TCursor.h"
#include "host/system/Array.h"

#include <vector>

namespace host::ui {
class Field;
class List;
class Text;
} // namespace host::ui

namespace tool {

class Blinker;
class PctGauge;
class PercentGauge;

// The form's objects of those names.
struct ExportObjects {
    host::ui::Field& fldExportTable;
    host::ui::List& lstSelected;
    host::ui::Text& txtPleaseWait;
    PercentGauge& boxPercentGauge;
    PctGauge& boxPctGauge;
    Blinker& boxBlinker;
};

class PipelineForm {
public:
    virtual ~PipelineForm() = default;

    virtual const ExportObjects& exportObjects() const = 0;
    // A table name taken unchecked on the way to Done is checked now, so that the lists belong
    // to the table that the run opens.
    virtual void checkNameTakenForDone() = 0;
    // The fields of `table` that the lists offer, with the names they show, so that a run
    // finds the position of every listed field.
    virtual std::vector<host::data::ListedField>
    exportableFields(const host::data::TCursor& table) const = 0;

    // The names of the fields to export, in the order of the selected list; refilled at each
    // export.
    host::system::Array ayFieldList;
};

} // namespace tool
