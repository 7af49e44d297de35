// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The progress box: it stands in for a modal progress dialog while an export runs.

#include "host/ui/Form.h"
#include "host/ui/Object.h"

#include <cstdint>
#include <string>

namespace tool {

// boxPercentGauge: shrinks the form window to itself and takes the focus (ShowGauge), then gives
// both back (HideGauge). Every size it uses is read at run time.
class PctGauge;

class PercentGauge : public host::ui::Box {
public:
    void built() override;
    void ShowGauge();
    void HideGauge();
    void canDepart(host::ui::MoveEvent& event) override;

private:
    enum class Axis { Horizontal, Vertical };
    int32_t metricTwips(uint16_t index, Axis axis) const;

    PctGauge* boxPctGauge_ = nullptr;
    host::ui::FormRef fCrnt;
    int32_t liFX = 0, liFY = 0, liFW = 0, liFH = 0;
    int32_t liBX = 0, liBY = 0, liBW = 0, liBH = 0;
    host::ui::UIObject uiCallingObject;
};

// boxPctGauge: a bar over the percent figure; its full size is that of txtPct.
class PctGauge : public host::ui::Box {
public:
    void built() override;
    void InitGauge();
    void ChangePercentGauge(double nNewPct);

private:
    host::ui::Point ptTxtPctSize;
    host::ui::Text* txtPct_ = nullptr;
    host::ui::Box* boxGauge_ = nullptr;
    // The figure of the last whole percent shown: the export asks for the same one many
    // records in a row.
    int16_t figurePct_ = -1;
    std::string figure_;
};

} // namespace tool
