// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The export form "DDE Export Tool" and its form-level variables.

#include "chooser/ChooserForm.h"
#include "host/system/Array.h"
#include "host/ui/DynArray.h"
#include "host/ui/Form.h"
#include "host/ui/Object.h"

#include <string>
#include <vector>

namespace tool {

class ExportForm : public host::ui::Form, public ChooserForm {
public:
    ExportForm();
    // A form from other rows (tests put a probe in place of an object).
    explicit ExportForm(const std::vector<host::ui::LayoutRow>& rows);

    // Empties both field lists and the record count; with false it then fills them from the
    // table named in fldExportTable.
    void BuildLists(bool lClear) override;
    // Whether a table name can be exported from; when not, a stop box says why.
    bool lIsTableValid(const std::string& aTable) const;
    // The field types never offered for export; a type counts when it occurs in this text.
    static constexpr const char* aBadFieldTypes = ",OLEOBJ,BINARYBLOB,GRAPHIC,";
    host::ui::DynArray<std::string>& hoverHints() override { return dyUiObjMsg; }
    host::ui::DynArray<host::ui::UIObject>& hotKeys() override { return dyKeys; }

    // Alt plus a character clicks the object that dyKeys holds for it.
    void menuAction(host::ui::MenuEvent& event) override;
    // The status bar shows the hint of an object the mouse enters, the banner when it leaves one.
    void mouseEnter(host::ui::MouseEvent& event) override;
    void mouseExit(host::ui::MouseEvent& event) override;

    // The names of the fields to export, in the order of lstSelected; refilled at each export.
    host::system::Array ayFieldList;
    // The hot-key table and the hover-hint table.
    host::ui::DynArray<host::ui::UIObject> dyKeys;
    host::ui::DynArray<std::string> dyUiObjMsg;
    // Whether a committed change of the export-table field is validated and the lists rebuilt.
    bool lCheckValid = true;
};

} // namespace tool
