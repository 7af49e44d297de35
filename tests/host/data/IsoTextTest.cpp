// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The ISO 8601 texts that SQL databases give for dates and times, in the host's text forms.
#include "host/data/ValueText.h"

#include <gtest/gtest.h>

namespace {

using host::data::text::fromIsoDate;
using host::data::text::fromIsoTime;
using host::data::text::fromIsoTimestamp;

// One conversion to check. The function pointer lets dates, times and timestamps share a single
// table of cases.
struct IsoCase {
    std::optional<std::string> (*convert)(std::string_view);
    const char* iso;
    const char* expected; // nullptr: not such a value, so shown as it stands
};

TEST(IsoText, becomesTheHostsTextFormOrIsLeftAsItStands) {
    // Fractions are cut to milliseconds, not rounded: .999999 gives .999, and .0004 leaves none,
    // so no fraction is shown. An offset from UTC is dropped without shifting the time:
    // 13:45:10+02 stays 13:45:10. An offset set off by a space is not accepted.
    const IsoCase cases[] = {
        {fromIsoDate, "2024-01-31", "01/31/2024"},
        {fromIsoDate, "12345-06-07", "06/07/12345"},
        {fromIsoDate, "2024-1-31", nullptr},
        {fromIsoDate, "2024-13-01", nullptr},
        {fromIsoDate, "24-01-31", nullptr},
        {fromIsoDate, "2024-01-31 BC", nullptr},
        {fromIsoDate, "", nullptr},
        {fromIsoTime, "13:45:10", "13:45:10"},
        {fromIsoTime, "13:45", "13:45:00"},
        {fromIsoTime, "13:45:10.5", "13:45:10.500"},
        {fromIsoTime, "13:45:10.999999", "13:45:10.999"},
        {fromIsoTime, "13:45:10.0004", "13:45:10"},
        {fromIsoTime, "24:00:00", "24:00:00"},
        {fromIsoTime, "25:00:00", nullptr},
        {fromIsoTime, "13:45:10.", nullptr},
        {fromIsoTime, "1:45:10", nullptr},
        {fromIsoTimestamp, "2024-01-31 13:45:10", "01/31/2024 13:45:10"},
        {fromIsoTimestamp, "2024-01-31T13:45:10.25Z", "01/31/2024 13:45:10.250"},
        {fromIsoTimestamp, "2024-01-31 13:45:10+02", "01/31/2024 13:45:10"},
        {fromIsoTimestamp, "2024-01-31 13:45:10-05:30", "01/31/2024 13:45:10"},
        {fromIsoTimestamp, "2024-01-31 13:45:10 +02", nullptr},
        {fromIsoTimestamp, "2024-01-31", nullptr},
        {fromIsoTimestamp, "infinity", nullptr},
    };
    for (const IsoCase& c : cases) {
        const auto text = c.convert(c.iso);
        if (c.expected == nullptr) {
            // GoogleTest evaluates the streamed part only when the check fails, so *text is read
            // only when there is a value.
            EXPECT_FALSE(text.has_value()) << c.iso << " gave " << *text;
        } else {
            // An empty optional equals no text, so a conversion wrongly refused fails here without
            // a separate has_value() check.
            EXPECT_EQ(text, c.expected) << c.iso;
        }
    }
}

} // namespace
