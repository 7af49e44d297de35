// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TableScan.h"

#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cstring>

namespace app {

namespace {

// Each piece costs waking a helper and a copy of the scanner, which reads its first tags one
// by one: pieces of 1 MiB took about a sixth less processor time than of 512 KiB, and the few
// in memory at once stay small.
constexpr std::size_t kPiece = 1024 * 1024;
// A piece that holds no row start after this much is read by one scanner from there on.
constexpr std::size_t kLongestPiece = 16 * kPiece;
// Helpers beside the reading thread, which reads a piece itself whenever they are busy. The
// scan takes less than inflating: one helper keeps up, and more only cost processor time in
// handing the pieces from one processor's cache to another's.
constexpr int kMostHelpers = 1;
constexpr std::size_t kPiecesPerHelper = 2;
constexpr std::int64_t kAnyRows = std::numeric_limits<std::int64_t>::max();
// A row's start tag, "<row" or "<prefix:row", is looked for only with names this long.
constexpr std::size_t kLongestPrefix = 32;
constexpr std::size_t kLongestRowName = 32;
constexpr std::size_t kLongestRowTag = 1 + kLongestPrefix + 1 + kLongestRowName + 1;

bool isNameByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || static_cast<unsigned char>(c) >= 0x80;
}

// The first place at or after `from` that looks like the start tag of a `row` element and lies
// whole in `text`, or npos. Only a guess: the scanner's state there decides whether it is one.
std::size_t rowTagAt(std::string_view text, std::size_t from, std::string_view row) {
    while (from < text.size()) {
        const void* found = std::memchr(text.data() + from, '<', text.size() - from);
        if (found == nullptr) {
            return std::string_view::npos;
        }
        const std::size_t at =
            static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
        std::size_t name = at + 1;
        std::size_t p = name;
        while (p < text.size() && p - name <= kLongestPrefix && isNameByte(text[p])) {
            ++p;
        }
        if (p < text.size() && text[p] == ':' && p > name) {
            name = ++p;
            while (p < text.size() && p - name <= row.size() && isNameByte(text[p])) {
                ++p;
            }
        }
        if (p >= text.size()) {
            return std::string_view::npos; // the tag may go on in the next bytes
        }
        const char after = text[p];
        if (text.substr(name, p - name) == row &&
            (after == '>' || after == '/' || after == ' ' || after == '\t' || after == '\n' ||
             after == '\r')) {
            return at;
        }
        from = at + 1;
    }
    return std::string_view::npos;
}

} // namespace

bool TableShape::start(std::string_view name) {
    if (sameName(name, names_.table)) {
        ++depth_;
    } else if (depth_ != 1) {
        return true;
    } else if (sameName(name, names_.cell)) {
        ++cell_;
    } else if (sameName(name, names_.row)) {
        ++row_;
        cell_ = 0;
        inRow_ = true;
        if (row_ > rows_) {
            problem_ = "it has more than " + std::to_string(rows_) + " rows: row " +
                       std::to_string(row_) + " was never sent";
        }
    }
    return !done();
}

bool TableShape::end(std::string_view name) {
    if (sameName(name, names_.table) && --depth_ == 0) {
        finished_ = true;
    } else if (depth_ == 1 && sameName(name, names_.row)) {
        inRow_ = false;
        if (cell_ != cells_) {
            problem_ = "row " + std::to_string(row_) + " has " + std::to_string(cell_) +
                       " cells, not " + std::to_string(cells_);
        }
    }
    return !done();
}

bool TableShape::wants(std::string_view name) const {
    return sameName(name, names_.table) || sameName(name, names_.row) ||
           sameName(name, names_.cell);
}

bool TableShape::wantsEnd(std::string_view name) const {
    return sameName(name, names_.table) || sameName(name, names_.row);
}

TableShape TableShape::countingOn(std::int64_t rowsBefore, std::int64_t rows) const {
    TableShape shape = *this;
    shape.row_ += rowsBefore;
    shape.rows_ = rows;
    return shape;
}

// Bytes written in place, without the zero-filling of a string's resize.
class TableScan::Bytes {
public:
    std::string_view view() const { return {data_.get(), size_}; }
    std::size_t size() const { return size_; }
    char* room(std::size_t more) {
        if (size_ + more > capacity_) {
            // Room for a piece and what follows its cut at once; beyond that, twice as much.
            const std::size_t capacity =
                std::max(size_ + more, capacity_ == 0 ? kPiece + 2 * more : 2 * capacity_);
            auto data = std::make_unique_for_overwrite<char[]>(capacity);
            std::copy_n(data_.get(), size_, data.get());
            data_ = std::move(data);
            capacity_ = capacity;
        }
        return data_.get() + size_;
    }
    void added(std::size_t size) { size_ += size; }
    void append(std::string_view bytes) {
        std::copy_n(bytes.data(), bytes.size(), room(bytes.size()));
        added(bytes.size());
    }
    void resize(std::size_t size) { size_ = size; }
    // Drops the first `size` bytes.
    void drop(std::size_t size) {
        std::memmove(data_.get(), data_.get() + size, size_ - size);
        size_ -= size;
    }

private:
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// A piece read by a helper: its bytes, and how its reading ended.
struct TableScan::Piece {
    std::unique_ptr<Bytes> bytes;
    bool last = false; // the end of the part: read to its end
    std::unique_ptr<TableShape> shape;
    bool broken = false;
    bool endsAsItBegan = false;
    std::uint64_t lines = 0;
    QFuture<void> read;

    void readFrom(const MarkupScanner& cut, const TableShape& cutShape) {
        shape = std::make_unique<TableShape>(cutShape);
        MarkupScanner scanner(cut, *shape);
        broken = !scanner.feed(bytes->view()) || (last && !scanner.finish());
        endsAsItBegan = !broken && !last && scanner.standsAsAt(cut) && shape->betweenRows();
        lines = scanner.line() - cut.line();
    }
};

int TableScan::helpersHere() {
    // The calling thread is one of the processors: its own share (inflating the part) is
    // about the scan's, and it reads a piece itself whenever the helpers have enough on their
    // way. A helper more than the processors would only wait for one.
    const int processors = QThread::idealThreadCount();
    return std::clamp(processors - 1, 0, kMostHelpers);
}

TableScan::TableScan(const TableNames& names, std::int64_t rows, int cells, int helpers)
    : names_(names), rows_(rows), shape_(std::make_unique<TableShape>(names, rows, cells)),
      scanner_(std::make_unique<MarkupScanner>(names.space, *shape_)),
      held_(std::make_unique<Bytes>()) {
    if (helpers > 0) {
        helpers_ = std::make_unique<QThreadPool>();
        helpers_->setMaxThreadCount(helpers);
    } else {
        phase_ = Phase::Alone;
    }
}

TableScan::~TableScan() {
    if (helpers_ != nullptr) {
        helpers_->waitForDone();
    }
}

char* TableScan::room(std::size_t size) {
    return held_->room(size);
}

bool TableScan::feed(std::string_view bytes) {
    std::copy_n(bytes.data(), bytes.size(), room(bytes.size()));
    return added(bytes.size());
}

bool TableScan::added(std::size_t size) {
    held_->added(size);
    if (!error_.empty()) {
        return false;
    }
    switch (phase_) {
    case Phase::Alone: {
        const bool read = feedAlone(held_->view());
        held_->resize(0);
        return read;
    }
    case Phase::Seeking:
        return seekACut();
    case Phase::SideBySide:
        if (ended_) {
            held_->resize(0);
        } else {
            cutPieces(PartEnd::Later);
            countReadPieces(Pieces::ReadSoFar);
        }
        return error_.empty();
    }
    return false;
}

bool TableScan::feedAlone(std::string_view bytes) {
    if (!scanner_->feed(bytes)) {
        error_ = scanner_->error();
        return false;
    }
    return true;
}

bool TableScan::seekACut() {
    const std::string_view held = held_->view();
    if (shape_->rowsSeen() == 0 || shape_->done()) {
        // Nothing is cut before the table's first row.
        const bool read = feedAlone(held);
        held_->resize(0);
        return read;
    }
    std::size_t read = 0;
    for (std::size_t at = rowTagAt(held, 0, names_.row); at != std::string_view::npos;
         at = rowTagAt(held, at + 1, names_.row)) {
        if (!feedAlone(held.substr(read, at - read))) {
            return false;
        }
        read = at;
        if (scanner_->standsBetweenTags() && shape_->betweenRows()) {
            rowsCounted_ = shape_->rowsSeen();
            linesCounted_ = 0;
            cutShape_ = std::make_unique<TableShape>(shape_->countingOn(-rowsCounted_, kAnyRows));
            cutScanner_ = std::make_unique<MarkupScanner>(*scanner_, *cutShape_);
            scanner_.reset();
            held_->drop(read);
            phase_ = Phase::SideBySide;
            cutPieces(PartEnd::Later);
            return error_.empty();
        }
        if (shape_->done()) {
            break;
        }
    }
    // A row tag cut by the end of these bytes is looked for again with the next ones.
    const std::size_t keep = std::min(held.size() - read, kLongestRowTag);
    if (!feedAlone(held.substr(read, held.size() - read - keep))) {
        return false;
    }
    held_->drop(held.size() - keep);
    return true;
}

void TableScan::cutPieces(PartEnd end) {
    while (phase_ == Phase::SideBySide && !ended_ && held_->size() >= kPiece + kLongestRowTag) {
        // Where the search for a row tag stopped, short of a tag the next bytes may complete.
        const std::size_t cut = rowTagAt(held_->view(), std::max(kPiece, searched_), names_.row);
        if (cut == std::string_view::npos) {
            searched_ = held_->size() - kLongestRowTag;
            if (held_->size() > kLongestPiece) {
                readAgainAlone();
            }
            return;
        }
        handOut(cut, PartEnd::Later);
        searched_ = 0;
    }
    if (phase_ == Phase::SideBySide && !ended_ && end == PartEnd::Held) {
        handOut(held_->size(), PartEnd::Held);
    }
}

void TableScan::handOut(std::size_t size, PartEnd end) {
    auto piece = std::make_shared<Piece>();
    // The piece takes the held bytes; what follows its end moves to a spare.
    std::unique_ptr<Bytes> next;
    if (spares_.empty()) {
        next = std::make_unique<Bytes>();
    } else {
        next = std::move(spares_.back());
        spares_.pop_back();
    }
    next->resize(0);
    next->append(held_->view().substr(size));
    held_->resize(size);
    piece->bytes = std::exchange(held_, std::move(next));
    piece->last = end == PartEnd::Held;
    const auto most = kPiecesPerHelper * static_cast<std::size_t>(helpers_->maxThreadCount());
    const auto onTheirWay =
        std::count_if(pieces_.begin(), pieces_.end(),
                      [](const std::shared_ptr<Piece>& p) { return !p->read.isFinished(); });
    if (static_cast<std::size_t>(onTheirWay) >= most) {
        // The helpers have enough: this thread reads the piece rather than wait for them.
        piece->readFrom(*cutScanner_, *cutShape_);
        piece->read = QtFuture::makeReadyFuture();
    } else {
        piece->read = QtConcurrent::run(helpers_.get(),
                                        [piece, cut = cutScanner_.get(), shape = cutShape_.get()] {
                                            piece->readFrom(*cut, *shape);
                                        });
    }
    pieces_.push_back(std::move(piece));
    // Only a few pieces wait: memory stays flat however long the part.
    while (phase_ == Phase::SideBySide && !ended_ && pieces_.size() > most) {
        pieces_.front()->read.waitForFinished();
        countReadPieces(Pieces::ReadSoFar);
    }
}

void TableScan::countReadPieces(Pieces which) {
    while (phase_ == Phase::SideBySide && !ended_ && !pieces_.empty()) {
        Piece& piece = *pieces_.front();
        if (which == Pieces::Every) {
            piece.read.waitForFinished();
        } else if (!piece.read.isFinished()) {
            return;
        }
        if (!counts(piece)) {
            readAgainAlone();
            return;
        }
        spares_.push_back(std::move(piece.bytes));
        pieces_.pop_front();
    }
}

bool TableScan::counts(const Piece& piece) {
    if (piece.broken || rowsCounted_ + piece.shape->rowsSeen() > rows_) {
        return false;
    }
    if (piece.shape->finished()) {
        shape_ = std::make_unique<TableShape>(piece.shape->countingOn(rowsCounted_, rows_));
        ended_ = true;
        return true;
    }
    if (!piece.endsAsItBegan) {
        return false;
    }
    rowsCounted_ += piece.shape->rowsSeen();
    linesCounted_ += piece.lines;
    return true;
}

bool TableScan::readAgainAlone() {
    // From the end of the last piece counted, which stood as the cut did, one scanner reads
    // everything not counted again, in order, and looks for the next place to cut.
    phase_ = Phase::Seeking;
    shape_ = std::make_unique<TableShape>(cutShape_->countingOn(rowsCounted_, rows_));
    scanner_ = std::make_unique<MarkupScanner>(*cutScanner_, *shape_);
    scanner_->setLine(cutScanner_->line() + linesCounted_);
    bool read = true;
    for (const auto& piece : pieces_) {
        piece->read.waitForFinished();
        read = read && feedAlone(piece->bytes->view());
    }
    pieces_.clear();
    read = read && feedAlone(held_->view());
    held_->resize(0);
    return read;
}

bool TableScan::finish() {
    if (!error_.empty()) {
        return false;
    }
    if (phase_ == Phase::SideBySide) {
        cutPieces(PartEnd::Held);
        countReadPieces(Pieces::Every);
        if (ended_) {
            return true;
        }
    }
    if (phase_ == Phase::Seeking && !feedAlone(held_->view())) {
        return false;
    }
    held_->resize(0);
    if (!scanner_->finish()) {
        error_ = scanner_->error();
        return false;
    }
    return true;
}

bool TableScan::done() {
    if (phase_ == Phase::SideBySide) {
        countReadPieces(Pieces::ReadSoFar);
    }
    return phase_ == Phase::SideBySide ? ended_ : shape_->done();
}

} // namespace app
