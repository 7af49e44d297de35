// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The process-wide table names of one test: installed for as long as this lives, then the
// session of a process that installed none (WORK is the current directory) comes back, so
// that no later test of the same binary inherits them.

#include "host/data/Session.h"

#include <filesystem>
#include <memory>

namespace test_support {

class ScopedSession {
public:
    explicit ScopedSession(host::data::Aliases aliases) {
        host::data::Session::install(
            std::make_shared<const host::data::Session>(std::move(aliases)));
    }
    ~ScopedSession() {
        host::data::Session::install(std::make_shared<const host::data::Session>(
            host::data::Aliases(std::filesystem::current_path().string())));
    }
    ScopedSession(const ScopedSession&) = delete;
    ScopedSession& operator=(const ScopedSession&) = delete;
};

} // namespace test_support
