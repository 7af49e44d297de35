// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "HostFixture.h"
#include "host/qt/Widgets.h"

#include <QElapsedTimer>
#include <chrono>

namespace {

using namespace host::ui;
using testing_support::screenShowsNow;

// The form window with nothing that paints by itself (a focused edit field blinks its cursor).
class Painting : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        // HostFixture leaves the focus in fldName, whose blinking cursor would add paints to the
        // counts.
        object("btnGo").moveTo();
        settle();
    }
    void TearDown() override {
        // Done while the form still exists, so a test may end, even by a failed assertion, with
        // updates held.
        object("btnGo").delayScreenUpdates(No);
        HostFixture::TearDown();
    }
    int frameMs() const {
        // Rounded up, so that a wait of this many milliseconds is not shorter than the frame: 16.7
        // ms would count as 17.
        return static_cast<int>(
            std::chrono::ceil<std::chrono::milliseconds>(host->pacer().frame()).count());
    }
    void waitAFrame() { QTest::qWait(frameMs() + 2); }
    // Everything changed so far painted, and a frame gone since.
    void settle() {
        // The first wait lets the yield paint at once, as a frame has passed since the last paint;
        // the second lets another frame pass, so that the test's first yield is not put off by the
        // limit of one paint a frame.
        waitAFrame();
        yield();
        waitAFrame();
    }
    void yield() { object("btnGo").sleep(); }
};

TEST_F(Painting, AYieldWithNothingChangedPaintsNothing) {
    for (const bool held : {false, true}) {
        object("btnGo").delayScreenUpdates(held ? Yes : No);
        settle();
        PaintCounter window(view->window());
        for (int i = 0; i < 20; ++i) {
            yield();
            // Twenty rounds of 2 ms keep the loop going for 40 ms or more, so a paint that comes
            // late is counted too.
            QTest::qWait(2);
        }
        EXPECT_EQ(window.paints, 0) << (held ? "held" : "not held");
    }
}

TEST_F(Painting, WhileHeldOnlyAYieldPaintsAndOnlyWhatChanged) {
    Object& text = object("txtInfo");
    text.delayScreenUpdates(Yes);
    settle();
    PaintCounter window(view->window());
    text.setValue("held");
    // The event loop runs during both waits, so this shows that time alone paints nothing while
    // updates are held.
    waitAFrame();
    waitAFrame();
    EXPECT_EQ(window.paints, 0);
    EXPECT_FALSE(screenShowsNow(widget("txtInfo")));

    yield();
    EXPECT_TRUE(window.painted.count(widget("txtInfo")));
    EXPECT_FALSE(window.painted.count(widget("btnGo")));
    EXPECT_FALSE(window.painted.count(widget("fldName")));
    EXPECT_TRUE(screenShowsNow(widget("txtInfo")));
}

TEST_F(Painting, YieldsPaintAtMostOnceAFrameAndTheLatestChangeByTheNextFrame) {
    for (const bool held : {false, true}) {
        Object& text = object("txtInfo");
        text.delayScreenUpdates(held ? Yes : No);
        settle();
        PaintCounter label(view->textOf(form->get<Text>("txtInfo")));
        QElapsedTimer elapsed;
        elapsed.start();
        int changes = 0;
        while (elapsed.elapsed() < 10 * frameMs()) {
            text.setValue("change " + std::to_string(++changes));
            yield();
        }
        // The division drops a begun frame, and a paint may fall at either end, hence the 2 below:
        // 175 ms at 17 ms a frame gives 10 frames and allows 12 paints.
        const auto frames = static_cast<int>(elapsed.elapsed() / frameMs());
        EXPECT_GE(label.paints, 1);
        EXPECT_LE(label.paints, frames + 2) << changes << " changes";
        // Fewer paints than changes proves that several changes were merged into one paint.
        EXPECT_LT(label.paints, changes);

        // The last change may have come in a frame that was already painted, so it may need one
        // more frame and a yield to show.
        waitAFrame();
        yield();
        EXPECT_TRUE(screenShowsNow(widget("txtInfo"))) << (held ? "held" : "not held");
    }
}

TEST_F(Painting, ReleasingTheHoldPaintsWhatChangedMeanwhile) {
    Object& text = object("txtInfo");
    text.delayScreenUpdates(Yes);
    settle();
    text.setValue("changed while held");
    waitAFrame();
    EXPECT_FALSE(screenShowsNow(widget("txtInfo")));
    text.delayScreenUpdates(No);
    // No yield here: once the hold is off, the event loop paints by itself.
    waitAFrame();
    EXPECT_TRUE(screenShowsNow(widget("txtInfo")));
}

TEST_F(Painting, TicksInsideAPauseArePaintedAsTheyHappen) {
    Object& text = object("txtInfo");
    text.delayScreenUpdates(Yes);
    settle();
    int ticks = 0;
    // Once false it stays false, so a single tick that was not shown in time fails the test.
    bool shownAtTick = true;
    script("txtInfo").on[EventKind::Timer] = [&](Object& self, Event&) {
        // What the previous tick changed is on the screen by now, a frame later.
        shownAtTick = shownAtTick && (ticks == 0 || screenShowsNow(widget("txtInfo")));
        self.setValue("tick " + std::to_string(++ticks));
    };
    // A tick every 3 frames in a pause of 20 leaves room for about six; asking for three allows
    // for a slow machine.
    text.setTimer(3 * frameMs(), Ticks::Repeatedly);
    text.sleep(20 * frameMs());
    text.killTimer();
    EXPECT_GE(ticks, 3);
    EXPECT_TRUE(shownAtTick);
}

// The parameter is true for a minimised window and false for a hidden one.
class OffScreen : public Painting, public ::testing::WithParamInterface<bool> {};

TEST_P(OffScreen, AHiddenOrMinimisedHostPaintsNothing) {
    const bool minimised = GetParam();
    if (minimised) {
        host->window().showMinimized();
    } else {
        host->window().hide();
    }
    // Gives the window system time to act, so that paints caused by the change of state itself are
    // not counted.
    QTest::qWait(20);
    PaintCounter window(view->window());
    Object& text = object("txtInfo");
    for (const bool held : {false, true}) {
        text.delayScreenUpdates(held ? Yes : No);
        for (int i = 0; i < 5; ++i) {
            text.setValue("unseen " + std::to_string(i));
            yield();
            waitAFrame();
        }
    }
    // Lifted while the window is still out of sight, so the count below covers the release of a
    // hold as well.
    text.delayScreenUpdates(No);
    EXPECT_EQ(window.paints, 0);

    // Undoes both the hiding and the minimising. No value is set after this, so the text on the
    // screen must be the last unseen one, "unseen 4".
    host->window().showNormal();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host->window()));
    waitAFrame();
    EXPECT_TRUE(screenShowsNow(widget("txtInfo")));
}

INSTANTIATE_TEST_SUITE_P(Host, OffScreen, ::testing::Values(false, true), [](const auto& param) {
    return param.param ? std::string("Minimised") : std::string("Hidden");
});

} // namespace
