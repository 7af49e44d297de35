// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "indicators/Blinker.h"

#include "host/system/Text.h"

namespace tool {

using host::system::upper;

namespace {
// Alternates two bitmaps on a repeating timer: Blink starts or stops it, and each tick swaps the
// pair. The built method must have bound both bitmaps first.
constexpr int32_t BlinkMilliseconds = 250;
}

void Blinker::built() {
    bmpLeftRed_ = &get<host::ui::Bitmap>("bmpLeftRed");
    bmpRightRed_ = &get<host::ui::Bitmap>("bmpRightRed");
}

void Blinker::Blink(const std::string& aStatus) {
    if (upper(aStatus) == "START") {
        setTimer(BlinkMilliseconds, host::ui::Ticks::Repeatedly);
        return;
    }
    killTimer();
    bmpRightRed_->setVisible(true);
    bmpLeftRed_->setVisible(false);
}

void Blinker::timer(host::ui::TimerEvent&) {
    bmpRightRed_->setVisible(!bmpRightRed_->visible());
    // Reads the right lamp after its change, so the two end up opposite whatever they showed
    // before.
    bmpLeftRed_->setVisible(!bmpRightRed_->visible());
}

} // namespace tool
