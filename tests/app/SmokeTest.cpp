// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

TEST(Smoke, OffscreenWidgetTakesTypedText) {
    QLineEdit edit;
    edit.show();
    QTest::keyClicks(&edit, "abc");
    EXPECT_EQ(edit.text(), "abc");
}
