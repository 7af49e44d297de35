// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Pages.h"

#include "indicators/StatusLight.h"
#include "shell/ExportForm.h"
#include "shell/FormTexts.h"

#include <string>
#include <utility>
#include <vector>

namespace tool {

using namespace host::ui;

namespace {

using KeyTable = std::vector<std::pair<std::string, std::string>>;

// Key text and the object its click reaches.
const KeyTable mainPageKeys = {
    {"Alt+X", "btnExport"},      {"Alt+A", "fldExportTable"}, {"Alt+D", "btnDone"},
    {"Alt+N", "fldNonSelected"}, {"Alt+T", "fldSelected"},    {"Alt+S", "btnSelect"},
    {"Alt+U", "btnUnSelect"},    {"Alt+H", "btnHelp"},        {"Alt+Q", "btnHelp"},
};
const KeyTable helpPageKeys = {{"Alt+D", "btnReturn"}};

// The hot-key table holds the keys of the page arrived on last.
void registerKeys(const Object& page, const KeyTable& keys) {
    auto& dyKeys = page.formAs<ExportForm>().dyKeys;
    dyKeys.empty();
    for (const auto& [key, name] : keys) {
        dyKeys[key].attach(page, name);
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
    get<StatusLight>("boxStatusLight").Lights(Green, "ON");
    auto& form = formAs<ExportForm>();
    for (const auto& [name, hint] : mainPageHints()) {
        form.dyUiObjMsg[name] = hint;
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
