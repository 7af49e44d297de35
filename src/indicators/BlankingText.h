// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/ui/Object.h"

namespace tool {

// A text that blanks itself when the form opens (the record count, the progress texts).
class BlankingText : public host::ui::Text {
public:
    void open(host::ui::Event& event) override;
};

} // namespace tool
