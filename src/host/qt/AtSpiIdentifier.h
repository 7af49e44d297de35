// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The accessible identifier an AT-SPI client reads of each object: its object name (the host
// object name). Qt's own AT-SPI bridge answers none before Qt 6.7, so there the bridge's
// adaptor on the accessibility bus is wrapped by one that answers the identifier and hands
// every other message to Qt's unchanged.

namespace host::qt {

// Wraps the bridge's adaptor as soon as Qt has put it on the accessibility bus; once per
// process. Does nothing where Qt answers the identifier itself or no accessibility bus exists.
void answerAccessibleIdentifiers();

} // namespace host::qt
