// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/system/TestBound.h"

#include "host/system/Text.h"

#include <cerrno>
#include <cstdlib>

namespace host::system {

// Reads a whole number from an environment variable; `value` changes only on success, and
// `problem` must not be null, as it is written without a check.
bool testBoundFromEnvironment(const char* variable, const char* unit,
                              std::optional<std::int64_t>& value, std::string* problem) {
    const char* given = std::getenv(variable);
    if (given == nullptr) {
        return true;
    }
    char* end = nullptr;
    // strtoll tells an overflow through errno, so an old value must go first; `end` shows up an
    // empty text or a rest such as the "s" of "5s".
    errno = 0;
    const long long number = std::strtoll(given, &end, 10);
    if (end == given || *end != '\0' || errno != 0 || number < 1) {
        *problem = std::string(variable) + " needs a whole number of " + unit +
                   ", at least 1, not \"" + shownText(given) + "\"";
        return false;
    }
    value = number;
    return true;
}

} // namespace host::system
