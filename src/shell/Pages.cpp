// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Pages.h"

#include "export/ExportButton.h"
#include "indicators/StatusLight.h"
#include "shell/ExportForm.h"
#include "shell/FormTexts.h"
#include "tables/ExportTableField.h"

#include <string>
#include <utility>
#include <vector>

namespace tool {

using namespace host::ui;

namespace {

// Key text and the object its click reaches.
using KeyTable = std::vector<std::pair<std::string, Object*>>;

KeyTable mainPageKeys(const FormObjects& o) {
    return {
        {"Alt+X", &o.btnExport},      {"Alt+A", &o.fldExportTable}, {"Alt+D", &o.btnDone},
        {"Alt+N", &o.fldNonSelected}, {"Alt+T", &o.fldSelected},    {"Alt+S", &o.btnSelect},
        {"Alt+U", &o.btnUnSelect},    {"Alt+H", &o.btnHelp},        {"Alt+Q", &o.btnHelp},
    };
}

KeyTable helpPageKeys(const FormObjects& o) {
    return {{"Alt+D", &o.btnReturn}};
}

// The hot-key table holds the keys of the page arrived on last.
void registerKeys(const Object& page, KeyTable (*keysOf)(const FormObjects&)) {
    auto& form = page.formAs<ExportForm>();
    form.dyKeys.empty();
    for (const auto& [key, object] : keysOf(form.formObjects())) {
        form.dyKeys[key].attach(*object);
        object->setKeyBinding(key);
    }
}

} // namespace

void ButtonOnlyPage::canDepart(MoveEvent& event) {
    if (event.reason() == UserMove) {
        event.setErrorCode(UserError);
    }
}

void PgMain::open(Event& event) {
    // Everything on the page opens first, the light included, whose own open turns it gray.
    event.doDefault();
    auto& form = formAs<ExportForm>();
    const FormObjects& o = form.formObjects();
    o.boxStatusLight.Lights(Green, "ON");
    const std::pair<const Object&, const char*> hints[] = {
        {o.fldExportTable, mainPageHints.exportTable}, {o.btnExport, mainPageHints.exportButton},
        {o.btnDone, mainPageHints.doneButton},         {o.btnHelp, mainPageHints.helpButton},
        {o.btnReturn, mainPageHints.returnButton},
    };
    for (const auto& [object, hint] : hints) {
        form.dyUiObjMsg[object.name()] = hint;
    }
    form.lCheckValid = true;
}

void PgMain::arrive(MoveEvent&) {
    registerKeys(*this, mainPageKeys);
}

void PgHelp::arrive(MoveEvent&) {
    registerKeys(*this, helpPageKeys);
}

void HelpPanel::arrive(MoveEvent&) {
    registerKeys(*this, helpPageKeys);
}

} // namespace tool
