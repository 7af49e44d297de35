// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the sample tables into the directory given: CUSTOMER (Paradox, with memos and blobs),
// EMPTY (Paradox, no records) and ORDERS (dBASE, with memos).
#include "host/data/samples/TableWriter.h"

#include <cstdio>
#include <string>

using namespace host::data::samples;

namespace {

// Text is UTF-8 with accents, and the last names add an apostrophe and double quotes, so the
// tables exercise both recoding and quoting. The loops index with a number modulo 10, so each of
// these three arrays needs at least ten entries.
const char* const firstNames[] = {"Anna", "José",  "Zoë",    "Björn",  "François",
                                  "Mary", "Chloé", "Dmitri", "Ingrid", "Lars"};
const char* const lastNames[] = {"O'Brien",  "Müller",   "García", "Smith \"Smitty\"", "Dubois",
                                 "Nørgaard", "Kowalski", "Brontë", "Ødegård",          "Lefèvre"};
const char* const cities[] = {"Zürich", "São Paulo", "Montréal", "Reykjavík", "Kraków",
                              "Dublin", "Göteborg",  "Málaga",   "Chicago",   "Lyon"};

// Returns 48 bytes, the 8 of the signature and 40 computed ones. The same seed gives the same
// bytes: seed 1 starts with 31, 38, 45.
std::string tinyPicture(int seed) {
    // A few bytes standing for a picture: what matters is that they are binary.
    std::string bytes = "\x89PNG\r\n\x1A\n";
    for (int i = 0; i < 40; ++i) {
        bytes += static_cast<char>((seed * 31 + i * 7) & 0xFF);
    }
    return bytes;
}

bool writeCustomer(const std::string& dir) {
    ParadoxWriter table(dir + "/CUSTOMER.DB", {{"Customer No", "NUMBER"},
                                               {"Name", "ALPHA", 40},
                                               {"City", "ALPHA", 30},
                                               {"Since", "DATE"},
                                               {"Balance", "CURRENCY"},
                                               {"Active", "LOGICAL"},
                                               {"Notes", "MEMO", 20},
                                               {"Photo", "GRAPHIC", 10},
                                               {"Signature", "BINARYBLOB", 10}});
    for (int i = 0; i < 50; ++i) {
        // The last name steps by 3, which shares no factor with 10, so all ten last names occur.
        // Record 0 is Anna Müller, record 1 is José Dubois.
        const std::string name =
            std::string(firstNames[i % 10]) + " " + lastNames[(i * 3 + 1) % 10];
        char since[16];
        // The day stays within 1 to 28, so it exists in every month. Record 49 gets 2009-02-08.
        std::snprintf(since, sizeof since, "%04d-%02d-%02d", 1990 + i % 30, 1 + i % 12,
                      1 + (i * 7) % 28);
        char balance[32];
        // Balances run from -500.00 upwards and turn positive at record 4 (49.00), so both signs
        // are stored.
        std::snprintf(balance, sizeof balance, "%.2f", (i * 137.25) - 500);
        // The cells follow the order of the columns above, and add() refuses a row of another
        // size. The signature is given its length of 7 because it begins with a zero byte, where a
        // plain C string would end.
        Row row = {std::to_string(1000 + i),
                   name,
                   std::string(cities[i % 10]),
                   std::string(since),
                   std::string(balance),
                   std::string(i % 3 == 0 ? "F" : "T"),
                   "Customer since " + std::string(since) +
                       ". Prefers \"express\" delivery; café order.",
                   tinyPicture(i),
                   std::string("\x00\x01\x02\x03sig", 7)};
        if (i == 7) {
            row[2] = std::nullopt; // a blank value
            row[6] = std::nullopt;
        }
        if (!table.add(row)) {
            return false;
        }
    }
    // finish() is called here rather than left to the destructor, which would drop the result of
    // the final write.
    return table.finish();
}

bool writeEmpty(const std::string& dir) {
    ParadoxWriter table(dir + "/EMPTY.DB", {{"Name", "ALPHA", 20}, {"Amount", "NUMBER"}});
    return table.finish();
}

bool writeOrders(const std::string& dir) {
    DbaseWriter table(dir + "/ORDERS.DBF", {{"ORDER_NO", "NUMERIC", 8},
                                            {"CUSTOMER", "CHARACTER", 30},
                                            {"ORDERED", "DATE"},
                                            {"AMOUNT", "NUMERIC", 10, 2},
                                            {"PAID", "LOGICAL"},
                                            {"COMMENT", "MEMO"}});
    for (int i = 0; i < 20; ++i) {
        char date[16];
        // The day runs from 1 to 20 and the month wraps after 12, so the last order is dated
        // 2023-08-20.
        std::snprintf(date, sizeof date, "2023-%02d-%02d", 1 + i % 12, 1 + i);
        char amount[16];
        std::snprintf(amount, sizeof amount, "%.2f", 19.95 * (i + 1));
        // Every fourth order carries a memo. The others have a null cell, which takes up no memo
        // block.
        const Row row = {std::to_string(5000 + i),
                         std::string(firstNames[i % 10]) + " " + lastNames[i % 10],
                         std::string(date),
                         std::string(amount),
                         std::string(i % 2 ? "T" : "F"),
                         i % 4 == 0 ? Cell("Deliver to the side door — thanks!") : std::nullopt};
        if (!table.add(row)) {
            return false;
        }
    }
    return table.finish();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    // The first failure stops the rest, and tables written before it stay on disk. The exit status
    // is 1 then, and 2 for a wrong number of arguments.
    if (!writeCustomer(dir) || !writeEmpty(dir) || !writeOrders(dir)) {
        std::fprintf(stderr, "%s: could not write the sample tables into %s\n", argv[0],
                     dir.c_str());
        return 1;
    }
    return 0;
}
