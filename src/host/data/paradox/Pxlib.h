// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// pxlib's header declares its functions without C linkage.
extern "C" {
#include <paradox.h>
}
