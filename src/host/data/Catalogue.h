// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/data/TableAddress.h"

#include <optional>
#include <string>
#include <vector>

namespace host::data {

// A table or view as a database's catalogue lists it.
struct CatalogueEntry {
    std::string schema;
    std::string name;
    std::string id;       // how the database itself refers to it (PostgreSQL: its oid)
    bool visible = false; // found by its name alone (PostgreSQL: on the search path)
};

// The entry that a typed name stands for, matched as file names are: without regard to case,
// the exact spelling first, else the first in name order; the schema first, then the table in
// it. A name without a schema finds only the visible entries.
std::optional<CatalogueEntry> findInCatalogue(const std::vector<CatalogueEntry>& entries,
                                              const DatabaseTable& wanted);
// The same as a look-up: Found, with the entry in `found`, or Missing, with why in `error`.
TableLookup lookUpInCatalogue(const std::vector<CatalogueEntry>& entries,
                              const DatabaseTable& wanted, CatalogueEntry& found,
                              std::string* error);

} // namespace host::data
