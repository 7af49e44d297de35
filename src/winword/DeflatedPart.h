// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>
#include <zip.h>
#include <zlib.h>

namespace winword {

// One part of a package, deflated as it is written into a file of its own, so that neither
// memory nor that file holds it uncompressed; the archive then takes the deflated bytes as
// they are. Deflate's fastest level: a large table saves in about half the time of the
// default level, into a file about a third larger, and the save is what the user waits for.
class DeflatedPart {
public:
    // Writes into `file`, which stays the caller's.
    explicit DeflatedPart(std::FILE* file);
    ~DeflatedPart();
    DeflatedPart(const DeflatedPart&) = delete;
    DeflatedPart& operator=(const DeflatedPart&) = delete;

    bool write(std::string_view data);
    // Ends the stream; false if anything failed on the way.
    bool finish();

    // A source for the archive that reads the deflated stream back from `file` (which it then
    // owns and closes) and tells the archive that it is deflated already, with its sizes and
    // checksum. Null on failure, with `file` closed.
    zip_source_t* takeAsSource(zip_t* archive, std::FILE* file) const;

private:
    bool deflateInto(int flush);

    std::FILE* file_;
    z_stream stream_{};
    bool ready_ = false;
    bool ok_ = true;
    std::uint64_t size_ = 0;
    std::uint64_t deflatedSize_ = 0;
    std::uint32_t crc_ = 0;
    unsigned char out_[1 << 16];
};

} // namespace winword
