// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/ui/Runtime.h"

#include "host/ui/Doubles.h"
#include "host/ui/Form.h"
#include "host/ui/View.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <map>
#include <time.h>

namespace host::ui {

namespace {
// A yield keeps the window system answered (expose, resize, activation) and runs timers and
// posted events, but the user's keys, clicks and close requests stay in the window system's
// queue until the handler returns.
constexpr QEventLoop::ProcessEventsFlags YieldEvents = QEventLoop::ExcludeUserInputEvents;

// The monotonic clock as of the system's last tick, without asking the hardware.
std::chrono::nanoseconds coarseNow() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// Qt's timers and event loop.
class RealClock final : public Clock {
public:
    std::unique_ptr<Timer> start(Duration interval, Ticks repeat,
                                 std::function<void()> due) override {
        auto timer = std::make_unique<QtTimer>();
        timer->timer.setTimerType(Qt::PreciseTimer);
        timer->timer.setInterval(static_cast<int>(std::max<Duration::rep>(interval.count(), 0)));
        timer->timer.setSingleShot(repeat == Ticks::Once);
        QObject::connect(&timer->timer, &QTimer::timeout, &timer->timer, std::move(due));
        timer->timer.start();
        return timer;
    }
    void pause(Duration duration) override {
        QEventLoop loop;
        QTimer::singleShot(duration, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec(YieldEvents);
    }

private:
    struct QtTimer final : Timer {
        bool isActive() const override { return timer.isActive(); }
        QTimer timer;
    };
};

} // namespace

struct Runtime::BuiltIns {
    RecordingMessageBoxes messageBoxes;
    RecordingStatusBar statusBar;
    RecordingMousePointer mousePointer;
    CountingBeeper beeper;
    FixedSystemMetrics systemMetrics;
    RecordingHostWindows hostWindows;
    RecordingAnnouncer announcer;
    RealClock clock;
};

struct Runtime::Timers {
    QObject context;
    std::map<Object*, std::unique_ptr<Clock::Timer>> running;
    // Ticks that fell due while a handler ran, in the order they fell due.
    std::vector<Object*> due;
};

Runtime::Runtime(Services services)
    : builtIns_(std::make_unique<BuiltIns>()), dispatcher_(*this), input_(*this),
      timers_(std::make_unique<Timers>()) {
    services_ = Services{.messageBoxes = &builtIns_->messageBoxes,
                         .statusBar = &builtIns_->statusBar,
                         .mousePointer = &builtIns_->mousePointer,
                         .beeper = &builtIns_->beeper,
                         .systemMetrics = &builtIns_->systemMetrics,
                         .hostWindows = &builtIns_->hostWindows,
                         .announcer = &builtIns_->announcer,
                         .clock = &builtIns_->clock};
    setServices(services);
}

Runtime::~Runtime() {
    // Forms may outlive their runtime; they then take no more events.
    ending_ = true;
    for (Form* form : std::vector<Form*>(forms_)) {
        closing(*form);
        form->runtime_ = nullptr;
        if (!form->isClosed()) {
            form->state_ = Form::State::Closed;
        }
    }
}

void Runtime::setServices(Services services) {
    auto take = [](auto*& mine, auto* theirs) {
        if (theirs != nullptr) {
            mine = theirs;
        }
    };
    take(services_.messageBoxes, services.messageBoxes);
    take(services_.statusBar, services.statusBar);
    take(services_.mousePointer, services.mousePointer);
    take(services_.beeper, services.beeper);
    take(services_.systemMetrics, services.systemMetrics);
    take(services_.hostWindows, services.hostWindows);
    take(services_.announcer, services.announcer);
    take(services_.clock, services.clock);
    take(services_.desktop, services.desktop);
    take(services_.session, services.session);
}

namespace {
void openObject(Dispatcher& dispatcher, Object& object) {
    Event open(EventKind::Open);
    open.setDefaultAction([&dispatcher, &object](Event&) {
        for (Object* child : std::vector<Object*>(object.contents())) {
            openObject(dispatcher, *child);
        }
    });
    dispatcher.dispatch(open, object);
}
} // namespace

void Runtime::open(Form& form) {
    if (form.state_ != Form::State::Built) {
        return;
    }
    form.runtime_ = this;
    form.state_ = Form::State::Opening;
    forms_.push_back(&form);
    if (form.view() != nullptr) {
        form.view()->holdUpdates(updatesHeld_);
    }
    openObject(dispatcher_, form);
    if (form.isClosed()) {
        return;
    }
    form.state_ = Form::State::Open;

    // Arrival: the object that took the focus while opening, else page 1's first tab stop.
    Object* focus = form.active_;
    form.active_ = nullptr;
    if (focus == nullptr) {
        dispatcher_.moveToPage(form, 1, StartupMove);
    } else {
        dispatcher_.moveFocus(*focus, StartupMove);
    }
}

void Runtime::message(const std::string& text) {
    services_.statusBar->setText(text);
}

void Runtime::msgStop(const std::string& title, const std::string& text) {
    // A box counts as part of a handler: no tick runs while it is open.
    enterHandler();
    services_.messageBoxes->show(MessageKind::Stop, title, text);
    leaveHandler();
}

void Runtime::msgInfo(const std::string& title, const std::string& text) {
    enterHandler();
    services_.messageBoxes->show(MessageKind::Info, title, text);
    leaveHandler();
}

void Runtime::beep() {
    services_.beeper->beep();
}

void Runtime::announce(const std::string& text) {
    services_.announcer->announce(text);
}

void Runtime::setMouseShape(MouseShape shape) {
    services_.mousePointer->setShape(shape);
}

MouseShape Runtime::mouseShape() const {
    return services_.mousePointer->shape();
}

void Runtime::delayScreenUpdates(bool hold) {
    if (hold == updatesHeld_) {
        return;
    }
    updatesHeld_ = hold;
    for (Form* form : forms_) {
        if (form->view() != nullptr) {
            form->view()->holdUpdates(hold);
        }
    }
}

void Runtime::sleep(int32_t milliseconds) {
    yieldDepths_.push_back(handlerDepth_);
    deliverDueTicks();
    if (milliseconds <= 0) {
        passEvents();
    } else {
        services_.clock->pause(Clock::Duration(milliseconds));
    }
    deliverDueTicks();
    paintChanges();
    yieldDepths_.pop_back();
}

// A loop that yields after every step would spend much of its time asking the window system,
// the sockets and the timers for news that nobody could tell from news a millisecond later:
// posted events go on at every yield, the rest once a millisecond, or once a tick of the coarse
// clock where that is longer (a few milliseconds): reading it costs a fifth of the fine one,
// and a tight loop reads it at every yield.
void Runtime::passEvents() {
    constexpr auto kEventPassInterval = std::chrono::milliseconds(1);
    const auto now = coarseNow();
    if (now - lastEventPass_ < kEventPassInterval) {
        QCoreApplication::sendPostedEvents();
        return;
    }
    QCoreApplication::processEvents(YieldEvents);
    lastEventPass_ = coarseNow();
}

bool Runtime::yielding() const {
    return !yieldDepths_.empty() && yieldDepths_.back() == handlerDepth_;
}

void Runtime::paintChanges() {
    // Painting opens and closes no form: no copy of the list.
    for (Form* form : forms_) {
        if (form->view() != nullptr) {
            form->view()->yielded();
        }
    }
}

uint16_t Runtime::GetSystemMetrics(uint16_t index) const {
    return services_.systemMetrics->GetSystemMetrics(index);
}

Point Runtime::pixelsToTwips(Point pixels) const {
    return host::ui::pixelsToTwips(pixels, services_.systemMetrics->screenScale());
}

void Runtime::bringToTop() {
    services_.hostWindows->bringToTop();
}

std::vector<std::string> Runtime::windowTitles() const {
    return services_.hostWindows->windowTitles();
}

void Runtime::setTimer(Object& object, int32_t milliseconds, Ticks repeat) {
    killTimer(object);
    Object* target = &object;
    timers_->running[target] =
        services_.clock->start(Clock::Duration(std::max(milliseconds, 0)), repeat, [this, target] {
            if (ticksMayRun()) {
                tick(*target);
            } else if (std::find(timers_->due.begin(), timers_->due.end(), target) ==
                       timers_->due.end()) {
                timers_->due.push_back(target);
            }
        });
}

void Runtime::killTimer(Object& object) {
    timers_->running.erase(&object);
    auto& due = timers_->due;
    due.erase(std::remove(due.begin(), due.end(), &object), due.end());
}

bool Runtime::hasTimer(const Object& object) const {
    auto it = timers_->running.find(const_cast<Object*>(&object));
    if (it == timers_->running.end()) {
        return false;
    }
    return it->second->isActive() ||
           std::find(timers_->due.begin(), timers_->due.end(), &object) != timers_->due.end();
}

bool Runtime::ticksMayRun() const {
    return handlerDepth_ == 0 || yielding();
}

void Runtime::leaveHandler() {
    --handlerDepth_;
    if (!timers_->due.empty() && ticksMayRun()) {
        // Delivered from the event loop, after the handler's caller has finished too.
        QTimer::singleShot(0, &timers_->context, [this] { deliverDueTicks(); });
    }
    if (handlerDepth_ == 0 && input_.hasWaiting()) {
        // Likewise the input that came during the handler's yields, in the order it came.
        QTimer::singleShot(0, &timers_->context, [this] { input_.deliverWaiting(); });
    }
}

void Runtime::deliverDueTicks() {
    while (!timers_->due.empty() && ticksMayRun()) {
        Object* target = timers_->due.front();
        timers_->due.erase(timers_->due.begin());
        tick(*target);
    }
}

void Runtime::tick(Object& object) {
    if (object.form().isClosed()) {
        return;
    }
    TimerEvent event;
    dispatcher_.dispatch(event, object);
    // A tick inside a pause is painted as it happens, not at the pause's end.
    if (yielding() && object.form().view() != nullptr) {
        object.form().view()->yielded();
    }
}

void Runtime::closing(Form& form) {
    std::vector<Object*> owned;
    for (const auto& [object, timer] : timers_->running) {
        if (&object->form() == &form) {
            owned.push_back(object);
        }
    }
    for (Object* object : owned) {
        killTimer(*object);
    }
    input_.forget(form);
    // A hint of the form (the mouse was over its Done button) must not outlive it; a runtime
    // that ends may outlive the status bar it was given.
    if (!ending_) {
        services_.statusBar->setText("");
    }
    forms_.erase(std::remove(forms_.begin(), forms_.end(), &form), forms_.end());
}

} // namespace host::ui
