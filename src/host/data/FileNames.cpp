// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/data/FileNames.h"

#include <QString>
#include <system_error>

namespace host::data {

namespace fs = std::filesystem;

// Finds files by name without regard to case, even where the file system tells cases apart.
// findSibling() builds a name and passes it to findIgnoringCase(), which tries the exact path
// first and lists the directory only when that fails.
bool sameNameIgnoringCase(const std::string& a, const std::string& b) {
    return QString::fromUtf8(a).compare(QString::fromUtf8(b), Qt::CaseInsensitive) == 0;
}

bool CaseInsensitivePick::offer(const std::string& name) {
    if (exact_ || !sameNameIgnoringCase(name, wanted_)) {
        return false;
    }
    exact_ = name == wanted_;
    // The lowest spelling wins, so the order of the listing does not matter: for "a.db", "A.DB"
    // replaces "A.db" whichever comes first.
    if (exact_ || !pick_ || name < *pick_) {
        pick_ = name;
        return true;
    }
    return false;
}

std::optional<fs::path> findIgnoringCase(const fs::path& dir, const std::string& name) {
    std::error_code error;
    const fs::path exact = dir / name;
    if (fs::exists(exact, error)) {
        return exact;
    }
    CaseInsensitivePick pick(name);
    std::optional<fs::path> best;
    // A directory that cannot be listed sets `error` and ends the loop without throwing.
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        if (pick.offer(it->path().filename().string())) {
            best = it->path();
        }
    }
    return best;
}

std::optional<fs::path> findSibling(const fs::path& file, const std::string& extension) {
    return findIgnoringCase(file.parent_path(), file.stem().string() + extension);
}

} // namespace host::data
