// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Decimals with a fixed number of places, made from whole units where that is exact: the same
// digits as the general formatting, ties and the edges of the exact range among them.
#include "host/data/ValueText.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <random>

namespace {

using host::data::text::decimal;
using host::data::text::fixed;

std::string formatted(double value, int places) {
    char buffer[400];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, places).ptr;
    return decimal(std::string(buffer, end));
}

TEST(FixedText, givesTheDigitsOfTheGeneralFormatting) {
    const struct {
        double value;
        int places;
        const char* expected;
    } cases[] = {
        {1234.5, 2, "1234.50"},
        {0.125, 2, "0.12"},
        {0.375, 2, "0.38"},
        {2.675, 2, "2.67"},
        {-0.004, 2, "0.00"},
        {-0.0, 2, "0.00"},
        {-3, 2, "-3.00"},
        {0.05, 2, "0.05"},
        {0.5, 0, "0"},
        {1.5, 0, "2"},
        {2.5, 0, "2"},
        {-2.5, 0, "-2"},
        {0.00005, 4, "0.0001"},
        {1e20, 2, "100000000000000000000.00"},
        {92233720368547.75, 2, "92233720368547.75"},
        {0.123456, 5, "0.12346"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fixed(c.value, c.places), c.expected) << c.value << " " << c.places;
    }

    // Ties of every kind, values near the largest whole units, and random doubles.
    std::vector<double> values;
    for (int i = -5000; i <= 5000; ++i) {
        values.push_back(i / 8.0);
        values.push_back(i / 1000.0);
        values.push_back(i * 0.005);
        values.push_back(i / 200000.0);
    }
    for (const double big : {0x1p63 / 100, 0x1p63 / 10000, 0x1p63, 0x1p53}) {
        for (int ulps = -4; ulps <= 4; ++ulps) {
            double v = big;
            for (int u = 0; u < std::abs(ulps); ++u) {
                v = std::nextafter(v, ulps < 0 ? 0.0 : HUGE_VAL);
            }
            values.push_back(v);
            values.push_back(-v);
        }
    }
    std::mt19937_64 random(20261225);
    for (int i = 0; i < 20000; ++i) {
        const uint64_t bits = random();
        double v = 0;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v)) {
            values.push_back(v);
        }
        values.push_back(std::ldexp(static_cast<double>(random() >> 11), -(i % 60)));
    }
    for (const double v : values) {
        for (int places = 0; places <= 5; ++places) {
            ASSERT_EQ(fixed(v, places), formatted(v, places)) << v << " " << places;
        }
    }
}

} // namespace
