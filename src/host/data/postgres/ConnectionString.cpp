// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/data/postgres/ConnectionString.h"

#include "host/data/postgres/Limits.h"

#include <charconv>
#include <libpq-fe.h>
#include <memory>

namespace host::data::postgres {

namespace {

struct OptionsFree {
    void operator()(PQconninfoOption* options) const { PQconninfoFree(options); }
};
using Options = std::unique_ptr<PQconninfoOption, OptionsFree>;

Options parse(const std::string& text, std::string* error) {
    char* message = nullptr;
    Options options(PQconninfoParse(text.c_str(), &message));
    if (!options && error != nullptr) {
        *error = message != nullptr ? message : "libpq cannot read it";
        while (!error->empty() && (error->back() == '\n' || error->back() == ' ')) {
            error->pop_back();
        }
    }
    PQfreemem(message);
    return options;
}

std::string optionValue(const Options& options, const std::string& keyword) {
    for (const PQconninfoOption* option = options.get(); option->keyword != nullptr; ++option) {
        if (keyword == option->keyword && option->val != nullptr) {
            return option->val;
        }
    }
    return "";
}

} // namespace

bool looksLikeConnection(const std::string& text) {
    return text.starts_with("postgresql://") || text.starts_with("postgres://") ||
           (text.find('=') != std::string::npos && text.find("://") == std::string::npos);
}

ConnectionCheck checkConnection(const std::string& text) {
    ConnectionCheck check;
    const Options options = parse(text, &check.error);
    if (options) {
        check.holdsSecret = !optionValue(options, "password").empty() ||
                            !optionValue(options, "sslpassword").empty();
    }
    return check;
}

ConnectionSettings connectionSettings(const std::string& connection) {
    ConnectionSettings settings;
    const Options options = parse(connection, nullptr);
    int userTimeout = 0;
    std::string userOptions;
    if (options) {
        const std::string timeout = optionValue(options, "connect_timeout");
        std::from_chars(timeout.data(), timeout.data() + timeout.size(), userTimeout);
        userOptions = optionValue(options, "options");
    }
    // A wait without end (0, or none given) is bounded; a longer one the user chose is kept.
    settings.connectTimeoutSeconds =
        userTimeout > 0 ? userTimeout : static_cast<int>(connectLimit.count());
    // Later keywords win over what the connection string sets; the connection string itself
    // (expanded from "dbname") wins over the defaults before it.
    const auto add = [&settings](std::string keyword, std::string value) {
        settings.keywords.push_back(std::move(keyword));
        settings.values.push_back(std::move(value));
    };
    add("fallback_application_name", "ddexport");
    add("dbname", connection);
    add("connect_timeout", std::to_string(settings.connectTimeoutSeconds));
    add("client_encoding", "UTF8");
    // Set at the start of the session, so that they are no statements of their own.
    add("options", userOptions + (userOptions.empty() ? "" : " ") +
                       "-c default_transaction_read_only=on -c DateStyle=ISO,MDY"
                       " -c IntervalStyle=postgres -c extra_float_digits=3 -c bytea_output=hex"
                       " -c statement_timeout=" +
                       std::to_string(std::chrono::milliseconds(catalogueLimit).count()));
    return settings;
}

} // namespace host::data::postgres
