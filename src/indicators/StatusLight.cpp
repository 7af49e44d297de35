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

void StatusLight::Lights(int32_t iLight, const std::string& aState) {
    iTopLight = iLight;
    if (!isLampColour(iLight)) {
        msgInfo("Developer Error",
                "Invalid color specification in blinker: " + colourName(iLight) + ".");
        return;
    }
    const std::string state = upper(aState);
    if (state == "BLINK") {
        setTimer(BlinkMilliseconds, true);
    } else if (state == "OFF") {
        killTimer();
    } else if (state == "ON") {
        killTimer();
        get("bmpRedLight").setVisible(false);
        get("bmpGreenLight").setVisible(false);
        get("bmpGrayLight").setVisible(false);
        UIObject uiLamp;
        if (uiLamp.attach(*this, "bmp" + colourName(iLight) + "Light")) {
            uiLamp->setVisible(true);
        }
    } else {
        beep();
        msgInfo("Developer Error", "Invalid blinker \"aState\" parameter:" + aState + ".");
    }
}

void StatusLight::open(Event&) {
    get("bmpGreenLight").setVisible(false);
    get("bmpRedLight").setVisible(false);
    get("bmpGrayLight").setVisible(true);
}

void StatusLight::timer(TimerEvent&) {
    Object& red = get("bmpRedLight");
    Object& green = get("bmpGreenLight");
    Object& gray = get("bmpGrayLight");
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
