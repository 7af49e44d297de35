// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "winword/DeflatedPart.h"

#include <cerrno>
#include <cstring>
#include <ctime>

namespace winword {
namespace {

// What the archive reads the deflated part through.
struct DeflatedReader {
    std::FILE* file = nullptr;
    zip_stat_t stat{};
    zip_error_t error{};
};

zip_int64_t readDeflated(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto* reader = static_cast<DeflatedReader*>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        if (std::fseek(reader->file, 0, SEEK_SET) != 0) {
            zip_error_set(&reader->error, ZIP_ER_SEEK, errno);
            return -1;
        }
        return 0;
    case ZIP_SOURCE_READ: {
        const std::size_t got = std::fread(data, 1, length, reader->file);
        if (got < length && std::ferror(reader->file)) {
            zip_error_set(&reader->error, ZIP_ER_READ, errno);
            return -1;
        }
        return static_cast<zip_int64_t>(got);
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &reader->error);
        if (stat == nullptr) {
            return -1;
        }
        *stat = reader->stat;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&reader->error, data, length);
    case ZIP_SOURCE_FREE:
        std::fclose(reader->file);
        zip_error_fini(&reader->error);
        delete reader;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              -1);
    default:
        zip_error_set(&reader->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

constexpr int kFastestLevel = 1;
constexpr int kRawDeflateWindowBits = -15;
constexpr int kMemoryLevel = 8;

} // namespace

DeflatedPart::DeflatedPart(std::FILE* file) : file_(file) {
    ready_ = deflateInit2(&stream_, kFastestLevel, Z_DEFLATED, kRawDeflateWindowBits, kMemoryLevel,
                          Z_DEFAULT_STRATEGY) == Z_OK;
    ok_ = ready_;
    crc_ = static_cast<std::uint32_t>(crc32(0, nullptr, 0));
}

DeflatedPart::~DeflatedPart() {
    if (ready_) {
        deflateEnd(&stream_);
    }
}

bool DeflatedPart::deflateInto(int flush) {
    do {
        stream_.next_out = out_;
        stream_.avail_out = sizeof out_;
        const int result = deflate(&stream_, flush);
        if (result == Z_STREAM_ERROR) {
            return ok_ = false;
        }
        const std::size_t produced = sizeof out_ - stream_.avail_out;
        if (std::fwrite(out_, 1, produced, file_) != produced) {
            return ok_ = false;
        }
        deflatedSize_ += produced;
        if (result == Z_STREAM_END) {
            break;
        }
    } while (stream_.avail_out == 0 || (flush == Z_FINISH));
    return true;
}

bool DeflatedPart::write(std::string_view data) {
    if (!ok_ || data.empty()) {
        return ok_;
    }
    size_ += data.size();
    // Both zlib's counters are 32 bits wide: give it at most 1 GiB at a time.
    constexpr std::size_t kPiece = std::size_t{1} << 30;
    for (std::size_t at = 0; at < data.size() && ok_; at += kPiece) {
        const std::string_view piece = data.substr(at, kPiece);
        crc_ = static_cast<std::uint32_t>(
            crc32_z(crc_, reinterpret_cast<const Bytef*>(piece.data()), piece.size()));
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
        stream_.avail_in = static_cast<uInt>(piece.size());
        deflateInto(Z_NO_FLUSH);
    }
    return ok_;
}

bool DeflatedPart::finish() {
    if (ok_) {
        stream_.next_in = nullptr;
        stream_.avail_in = 0;
        deflateInto(Z_FINISH);
    }
    return ok_ && std::fflush(file_) == 0;
}

zip_source_t* DeflatedPart::takeAsSource(zip_t* archive, std::FILE* file) const {
    auto* reader = new DeflatedReader{file, {}, {}};
    zip_error_init(&reader->error);
    zip_stat_init(&reader->stat);
    reader->stat.valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC |
                         ZIP_STAT_MTIME | ZIP_STAT_ENCRYPTION_METHOD;
    reader->stat.size = size_;
    reader->stat.comp_size = deflatedSize_;
    reader->stat.comp_method = ZIP_CM_DEFLATE;
    reader->stat.crc = crc_;
    reader->stat.mtime = std::time(nullptr);
    reader->stat.encryption_method = ZIP_EM_NONE;
    zip_source_t* source = zip_source_function(archive, readDeflated, reader);
    if (source == nullptr) {
        std::fclose(file);
        zip_error_fini(&reader->error);
        delete reader;
    }
    return source;
}

} // namespace winword
