// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The pages of the export form and the help panel. The main and help pages are left only
// through the form's own buttons; each arrival registers that page's hot keys.

#include "host/ui/Object.h"

namespace tool {

// A page that the user cannot leave by the host's page keys or commands; the refusal is silent.
class ButtonOnlyPage : public host::ui::Page {
public:
    void canDepart(host::ui::MoveEvent& event) override;
};

// pgMain, page 1: the table field, the buttons, the status light and the field chooser.
class PgMain : public ButtonOnlyPage {
public:
    void open(host::ui::Event& event) override;
    void arrive(host::ui::MoveEvent& event) override;
};

// pgHelp, page 2: the help panel.
class PgHelp : public ButtonOnlyPage {
public:
    void arrive(host::ui::MoveEvent& event) override;
};

// boxHelpPanel: everything on the help page; it registers the page's key again as the focus
// enters it.
class HelpPanel : public host::ui::Box {
public:
    void arrive(host::ui::MoveEvent& event) override;
};

} // namespace tool
