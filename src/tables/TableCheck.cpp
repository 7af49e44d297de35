// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/TableCheck.h"

#include "host/data/TCursor.h"
#include "host/desktop/Desktop.h"
#include "host/ui/Object.h"

namespace tool {

bool lIsTableValid(const host::ui::Object& context, const std::string& aTable) {
    context.message("Validating table...");
    context.setMouseShape(host::ui::MouseWait);
    const host::data::Session& session = host::system::sessionOf(context);
    bool lValid = true;
    std::string aError;
    if (host::data::isBlank(aTable)) {
        lValid = false;
        aError = "The export table field cannot be left blank.";
    }
    if (lValid && !host::data::isTable(aTable, session)) {
        lValid = false;
        aError = "The export table, " + aTable + ", cannot be found.";
    }
    if (lValid && host::data::isEmpty(aTable, session)) {
        lValid = false;
        aError = "The export table, " + aTable + ", is empty.  You" +
                 " must select a table that has data in it.";
    }
    if (!lValid) {
        context.msgStop("Invalid Table", aError);
    }
    context.setMouseShape(host::ui::MouseArrow);
    context.message("");
    return lValid;
}

} // namespace tool
