// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "indicators/PercentGauge.h"

#include "host/system/Text.h"
#include "host/ui/Runtime.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tool {

using namespace host::ui;

// Shrinks the form window around a progress box and keeps the user's focus there, then restores
// window and focus. ShowGauge saves the state that HideGauge needs, and its call to InitGauge
// measures the full bar size that ChangePercentGauge scales from, so it comes first in a run.
void PercentGauge::built() {
    boxPctGauge_ = &get<PctGauge>("boxPctGauge");
}

void PercentGauge::ShowGauge() {
    boxPctGauge_->InitGauge();

    uiCallingObject = UIObject{}; // nothing of an earlier run: no focus means none to give back
    // Must be read before the moveTo below, which takes the focus away from this object.
    if (Object* focused = active()) {
        // An object without a name cannot be bound by name; bind the object itself then.
        if (!uiCallingObject.attach(*this, focused->name())) {
            uiCallingObject.attach(*focused);
        }
    }
    fCrnt.attach(*this);

    const Rect window = fCrnt->getPosition();
    liFX = window.x;
    liFY = window.y;
    liFW = window.w;
    liFH = window.h;
    const Rect box = getPosition();
    liBX = box.x;
    liBY = box.y;
    liBW = box.w;
    liBH = box.h;

    const int32_t liFrX = metricTwips(SM_CXFRAME, Axis::Horizontal);
    const int32_t liFrY = metricTwips(SM_CYFRAME, Axis::Vertical);
    const int32_t liBrX = metricTwips(SM_CXBORDER, Axis::Horizontal);
    const int32_t liC = metricTwips(SM_CYCAPTION, Axis::Vertical);

    // The box size is for the inside of the window, so both frame edges and the caption are added.
    // A box 3000 high with a frame of 60 and a caption of 300 needs 3000 + 120 + 300 = 3420.
    fCrnt->setPosition(liFX, liFY, liBW + 2 * liFrX + liBrX, liBH + 2 * liFrY + liC);
    moveTo();
}

void PercentGauge::HideGauge() {
    if (uiCallingObject.isAssigned()) {
        uiCallingObject->moveTo();
    }
    if (fCrnt.isAssigned()) {
        fCrnt->setPosition(liFX, liFY, liFW, liFH);
    }
}

void PercentGauge::canDepart(MoveEvent& event) {
    // Refuses only the user's own moves, such as Tab or a click; moves with another reason are not
    // stopped here.
    if (event.reason() == UserMove) {
        event.setErrorCode(CannotDepart);
    }
}

int32_t PercentGauge::metricTwips(uint16_t index, Axis axis) const {
    constexpr int32_t liNull = 0;
    const bool horizontal = axis == Axis::Horizontal;
    const auto pixels = static_cast<int32_t>(runtime().GetSystemMetrics(index));
    // The conversion takes a point, so the pixels go in on the wanted axis with zero on the other.
    const Point twips =
        runtime().pixelsToTwips(horizontal ? Point{pixels, liNull} : Point{liNull, pixels});
    return horizontal ? twips.x : twips.y;
}

void PctGauge::built() {
    txtPct_ = &get<Text>("txtPct");
    boxGauge_ = &get<Box>("boxGauge");
}

void PctGauge::InitGauge() {
    txtPct_->setValue("");
    ptTxtPctSize = txtPct_->size();
    // The bar starts one unit wide and as high as the text.
    boxGauge_->setSize(Point{1, ptTxtPctSize.y});
}

void PctGauge::ChangePercentGauge(double nNewPct) {
    // The whole percent drops the fraction; out-of-range numbers stop at the small-integer range.
    constexpr double lowest = std::numeric_limits<int16_t>::min();
    constexpr double highest = std::numeric_limits<int16_t>::max();
    const auto iNewPct =
        static_cast<int16_t>(std::isnan(nNewPct) ? 0.0 : std::clamp(nNewPct, lowest, highest));
    // With a full width of 1000, 37.9 becomes 37 and gives 370. A negative percent would give a
    // negative width, which is raised to 0 below.
    const int32_t width = ptTxtPctSize.x * iNewPct / 100;
    boxGauge_->setSize(Point{std::max(width, 0), ptTxtPctSize.y});
    // The empty check is needed because -1, the initial figurePct_, is also a possible percent.
    if (iNewPct != figurePct_ || figure_.empty()) {
        figure_ = host::system::format("W4,AC",
                                       host::system::strval(static_cast<int64_t>(iNewPct)) + "%");
        figurePct_ = iNewPct;
    }
    txtPct_->setValue(figure_);
}

} // namespace tool
