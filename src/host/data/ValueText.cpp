// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/data/ValueText.h"

#include "host/system/Text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace host::data::text {

std::string date(int year, int month, int day) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d", month, day, year);
    return buffer;
}

std::string timeOfDay(int64_t milliseconds) {
    const int64_t ms = milliseconds % 1000;
    const int64_t seconds = milliseconds / 1000;
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld",
                  static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
                  static_cast<long long>(seconds % 60));
    std::string out = buffer;
    if (ms != 0) {
        std::snprintf(buffer, sizeof buffer, ".%03lld", static_cast<long long>(ms));
        out += buffer;
    }
    return out;
}

std::string timestamp(int year, int month, int day, int64_t msInDay) {
    return date(year, month, day) + " " + timeOfDay(msInDay);
}

std::string number(double value) {
    return system::strval(value);
}

std::string currency(double value) {
    if (!std::isfinite(value)) {
        return number(value);
    }
    // to_chars rounds as printf's "%.2f" does, without its locale or its format parsing.
    char buffer[400];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2).ptr;
    return decimal(std::string(buffer, end));
}

std::string decimal(std::string digits) {
    for (char& c : digits) {
        if (c == ',') {
            c = '.'; // C's formatting follows the locale's decimal point
        }
    }
    if (!digits.empty() && digits.back() == '.') {
        digits.pop_back();
    }
    if (!digits.empty() && digits[0] == '-' &&
        digits.find_first_not_of("0.", 1) == std::string::npos) {
        digits.erase(0, 1);
    }
    return digits;
}

std::string integer(int64_t value) {
    return std::to_string(value);
}

std::string logical(bool value) {
    return value ? "True" : "False";
}

std::string hex(std::string_view bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 0x0F];
    }
    return out;
}

std::string trimRight(std::string_view text) {
    size_t end = text.size();
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0')) {
        --end;
    }
    return std::string(text.substr(0, end));
}

} // namespace host::data::text
