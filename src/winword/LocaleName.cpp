// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "winword/LocaleName.h"

#include <algorithm>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace winword {
namespace {

// Works out a language tag from the locale variables and a person's name from the account
// database. For the tag, environmentValue reads a variable, splitLocale cuts it up and isLetters,
// which knows ASCII letters only, helps to accept or refuse the pieces. The pieces are views into
// the environment's own text, so the two functions that hand out a result copy it into a string.
bool isLetters(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

} // namespace

LocaleName splitLocale(std::string_view locale) {
    // The encoding and modifier go first; otherwise the territory of "de_DE.UTF-8" would be
    // "DE.UTF-8" and fail the length test in languageFromEnvironment.
    locale = locale.substr(0, locale.find_first_of(".@"));
    const std::size_t underscore = locale.find('_');
    if (underscore == std::string_view::npos) {
        return {locale, {}};
    }
    return {locale.substr(0, underscore), locale.substr(underscore + 1)};
}

std::string_view environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view() : std::string_view(value);
}

std::string languageFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const LocaleName name = splitLocale(environmentValue(variable));
        // "C" and "POSIX" fail on length, so the next variable is tried.
        if ((name.language.size() == 2 || name.language.size() == 3) && isLetters(name.language)) {
            std::string tag(name.language);
            // A territory of another form is dropped, not refused: "es_419" gives "es".
            if (name.territory.size() == 2 && isLetters(name.territory)) {
                tag += "-" + std::string(name.territory);
            }
            return tag;
        }
    }
    return "en-US";
}

std::string userName() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it knows no limit, hence the size of our own.
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry is no error to getpwuid_r: it returns 0 and leaves found null.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr) {
        // The full name is the first of the comma-separated parts of the comment field.
        const std::string_view gecos = entry.pw_gecos != nullptr ? entry.pw_gecos : "";
        const std::string_view fullName = gecos.substr(0, gecos.find(','));
        if (!fullName.empty()) {
            return std::string(fullName);
        }
        return entry.pw_name;
    }
    const std::string_view user = environmentValue("USER");
    return std::string(user);
}

} // namespace winword
