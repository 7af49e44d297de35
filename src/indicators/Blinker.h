// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/ui/Object.h"

#include <string>

namespace tool {

// boxBlinker: two lamps that light in turn every 250 ms while an export runs.
class Blinker : public host::ui::Box {
public:
    // "start" in any letter case starts the blinking; anything else stops it at the rest state.
    void Blink(const std::string& aStatus);
    void built() override;
    void timer(host::ui::TimerEvent& event) override;

private:
    host::ui::Bitmap* bmpLeftRed_ = nullptr;
    host::ui::Bitmap* bmpRightRed_ = nullptr;
};

} // namespace tool
