// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/MarkupScanner.h"

#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QThreadPool;

namespace app {

// What a format calls a table's parts, and the namespace they are in.
struct TableNames {
    std::string_view space;
    std::string_view table;
    std::string_view row;
    std::string_view cell;
};

// The shape of a document's first table as its elements pass: its rows, and the cells of each.
class TableShape final : public MarkupScanner::Listener {
public:
    // Rows beyond `rows`, and rows of other than `cells` cells, are a problem.
    TableShape(const TableNames& names, std::int64_t rows, int cells)
        : names_(names), rows_(rows), cells_(cells) {}

    // Once the table has ended or a row differs: nothing more needs reading.
    bool done() const { return finished_ || !problem_.empty(); }
    bool start(std::string_view name) override;
    bool end(std::string_view name) override;
    bool wants(std::string_view name) const override;
    // A cell's end changes nothing: its row's end counts its cells.
    bool wantsEnd(std::string_view name) const override;

    bool sawTable() const { return depth_ > 0 || finished_; }
    bool finished() const { return finished_; }
    std::int64_t rowsSeen() const { return row_; }
    const std::string& problem() const { return problem_; }
    // Inside the table, outside its rows, with nothing wrong so far.
    bool betweenRows() const { return depth_ == 1 && !inRow_ && !finished_ && problem_.empty(); }
    // The same shape with `rowsBefore` more rows counted, and `rows` allowed in all.
    TableShape countingOn(std::int64_t rowsBefore, std::int64_t rows) const;

private:
    TableNames names_;
    std::int64_t rows_;
    int cells_;
    int depth_ = 0; // of tables inside tables: only the outermost one's rows count
    std::int64_t row_ = 0;
    int cell_ = 0;
    bool inRow_ = false;
    bool finished_ = false;
    std::string problem_;
};

// Reads a document part's bytes, as they stream past, into a TableShape. Once the table's
// first row has passed, the rest is cut into pieces of a megabyte, each just before a
// row's start tag, and helper threads (and the calling thread, while the helpers have enough on
// their way) read the pieces side by side, each from the state the
// scanner had at the cut. A piece counts once the piece before it has ended in that same
// state, which makes its reading the one a single scan would have made. A piece that does not
// (or that finds anything wrong) is read again by one scanner from the true state, so that
// what it finds and the line it names are a single scan's, and that scanner reads on until
// the next place where a cut can be made.
class TableScan {
public:
    // With `helpers` threads beside the caller's; with none, one scanner reads everything.
    TableScan(const TableNames& names, std::int64_t rows, int cells, int helpers = helpersHere());
    ~TableScan();
    TableScan(const TableScan&) = delete;
    TableScan& operator=(const TableScan&) = delete;

    // Room for `size` more bytes of the part: the caller writes them there, then says with
    // added() how many it wrote. False from added() once the markup is broken: error() says how.
    char* room(std::size_t size);
    bool added(std::size_t size);
    bool feed(std::string_view bytes);
    // At the end of the part.
    bool finish();
    // True once nothing more needs reading: the table has ended, or a row differs.
    bool done();
    const std::string& error() const { return error_; }
    // Once done() or finish(): what was found.
    const TableShape& shape() const { return *shape_; }

    // One fewer than the processors this process may run on, at most 1: the calling thread
    // reads pieces too.
    static int helpersHere();

private:
    class Bytes;
    struct Piece;
    enum class Phase {
        Seeking,    // one scanner, looking for a place to cut
        SideBySide, // pieces go to the helpers
        Alone,      // one scanner to the end: there are no helpers
    };

    // Whether the bytes held hold the end of the part.
    enum class PartEnd { Later, Held };
    // Which pieces are counted: those read so far, or every one, waited for.
    enum class Pieces { ReadSoFar, Every };

    bool feedAlone(std::string_view bytes);
    bool seekACut();
    void cutPieces(PartEnd end);
    // Hands the first `size` held bytes to a helper.
    void handOut(std::size_t size, PartEnd end);
    // Counts the pieces that are read, in order.
    void countReadPieces(Pieces which);
    // Whether the piece, which starts where the cut stood, carries the count on.
    bool counts(const Piece& piece);
    // One scanner reads on alone from where the last counted piece ended.
    bool readAgainAlone();

    TableNames names_;
    std::int64_t rows_;
    Phase phase_ = Phase::Seeking;
    std::unique_ptr<TableShape> shape_;
    std::unique_ptr<MarkupScanner> scanner_; // while seeking a cut, and alone
    std::unique_ptr<Bytes> held_;            // bytes not yet read or handed out
    std::size_t searched_ = 0;               // of held_, for a row tag to cut at
    // Where the pieces start: the scanner as it stood at the cut, and its shape.
    std::unique_ptr<TableShape> cutShape_;
    std::unique_ptr<MarkupScanner> cutScanner_;
    std::int64_t rowsCounted_ = 0;
    std::uint64_t linesCounted_ = 0;
    bool ended_ = false; // a counted piece ended the table
    std::unique_ptr<QThreadPool> helpers_;
    std::deque<std::shared_ptr<Piece>> pieces_;
    std::vector<std::unique_ptr<Bytes>> spares_; // of pieces read, to hold the next ones
    std::string error_;
};

} // namespace app
