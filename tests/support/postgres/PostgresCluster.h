// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A real PostgreSQL server for the tests (or a benchmark) of one process: a cluster that initdb
// makes in a temporary folder of its own, listening only on a Unix socket in that folder and on
// a port of its own, so that any number of test processes on one machine never meet. As root it
// runs as the unprivileged user "nobody". It stops when the process ends: at its normal end, and,
// when the process dies, through a watchdog that waits for the process's end of a pipe to close.

#include <memory>
#include <string>
#include <vector>

namespace test_support {

class PostgresCluster {
public:
    // The one cluster of this process, started on first use; nothing (and why in `error`)
    // when it cannot be started.
    static PostgresCluster* shared(std::string* error);
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    static constexpr const char* superuser = "ddtest";

    const std::string& socketFolder() const { return folder_; }
    int port() const { return port_; }
    // libpq's key=value settings that reach database `database` as `user` (nothing else set).
    std::string connection(const std::string& database, const std::string& user = superuser) const;
    // The same as a URI, "postgresql://user@/database?host=...&port=...".
    std::string uri(const std::string& database, const std::string& user = superuser) const;

    // Runs statements as the superuser in `database`; "" when they ran, else the server's words.
    std::string run(const std::string& database, const std::string& sql) const;
    // A database of its own for one test, made fresh: "case_1", "case_2", ...
    std::string freshDatabase();
    // Everything the server has logged so far (every statement: log_statement is "all").
    std::string log() const;
    // Whether the server runs; stop() and start() end it and start it again.
    bool stop();
    bool start();

private:
    PostgresCluster() = default;
    bool create(std::string* error);

    std::string folder_;
    int port_ = 0;
    int watchdog_ = -1; // our end of the watchdog's pipe
    int databases_ = 0;
    bool running_ = false;
};

} // namespace test_support
