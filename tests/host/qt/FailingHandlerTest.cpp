// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A handler that throws is a fault of the form: the user is told in a box, the event goes no
// further, and the host takes the next input as it always does.
#include "HostFixture.h"

namespace {

using namespace host::ui;

class FailingHandler : public HostFixture {
protected:
    ShownMessage failure(const std::string& text) {
        return ShownMessage{MessageKind::Info, Dispatcher::FailureTitle, text};
    }
};

TEST_F(FailingHandler, APushHandlerThatThrowsShowsABoxAndTheHostGoesOn) {
    int pushes = 0;
    script("btnGo").on[EventKind::PushButton] = [&pushes](Object& self, Event&) {
        ++pushes;
        self.get("lstMissing"); // a name the layout does not have
    };
    click(widget("btnGo"));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0],
              failure("The pushButton handler of btnGo failed: no object lstMissing"));

    // The host goes on: the field takes typing, and the button its next push.
    click(widget("fldName"));
    type("ab");
    EXPECT_EQ(form->get<Field>("fldName").editText(), "ab");
    click(widget("btnGo"));
    EXPECT_EQ(pushes, 2);
    EXPECT_EQ(boxes.shown.size(), 2u);
}

TEST_F(FailingHandler, ADepartureWhoseHandlerThrowsIsRefused) {
    script("fldName").on[EventKind::CanDepart] = [](Object&, Event&) {
        throw 42;
    };
    click(widget("btnGo"));
    EXPECT_EQ(form->focused(), &object("fldName"));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0],
              failure("The canDepart handler of fldName failed: an exception that says nothing "
                      "of itself"));

    script("fldName").on.erase(EventKind::CanDepart);
    click(widget("btnGo"));
    EXPECT_EQ(form->focused(), &object("btnGo"));
}

} // namespace
