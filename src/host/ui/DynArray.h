// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The host's dynamic array: entries by text key, created on first use of the key.

#include <cstddef>
#include <map>
#include <string>

namespace host::ui {

template <class T> class DynArray {
public:
    // Removes every entry.
    void empty() { entries_.clear(); }
    bool contains(const std::string& key) const { return entries_.count(key) != 0; }
    // The entry of the key, created (default value) when it does not exist.
    T& operator[](const std::string& key) { return entries_[key]; }
    const T* find(const std::string& key) const {
        auto it = entries_.find(key);
        return it == entries_.end() ? nullptr : &it->second;
    }
    void removeItem(const std::string& key) { entries_.erase(key); }
    std::size_t size() const { return entries_.size(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::map<std::string, T> entries_;
};

} // namespace host::ui
