// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace winword {

// The parts of a locale name: "de_DE.UTF-8@euro" is language "de" and territory "DE".
struct LocaleName {
    std::string_view language;
    std::string_view territory;
};
LocaleName splitLocale(std::string_view locale);

// The value of an environment variable, "" when unset.
std::string_view environmentValue(const char* name);

// The user's language as a language tag ("de-DE"), from LC_ALL, else LC_MESSAGES, else LANG;
// "en-US" when none names one.
std::string languageFromEnvironment();

// The user's name as the account gives it (its full name, else its login name).
std::string userName();

} // namespace winword
