// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The pictures of the export form's buttons and lamps, under the names its layout gives them.

namespace tool {

// Registers every picture once; later calls do nothing.
void registerFormImages();

} // namespace tool
