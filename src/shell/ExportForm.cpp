#include "shell/ExportForm.h"

#include "shell/FormLayout.h"

namespace tool {

ExportForm::ExportForm() : Form("DDE Export Tool") {
    build(formLayout());
    for (const auto& area : formEditAreas()) {
        setEditArea(area);
    }
}

} // namespace tool
