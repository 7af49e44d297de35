// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/data/postgres/Connection.h"

#include "host/data/postgres/ConnectionString.h"
#include "host/data/postgres/Limits.h"

#include <cerrno>
#include <cstring>
#include <libpq-fe.h>
#include <poll.h>

namespace host::data::postgres {

namespace {

using Clock = std::chrono::steady_clock;

// libpq's texts end in a line break and go on in indented lines; one line reads better in a
// message box and on standard error.
std::string oneLine(const char* text) {
    std::string line;
    bool gap = false;
    for (const char* c = text; c != nullptr && *c != '\0'; ++c) {
        // Line breaks and tabs are held back until a further character comes, so a run of them
        // gives one space and a run at the end gives none: "a\n\tb\n" becomes "a b".
        if (*c == '\n' || *c == '\r' || *c == '\t') {
            gap = true;
            continue;
        }
        if (gap && !line.empty() && line.back() != ' ') {
            line += ' ';
        }
        gap = false;
        line += *c;
    }
    while (!line.empty() && line.back() == ' ') {
        line.pop_back();
    }
    return line;
}

// What libpq says of a failed statement, without the severity it puts first ("FATAL:  ") and
// without the general explanation it adds in further lines: the first line names the cause.
std::string cause(const char* text) {
    std::string line = text != nullptr ? text : "";
    line = line.substr(0, line.find('\n'));
    const size_t severity = line.find(":  ");
    // Only a prefix made wholly of A to Z is cut. In "FATAL:  no such role" both searches give 5,
    // so 8 characters go; a prefix with a space or a small letter in it stays.
    if (severity != std::string::npos && severity > 0 &&
        line.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == severity) {
        line.erase(0, severity + 3);
    }
    return oneLine(line.c_str());
}

void setError(std::string* error, std::string text) {
    if (error != nullptr) {
        *error = std::move(text);
    }
}

} // namespace

void ResultFree::operator()(pg_result* result) const {
    PQclear(result);
}

std::unique_ptr<Connection> Connection::open(const Database& database, std::string* error) {
    const ConnectionSettings settings = connectionSettings(database.target);
    std::vector<const char*> keywords;
    // These arrays only point into the strings of `settings`, which must therefore outlive the
    // connect call. libpq finds the end of both by a null pointer.
    std::vector<const char*> values;
    for (size_t i = 0; i < settings.keywords.size(); ++i) {
        keywords.push_back(settings.keywords[i].c_str());
        values.push_back(settings.values[i].c_str());
    }
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    // The blocking connect keeps libpq's own bound: connect_timeout for each host it tries.
    PGconn* connection = PQconnectdbParams(keywords.data(), values.data(), 1);
    // Null comes only when libpq cannot allocate the object. A refused connection still gives an
    // object, which holds the reason and must be finished.
    if (connection == nullptr) {
        setError(error, "cannot connect to the database of " + database.alias + ": out of memory");
        return nullptr;
    }
    if (PQstatus(connection) != CONNECTION_OK) {
        // The message belongs to the connection, so it is copied before PQfinish frees it.
        const std::string why = oneLine(PQerrorMessage(connection));
        setError(error, PQconnectionNeedsPassword(connection) != 0
                            ? "the database server of " + database.alias +
                                  " asks for a password, and none is kept for it (in "
                                  "~/.pgpass, PGPASSFILE or a service file): " +
                                  why
                            : "cannot connect to the database of " + database.alias + ": " + why);
        PQfinish(connection);
        return nullptr;
    }
    // Without this mode a send could block inside libpq, where the deadline that wait() keeps has
    // no effect.
    if (PQsetnonblocking(connection, 1) != 0) {
        setError(error, "cannot connect to the database of " + database.alias + ": " +
                            oneLine(PQerrorMessage(connection)));
        PQfinish(connection);
        return nullptr;
    }
    return std::unique_ptr<Connection>(new Connection(connection, database.alias));
}

Connection::Connection(pg_conn* connection, std::string alias)
    : connection_(connection), alias_(std::move(alias)) {}

Connection::~Connection() {
    drop();
}

// Clearing the pointer lets the destructor run after wait() has already dropped the connection,
// without finishing it twice.
void Connection::drop() {
    if (connection_ != nullptr) {
        PQfinish(connection_);
        connection_ = nullptr;
    }
}

bool Connection::usable() const {
    // PQstatus tells what libpq last noticed and asks the server nothing: a connection that died
    // quietly counts as usable until the next traffic on it.
    return connection_ != nullptr && PQstatus(connection_) == CONNECTION_OK;
}

std::string Connection::quoted(const std::string& identifier) const {
    if (connection_ == nullptr) {
        return "";
    }
    // The result carries its own double quotes, with inner ones doubled: a"b becomes "a""b". Even
    // an empty name yields two quote marks, so an empty return means failure.
    char* escaped = PQescapeIdentifier(connection_, identifier.data(), identifier.size());
    if (escaped == nullptr) {
        return "";
    }
    std::string text(escaped);
    PQfreemem(escaped);
    return text;
}

std::string Connection::failure(const pg_result* result) const {
    std::string why;
    if (result != nullptr) {
        // The primary message comes without a severity. Results that libpq makes itself may lack
        // the field, and then the full text is cut down by cause().
        const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
        why = primary != nullptr ? oneLine(primary) : cause(PQresultErrorMessage(result));
    }
    if (why.empty() && connection_ != nullptr) {
        why = cause(PQerrorMessage(connection_));
    }
    if (!usable()) {
        return "the connection to the database of " + alias_ + " was lost: " + why;
    }
    return why;
}

bool Connection::wait(bool forWrite, Clock::time_point deadline, std::string* error) {
    for (;;) {
        // The time left is worked out anew each round, so signals that interrupt the poll cannot
        // stretch the deadline. The cast cuts fractions: 0.6 ms left counts as 0 and ends the
        // wait.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            setError(error, "the database server of " + alias_ + " did not answer in time");
            // Whatever it sends later belongs to a statement that no one waits for any more.
            drop();
            return false;
        }
        // Input is watched while writing too: a server that is itself stuck sending may read
        // nothing more until its output is taken.
        pollfd fd{PQsocket(connection_), static_cast<short>(POLLIN | (forWrite ? POLLOUT : 0)), 0};
        const int ready = ::poll(&fd, 1, static_cast<int>(left.count()));
        // An error or hang-up on the socket also counts as ready; the libpq call that follows in
        // the caller reports it.
        if (ready > 0) {
            return true;
        }
        if (ready < 0 && errno != EINTR) {
            // The text of errno is taken before drop(), whose cleanup may change errno.
            setError(error, "the connection to the database of " + alias_ +
                                " was lost: " + std::strerror(errno));
            drop();
            return false;
        }
    }
}

// True means that the whole statement has left libpq's buffer, not that the server has answered;
// the answer is fetched by finish().
bool Connection::send(const std::string& sql, const std::vector<std::string>& parameters,
                      Clock::time_point deadline, std::string* error) {
    if (!usable()) {
        setError(error, failure(nullptr));
        return false;
    }
    // Values go as text ending in a zero byte, and with no types given the server infers them.
    // libpq copies them into its buffer during the call, so the pointers need not last longer.
    std::vector<const char*> values;
    for (const std::string& parameter : parameters) {
        values.push_back(parameter.c_str());
    }
    // The extended protocol carries one statement, and its parameters apart from its text.
    if (PQsendQueryParams(connection_, sql.c_str(), static_cast<int>(values.size()), nullptr,
                          values.data(), nullptr, nullptr, 0) == 0) {
        setError(error, failure(nullptr));
        return false;
    }
    for (;;) {
        // PQflush gives 0 when all is sent, 1 when some is left and -1 on failure.
        const int flushed = PQflush(connection_);
        if (flushed == 0) {
            return true;
        }
        if (flushed < 0 || !wait(true, deadline, error)) {
            // After a failed wait() the error is already set, and calling failure() here would
            // overwrite it.
            if (flushed < 0) {
                setError(error, failure(nullptr));
            }
            return false;
        }
        if (PQconsumeInput(connection_) == 0) {
            setError(error, failure(nullptr));
            return false;
        }
    }
}

Result Connection::next(Clock::time_point deadline, std::string* error) {
    // Once PQisBusy gives 0, PQgetResult returns without blocking, so all waiting happens under
    // the deadline.
    while (PQisBusy(connection_) != 0) {
        if (!wait(false, deadline, error)) {
            return nullptr;
        }
        if (PQconsumeInput(connection_) == 0) {
            setError(error, failure(nullptr));
            return nullptr;
        }
    }
    // Null here is the normal end of the results. A failure returns null as well, and only the
    // error text tells the two apart.
    return Result(PQgetResult(connection_));
}

Result Connection::run(const std::string& sql, const std::vector<std::string>& parameters,
                       std::chrono::milliseconds limit, std::string* error) {
    std::string why;
    // One deadline covers sending and all results together, rather than starting afresh for each.
    deadline_ = Clock::now() + limit + answerGrace;
    if (!send(sql, parameters, deadline_, &why)) {
        setError(error, why);
        return nullptr;
    }
    pending_ = true;
    return finish(error);
}

bool Connection::start(const std::string& sql, std::chrono::milliseconds limit,
                       std::string* error) {
    // The clock runs from here, so time the caller spends before finish() counts against the
    // limit. libpq refuses a further statement until finish() has collected this one's results.
    deadline_ = Clock::now() + limit + answerGrace;
    pending_ = send(sql, {}, deadline_, error);
    return pending_;
}

Result Connection::finish(std::string* error) {
    pending_ = false;
    std::string why;
    Result answer;
    Result refusal;
    // Results are read until null even after a refusal, since libpq accepts no new statement
    // before that.
    while (Result result = next(deadline_, &why)) {
        const ExecStatusType status = PQresultStatus(result.get());
        if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) {
            answer = std::move(result);
        } else if (!refusal) {
            // The first refusal is kept and later ones are freed.
            refusal = std::move(result);
        }
        if (connection_ == nullptr) {
            break;
        }
    }
    // A reason set by next() means that the results broke off, so an answer already received is
    // discarded rather than passed on as complete.
    if (!why.empty()) {
        setError(error, why);
        return nullptr;
    }
    // A refusal outweighs a success in the same run. With neither, failure() falls back on the
    // connection's own message.
    if (refusal || !answer) {
        setError(error, failure(refusal.get()));
        return nullptr;
    }
    return answer;
}

} // namespace host::data::postgres
