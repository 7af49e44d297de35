// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "winword/Page.h"

#include "winword/LocaleName.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <numeric>

namespace winword {
namespace {

// The territories whose locales use Letter paper, as the C library's locale data has them.
constexpr std::array<std::string_view, 14> kLetterTerritories = {
    "US", "CA", "MX", "CL", "CO", "CR", "GT", "NI", "PA", "PH", "PR", "SV", "VE", "DO"};

constexpr int kWordCap = 2880; // two inches
// Room for a reader whose font measures a little wider than the widths above, or rounds
// up: a twentieth of an inch.
constexpr int kSlack = 72;

} // namespace

std::optional<Paper> parsePaper(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "a4") {
        return Paper::A4;
    }
    if (lower == "letter") {
        return Paper::Letter;
    }
    return std::nullopt;
}

const char* paperName(Paper paper) {
    return paper == Paper::A4 ? "A4" : "Letter";
}

std::optional<Paper> paperOfLocale(std::string_view locale) {
    if (locale.empty()) {
        return std::nullopt;
    }
    const std::string_view territory = splitLocale(locale).territory;
    const bool letter = std::find(kLetterTerritories.begin(), kLetterTerritories.end(),
                                  territory) != kLetterTerritories.end();
    return letter ? Paper::Letter : Paper::A4;
}

Paper paperFromEnvironment() {
    for (const char* variable : {"LC_PAPER", "LC_ALL", "LANG"}) {
        if (const auto paper = paperOfLocale(environmentValue(variable))) {
            return *paper;
        }
    }
    return Paper::A4;
}

int minimumWidth(const ColumnNeed& need) {
    return std::min(need.longestWord, kWordCap) + kCellMargins + kSlack;
}

int minimumTableWidth(const std::vector<ColumnNeed>& columns) {
    return std::accumulate(columns.begin(), columns.end(), 0, [](int sum, const ColumnNeed& need) {
        return sum + minimumWidth(need);
    });
}

Page pageFor(Paper paper, const std::vector<std::vector<ColumnNeed>>& tables) {
    Page page =
        paper == Paper::A4 ? Page{11906, 16838, 1134, false} : Page{12240, 15840, 1080, false};
    const int widest =
        std::accumulate(tables.begin(), tables.end(), 0, [](int most, const auto& t) {
            return std::max(most, minimumTableWidth(t));
        });
    if (widest > page.textWidth() && page.height - 2 * page.margin > page.textWidth()) {
        std::swap(page.width, page.height);
        page.landscape = true;
    }
    return page;
}

std::vector<int> columnWidths(const std::vector<ColumnNeed>& columns, int textWidth) {
    const std::size_t count = columns.size();
    std::vector<int> natural(count);
    std::vector<int> minimum(count);
    for (std::size_t c = 0; c < count; ++c) {
        minimum[c] = minimumWidth(columns[c]);
        natural[c] = std::max(columns[c].natural + kCellMargins + kSlack, minimum[c]);
    }
    const auto sum = [](const std::vector<int>& widths) {
        return std::accumulate(widths.begin(), widths.end(), std::int64_t{0});
    };
    if (sum(natural) <= textWidth) {
        return natural;
    }
    const std::int64_t least = sum(minimum);
    if (least >= textWidth) {
        std::vector<int> narrowed(count);
        for (std::size_t c = 0; c < count; ++c) {
            narrowed[c] = static_cast<int>(minimum[c] * std::int64_t{textWidth} / least);
        }
        return narrowed;
    }
    std::vector<int> widths(count, 0);
    std::vector<bool> fixed(count, false);
    // Short columns first: each takes what it needs while that is under an even share of what
    // is left. Then the long ones share the rest by their natural widths; one that would fall
    // below its minimum keeps that, and the others share again.
    bool changed = true;
    while (changed) {
        changed = false;
        std::int64_t rest = textWidth;
        std::int64_t open = 0;
        for (std::size_t c = 0; c < count; ++c) {
            fixed[c] ? rest -= widths[c] : ++open;
        }
        for (std::size_t c = 0; c < count && open > 0; ++c) {
            if (!fixed[c] && natural[c] * open <= rest) {
                widths[c] = natural[c];
                fixed[c] = true;
                changed = true;
            }
        }
    }
    for (bool again = true; again;) {
        again = false;
        std::int64_t rest = textWidth;
        std::int64_t weight = 0;
        for (std::size_t c = 0; c < count; ++c) {
            fixed[c] ? rest -= widths[c] : weight += natural[c];
        }
        for (std::size_t c = 0; c < count; ++c) {
            if (!fixed[c]) {
                widths[c] = static_cast<int>(rest * natural[c] / std::max<std::int64_t>(weight, 1));
                if (widths[c] < minimum[c]) {
                    widths[c] = minimum[c];
                    fixed[c] = true;
                    again = true;
                }
            }
        }
    }
    // Short columns and long ones held at their minimum may still be too wide together: the
    // width above the minimum gives way, in every column alike.
    const std::int64_t total = sum(widths);
    if (total > textWidth) {
        for (std::size_t c = 0; c < count; ++c) {
            widths[c] = minimum[c] + static_cast<int>((widths[c] - minimum[c]) *
                                                      (textWidth - least) / (total - least));
        }
    }
    return widths;
}

} // namespace winword
