// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The export form "DDE Export Tool" and its form-level variables.

#include "chooser/ChooserForm.h"
#include "export/PipelineForm.h"
#include "host/ui/DynArray.h"
#include "host/ui/Form.h"
#include "host/ui/Object.h"
#include "shell/FormObjects.h"
#include "tables/TableForm.h"

#include <optional>
#include <string>
#include <vector>

namespace tool {

// The form holds the field chooser, the export-table field and the Export button, each of which
// sees it through an interface of its own.
class ExportForm : public host::ui::Form,
                   public ChooserForm,
                   public TableForm,
                   public PipelineForm {
public:
    ExportForm();
    // A form from other rows (tests put a probe in place of an object).
    explicit ExportForm(const std::vector<host::ui::LayoutRow>& rows);

    // The objects that the form's code works with.
    const FormObjects& formObjects() const { return *objects_; }

    void BuildLists(bool lClear) override;
    bool lIsTableValid(const std::string& aTable) const override;
    const host::ui::Object& doneButton() const override;
    const ExportObjects& exportObjects() const override { return objects_->pipeline; }
    // A table name taken unchecked on the way to Done is checked now.
    void checkNameTakenForDone();
    bool takeInTableName(host::ui::Object& pushed) override;
    std::vector<host::data::ListedField>
    exportableFields(const host::data::TCursor& table) const override;
    host::ui::DynArray<std::string>& hoverHints() override { return dyUiObjMsg; }
    host::ui::DynArray<host::ui::UIObject>& hotKeys() override { return dyKeys; }

    // Alt plus a character clicks the object that dyKeys holds for it.
    void menuAction(host::ui::MenuEvent& event) override;
    // The status bar shows the hint of an object the mouse enters, the banner when it leaves one.
    void mouseEnter(host::ui::MouseEvent& event) override;
    void mouseExit(host::ui::MouseEvent& event) override;

    // The hot-key table and the hover-hint table.
    host::ui::DynArray<host::ui::UIObject> dyKeys;
    host::ui::DynArray<std::string> dyUiObjMsg;

private:
    std::optional<FormObjects> objects_;
};

} // namespace tool
