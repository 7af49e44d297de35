// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

namespace host::data::samples {

// Damages table files the way disks and careless copies do: bytes changed, runs overwritten
// with telling values, files cut short. The same seed always gives the same damage.
class Mutator {
public:
    explicit Mutator(uint64_t seed) : random_(seed) {}

    std::string mutate(std::string bytes) {
        if (bytes.empty()) {
            return bytes;
        }
        const int edits = pick(1, 8);
        for (int i = 0; i < edits; ++i) {
            switch (pick(0, 5)) {
            case 0: // cut short
                bytes.resize(static_cast<size_t>(pick(0, static_cast<int>(bytes.size()) - 1)));
                if (bytes.empty()) {
                    return bytes;
                }
                break;
            case 1: // one random byte
                bytes[at(bytes)] = static_cast<char>(pick(0, 255));
                break;
            case 2: { // a telling value: 0, -1, the sign bit, a small count
                static constexpr unsigned char telling[] = {0x00, 0xFF, 0x7F, 0x80,
                                                            0x01, 0x0D, 0x1A, 0x20};
                bytes[at(bytes)] = static_cast<char>(telling[pick(0, 7)]);
                break;
            }
            case 3: { // a run in the header, where a reader trusts the most
                const size_t start = static_cast<size_t>(
                    pick(0, std::min(0x100, static_cast<int>(bytes.size()) - 1)));
                const size_t length =
                    std::min(bytes.size() - start, static_cast<size_t>(pick(1, 4)));
                for (size_t k = 0; k < length; ++k) {
                    bytes[start + k] = static_cast<char>(pick(0, 255));
                }
                break;
            }
            default: // flip one bit
                bytes[at(bytes)] ^= static_cast<char>(1 << pick(0, 7));
                break;
            }
        }
        return bytes;
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    size_t at(const std::string& bytes) {
        return static_cast<size_t>(pick(0, static_cast<int>(bytes.size()) - 1));
    }

    std::mt19937_64 random_;
};

// The files of a table that one fuzzed copy damages.
enum class Damaged { Table, Both, Memo };

struct FuzzChoice {
    int format; // index among the formats of the run
    Damaged damaged;
};

// What the copy of `seed` is, in a run over `formats` table formats: the format comes from the
// low part of the seed and the damage from the rest, so that every format meets every kind of
// damage. Most copies damage the table, some both files, some only the memo file.
inline FuzzChoice fuzzChoice(uint64_t seed, int formats) {
    static constexpr Damaged kinds[] = {Damaged::Table, Damaged::Table, Damaged::Both,
                                        Damaged::Memo};
    const auto count = static_cast<uint64_t>(std::max(formats, 1));
    return {static_cast<int>(seed % count), kinds[seed / count % 4]};
}

} // namespace host::data::samples
