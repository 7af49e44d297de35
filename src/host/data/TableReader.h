// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace host::data {

struct FieldInfo {
    std::string name; // UTF-8
    std::string type; // the host's type name ("ALPHA", "MEMO", "CHARACTER", ...)
};

// The host counts records in a long integer (32 bits): why a table of `count` records cannot
// be read whole, or "" when it can.
inline std::string recordCountProblem(int64_t count) {
    constexpr int64_t most = std::numeric_limits<int32_t>::max();
    return count > most
               ? "it holds " + std::to_string(count) + " records, more than " + std::to_string(most)
               : "";
}

// One open table of one format. Records are read one at a time in table order; nothing of
// earlier records is kept.
class TableReader {
public:
    virtual ~TableReader() = default;

    virtual const std::vector<FieldInfo>& fields() const = 0;
    virtual int32_t recordCount() const = 0;
    // Moves to the first record again (true) or, with none, to the end (false).
    virtual bool rewind() = 0;
    // Moves to the next record; false past the last one or when the file cannot be read.
    virtual bool advance() = 0;
    // The text form of field `index` (from 0) of the current record; "" when blank, and ""
    // too for a value that cannot be read whole, which is counted as lost.
    virtual std::string text(int index) const = 0;
    // The same text appended to `out`, for a scan that makes one line of many values.
    virtual void appendText(int index, std::string& out) const { out += text(index); }
    // How many values text() has given as "" because it could not read them whole.
    int lostValues() const { return lostValues_; }
    // Why the last rewind() or advance() could not read the next record, when the reader
    // knows more than that the table ended early ("the connection ... was lost: ..."); empty
    // otherwise.
    const std::string& readError() const { return readError_; }

protected:
    void valueLost() const { ++lostValues_; }
    void readFailed(std::string why) { readError_ = std::move(why); }

private:
    mutable int lostValues_ = 0;
    std::string readError_;
};

} // namespace host::data
