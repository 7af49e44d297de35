// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProbeObjects.h"
#include "host/ui/Doubles.h"
#include "host/ui/Runtime.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using namespace host::ui;
using namespace std::chrono_literals;

// A form with a ticking text and a button, on a runtime whose clock is `clock` (the real one
// where none is given).
class TimerForm {
public:
    explicit TimerForm(Clock* clock) {
        form = probe::makeForm(probe::sampleRows());
        runtime = std::make_unique<Runtime>(Services{.messageBoxes = &boxes, .clock = clock});
        probe::scriptOf(*form, "txtInfo").on[EventKind::Timer] = [this](Object&, Event&) {
            ++ticks;
        };
        runtime->open(*form);
    }
    Object& ticking() { return form->get("txtInfo"); }
    Button& button() { return form->get<Button>("btnGo"); }
    void onPush(probe::Action action) {
        probe::scriptOf(*form, "btnGo").on[EventKind::PushButton] = std::move(action);
    }
    void push() { runtime->input().click(button()); }

    RecordingMessageBoxes boxes;
    std::unique_ptr<probe::ProbeForm> form;
    std::unique_ptr<Runtime> runtime;
    int ticks = 0;
};

// Time passes only when a case moves the clock.
class Timers : public ::testing::Test, public TimerForm {
protected:
    Timers() : TimerForm(&clock) {}
    ManualClock clock;
};

TEST_F(Timers, NeverTickInsideAHandlerThatDoesNotYield) {
    ticking().setTimer(50);
    int ticksInside = -1;
    onPush([&](Object&, Event&) {
        const int before = ticks;
        clock.advance(400ms);              // the handler works that long without yielding
        QCoreApplication::processEvents(); // as any nested Qt loop inside a handler would
        ticksInside = ticks - before;
    });
    push();
    EXPECT_EQ(ticksInside, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(ticks, 1) << "the tick that fell due waits for the handler, then comes once";
}

TEST_F(Timers, TickAtAYieldInsideAHandler) {
    ticking().setTimer(50);
    int ticksAtYield = 0;
    onPush([&](Object& self, Event&) {
        clock.advance(200ms);
        const int before = ticks;
        self.sleep();
        ticksAtYield = ticks - before;
    });
    push();
    EXPECT_EQ(ticksAtYield, 1) << "the due tick runs once at the yield";
}

TEST_F(Timers, TickDuringAPauseButNotInsideAModalBox) {
    ticking().setTimer(40);
    int ticksInBox = -1;
    boxes.whileOpen = [&](const ShownMessage&) {
        const int before = ticks;
        clock.advance(300ms);
        QCoreApplication::processEvents();
        ticksInBox = ticks - before;
    };
    int ticksInPause = 0;
    onPush([&](Object& self, Event&) {
        self.msgInfo("Title", "Text");
        const int before = ticks;
        self.sleep(300);
        ticksInPause = ticks - before;
    });
    push();
    EXPECT_EQ(ticksInBox, 0);
    // The tick held back by the box comes first, then those at 320, 360, ... 600 ms.
    EXPECT_EQ(ticksInPause, 1 + 8);
}

TEST_F(Timers, ARepeatingQuarterSecondTimerTicksFourTimesASecond) {
    ticking().setTimer(250, Ticks::Repeatedly);
    clock.advance(249ms);
    EXPECT_EQ(ticks, 0);
    clock.advance(1ms);
    EXPECT_EQ(ticks, 1);
    clock.advance(1750ms);
    EXPECT_EQ(ticks, 8);
}

TEST_F(Timers, AOneShotTimerTicksOnceAndKillingIsHarmless) {
    ticking().killTimer();
    ticking().setTimer(30, Ticks::Once);
    clock.advance(200ms);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(ticking().hasTimer());
    ticking().killTimer();
    ticking().setTimer(30);
    EXPECT_TRUE(ticking().hasTimer());
    ticking().killTimer();
    clock.advance(100ms);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(clock.running(), 0);
}

TEST_F(Timers, StopWhenTheFormCloses) {
    ticking().setTimer(20);
    form->close();
    clock.advance(100ms);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(clock.running(), 0);
}

TEST_F(Timers, APauseLetsItsTimePassOnTheClock) {
    ticking().sleep(150);
    EXPECT_EQ(clock.now(), 150ms);
}

// Qt's own timers and event loop, in real time.
class RealClockTimers : public ::testing::Test, public TimerForm {
protected:
    RealClockTimers() : TimerForm(nullptr) {}
};

// A loop that yields after every step, as the export does: each yield hands on what was posted
// since the one before, and timers keep falling due at the yields.
TEST_F(RealClockTimers, YieldsInATightLoopPassPostedEventsEveryTimeAndTicksAsTheyFallDue) {
    ticking().setTimer(30);
    int postedSeenLate = 0;
    int postedRun = 0;
    int ticksInLoop = 0;
    onPush([&](Object& self, Event&) {
        QObject context;
        const int before = ticks;
        QElapsedTimer clock;
        clock.start();
        for (int step = 0; step < 1000000 && ticks - before < 3 && clock.elapsed() < 5000; ++step) {
            bool ran = false;
            QMetaObject::invokeMethod(
                &context, [&ran] { ran = true; }, Qt::QueuedConnection);
            self.sleep();
            postedSeenLate += ran ? 0 : 1;
            postedRun += ran ? 1 : 0;
        }
        ticksInLoop = ticks - before;
    });
    push();
    EXPECT_EQ(postedSeenLate, 0) << "a posted call waited for a later yield";
    EXPECT_GT(postedRun, 0);
    EXPECT_EQ(ticksInLoop, 3) << "ticks fall due at the yields of a loop that never pauses";
}

TEST_F(RealClockTimers, ARepeatingQuarterSecondTimerTicksAboutFourTimesASecond) {
    ticking().setTimer(250, Ticks::Repeatedly);
    QElapsedTimer clock;
    clock.start();
    QTest::qWait(2000);
    const double perSecond = ticks * 1000.0 / static_cast<double>(clock.elapsed());
    EXPECT_GE(perSecond, 2.5);
    EXPECT_LE(perSecond, 5.0);
}

TEST_F(RealClockTimers, SleepPausesForItsTime) {
    QElapsedTimer clock;
    clock.start();
    ticking().sleep(150);
    EXPECT_GE(clock.elapsed(), 140);
}

} // namespace
