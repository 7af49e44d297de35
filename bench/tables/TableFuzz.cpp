// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A fuzz target for the table readers: mutated copies of a real .DB (with .MB) and a real
// .DBF (with .DBT) are opened and scanned; every one must be read or refused, none may crash
// or take long. Run it under the sanitizer build for the most.
//
//   bench_table_fuzz [ITERATIONS [FIRST_SEED]]
#include "host/data/TCursor.h"
#include "host/data/samples/Mutator.h"
#include "host/data/samples/TableWriter.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

using namespace host::data;

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void spill(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

bool scan(const std::string& dir) {
    TCursor cursor{Session(Aliases(dir))};
    if (!cursor.open("COPY")) {
        return false;
    }
    for (bool more = cursor.first(); more; more = cursor.next()) {
        for (int field = 1; field <= cursor.nFields(); ++field) {
            (void)cursor.value(field);
        }
    }
    return true;
}

void writeOriginals(const std::string& dir) {
    samples::ParadoxWriter db(dir + "/ORIG.DB", {{"No", "LONG"},
                                                 {"Name", "ALPHA", 20},
                                                 {"When", "DATE"},
                                                 {"Notes", "MEMO", 12},
                                                 {"Pic", "GRAPHIC", 10},
                                                 {"Exact", "BCD", 0, 2},
                                                 {"At", "TIMESTAMP"}});
    samples::DbaseWriter dbf(dir + "/ORIG.DBF", {{"NAME", "CHARACTER", 20},
                                                 {"QTY", "NUMERIC", 6},
                                                 {"WHEN", "DATE"},
                                                 {"OK", "LOGICAL"},
                                                 {"NOTES", "MEMO"}});
    for (int i = 0; i < 200; ++i) {
        const std::string n = std::to_string(i);
        db.add({n, "Zoë " + n, "2020-01-02", std::string(static_cast<size_t>(i * 11 % 900), 'm'),
                std::string(static_cast<size_t>(1 + i % 60), 'p'), n + ".5",
                "2021-03-04 05:06:07"});
        dbf.add({"Müller " + n, n, "2021-07-14", i % 2 ? "T" : "F",
                 std::string(static_cast<size_t>(i * 7), 'n')});
    }
    db.finish();
    dbf.finish();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const long iterations = argc > 1 ? std::atol(argv[1]) : 20000;
    const long firstSeed = argc > 2 ? std::atol(argv[2]) : 1;
    QTemporaryDir dir;
    const std::string d = dir.path().toStdString();
    writeOriginals(d);
    const struct {
        const char* table;
        const char* memo;
    } formats[] = {{"DB", "MB"}, {"DBF", "DBT"}};
    long read = 0, refused = 0;
    double slowest = 0;
    long slowestSeed = 0;
    for (long seed = firstSeed; seed < firstSeed + iterations; ++seed) {
        const auto choice = samples::fuzzChoice(static_cast<uint64_t>(seed), 2);
        const auto& format = formats[choice.format];
        samples::Mutator mutator(static_cast<uint64_t>(seed));
        const std::string table = slurp(d + "/ORIG." + format.table);
        const std::string memo = slurp(d + "/ORIG." + format.memo);
        spill(d + "/COPY." + format.table,
              choice.damaged == samples::Damaged::Memo ? table : mutator.mutate(table));
        spill(d + "/COPY." + format.memo,
              choice.damaged == samples::Damaged::Table ? memo : mutator.mutate(memo));
        const auto start = std::chrono::steady_clock::now();
        (scan(d) ? read : refused)++;
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (seconds > slowest) {
            slowest = seconds;
            slowestSeed = seed;
        }
        std::remove((d + "/COPY." + format.table).c_str());
        std::remove((d + "/COPY." + format.memo).c_str());
    }
    std::printf("%ld copies: %ld read, %ld refused; slowest %.3f s (seed %ld)\n", iterations, read,
                refused, slowest, slowestSeed);
    return 0;
}
