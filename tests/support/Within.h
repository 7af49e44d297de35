// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDeadlineTimer>
#include <QTest>
#include <chrono>
#include <functional>

namespace test_support {

// Whether `holds` comes true within `time`, Qt's event loop running meanwhile. Qt's QTRY_
// macros report to QTestLib, which a gtest program does not run: a failed one only returns
// from the test, which gtest then counts as passed.
// `pause` is how long it waits between two asks: shorter where what it waits for may be gone
// again soon after.
inline bool within(std::chrono::milliseconds time, const std::function<bool()>& holds,
                   std::chrono::milliseconds pause = std::chrono::milliseconds(20)) {
    QDeadlineTimer deadline(time);
    while (!holds()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QTest::qWait(static_cast<int>(pause.count()));
    }
    return true;
}

} // namespace test_support
