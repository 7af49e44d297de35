// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/ui/Object.h"

#include <cstdint>
#include <string>

namespace tool {

// boxStatusLight: a lamp of three bitmaps at one place (bmpRedLight, bmpGreenLight,
// bmpGrayLight), of which one shows, steady or blinking every 250 ms against the gray one.
// Other objects only call Lights.
class StatusLight : public host::ui::Box {
public:
    // iLight is Red, Green or Gray; aState "ON", "OFF" or "BLINK" in any letter case. A colour
    // or state outside those is reported as a developer's error and changes neither timer nor
    // lamps, though iLight is kept as the selected colour either way.
    void Lights(int32_t iLight, const std::string& aState);

    void built() override;
    void open(host::ui::Event& event) override;
    void timer(host::ui::TimerEvent& event) override;

    // The colour of the last Lights call.
    int32_t iTopLight = host::ui::Gray;

private:
    // The lamp of a colour that isLampColour accepts.
    host::ui::Bitmap& lamp(int32_t colour) const;

    host::ui::Bitmap* bmpRedLight_ = nullptr;
    host::ui::Bitmap* bmpGreenLight_ = nullptr;
    host::ui::Bitmap* bmpGrayLight_ = nullptr;
};

} // namespace tool
