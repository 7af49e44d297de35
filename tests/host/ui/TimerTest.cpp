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

// Works without giving the event loop a chance, as a handler that does not yield.
void busyFor(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
    }
}

class Timers : public ::testing::Test {
protected:
    void SetUp() override {
        form = probe::makeForm(probe::sampleRows());
        runtime = std::make_unique<Runtime>(Services{.messageBoxes = &boxes});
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

    RecordingMessageBoxes boxes;
    std::unique_ptr<probe::ProbeForm> form;
    std::unique_ptr<Runtime> runtime;
    int ticks = 0;
};

TEST_F(Timers, NeverTickInsideAHandlerThatDoesNotYield) {
    ticking().setTimer(50);
    int ticksInside = -1;
    onPush([&](Object&, Event&) {
        const int before = ticks;
        busyFor(400);
        QCoreApplication::processEvents(); // as any nested Qt loop inside a handler would
        ticksInside = ticks - before;
    });
    runtime->input().click(button());
    EXPECT_EQ(ticksInside, 0);
    QTest::qWait(120);
    EXPECT_GE(ticks, 1) << "the tick that fell due waits for the handler, then comes";
}

TEST_F(Timers, TickAtAYieldInsideAHandler) {
    ticking().setTimer(50);
    int ticksAtYield = 0;
    onPush([&](Object& self, Event&) {
        busyFor(200);
        const int before = ticks;
        self.sleep();
        ticksAtYield = ticks - before;
    });
    runtime->input().click(button());
    EXPECT_EQ(ticksAtYield, 1) << "the due tick runs once at the yield";
}

TEST_F(Timers, TheSimulatedUsersInputDuringAYieldWaitsForTheHandler) {
    probe::Log log;
    probe::logInto(*form, log);
    form->get("fldName").moveTo();
    onPush([&](Object& self, Event&) {
        QTimer::singleShot(5, [&] {
            runtime->input().type(*form, "ab");
            runtime->input().click(form->get("fldItems"));
        });
        self.sleep(60);
        log.push_back("btnGo returns");
    });
    button().mouseClick();
    QTest::qWait(20);
    std::vector<std::string> seen;
    for (const std::string& entry : log) {
        if (entry == "btnGo returns" || entry == "fldName.keyChar" ||
            entry == "fldName.canDepart" || entry == "fldItems.arrive") {
            seen.push_back(entry);
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"btnGo returns", "fldName.keyChar", "fldName.keyChar",
                                              "fldName.canDepart", "fldItems.arrive"}));
    EXPECT_EQ(form->get("fldName").value(), "ab");
}

// A loop that yields after every step, as the export does: each yield hands on what was posted
// since the one before, and timers keep falling due at the yields.
TEST_F(Timers, YieldsInATightLoopPassPostedEventsEveryTimeAndTicksAsTheyFallDue) {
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
    runtime->input().click(button());
    EXPECT_EQ(postedSeenLate, 0) << "a posted call waited for a later yield";
    EXPECT_GT(postedRun, 0);
    EXPECT_EQ(ticksInLoop, 3) << "ticks fall due at the yields of a loop that never pauses";
}

TEST_F(Timers, TickDuringAPauseButNotInsideAModalBox) {
    ticking().setTimer(40);
    int ticksInBox = -1;
    boxes.whileOpen = [&](const ShownMessage&) {
        const int before = ticks;
        QEventLoop modal;
        QTimer::singleShot(300, &modal, &QEventLoop::quit);
        modal.exec();
        ticksInBox = ticks - before;
    };
    int ticksInPause = 0;
    onPush([&](Object& self, Event&) {
        self.msgInfo("Title", "Text");
        const int before = ticks;
        self.sleep(300);
        ticksInPause = ticks - before;
    });
    runtime->input().click(button());
    EXPECT_EQ(ticksInBox, 0);
    EXPECT_GE(ticksInPause, 2);
}

TEST_F(Timers, ARepeatingQuarterSecondTimerTicksAboutFourTimesASecond) {
    ticking().setTimer(250, true);
    QElapsedTimer clock;
    clock.start();
    QTest::qWait(2000);
    const double perSecond = ticks * 1000.0 / static_cast<double>(clock.elapsed());
    EXPECT_GE(perSecond, 2.5);
    EXPECT_LE(perSecond, 5.0);
}

TEST_F(Timers, AOneShotTimerTicksOnceAndKillingIsHarmless) {
    ticking().killTimer();
    ticking().setTimer(30, false);
    QTest::qWait(200);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(ticking().hasTimer());
    ticking().killTimer();
    ticking().setTimer(30);
    EXPECT_TRUE(ticking().hasTimer());
    ticking().killTimer();
    QTest::qWait(100);
    EXPECT_EQ(ticks, 1);
}

TEST_F(Timers, StopWhenTheFormCloses) {
    ticking().setTimer(20);
    form->close();
    QTest::qWait(100);
    EXPECT_EQ(ticks, 0);
}

TEST_F(Timers, SleepPausesForItsTime) {
    QElapsedTimer clock;
    clock.start();
    ticking().sleep(150);
    EXPECT_GE(clock.elapsed(), 140);
}

} // namespace
