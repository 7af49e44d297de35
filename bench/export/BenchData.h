// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The benchmark's data: one 5-field table of customers, written as a Paradox table BIG.DB and
// as big.csv with the same values.

#include <string>
#include <vector>

namespace bench {

std::vector<std::string> fieldNames();
// Record i (from 0) as the texts the export sends for it.
std::vector<std::string> record(long i);
// Written by a child process, so that this process's peak memory stays its own.
bool writeTables(const std::string& dir, long records);

} // namespace bench
