// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/TableCheck.h"

#include "host/data/TCursor.h"
#include "host/desktop/Desktop.h"
#include "host/ui/Object.h"

namespace tool {

// The cursor is local to this call, so a caller that wants to go on reading the table needs the
// overload below.
bool lIsTableValid(const host::ui::Object& context, const std::string& aTable) {
    host::data::TCursor opened(host::system::sessionOf(context));
    return lIsTableValid(context, aTable, opened);
}

bool lIsTableValid(const host::ui::Object& context, const std::string& aTable,
                   host::data::TCursor& opened) {
    // fillFromTable reads whatever cursor it finds open, so one left open on another table must
    // not survive into this check.
    opened.close();
    context.message("Validating table...");
    context.setMouseShape(host::ui::MouseWait);
    const host::data::Session& session = opened.session();
    bool valid = true;
    std::string problem;
    if (host::data::isBlank(aTable)) {
        valid = false;
        problem = "The export table field cannot be left blank.";
    }
    // Testing `valid` first keeps the earliest problem: a blank name is reported as blank and
    // never looked up.
    if (valid && !host::data::isTable(aTable, session)) {
        valid = false;
        problem = "The export table, " + aTable + ", cannot be found.";
    }
    if (valid && host::data::isEmpty(aTable, opened)) {
        valid = false;
        problem = "The export table, " + aTable + ", is empty.  You" +
                  " must select a table that has data in it.";
    }
    if (!valid) {
        // The emptiness test may have opened the table; a refused name hands back a closed cursor.
        opened.close();
        context.msgStop("Invalid Table", problem);
    }
    context.setMouseShape(host::ui::MouseArrow);
    context.message("");
    return valid;
}

} // namespace tool
