// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a form must supply to hold the Export button: the objects that a run reads and shows
// its progress in, the taking in of a table name not yet taken in, the fields that the lists
// offer, and the form-level list of the fields that a run exports.

#include "host/data/TCursor.h"
#include "host/system/Array.h"

#include <vector>

namespace host::ui {
class Field;
class List;
class Object;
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
    // Before a push that moved no focus (a hot key) runs: a table name not yet taken in (typed
    // or browsed and not committed, or taken unchecked on the way to Done) is checked now and
    // the lists rebuilt, so that they belong to the table that the run opens. False when the
    // name was refused: its box has been shown and nothing is to be sent.
    virtual bool takeInTableName(host::ui::Object& pushed) = 0;
    // The fields of `table` that the lists offer, with the names they show, so that a run
    // finds the position of every listed field.
    virtual std::vector<host::data::ListedField>
    exportableFields(const host::data::TCursor& table) const = 0;

    // The names of the fields to export, in the order of the selected list; refilled at each
    // export.
    host::system::Array ayFieldList;
};

} // namespace tool
