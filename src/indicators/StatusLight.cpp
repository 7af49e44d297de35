// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "indicators/StatusLight.h"

#include "host/system/Text.h"

namespace tool {

using namespace host::ui;
using host::system::upper;

namespace {

constexpr int32_t BlinkMilliseconds = 250;

bool isLampColour(int32_t colour) {
    return colour == Red || colour == Green || colour == Gray;
}

// A value that is no colour constant has no name; its number tells the developer what was
// passed.
std::string colourName(int32_t colour) {
    std::string name = constantValueToName("Colors", colour);
    return name.empty() ? std::to_string(colour) : name;
}

} // namespace

void StatusLight::built() {
    bmpRedLight_ = &get<Bitmap>("bmpRedLight");
    bmpGreenLight_ = &get<Bitmap>("bmpGreenLight");
    bmpGrayLight_ = &get<Bitmap>("bmpGrayLight");
}

Bitmap& StatusLight::lamp(int32_t colour) const {
    return colour == Red ? *bmpRedLight_ : colour == Green ? *bmpGreenLight_ : *bmpGrayLight_;
}

void StatusLight::Lights(int32_t iLight, const std::string& aState) {
    iTopLight = iLight;
    if (!isLampColour(iLight)) {
        msgInfo("Developer Error",
                "Invalid color specification in blinker: " + colourName(iLight) + ".");
        return;
    }
    const std::string state = upper(aState);
    if (state == "BLINK") {
        setTimer(BlinkMilliseconds, Ticks::Repeatedly);
    } else if (state == "OFF") {
        killTimer();
    } else if (state == "ON") {
        killTimer();
        bmpRedLight_->setVisible(false);
        bmpGreenLight_->setVisible(false);
        bmpGrayLight_->setVisible(false);
        lamp(iLight).setVisible(true);
    } else {
        beep();
        msgInfo("Developer Error", "Invalid blinker \"aState\" parameter:" + aState + ".");
    }
}

void StatusLight::open(Event&) {
    bmpGreenLight_->setVisible(false);
    bmpRedLight_->setVisible(false);
    bmpGrayLight_->setVisible(true);
}

void StatusLight::timer(TimerEvent&) {
    Object& red = *bmpRedLight_;
    Object& green = *bmpGreenLight_;
    Object& gray = *bmpGrayLight_;
    if (iTopLight == Green) {
        green.setVisible(!green.visible());
        red.setVisible(false);
        gray.setVisible(!green.visible());
    } else if (iTopLight == Red) {
        red.setVisible(!red.visible());
        green.setVisible(false);
        gray.setVisible(!red.visible());
    } else {
        // Gray, or a colour that was refused: no colour pairs with the gray lamp, so the light
        // stays gray until the next ON.
        red.setVisible(false);
        green.setVisible(false);
        gray.setVisible(true);
    }
}

} // namespace tool
