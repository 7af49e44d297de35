#include "shell/ExportForm.h"

#include "shell/FormLayout.h"

namespace tool {

ExportForm::ExportForm() : ExportForm(formLayout()) {}

ExportForm::ExportForm(const std::vector<host::ui::LayoutRow>& rows) : Form("DDE Export Tool") {
    build(rows);
    for (const auto& area : formEditAreas()) {
        setEditArea(area);
    }
}

} // namespace tool
