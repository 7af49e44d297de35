// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "indicators/Blinker.h"

#include "host/system/Text.h"

namespace tool {

using host::system::upper;

host::ui::Object& Blinker::leftRed() {
    return get("bmpLeftRed");
}

host::ui::Object& Blinker::rightRed() {
    return get("bmpRightRed");
}

void Blinker::Blink(const std::string& aStatus) {
    if (upper(aStatus) == "START") {
        setTimer(250, true);
        return;
    }
    killTimer();
    rightRed().setVisible(true);
    leftRed().setVisible(false);
}

void Blinker::timer(host::ui::TimerEvent&) {
    rightRed().setVisible(!rightRed().visible());
    leftRed().setVisible(!rightRed().visible());
}

} // namespace tool
