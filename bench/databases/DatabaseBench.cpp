// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The export from tables of databases beside the same records in a Paradox table.
//
//   bench_databases [SIZES]   for each size (default 10000,1000000): writes the records of
//                             bench_export as BIG.DB, as the table big of a PostgreSQL server of
//                             the benchmark's own and as the table big of an SQLite file; times
//                             `ddexport export` of each against a fresh winword, and psql's
//                             \copy of the PostgreSQL table piped into `pandoc -f csv -t docx`;
//                             prints the figures and the ratios.
//   bench_databases SIZES --without-pandoc
//                             the same without psql and pandoc, which take minutes
//
// Each figure of ddexport is the median of three runs, the three sources taken in turn (peak
// memory: the highest of the three); psql and pandoc run once. Not a test: it asserts nothing.

#include "BenchData.h"
#include "PostgresCluster.h"
#include "TimedRun.h"
#include "host/data/Aliases.h"
#include "host/data/Session.h"
#include "host/data/TCursor.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <libpq-fe.h>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

using bench::figure;
using bench::Run;

// For each size, the same records go into a Paradox table, a fresh PostgreSQL database and an
// SQLite file, and an alias file tells ddexport where the last two are. Exports and bare scans of
// each are then timed and gathered into one SizeFigures, and the report is printed after the last
// size. The names in sources are the keys of every map here, so a new source needs an entry in the
// map of table names too. Progress and errors go to standard error, the figures to standard
// output.
constexpr int kRepeats = 3;
const std::vector<std::string> sources{"Paradox", "PostgreSQL", "SQLite"};
// The quotes keep the column names in upper case, as PostgreSQL folds unquoted names to lower
// case; a query on these columns must quote them too.
const char* const createTable = "CREATE TABLE big (\"ID\" integer, \"FIRST\" varchar(20), "
                                "\"LAST\" varchar(20), \"CITY\" varchar(20), \"BALANCE\" money)";

// The records of the benchmark's table, as tab-separated lines for COPY.
bool writePostgres(const std::string& connection, long records) {
    // The pointer finishes the connection on every return. A connection that failed still has to
    // be finished.
    const std::unique_ptr<PGconn, void (*)(PGconn*)> db(PQconnectdb(connection.c_str()), PQfinish);
    // Takes over the result and clears it whatever its status, so callers pass the return value of
    // a libpq call straight in. The message is read before the clear, which frees it.
    const auto ok = [&](PGresult* result, ExecStatusType wanted) {
        const bool good = PQresultStatus(result) == wanted;
        if (!good) {
            std::fprintf(stderr, "PostgreSQL: %s", PQresultErrorMessage(result));
        }
        PQclear(result);
        return good;
    };
    // The order counts: the table must exist before COPY names it, and the server must answer that
    // it is ready for copy data before any is sent.
    if (PQstatus(db.get()) != CONNECTION_OK ||
        !ok(PQexec(db.get(), createTable), PGRES_COMMAND_OK) ||
        !ok(PQexec(db.get(), "COPY big FROM STDIN"), PGRES_COPY_IN)) {
        return false;
    }
    std::string batch;
    for (long i = 0; i < records; ++i) {
        const std::vector<std::string> cells = bench::record(i);
        for (size_t c = 0; c < cells.size(); ++c) {
            // COPY's text format would need tabs, newlines and backslashes escaped; the values
            // that record makes hold none of them.
            batch += cells[c];
            batch += c + 1 < cells.size() ? '\t' : '\n';
        }
        // Sends whole lines once more than 1 MiB has gathered, and whatever is left at the last
        // record. This bounds the memory for the text without a call for each record.
        if (batch.size() > (1 << 20) || i + 1 == records) {
            if (PQputCopyData(db.get(), batch.data(), static_cast<int>(batch.size())) != 1) {
                return false;
            }
            batch.clear();
        }
    }
    // Ending the copy only says that no more data comes; whether the server took the rows is in
    // the result fetched after it. VACUUM cannot run inside a transaction block, so it follows as
    // a statement of its own.
    return PQputCopyEnd(db.get(), nullptr) == 1 && ok(PQgetResult(db.get()), PGRES_COMMAND_OK) &&
           ok(PQexec(db.get(), "VACUUM ANALYZE big"), PGRES_COMMAND_OK);
}

bool writeSqlite(const std::string& file, long records) {
    sqlite3* opened = nullptr;
    sqlite3_open(file.c_str(), &opened);
    // Closing fails while a prepared statement is still open, so the statement is finalized before
    // this pointer closes the database.
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(opened, sqlite3_close);
    sqlite3_stmt* insert = nullptr;
    // One transaction holds the table and all its rows; otherwise each insert would be committed,
    // and waited for, by itself.
    if (sqlite3_exec(db.get(),
                     "BEGIN; CREATE TABLE big (ID INTEGER, FIRST VARCHAR(20), LAST VARCHAR(20), "
                     "CITY VARCHAR(20), BALANCE MONEY)",
                     nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db.get(), "INSERT INTO big VALUES (?, ?, ?, ?, ?)", -1, &insert,
                           nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "SQLite: %s\n", sqlite3_errmsg(db.get()));
        return false;
    }
    for (long i = 0; i < records; ++i) {
        const std::vector<std::string> cells = bench::record(i);
        // A statement that has been stepped must be reset before new values can be bound to it.
        sqlite3_reset(insert);
        for (size_t c = 0; c < cells.size(); ++c) {
            // Parameters count from 1, cells from 0. The values are bound as text, and SQLite
            // converts them by the column's declared type: ID becomes an integer, and BALANCE,
            // whose type name gives numeric affinity, a number.
            sqlite3_bind_text(insert, static_cast<int>(c + 1), cells[c].c_str(), -1,
                              SQLITE_TRANSIENT);
        }
        if (sqlite3_step(insert) != SQLITE_DONE) {
            sqlite3_finalize(insert);
            return false;
        }
    }
    sqlite3_finalize(insert);
    return sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The reader alone: every value of every record read through the table cursor, in this
// process, with no conversation; microseconds a record (the best of three scans).
double scanMicroseconds(const std::string& work, const std::string& name, long records) {
    const host::data::Session session(
        host::data::Aliases::load(work, host::data::Aliases::defaultConfigFile(), nullptr));
    double best = 0;
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
        // The clock starts before the cursor is made, so opening the table is part of the scan's
        // time.
        const auto start = std::chrono::steady_clock::now();
        host::data::TCursor cursor(session);
        if (!cursor.open(name)) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), cursor.openError().c_str());
            return 0;
        }
        size_t bytes = 0;
        for (bool more = cursor.first(); more; more = cursor.next()) {
            for (int field = 1; field <= cursor.nFields(); ++field) {
                bytes += cursor.value(field).size();
            }
        }
        const double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count() /
            static_cast<double>(records);
        // The first scan sets the figure, since the initial 0 would win every comparison. The
        // least time is kept because other load can only lengthen a scan.
        best = repeat == 0 ? us : std::min(best, us);
    }
    return best;
}

// The results for one size. They hold no paths, as the folder with the tables and documents is
// removed when measure returns.
struct SizeFigures {
    long records = 0;
    std::map<std::string, Run> exports;
    std::map<std::string, double> scanUs;
    Run psqlPandoc;
};

SizeFigures measure(long records, test_support::PostgresCluster& cluster, bool withPandoc) {
    SizeFigures f;
    f.records = records;
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString();
    const std::string database = cluster.freshDatabase();
    std::fprintf(stderr, "%ld records: writing the tables\n", records);
    // Stops at the first step that fails, as the comparison needs the same records in all three
    // places.
    if (database.empty() || !bench::writeTables(path, records) ||
        !writePostgres(cluster.connection(database), records) ||
        !writeSqlite(path + "/big.sqlite", records)) {
        std::fprintf(stderr, "could not write the tables\n");
        std::exit(1);
    }
    QDir().mkpath(dir.filePath("config/ddexport"));
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before any program reads it. PG and LOCAL are the aliases used in the names below.
    std::ofstream(path + "/config/ddexport/aliases")
        << "PG = " << cluster.uri(database) << "\nLOCAL = sqlite:" << path << "/big.sqlite\n";
    ::setenv("XDG_CONFIG_HOME", (path + "/config").c_str(), 1);
    const std::map<std::string, std::string> names{
        {"Paradox", "BIG"}, {"PostgreSQL", ":PG:BIG"}, {"SQLite", ":LOCAL:BIG"}};
    const QString saveDir = dir.filePath("save");
    QDir().mkpath(saveDir);

    std::map<std::string, std::vector<Run>> runs;
    // Taking the sources in turn spreads a change in the machine's load over all three, where
    // three runs of one source in a row would put it on that one.
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
        for (const std::string& source : sources) {
            std::fprintf(stderr, "%ld records: ddexport export from %s (%d of %d)\n", records,
                         source.c_str(), repeat + 1, kRepeats);
            // Must come before the run, since it sets the socket folder that ddexport inherits. It
            // is destroyed at the end of each pass, after runTimed has returned, so stopping it is
            // not in the time. The folder's name is new for each pass, such as SQLite-2.
            const bench::Winword winword(
                dir.filePath(QString::fromStdString(source + "-" + std::to_string(repeat))),
                saveDir);
            runs[source].push_back(bench::runTimed(
                {bench::bin("ddexport"), "export", names.at(source), "--work", path, "--out",
                 path + "/" + source + "-" + std::to_string(repeat) + ".docx"},
                std::chrono::seconds(1800)));
        }
    }
    for (const std::string& source : sources) {
        f.exports[source] = bench::medianRun(runs[source]);
        f.scanUs[source] = scanMicroseconds(path, names.at(source), records);
    }

    if (!withPandoc) {
        // With finished still false, the report prints this note in parentheses instead of
        // figures.
        f.psqlPandoc.note = "not run";
        return f;
    }
    // The shell takes the two arguments after the script as $0 and $1, so the connection and the
    // path need no escaping inside it. The cast to numeric makes BALANCE a plain number, without
    // the currency sign and grouping of money. The pipe's exit status is pandoc's.
    std::fprintf(stderr, "%ld records: psql | pandoc\n", records);
    // pandoc's heap grows with the table; capped so that the largest size cannot take the
    // machine's memory from everyone else.
    f.psqlPandoc = bench::runTimed(
        {"sh", "-c",
         "psql -X -q -d \"$0\" -c '\\copy (SELECT \"ID\", \"FIRST\", \"LAST\", \"CITY\", "
         "\"BALANCE\"::numeric FROM big) TO STDOUT CSV HEADER' | pandoc +RTS -M8g -RTS -f csv -t "
         "docx -o \"$1\"",
         cluster.connection(database), path + "/pandoc.docx"},
        std::chrono::seconds(600));
    return f;
}

// Microseconds: 3.2 s for 1,000,000 records gives 3.2.
double perRecord(const Run& run, long records) {
    return run.seconds * 1e6 / static_cast<double>(records);
}

void report(const std::vector<SizeFigures>& sizes) {
    std::printf("\n%10s %-12s %12s %10s %12s %12s\n", "records", "source", "ddexport s", "us/rec",
                "ddexport MB", "scan us/rec");
    for (const SizeFigures& f : sizes) {
        for (const std::string& source : sources) {
            const Run& run = f.exports.at(source);
            std::printf("%10ld %-12s %12s %10.2f %12.1f %12.2f\n", f.records, source.c_str(),
                        figure(run, "%.2f", run.seconds).c_str(), perRecord(run, f.records),
                        run.peakKb / 1024.0, f.scanUs.at(source));
        }
        std::printf("%10ld %-12s %12s %10s %12s\n", f.records, "psql|pandoc",
                    figure(f.psqlPandoc, "%.2f", f.psqlPandoc.seconds).c_str(), "",
                    figure(f.psqlPandoc, "%.1f", f.psqlPandoc.peakKb / 1024.0).c_str());
    }
    std::printf("\nratios\n");
    for (const SizeFigures& f : sizes) {
        const Run& paradox = f.exports.at("Paradox");
        for (const std::string& source : {std::string("PostgreSQL"), std::string("SQLite")}) {
            const Run& run = f.exports.at(source);
            std::printf(
                "%10ld records: %s time a record / Paradox's %s\n", f.records, source.c_str(),
                figure(run, "%.2f", perRecord(run, f.records) / perRecord(paradox, f.records))
                    .c_str());
        }
        std::printf(
            "%10ld records: psql | pandoc time / ddexport's from PostgreSQL %s\n", f.records,
            figure(f.psqlPandoc, "%.1f", f.psqlPandoc.seconds / f.exports.at("PostgreSQL").seconds)
                .c_str());
    }
    // Compares the first and last size as given, without sorting them: peaks of 60 MB at the last
    // and 50 MB at the first print 1.20.
    if (sizes.size() >= 2) {
        const SizeFigures& small = sizes.front();
        const SizeFigures& large = sizes.back();
        for (const std::string& source : sources) {
            std::printf("%10ld records: ddexport's peak from %s / its peak at %ld records %.2f\n",
                        large.records, source.c_str(), small.records,
                        static_cast<double>(large.exports.at(source).peakKb) /
                            static_cast<double>(small.exports.at(source).peakKb));
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    // Must exist before bench::bin asks it for the folder of the programs.
    QCoreApplication app(argc, argv);
    std::vector<long> sizes{10000, 1000000};
    // The option is recognized only as the second argument, after the sizes.
    const bool withPandoc = !(argc == 3 && std::string(argv[2]) == "--without-pandoc");
    if (argc >= 2) {
        sizes.clear();
        for (const QString& size : QString::fromUtf8(argv[1]).split(',')) {
            sizes.push_back(size.toLong());
        }
    }
    std::string error;
    // One server serves all sizes; measure asks it for a fresh database each time, so the table
    // big can be created again.
    test_support::PostgresCluster* cluster = test_support::PostgresCluster::shared(&error);
    if (cluster == nullptr) {
        std::fprintf(stderr, "no PostgreSQL server: %s\n", error.c_str());
        return 1;
    }
    ::unsetenv("QT_QPA_PLATFORM");
    std::vector<SizeFigures> figures;
    for (const long size : sizes) {
        figures.push_back(measure(size, *cluster, withPandoc));
    }
    report(figures);
    return 0;
}
