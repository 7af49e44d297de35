// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The form's Alt-key and hover handlers, driven by the tables that the pages and the field
// chooser fill.

#include "host/system/Text.h"
#include "shell/ExportForm.h"
#include "shell/FormTexts.h"

#include <cstdint>

namespace tool {

using namespace host::ui;

namespace {

// "Alt+" and the upper-cased character of the code; "" for a code that is no character.
std::string keyText(int32_t data) {
    const auto code = static_cast<int16_t>(data);
    if (code <= 0 || code > 0x7f) {
        return {};
    }
    return "Alt+" + host::system::upper(std::string(1, static_cast<char>(code)));
}

} // namespace

void ExportForm::menuAction(MenuEvent& event) {
    // On the way back up only, so that the focused object could claim the key first.
    if (event.isPreFilter() || event.id() != MenuControlKeyMenu) {
        return;
    }
    // The table keeps the main page's keys while the progress page shows; a key reaches only
    // what the page shown holds, so that no key closes the form or turns the page mid-export.
    const UIObject* entry = dyKeys.find(keyText(event.data()));
    if (entry == nullptr || !entry->isAssigned() || !(*entry)->isShowing()) {
        return; // the host handles the key as it would without the tool
    }
    event.disableDefault();
    (*entry)->mouseClick();
}

void ExportForm::mouseEnter(MouseEvent& event) {
    if (!event.isPreFilter()) {
        return;
    }
    if (const std::string* hint = dyUiObjMsg.find(event.getTarget()->name())) {
        message(*hint);
    }
}

void ExportForm::mouseExit(MouseEvent& event) {
    if (event.isPreFilter()) {
        message(Banner);
    }
}

} // namespace tool
