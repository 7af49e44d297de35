// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <zip.h>
#include <zlib.h>

class QThreadPool;

namespace winword {

// One part of a package, deflated as it is written into a file of its own, so that neither
// memory nor that file holds it uncompressed; the archive then takes the deflated bytes as
// they are. Deflate's fastest level: a large table saves in about half the time of the
// default level, into a file about a third larger, and the save is what the user waits for.
//
// Where the process may use more than one processor, the pieces that write() is given are
// deflated by helper threads side by side (and by the writing thread, while the helpers have
// enough on their way), each piece primed with the end of the one before and ended on a byte
// boundary, and written to the file in their order: one deflate stream, made several times as
// fast. Only a few pieces are on their way at once.
class DeflatedPart {
public:
    // Writes into `file`, which stays the caller's, with `helpers` threads (see helpersHere).
    explicit DeflatedPart(std::FILE* file, int helpers = helpersHere());
    ~DeflatedPart();
    DeflatedPart(const DeflatedPart&) = delete;
    DeflatedPart& operator=(const DeflatedPart&) = delete;

    bool write(std::string_view data);
    // The same, taking the bytes over rather than copying them.
    bool writeBuffer(std::string&& data);
    // An empty string with room, once written pieces have left some: to fill and write.
    std::string spare();
    // Ends the stream; false if anything failed on the way.
    bool finish();

    // A source for the archive that reads the deflated stream back from `file` (which it then
    // owns and closes) and tells the archive that it is deflated already, with its sizes and
    // checksum. Null on failure, with `file` closed.
    zip_source_t* takeAsSource(zip_t* archive, std::FILE* file) const;

    // One fewer than the processors this process may run on, at most 2: the writing thread
    // deflates too.
    static int helpersHere();

private:
    struct Piece;

    // Writes the pieces at the front that are deflated, waiting for those beyond the first
    // `mostPending`.
    bool writeFinished(std::size_t mostPending);
    bool writeOut(const Piece& piece);
    void writePiece(std::string text);

    std::FILE* file_;
    std::unique_ptr<QThreadPool> helpers_;
    std::deque<std::shared_ptr<Piece>> pending_;
    std::string window_; // the end of the latest piece, to prime the next
    // Of pieces written out, to hold the next ones without new memory.
    std::vector<std::string> spareTexts_;
    std::vector<std::string> spareDeflated_;
    bool ok_ = true;
    bool finished_ = false;
    std::uint64_t size_ = 0;
    std::uint64_t deflatedSize_ = 0;
    std::uint32_t crc_ = 0;
};

} // namespace winword
