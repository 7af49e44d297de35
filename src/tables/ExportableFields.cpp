// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/ExportableFields.h"

#include "host/system/Text.h"

namespace tool {

namespace {

// The field types never offered for export; a type counts when it occurs in this text.
constexpr const char* aBadFieldTypes = ",OLEOBJ,BINARYBLOB,GRAPHIC,";

} // namespace

std::vector<host::data::ListedField> exportableFields(const host::data::TCursor& table,
                                                      const std::function<void()>& perField) {
    std::vector<host::data::ListedField> fields;
    for (int fieldNo = 1; fieldNo <= table.nFields(); ++fieldNo) {
        if (perField) {
            perField();
        }
        // An occurrence test, not a comparison: a type that is part of one of the names goes.
        if (host::system::search(aBadFieldTypes, table.fieldType(fieldNo)) > 0) {
            continue;
        }
        const std::string name = table.fieldName(fieldNo);
        fields.push_back({fieldNo, host::data::isBlank(name) ? unnamedFieldListing : name});
    }
    return fields;
}

} // namespace tool
