#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

TEST(Smoke, OffscreenWidgetTakesTypedText) {
    QLineEdit edit;
    edit.show();
    QTest::keyClicks(&edit, "abc");
    EXPECT_EQ(edit.text(), "abc");
}
