// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

// How long ddexport waits for a PostgreSQL server, at most.
namespace host::data::postgres {

// For the connection, unless the connection string asks for longer.
inline constexpr std::chrono::seconds connectLimit{10};
// For each look-up in the catalogue (the server's statement_timeout of the session).
inline constexpr std::chrono::seconds catalogueLimit{10};
// For each statement that reads the table: the count, and each batch of rows.
inline constexpr std::chrono::seconds readLimit{300};
// The client waits this much longer than the server's own limit, so that the server's error,
// which names the cause, comes first; only a server that says nothing at all meets this one.
inline constexpr std::chrono::seconds answerGrace{5};

} // namespace host::data::postgres
