// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The host's text forms of table values, shared by every table format (docs/tables.md).
namespace host::data::text {

std::string date(int year, int month, int day);                       // "MM/DD/YYYY"
std::string timeOfDay(int64_t milliseconds);                          // "HH:MM:SS" (".mmm")
std::string timestamp(int year, int month, int day, int64_t msInDay); // date + " " + time
std::string number(double value);   // plain decimal, shortest form that reads back the same
std::string currency(double value); // plain decimal with two places
// Plain decimal with `places` digits after the point (none, and no point, for 0).
std::string fixed(double value, int places);
// currency and fixed appended to `out`, for a line made of many values.
void appendCurrency(std::string& out, double value);
void appendFixed(std::string& out, double value, int places);
// A decimal written out digit by digit ("-12.50", "12."): '.' as the point, no point at the
// end, and zero never signed.
std::string decimal(std::string digits);
std::string integer(int64_t value);
std::string logical(bool value);         // "True" / "False"
std::string hex(std::string_view bytes); // two upper-case hex digits a byte
// `text` without its trailing blanks and NULs (a view into it, so that the value read is copied
// once, by whoever keeps it).
std::string_view trimRight(std::string_view text);

// The text forms of ISO 8601 values as SQL databases give them; nothing for a text that is
// not one (which is then best shown as it stands).
std::optional<std::string> fromIsoDate(std::string_view iso); // "2024-01-31"
// "13:45:10", "13:45", "13:45:10.123456" (kept to the millisecond)
std::optional<std::string> fromIsoTime(std::string_view iso);
// "2024-01-31 13:45:10" or "2024-01-31T13:45:10.5", and a zone after it ("Z", "+01",
// "-05:30"), which is dropped: the time is shown as it was written.
std::optional<std::string> fromIsoTimestamp(std::string_view iso);

} // namespace host::data::text
