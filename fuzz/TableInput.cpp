// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TableInput.h"

#include "host/data/Aliases.h"
#include "host/data/Session.h"
#include "host/data/TCursor.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fuzz {
namespace {

// One folder for the whole run, removed when the process ends.
class ScratchFolder {
public:
    ScratchFolder() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern =
            std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/ddexport-fuzz-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

const ScratchFolder& scratch() {
    static const ScratchFolder folder;
    return folder;
}

void write(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

std::string packTableFiles(std::string_view table, std::string_view memo) {
    std::string packed;
    const auto size = static_cast<uint32_t>(table.size());
    for (int shift = 0; shift < 32; shift += 8) {
        packed.push_back(static_cast<char>((size >> shift) & 0xFFu));
    }
    packed.append(table);
    packed.append(memo);
    return packed;
}

TableFiles unpackTableFiles(const uint8_t* data, std::size_t size) {
    if (size < 4) {
        return {};
    }
    const uint32_t tableSize =
        static_cast<uint32_t>(data[0]) | (static_cast<uint32_t>(data[1]) << 8) |
        (static_cast<uint32_t>(data[2]) << 16) | (static_cast<uint32_t>(data[3]) << 24);
    const std::string_view rest(reinterpret_cast<const char*>(data) + 4, size - 4);
    if (tableSize >= rest.size()) {
        return {rest, {}};
    }
    return {rest.substr(0, tableSize), rest.substr(tableSize)};
}

void scanTableFiles(const TableFiles& files, const char* tableExt, const char* memoExt) {
    const std::string& dir = scratch().path();
    const std::string memoPath = dir + "/T." + memoExt;
    write(dir + "/T." + tableExt, files.table);
    if (files.memo.empty()) {
        std::remove(memoPath.c_str());
    } else {
        write(memoPath, files.memo);
    }
    host::data::TCursor cursor{host::data::Session(host::data::Aliases(dir))};
    if (!cursor.open(std::string("T.") + tableExt)) {
        return;
    }
    int32_t records = 0;
    for (bool more = cursor.first(); more; more = cursor.next()) {
        for (int field = 1; field <= cursor.nFields(); ++field) {
            (void)cursor.value(field);
            (void)cursor.fieldType(field);
        }
        // The cursor must never give more records than it counted.
        if (++records > cursor.nRecords()) {
            std::abort();
        }
    }
}

} // namespace fuzz
