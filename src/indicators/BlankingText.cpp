// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "indicators/BlankingText.h"

namespace tool {

void BlankingText::open(host::ui::Event&) {
    setValue("");
}

} // namespace tool
