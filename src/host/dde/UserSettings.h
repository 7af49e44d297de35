// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host::dde {

// ddexport's settings folder: $XDG_CONFIG_HOME/ddexport, else ~/.config/ddexport.
std::string settingsFolder();

// The word processor that winword drives: its own document engine, or LibreOffice Writer.
enum class WordProcessor { Winword, Writer };

// "winword" or "writer", as the options and the setting spell them.
std::optional<WordProcessor> wordProcessorNamed(std::string_view name);
const char* wordProcessorName(WordProcessor wordProcessor);

// The file that holds the user's choice: one word, "winword" or "writer".
std::string wordProcessorSettingPath();

// The user's choice; winword's own when there is no setting. A setting that names neither
// gives nothing and the reason.
std::optional<WordProcessor> configuredWordProcessor(std::string* problem);

// The word processor this process converses with: set once at its start, from its options or
// the setting; winword's own until then.
void useWordProcessor(WordProcessor wordProcessor);
WordProcessor wordProcessorInUse();

// How long a command may wait for its answer. winword's own engine answers within
// milliseconds; Writer may have to start LibreOffice first, and makes its tables at its own
// pace.
std::chrono::milliseconds answerTimeFor(WordProcessor wordProcessor);
// How long the save of a document that holds `documentBytes` of text may take: a few seconds
// and one more for every 256 KiB with winword's own engine; with Writer, the answer time and
// one second more for every 16 KiB.
std::chrono::milliseconds saveAnswerTimeFor(WordProcessor wordProcessor,
                                            std::uint64_t documentBytes);

} // namespace host::dde
