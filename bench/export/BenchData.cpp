// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchData.h"

#include "host/data/samples/TableWriter.h"

#include <array>
#include <cerrno>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {

namespace {

// Makes each record from its number alone and writes the records side by side as a Paradox table
// and a CSV file. As nothing random or stored goes into a record, separate calls and separate
// processes get the same values, which lets other benchmarks fill their databases with identical
// data. The writing happens in a forked child, of which the caller learns only success or failure.
constexpr std::array firstNames{"Anna", "Bruno", "Clara", "David", "Elena", "Franz", "Greta",
                                "Hugo", "Ida",   "Jonas", "Karin", "Luca",  "Marta", "Nils",
                                "Olga", "Paul",  "Rita",  "Sven",  "Tilde", "Ugo"};
constexpr std::array lastNames{"Smith", "Rossi",     "Meier",  "Dubois",  "Novak",  "Jensen",
                               "Kowal", "Garcia",    "Berg",   "Fischer", "Moreau", "Costa",
                               "Weber", "Lindqvist", "Horvat", "Brown"};
constexpr std::array cities{"Rome",   "Paris",  "Vienna", "Oslo",   "Lisbon", "Prague",
                            "Dublin", "Zurich", "Madrid", "Berlin", "Warsaw"};

bool writeTablesHere(const std::string& dir, long records);

} // namespace

std::vector<std::string> fieldNames() {
    return {"ID", "FIRST", "LAST", "CITY", "BALANCE"};
}

// The lists advance at different paces, so the combinations vary. Record 21 has ID 22, first name
// 21 % 20 = 1 (Bruno), last name 21 / 3 = 7 (Garcia), city 21 / 7 = 3 (Oslo) and 21 * 7919 =
// 166299 cents, so 1662.99. The two digits of the cents are made singly to keep a leading zero:
// 10005 cents give 100.05.
std::vector<std::string> record(long i) {
    const auto n = static_cast<std::size_t>(i);
    const long cents = (i * 7919) % 1000000;
    return {std::to_string(i + 1), firstNames[n % firstNames.size()],
            lastNames[(n / 3) % lastNames.size()], cities[(n / 7) % cities.size()],
            std::to_string(cents / 100) + "." + std::to_string(cents % 100 / 10) +
                std::to_string(cents % 10)};
}

// In a child process: the writer holds the whole table until it is finished, and every program
// a benchmark starts later would count that as its own peak memory (posix_spawn shares this
// process's memory until the exec, and Linux hands the high-water mark on to the child).
bool writeTables(const std::string& dir, long records) {
    const pid_t pid = ::fork();
    if (pid < 0) {
        return false;
    }
    // _exit leaves out the exit handlers and output buffers copied from the parent, which would
    // otherwise run and be written twice.
    if (pid == 0) {
        ::_exit(writeTablesHere(dir, records) ? 0 : 1);
    }
    int status = 0;
    // A signal may interrupt the wait; only another error gives up.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

namespace {

bool writeTablesHere(const std::string& dir, long records) {
    using namespace host::data::samples;
    // The fields must stay in the order of record's values, which are added by position.
    ParadoxWriter table(dir + "/BIG.DB", {{"ID", "LONG"},
                                          {"FIRST", "ALPHA", 20},
                                          {"LAST", "ALPHA", 20},
                                          {"CITY", "ALPHA", 20},
                                          {"BALANCE", "CURRENCY"}});
    std::ofstream csv(dir + "/big.csv", std::ios::binary);
    if (!table.ok() || !csv) {
        return false;
    }
    csv << "ID,FIRST,LAST,CITY,BALANCE\n";
    for (long i = 0; i < records; ++i) {
        const std::vector<std::string> cells = record(i);
        Row row;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            row.emplace_back(cells[c]);
            // No value holds a comma or a quote, so none needs quoting.
            csv << cells[c] << (c + 1 < cells.size() ? ',' : '\n');
        }
        if (!table.add(row)) {
            return false;
        }
    }
    // Closed before the check, so that a failure to write the last buffered lines shows in the
    // stream's state.
    csv.close();
    return table.finish() && static_cast<bool>(csv);
}

} // namespace

} // namespace bench
