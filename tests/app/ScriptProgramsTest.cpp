// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ScriptPrograms.h"

#include <gtest/gtest.h>

namespace {

// Starts three commands through ScriptPrograms on a recording starter and compares what was passed
// on: WINWORD, in either spelling and with or without arguments, gains the idle option at its end,
// notepad nothing.
TEST(ScriptPrograms, TellWinwordToEndOnceIdleAndStartOtherProgramsAsAsked) {
    host::system::RecordingStarter recorded;
    app::ScriptPrograms programs(recorded);
    for (const char* command : {"WINWORD", "winword.exe /n", "notepad"}) {
        EXPECT_TRUE(programs.start(command));
    }
    EXPECT_EQ(recorded.commands(),
              (std::vector<std::string>{"WINWORD --idle-exit 60", "winword.exe /n --idle-exit 60",
                                        "notepad"}));
}

} // namespace
