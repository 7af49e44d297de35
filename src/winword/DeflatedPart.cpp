// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "winword/DeflatedPart.h"

#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <libdeflate.h>
#include <utility>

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
// A level below zlib's default: its hash table and buffers of symbols, half the size, stay in
// the processor's nearer caches, so that the fastest level deflates a document's markup about
// a tenth faster, into a part about half a percent larger.
constexpr int kMemoryLevel = 7;
// What deflate may look back at: the end of the piece before primes the next.
constexpr std::size_t kWindow = 32 * 1024;
// Helpers beside the writing thread, which deflates a piece itself whenever they are busy.
constexpr int kMostHelpers = 2;
// Pieces on their way for each helper: enough to keep them busy, few enough for flat memory.
constexpr std::size_t kPiecesPerHelper = 2;
// Both zlib's counters are 32 bits wide: a piece is at most 1 GiB.
constexpr std::size_t kMostInAPiece = std::size_t{1} << 30;

} // namespace

// A piece of the part's text and what deflate made of it: a run of deflate blocks ended on a
// byte boundary (a sync flush), never the last block of the stream.
struct DeflatedPart::Piece {
    std::string text;
    std::string before;   // the end of the piece before it
    std::string deflated; // its first deflatedSize bytes
    std::size_t deflatedSize = 0;
    std::uint32_t crc = 0;
    bool ok = false;
    QFuture<void> done; // when a helper deflates it

    void deflateIt() {
        z_stream stream{};
        if (deflateInit2(&stream, kFastestLevel, Z_DEFLATED, kRawDeflateWindowBits, kMemoryLevel,
                         Z_DEFAULT_STRATEGY) != Z_OK) {
            return;
        }
        bool good = true;
        if (!before.empty()) {
            good = deflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(before.data()),
                                        static_cast<uInt>(before.size())) == Z_OK;
        }
        // The bound of the whole piece, and room for the flush's marker. A buffer of a piece
        // written before keeps its size, so that it is not cleared again for every piece.
        const std::size_t bound = deflateBound(&stream, static_cast<uLong>(text.size())) + 16;
        if (deflated.size() < bound) {
            deflated.resize(bound);
        }
        stream.next_in = reinterpret_cast<Bytef*>(text.data());
        stream.avail_in = static_cast<uInt>(text.size());
        stream.next_out = reinterpret_cast<Bytef*>(deflated.data());
        stream.avail_out = static_cast<uInt>(deflated.size());
        // All of it in one call: with room left over, nothing of the flush is held back.
        good = good && deflate(&stream, Z_SYNC_FLUSH) == Z_OK && stream.avail_in == 0 &&
               stream.avail_out > 0;
        deflatedSize = deflated.size() - stream.avail_out;
        deflateEnd(&stream);
        // libdeflate's checksum uses the processor's carry-less multiply: about a third of
        // zlib's time, which is a tenth of deflating the piece.
        crc = libdeflate_crc32(0, text.data(), text.size());
        ok = good;
    }
};

int DeflatedPart::helpersHere() {
    // The writing thread is one of the processors: it makes markup far faster than deflate
    // packs it, and deflates a piece itself whenever the helpers have enough on their way. A
    // helper more than the processors would only wait for one, and take time from the rest.
    const int processors = QThread::idealThreadCount();
    return std::clamp(processors - 1, 0, kMostHelpers);
}

DeflatedPart::DeflatedPart(std::FILE* file, int helpers) : file_(file) {
    if (helpers > 0) {
        helpers_ = std::make_unique<QThreadPool>();
        helpers_->setMaxThreadCount(helpers);
    }
}

DeflatedPart::~DeflatedPart() {
    if (helpers_ != nullptr) {
        helpers_->waitForDone();
    }
}

bool DeflatedPart::write(std::string_view data) {
    for (std::size_t at = 0; at < data.size() && ok_ && !finished_; at += kMostInAPiece) {
        std::string piece = spare();
        piece.assign(data.substr(at, kMostInAPiece));
        writePiece(std::move(piece));
    }
    return ok_ && !finished_;
}

bool DeflatedPart::writeBuffer(std::string&& data) {
    if (data.size() > kMostInAPiece) {
        const bool written = write(std::string_view(data));
        data.clear();
        return written;
    }
    if (!data.empty() && ok_ && !finished_) {
        writePiece(std::move(data));
    }
    data.clear();
    return ok_ && !finished_;
}

std::string DeflatedPart::spare() {
    if (spareTexts_.empty()) {
        return {};
    }
    std::string text = std::move(spareTexts_.back());
    spareTexts_.pop_back();
    text.clear();
    return text;
}

void DeflatedPart::writePiece(std::string text) {
    size_ += text.size();
    auto piece = std::make_shared<Piece>();
    piece->before = std::move(window_);
    // The end of this piece primes the next one.
    const std::size_t primed = std::min(kWindow, text.size());
    window_.assign(text, text.size() - primed, primed);
    piece->text = std::move(text);
    if (!spareDeflated_.empty()) {
        piece->deflated = std::move(spareDeflated_.back());
        spareDeflated_.pop_back();
    }
    if (helpers_ == nullptr) {
        piece->deflateIt();
        ok_ = writeOut(*piece);
        return;
    }
    const std::size_t most =
        kPiecesPerHelper * static_cast<std::size_t>(helpers_->maxThreadCount());
    const auto onTheirWay =
        std::count_if(pending_.begin(), pending_.end(),
                      [](const std::shared_ptr<Piece>& p) { return !p->done.isFinished(); });
    if (static_cast<std::size_t>(onTheirWay) >= most) {
        // The helpers have enough: this thread deflates the piece rather than wait for them.
        piece->deflateIt();
        piece->done = QtFuture::makeReadyFuture();
    } else {
        piece->done = QtConcurrent::run(helpers_.get(), [piece] { piece->deflateIt(); });
    }
    pending_.push_back(std::move(piece));
    ok_ = writeFinished(most);
}

bool DeflatedPart::writeFinished(std::size_t mostPending) {
    while (ok_ && !pending_.empty()) {
        Piece& front = *pending_.front();
        if (pending_.size() > mostPending) {
            front.done.waitForFinished();
        } else if (!front.done.isFinished()) {
            break;
        }
        ok_ = writeOut(front);
        spareTexts_.push_back(std::move(front.text));
        spareDeflated_.push_back(std::move(front.deflated));
        pending_.pop_front();
    }
    return ok_;
}

bool DeflatedPart::writeOut(const Piece& piece) {
    if (!piece.ok ||
        std::fwrite(piece.deflated.data(), 1, piece.deflatedSize, file_) != piece.deflatedSize) {
        return false;
    }
    deflatedSize_ += piece.deflatedSize;
    crc_ = static_cast<std::uint32_t>(
        crc32_combine(crc_, piece.crc, static_cast<z_off_t>(piece.text.size())));
    return true;
}

bool DeflatedPart::finish() {
    if (ok_ && !finished_) {
        ok_ = writeFinished(0);
    }
    if (ok_ && !finished_) {
        // The stream's last block: empty, fixed codes, marked final.
        constexpr unsigned char kLastBlock[] = {0x03, 0x00};
        ok_ = std::fwrite(kLastBlock, 1, sizeof kLastBlock, file_) == sizeof kLastBlock;
        deflatedSize_ += sizeof kLastBlock;
    }
    finished_ = true;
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
