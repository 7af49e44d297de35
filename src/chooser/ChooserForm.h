// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a form must supply to hold the field chooser boxLists, so that the box can be placed on
// any form that implements this.

#include "host/ui/DynArray.h"
#include "host/ui/Object.h"

#include <string>

namespace tool {

class ChooserForm {
public:
    virtual ~ChooserForm() = default;

    // Called with true: empties both field lists (and whatever the form shows beside them).
    virtual void BuildLists(bool lClear) = 0;
    // The hover-hint table (object name to status-bar text), shown by the form's hover handlers.
    virtual host::ui::DynArray<std::string>& hoverHints() = 0;
    // The hot-key table ("Alt+N" to the object it clicks), used by the form's Alt-key handler.
    virtual host::ui::DynArray<host::ui::UIObject>& hotKeys() = 0;
};

} // namespace tool
