// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// ddexport export --fields: the field chooser arranged as a user arranges it.

#include "host/ui/UserInput.h"

#include <string>
#include <vector>

namespace tool {
class ExportForm;
}

namespace app {

struct FieldArrangement {
    // Empty when the selected list holds exactly the asked-for fields in the asked-for order.
    std::string problem;
    // The exit status for the problem: 2 for names the table does not offer, 1 for a chooser
    // that did not take the moves.
    int status = 0;
};

// Un-selects every field, then selects the asked-for ones (letter case aside) in their order,
// each made current by a click on it and moved with the Select button, so that the chooser's
// own warnings and status texts run.
FieldArrangement arrangeFields(host::ui::UserInput& user, const tool::ExportForm& form,
                               const std::vector<std::string>& asked, const std::string& table);

} // namespace app
