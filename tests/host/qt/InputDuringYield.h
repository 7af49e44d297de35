// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A handler that pauses while the user types a key and clicks a list item: the key and the
// click must reach their objects only after the handler returns, in the order they came, while
// the timer ticks and the paints of the pause still run. How the input is sent is the subclass's.

#include "HostFixture.h"
#include "support/Within.h"

#include <algorithm>

using namespace std::chrono_literals;

class InputDuringYield : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        fillList({"one", "two", "three"});
        auto& info = object("txtInfo");
        script("txtInfo").on[probe::EventKind::Timer] = [this](host::ui::Object& self,
                                                               probe::Event&) {
            ++ticks;
            self.setValue("tick " + std::to_string(ticks));
        };
        script("btnGo").on[probe::EventKind::PushButton] = [this](host::ui::Object& self,
                                                                  probe::Event&) {
            const QPoint item =
                listWidget()->viewport()->mapToGlobal(itemCentre(1)); // "two", a row from 0
            sendKeyAndClick(listWidget()->viewport()->mapFromGlobal(item), item);
            testing_support::PaintCounter paints(widget("txtInfo"));
            const int ticksBefore = ticks;
            self.sleep(300);
            ticksInPause = ticks - ticksBefore;
            paintsInPause = paints.paints;
            log.push_back("btnGo returns");
        };
        info.setTimer(20, host::ui::Ticks::Repeatedly);
    }
    void TearDown() override {
        object("txtInfo").killTimer();
        HostFixture::TearDown();
    }

    // Types "x" into the focused field and clicks the list's item at `item` (the list viewport's
    // own point and the screen's), as a user would while the handler pauses.
    virtual void sendKeyAndClick(QPoint inViewport, QPoint onScreen) = 0;

    void pushAndWaitForTheInput() {
        object("btnGo").mouseClick();
        ASSERT_TRUE(test_support::within(
            10s, [&] { return position("lstItems.mouseClick") < log.size(); }));
    }
    std::size_t position(const std::string& entry) const {
        return static_cast<std::size_t>(std::find(log.begin(), log.end(), entry) - log.begin());
    }

    void expectTheInputAfterTheHandlerInOrder() {
        const std::size_t returns = position("btnGo returns");
        const std::size_t key = position("fldName.keyPhysical");
        const std::size_t typed = position("fldName.keyChar");
        const std::size_t press = position("lstItems.mouseDown");
        const std::size_t click = position("lstItems.mouseClick");
        ASSERT_LT(returns, log.size());
        ASSERT_LT(click, log.size());
        EXPECT_LT(returns, key);
        EXPECT_LT(key, typed);
        EXPECT_LT(typed, press);
        EXPECT_LT(press, click);
        // Each reached its own object: the key the field, the click the item under it.
        EXPECT_EQ(form->get<host::ui::Field>("fldName").value(), "x");
        EXPECT_EQ(form->get<host::ui::List>("lstItems").value(), "two");
        EXPECT_EQ(form->focused(), &object("fldItems"));
        EXPECT_GT(ticksInPause, 2);
        EXPECT_GT(paintsInPause, 0);
    }

    int ticks = 0;
    int ticksInPause = -1;
    int paintsInPause = -1;
};
