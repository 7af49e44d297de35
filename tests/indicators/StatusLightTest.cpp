// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "indicators/StatusLight.h"

#include "host/ui/Doubles.h"
#include "host/ui/Runtime.h"
#include "shell/ExportForm.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace host::ui;

// Which of the three lamp bitmaps show.
struct Lamps {
    bool red = false;
    bool green = false;
    bool gray = false;
    // All three flags are compared, so a second lamp left showing fails a check just as a missing
    // one does.
    friend bool operator==(const Lamps&, const Lamps&) = default;
    // GoogleTest prints both sides of a failed EXPECT_EQ through this operator. The flags come out
    // as digits, so greenLamp reads "red 0, green 1, gray 0".
    friend std::ostream& operator<<(std::ostream& out, const Lamps& lamps) {
        return out << "red " << lamps.red << ", green " << lamps.green << ", gray " << lamps.gray;
    }
};
// The values of these constants go by position (red, green, gray), so they have to change together
// with the order of the fields in Lamps.
constexpr Lamps redLamp{true, false, false};
constexpr Lamps greenLamp{false, true, false};
constexpr Lamps grayLamp{false, false, true};

// One step of a case: a call of Lights, or one tick of the light's timer.
struct Step {
    // When this is set, the test loop delivers a tick and does not read the two fields below.
    bool tick = false;
    int32_t iLight = 0;
    std::string aState;
};
Step lights(int32_t iLight, std::string aState) {
    return Step{false, iLight, std::move(aState)};
}
// The zero and the empty text only fill the fields. It is defined above the table of cases, which
// copies it while namespace-scope objects are initialised in their order of definition.
const Step tick{true, 0, {}};

// A developer's error, as the light reports it.
ShownMessage developerError(std::string text) {
    // The kind and title are fixed here, so a case spells out only the text that it expects.
    return ShownMessage{MessageKind::Info, "Developer Error", std::move(text)};
}

// One row of the table: the steps to run and what must be seen after the last of them. The default
// arguments stand for no blink, no message and no beep, so a row names only what differs from
// that.
struct Case {
    Case(std::string caseName, std::vector<Step> caseSteps, Lamps shown, bool isBlinking = false,
         std::vector<ShownMessage> reported = {}, int beepCount = 0)
        : name(std::move(caseName)), steps(std::move(caseSteps)), lamps(shown),
          blinking(isBlinking), messages(std::move(reported)), beeps(beepCount) {}
    std::string name;
    std::vector<Step> steps;
    Lamps lamps;
    bool blinking;
    std::vector<ShownMessage> messages;
    int beeps;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// It makes a failure show the case's name.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// Each case starts from the form's open state with the light turned green, as the user finds
// it, and with nothing shown yet.
class StatusLightCases : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        runtime.open(form);
        light().Lights(Green, "ON");
        // Both recordings are reset after the opening and the first call, so that what a case
        // counts comes from its own steps alone.
        boxes.shown.clear();
        beeper.beeps = 0;
    }
    tool::StatusLight& light() { return form.get<tool::StatusLight>("boxStatusLight"); }
    // Reads the bitmaps themselves and not the light's fields, so a case checks what the form
    // displays.
    Lamps lamps() {
        return Lamps{form.get("bmpRedLight").visible(), form.get("bmpGreenLight").visible(),
                     form.get("bmpGrayLight").visible()};
    }
    // A tick as the runtime delivers it when the timer falls due.
    void deliverTick() {
        // The event goes straight through the dispatcher while the clock stands still, so a case
        // counts ticks and not milliseconds.
        TimerEvent event;
        runtime.dispatcher().dispatch(event, light());
    }

    // The three doubles are declared before the runtime, which is built with pointers to them.
    // Members are destroyed in reverse order, so the form goes first, then the runtime, and the
    // doubles outlive both.
    RecordingMessageBoxes boxes;
    CountingBeeper beeper;
    ManualClock clock;
    Runtime runtime{Services{.messageBoxes = &boxes, .beeper = &beeper, .clock = &clock}};
    tool::ExportForm form;
};

// Runs the steps in order on a fixture of its own and looks only at the end state. The checks are
// EXPECTs, so one failing row reports lamps, timer, messages and beeps together.
TEST_P(StatusLightCases, ShowsTheLampsTimerAndMessages) {
    const Case& c = GetParam();
    for (const Step& step : c.steps) {
        if (step.tick) {
            deliverTick();
        } else {
            light().Lights(step.iLight, step.aState);
        }
    }
    EXPECT_EQ(lamps(), c.lamps);
    // A light holds a timer exactly as long as it blinks: the rows expect one after BLINK and none
    // once ON or OFF has ended the blink.
    EXPECT_EQ(light().hasTimer(), c.blinking);
    EXPECT_EQ(boxes.shown, c.messages);
    EXPECT_EQ(beeper.beeps, c.beeps);
}

// The columns are name, steps, lamps, blinking, messages and beeps. Take
// RedBlinkFromGreenSecondTickGray: the light starts green, BLINK alone changes no lamp, the first
// tick shows red and the second gray, with the timer still running. In
// WrongStateDuringARedBlinkGoesOnInTheNewColour the first tick shows red, the refused "Flash"
// gives one message and one beep, and the next tick shows green because the colour of the refused
// call has taken over.
const std::vector<Case> cases = {
    // Every state in three letter cases.
    {"OnLower", {lights(Red, "on")}, redLamp},
    {"OnCapital", {lights(Red, "On")}, redLamp},
    {"OnUpper", {lights(Red, "ON")}, redLamp},
    {"BlinkLowerWaitsForTheFirstTick", {lights(Red, "blink")}, greenLamp, true},
    {"BlinkCapital", {lights(Red, "Blink"), tick}, redLamp, true},
    {"BlinkUpper", {lights(Red, "BLINK"), tick, tick}, grayLamp, true},
    {"OffLowerKeepsThePhaseOfTheLastTick",
     {lights(Red, "BLINK"), tick, lights(Red, "off")},
     redLamp},
    {"OffCapital", {lights(Red, "BLINK"), tick, tick, lights(Red, "Off")}, grayLamp},
    {"OffUpper", {lights(Green, "BLINK"), tick, lights(Green, "OFF")}, grayLamp},

    {"OffWhileNothingBlinksChangesNothing", {lights(Red, "OFF")}, greenLamp},
    {"OnDuringABlinkStopsItWithOnlyThatLamp",
     {lights(Red, "BLINK"), tick, tick, lights(Green, "ON")},
     greenLamp},
    {"GrayOnShowsOnlyTheGrayLamp", {lights(Gray, "ON")}, grayLamp},

    // Blink phases.
    {"GreenBlinkFromGreenFirstTickGray", {lights(Green, "BLINK"), tick}, grayLamp, true},
    {"GreenBlinkFromGreenSecondTickGreen", {lights(Green, "BLINK"), tick, tick}, greenLamp, true},
    {"RedBlinkFromGreenFirstTickRed", {lights(Red, "BLINK"), tick}, redLamp, true},
    {"RedBlinkFromGreenSecondTickGray", {lights(Red, "BLINK"), tick, tick}, grayLamp, true},
    {"RedBlinkFromRedFirstTickGray",
     {lights(Red, "ON"), lights(Red, "BLINK"), tick},
     grayLamp,
     true},
    {"RedBlinkFromRedSecondTickRed",
     {lights(Red, "ON"), lights(Red, "BLINK"), tick, tick},
     redLamp,
     true},
    {"BlinkOfAnotherColourTakesOverAtTheNextTick",
     {lights(Red, "BLINK"), tick, lights(Green, "BLINK"), tick},
     greenLamp,
     true},

    // A refused state: a beep, the caller's text as given, the blink goes on in the new colour.
    {"WrongStateDuringARedBlinkGoesOnInTheNewColour",
     {lights(Red, "BLINK"), tick, lights(Green, "Flash"), tick},
     greenLamp,
     true,
     {developerError("Invalid blinker \"aState\" parameter:Flash.")},
     1},
    {"WrongStateLeavesTimerAndLamps",
     {lights(Red, "BLINK"), tick, lights(Green, "Flash")},
     redLamp,
     true,
     {developerError("Invalid blinker \"aState\" parameter:Flash.")},
     1},
    {"EmptyStateIsRefused",
     {lights(Red, "")},
     greenLamp,
     false,
     {developerError("Invalid blinker \"aState\" parameter:.")},
     1},

    // A refused colour: no beep, the state is not looked at.
    {"WrongColourWithWrongStateShowsOnlyTheColourMessage",
     {lights(Blue, "Flash")},
     greenLamp,
     false,
     {developerError("Invalid color specification in blinker: Blue.")}},
    {"WrongColourWithOnChangesNothing",
     {lights(DarkRed, "ON")},
     greenLamp,
     false,
     {developerError("Invalid color specification in blinker: DarkRed.")}},
    {"ValueOfNoColourConstantIsNamedByItsNumber",
     {lights(12345, "ON")},
     greenLamp,
     false,
     {developerError("Invalid color specification in blinker: 12345.")}},

    // Where no colour pairs with the gray lamp, a tick shows the gray lamp alone.
    {"GrayBlinkTicksGray", {lights(Gray, "BLINK"), tick, tick}, grayLamp, true},
    {"RefusedColourDuringABlinkTicksGray",
     {lights(Red, "BLINK"), tick, lights(Blue, "BLINK"), tick, tick},
     grayLamp,
     true,
     {developerError("Invalid color specification in blinker: Blue.")}},
};

// The row's name becomes the last part of the test's name, so it must be unique in the table and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, StatusLightCases, ::testing::ValuesIn(cases),
                         [](const auto& row) { return row.param.name; });

// The same fixture under a second name, because GoogleTest does not let TEST_F and TEST_P share
// one suite. These tests have no parameter, so they must not call GetParam().
class StatusLight : public StatusLightCases {};

TEST_F(StatusLight, OpenShowsTheGrayLampAlone) {
    // SetUp left the green lamp on, so a gray lamp afterwards can only come from the light's
    // answer to this event.
    Event event(EventKind::Open);
    runtime.dispatcher().dispatch(event, light());
    EXPECT_EQ(lamps(), grayLamp);
}

TEST_F(StatusLight, EveryCallSelectsItsColourEvenWhenRefused) {
    // SetUp selected Green, so Red shows a real change. The next two calls are refused, one for
    // its state and one for its colour, and each still has to move iTopLight.
    light().Lights(Red, "BLINK");
    EXPECT_EQ(light().iTopLight, Red);
    light().Lights(Green, "nonsense");
    EXPECT_EQ(light().iTopLight, Green);
    light().Lights(Blue, "ON");
    EXPECT_EQ(light().iTopLight, Blue);
}

TEST_F(StatusLight, ABlinkTicksOnItsOwnTimer) {
    using namespace std::chrono_literals;
    light().Lights(Green, "BLINK");
    // Here the ticks come from the light's own timer as the manual clock advances. The blink
    // starts on green, so the tick at 250 ms shows gray and the one at 500 ms green again.
    clock.advance(249ms);
    EXPECT_EQ(lamps(), greenLamp) << "no tick before 250 ms";
    clock.advance(1ms);
    EXPECT_EQ(lamps(), grayLamp) << "the first tick of the 250 ms timer";
    clock.advance(250ms);
    EXPECT_EQ(lamps(), greenLamp) << "the second";
    light().Lights(Green, "OFF");
    const Lamps stopped = lamps();
    clock.advance(600ms);
    EXPECT_EQ(lamps(), stopped) << "no tick after OFF";
}

} // namespace
