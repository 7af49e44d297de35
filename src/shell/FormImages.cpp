// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/FormImages.h"

#include "host/ui/Types.h"

// 16-colour pictures drawn by scripts/draw-form-images.py.
#include "shell/images/done.xpm"
#include "shell/images/downArrow.xpm"
#include "shell/images/export.xpm"
#include "shell/images/grayLight.xpm"
#include "shell/images/greenLight.xpm"
#include "shell/images/help.xpm"
#include "shell/images/leftRed.xpm"
#include "shell/images/redLight.xpm"
#include "shell/images/rightRed.xpm"
#include "shell/images/upArrow.xpm"

namespace tool {

// Ties the drawn pictures to the names by which layout rows ask for them; formLayout() calls it
// before it makes any row.
void registerFormImages() {
    // The static's initializer runs on the first call only, which is what makes repeated calls
    // harmless.
    static const bool registered = [] {
        using host::ui::registerImage;
        // Each name must match, letter for letter, the one given to image() in a layout row:
        // "upArrow" serves both btmpNSUp and btmpSUp.
        registerImage("upArrow", upArrow_xpm);
        registerImage("downArrow", downArrow_xpm);
        registerImage("export", export_xpm);
        registerImage("done", done_xpm);
        registerImage("help", help_xpm);
        registerImage("redLight", redLight_xpm);
        registerImage("grayLight", grayLight_xpm);
        registerImage("greenLight", greenLight_xpm);
        registerImage("leftRed", leftRed_xpm);
        registerImage("rightRed", rightRed_xpm);
        return true;
    }();
    (void)registered;
}

} // namespace tool
