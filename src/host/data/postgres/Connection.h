// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/data/Aliases.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

struct pg_conn;
struct pg_result;

namespace host::data::postgres {

struct ResultFree {
    void operator()(pg_result* result) const;
};
using Result = std::unique_ptr<pg_result, ResultFree>;

// One libpq connection to the database of an alias, read only, with every wait bounded. Every
// failure is a text that names the alias and gives libpq's or the server's own words; the
// connection string is never repeated, since it may hold a password.
class Connection {
public:
    // Nothing when the server cannot be reached or refuses the connection; why in `error`.
    static std::unique_ptr<Connection> open(const Database& database, std::string* error);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs one statement, its parameters sent apart from its text, and waits at most `limit`
    // plus a grace for its whole result. Nothing when it fails; why in `error`.
    Result run(const std::string& sql, const std::vector<std::string>& parameters,
               std::chrono::milliseconds limit, std::string* error);
    // The same in two halves, so that the server works on a statement while the caller does
    // something else: start() sends it (false, why in `error`, when it cannot), finish() waits
    // for its result as run() does. One statement at a time.
    bool start(const std::string& sql, std::chrono::milliseconds limit, std::string* error);
    Result finish(std::string* error);
    bool busy() const { return pending_; }
    // `identifier` as SQL reads a quoted name, whatever characters it holds.
    std::string quoted(const std::string& identifier) const;
    // False once the server has gone, or an answer did not come in time.
    bool usable() const;
    const std::string& alias() const { return alias_; }

private:
    Connection(pg_conn* connection, std::string alias);
    bool send(const std::string& sql, const std::vector<std::string>& parameters,
              std::chrono::steady_clock::time_point deadline, std::string* error);
    // Waits for the next result, at most until `deadline`.
    Result next(std::chrono::steady_clock::time_point deadline, std::string* error);
    bool wait(bool forWrite, std::chrono::steady_clock::time_point deadline, std::string* error);
    std::string failure(const pg_result* result) const;
    void drop();

    pg_conn* connection_;
    std::string alias_;
    bool pending_ = false; // a statement was started and not finished
    std::chrono::steady_clock::time_point deadline_;
};

} // namespace host::data::postgres
