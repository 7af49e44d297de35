// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The shell's buttons: each lets the default push run first, then acts.

#include "host/ui/Object.h"

namespace tool {

// btnDone: closes the form.
class DoneButton : public host::ui::Button {
public:
    void pushButton(host::ui::Event& event) override;
    // Done lost the focus and the form stays open.
    void canDepart(host::ui::MoveEvent& event) override;
};

// btnHelp: shows the help page.
class HelpButton : public host::ui::Button {
public:
    void pushButton(host::ui::Event& event) override;
};

// btnReturn, the help page's Done: back to the main page with the focus in the table field.
class ReturnButton : public host::ui::Button {
public:
    void pushButton(host::ui::Event& event) override;
};

} // namespace tool
