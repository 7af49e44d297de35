// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace host::data::postgres {

// True for a text that is meant as a PostgreSQL connection: a URI ("postgresql://...",
// "postgres://...") or libpq's key=value settings ("service=sales", "host=db dbname=sales").
bool looksLikeConnection(const std::string& text);

struct ConnectionCheck {
    std::string error;        // libpq's reason when it cannot read the text; empty when it can
    bool holdsSecret = false; // a password (or a key's password) is written in the text
};
ConnectionCheck checkConnection(const std::string& text);

// The connection settings that libpq is given for `connection`: the user's own, then what
// every connection of ddexport needs (read only, bounded waits, UTF-8 text, the value forms
// that the readers parse). A timeout the user set is kept.
struct ConnectionSettings {
    std::vector<std::string> keywords;
    std::vector<std::string> values;
    int connectTimeoutSeconds = 0;
};
ConnectionSettings connectionSettings(const std::string& connection);

} // namespace host::data::postgres
