// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The host's text forms of table values, shared by every table format (docs/tables.md).
namespace host::data::text {

std::string date(int year, int month, int day);                       // "MM/DD/YYYY"
std::string timeOfDay(int64_t milliseconds);                          // "HH:MM:SS" (".mmm")
std::string timestamp(int year, int month, int day, int64_t msInDay); // date + " " + time
std::string number(double value);   // plain decimal, shortest form that reads back the same
std::string currency(double value); // plain decimal with two places
// A decimal written out digit by digit ("-12.50", "12."): '.' as the point, no point at the
// end, and zero never signed.
std::string decimal(std::string digits);
std::string integer(int64_t value);
std::string logical(bool value);              // "True" / "False"
std::string hex(std::string_view bytes);      // two upper-case hex digits a byte
std::string trimRight(std::string_view text); // drops trailing blanks and NULs

} // namespace host::data::text
