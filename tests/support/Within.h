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
inline bool within(std::chrono::milliseconds time, const std::function<bool()>& holds) {
    QDeadlineTimer deadline(time);
    while (!holds()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QTest::qWait(20);
    }
    return true;
}

} // namespace test_support
