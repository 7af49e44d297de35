// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/data/Catalogue.h"

#include "host/data/FileNames.h"

namespace host::data {

// Resolves a typed table name against catalogue entries in two passes. When a schema is given, the
// first pass settles on one exact schema spelling; the second picks the table within it, or among
// the visible entries when no schema was typed. The look-up form wraps this search as a found or
// missing result.
std::optional<CatalogueEntry> findInCatalogue(const std::vector<CatalogueEntry>& entries,
                                              const DatabaseTable& wanted) {
    std::optional<std::string> schema;
    if (!wanted.schema.empty()) {
        CaseInsensitivePick pick(wanted.schema);
        for (const CatalogueEntry& entry : entries) {
            pick.offer(entry.schema);
        }
        schema = pick.pick();
        if (!schema) {
            return std::nullopt;
        }
    }
    CaseInsensitivePick pick(wanted.table);
    const CatalogueEntry* found = nullptr;
    for (const CatalogueEntry& entry : entries) {
        // The schema compares exactly here because its case was settled above. Entries that fail
        // this test are never offered, so a table of the same name in another schema cannot win.
        const bool candidate = schema ? entry.schema == *schema : entry.visible;
        if (candidate && pick.offer(entry.name)) {
            found = &entry;
        }
    }
    if (found == nullptr) {
        return std::nullopt;
    }
    return *found;
}

TableLookup lookUpInCatalogue(const std::vector<CatalogueEntry>& entries,
                              const DatabaseTable& wanted, CatalogueEntry& found,
                              std::string* error) {
    const auto entry = findInCatalogue(entries, wanted);
    if (!entry) {
        if (error != nullptr) {
            *error = "no table of that name";
        }
        return TableLookup::Missing;
    }
    // Written only on success; a miss leaves the caller's entry as it was.
    found = *entry;
    return TableLookup::Found;
}

} // namespace host::data
