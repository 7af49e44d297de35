#include "shell/ExportForm.h"

#include "shell/FormLayout.h"
#include "tables/TableCheck.h"

namespace tool {

ExportForm::ExportForm() : ExportForm(formLayout()) {}

ExportForm::ExportForm(const std::vector<host::ui::LayoutRow>& rows) : Form("DDE Export Tool") {
    build(rows);
}

void ExportForm::BuildLists(bool lClear) {
    get<host::ui::List>("lstNonSelected").setCount(0);
    get<host::ui::List>("lstSelected").setCount(0);
    get("txtNbrRecs").setValue("");
    if (lClear) {
        return;
    }
}

bool ExportForm::lIsTableValid(const std::string& aTable) const {
    return tool::lIsTableValid(*this, aTable);
}

} // namespace tool
