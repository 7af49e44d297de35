// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FieldArrangement.h"

#include "host/system/Text.h"
#include "shell/ExportForm.h"

#include <algorithm>

namespace app {

namespace {

using host::ui::List;

// The asked-for names as the table spells them; what is wrong with them in `problem`. A name
// spelt exactly as a field is that field, else it is the field whose name differs only in
// case: "name" and "NAME" may be two fields.
std::vector<std::string> chooseFields(const std::vector<std::string>& asked,
                                      const std::vector<std::string>& offered,
                                      const std::string& table, std::string& problem) {
    std::vector<bool> taken(offered.size(), false);
    std::vector<std::string> chosen;
    for (const std::string& name : asked) {
        enum class Spelling { Exact, AnyCase };
        enum class Among { Free, All }; // the fields not yet taken, or every field
        const auto find = [&](Spelling spelling, Among among) {
            for (std::size_t i = 0; i < offered.size(); ++i) {
                const bool same = spelling == Spelling::Exact ? offered[i] == name
                                                              : host::system::upper(offered[i]) ==
                                                                    host::system::upper(name);
                if (same && (among == Among::All || !taken[i])) {
                    return static_cast<std::ptrdiff_t>(i);
                }
            }
            return std::ptrdiff_t{-1};
        };
        std::ptrdiff_t field = find(Spelling::Exact, Among::Free);
        if (field < 0) {
            field = find(Spelling::AnyCase, Among::Free);
        }
        if (field < 0) {
            // The lists hold every field once.
            const std::ptrdiff_t twice = find(Spelling::AnyCase, Among::All);
            problem = twice < 0 ? "the table " + table + " offers no field " + name
                                : "--fields names the field " +
                                      offered[static_cast<std::size_t>(twice)] + " twice";
            return {};
        }
        taken[static_cast<std::size_t>(field)] = true;
        chosen.push_back(offered[static_cast<std::size_t>(field)]);
    }
    return chosen;
}

int32_t positionOf(const List& list, const std::string& item) {
    const auto& items = list.items();
    const auto it = std::find(items.begin(), items.end(), item);
    return it == items.end() ? 0 : static_cast<int32_t>(it - items.begin()) + 1;
}

} // namespace

FieldArrangement arrangeFields(host::ui::UserInput& user, const tool::ExportForm& form,
                               const std::vector<std::string>& asked, const std::string& table) {
    const tool::FormObjects& objects = form.formObjects();
    List& selected = objects.lstSelected;
    List& nonSelected = objects.lstNonSelected;
    std::vector<std::string> offered = selected.items();
    offered.insert(offered.end(), nonSelected.items().begin(), nonSelected.items().end());

    FieldArrangement result;
    const std::vector<std::string> chosen = chooseFields(asked, offered, table, result.problem);
    if (!result.problem.empty()) {
        result.status = 2;
        return result;
    }
    // Each round moves one field or stops, so the loops end whatever the chooser does.
    host::ui::Object& unSelect = objects.btnUnSelect;
    for (int32_t rounds = selected.count(); rounds > 0 && selected.count() > 0; --rounds) {
        user.clickItem(selected, 1);
        user.click(unSelect);
    }
    host::ui::Object& select = objects.btnSelect;
    for (const std::string& name : chosen) {
        const int32_t position = positionOf(nonSelected, name);
        if (position == 0 || !user.clickItem(nonSelected, position)) {
            break;
        }
        user.click(select);
    }
    if (selected.items() != chosen) {
        result.problem = "the field chooser did not take the fields as asked";
        result.status = 1;
    }
    return result;
}

} // namespace app
