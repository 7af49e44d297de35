// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/data/Session.h"
#include "host/data/samples/TableWriter.h"

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace fixtures {

using host::data::samples::Cell;
using host::data::samples::Column;
using host::data::samples::Row;

// `count` records of a NAME and a CITY: "Name 1", "City 1", "Name 2", ...
inline std::vector<Row> namesAndCities(int count) {
    std::vector<Row> rows;
    rows.reserve(static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i) {
        rows.push_back({"Name " + std::to_string(i), "City " + std::to_string(i)});
    }
    return rows;
}

// A fresh working directory for one test, with the session that resolves names in it.
class TableDir {
public:
    TableDir() { EXPECT_TRUE(dir_.isValid()); }

    std::string path() const { return dir_.path().toStdString(); }
    std::string file(const std::string& name) const { return path() + "/" + name; }
    host::data::Session session() const { return host::data::Session(host::data::Aliases(path())); }

    void paradox(const std::string& name, const std::vector<Column>& columns,
                 const std::vector<Row>& rows, int codePage = 1252) const {
        host::data::samples::ParadoxWriter writer(file(name), columns, codePage);
        ASSERT_TRUE(writer.ok()) << name;
        for (const Row& row : rows) {
            ASSERT_TRUE(writer.add(row)) << name;
        }
        ASSERT_TRUE(writer.finish()) << name;
    }

    void dbase(const std::string& name, const std::vector<Column>& columns,
               const std::vector<Row>& rows, int languageDriver = 0x57,
               const std::vector<bool>& deleted = {}) const {
        host::data::samples::DbaseWriter writer(file(name), columns, languageDriver);
        ASSERT_TRUE(writer.ok()) << name;
        for (size_t i = 0; i < rows.size(); ++i) {
            ASSERT_TRUE(writer.add(rows[i], i < deleted.size() && deleted[i])) << name;
        }
        ASSERT_TRUE(writer.finish()) << name;
    }

    std::string bytes(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    void write(const std::string& name, const std::string& content) const {
        std::ofstream(file(name), std::ios::binary | std::ios::trunc) << content;
    }

    // Writes `content` as a new file under the name, not over the old one's data: ext4 flushes
    // a file cut to nothing and written again to the disk when it is closed, which makes a loop
    // of rewrites wait for the disk.
    void replace(const std::string& name, const std::string& content) const {
        std::filesystem::remove(file(name));
        write(name, content);
    }

private:
    QTemporaryDir dir_;
};

} // namespace fixtures
