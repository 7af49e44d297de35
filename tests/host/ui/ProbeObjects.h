// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Form objects for tests: each logs every handler call as "name.event" ("name.event(pre)" in
// the pre-filter phase) and acts as scripted; an event without a script is passed on, as an
// object without that handler would.

#include "host/ui/Form.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace probe {

using host::ui::Event;
using host::ui::EventKind;

using Log = std::vector<std::string>;
using Action = std::function<void(host::ui::Object& self, Event& event)>;

// What one probe does. The log is not owned and may be null, which turns logging off. There is one
// action for each event kind, so assigning a kind again replaces the earlier action.
struct Script {
    Log* log = nullptr;
    std::map<EventKind, Action> on;
};

// Adds logging and scripts to any object class by overriding its event handlers and sending them
// all through handle. Deriving from the real class keeps its defaults, so a script can still call
// doDefault and typed lookups such as get<Field> still match.
template <class KindClass> class Probe : public KindClass {
public:
    using KindClass::KindClass;
    Script script;

    // In each override the kind must fit the method: it gives both the name in the log and the key
    // under which the script is found.
    void open(Event& e) override { handle(EventKind::Open, e); }
    void arrive(host::ui::MoveEvent& e) override { handle(EventKind::Arrive, e); }
    void canDepart(host::ui::MoveEvent& e) override { handle(EventKind::CanDepart, e); }
    void changeValue(host::ui::ValueEvent& e) override { handle(EventKind::ChangeValue, e); }
    void mouseDown(host::ui::MouseEvent& e) override { handle(EventKind::MouseDown, e); }
    void mouseMove(host::ui::MouseEvent& e) override { handle(EventKind::MouseMove, e); }
    void mouseUp(host::ui::MouseEvent& e) override { handle(EventKind::MouseUp, e); }
    void mouseRightDown(host::ui::MouseEvent& e) override { handle(EventKind::MouseRightDown, e); }
    void mouseRightUp(host::ui::MouseEvent& e) override { handle(EventKind::MouseRightUp, e); }
    void mouseEnter(host::ui::MouseEvent& e) override { handle(EventKind::MouseEnter, e); }
    void mouseExit(host::ui::MouseEvent& e) override { handle(EventKind::MouseExit, e); }
    void mouseClick(host::ui::MouseEvent& e) override { handle(EventKind::MouseClick, e); }
    void keyChar(host::ui::KeyEvent& e) override { handle(EventKind::KeyChar, e); }
    void keyPhysical(host::ui::KeyEvent& e) override { handle(EventKind::KeyPhysical, e); }
    void menuAction(host::ui::MenuEvent& e) override { handle(EventKind::MenuAction, e); }
    void pushButton(Event& e) override { handle(EventKind::PushButton, e); }
    void timer(host::ui::TimerEvent& e) override { handle(EventKind::Timer, e); }

private:
    // Logs the call first and acts afterwards, so events raised inside an action appear after the
    // one that caused them. A call in the pre-filter phase runs the same action as a normal one; a
    // script that cares must ask isPreFilter itself.
    void handle(EventKind kind, Event& e) {
        if (script.log != nullptr) {
            script.log->push_back(label() + "." + host::ui::eventName(kind) +
                                  (e.isPreFilter() ? "(pre)" : ""));
        }
        auto it = script.on.find(kind);
        if (it == script.on.end()) {
            // Only an event without an action is passed on here. A scripted event goes no further
            // up unless the action passes it, so a script can change which containers appear in
            // the log.
            e.passEvent();
        } else {
            it->second(*this, e);
        }
    }
    // The form's name is empty, so it logs as "form"; any other probe without a name would log the
    // same way. The this-> is needed because the base class depends on the template parameter.
    std::string label() const { return this->name().empty() ? "form" : this->name(); }
};

// The text given to the base constructor is not the object's name: name() stays empty, and the log
// shows "form".
class ProbeForm : public Probe<host::ui::Form> {
public:
    ProbeForm() : Probe<host::ui::Form>("Probe") {}
};

// Every object of the form built from `rows` as a probe of its kind, logging into `log`.
template <class F = ProbeForm> std::unique_ptr<F> makeForm(std::vector<host::ui::LayoutRow> rows) {
    using host::ui::Kind;
    // The rows were taken by value, so filling in the factories leaves the caller's rows as they
    // were.
    for (host::ui::LayoutRow& row : rows) {
        // A row that brings its own factory keeps it, which lets a test place a class of its own
        // among the probes.
        if (row.make) {
            continue;
        }
        switch (row.kind) {
        case Kind::Page:
            // This stores a factory, not an object; the objects are made when the form is built
            // from the rows.
            row.make = host::ui::make<Probe<host::ui::Page>>();
            break;
        case Kind::Box:
            row.make = host::ui::make<Probe<host::ui::Box>>();
            break;
        case Kind::Field:
            row.make = host::ui::make<Probe<host::ui::Field>>();
            break;
        case Kind::List:
            row.make = host::ui::make<Probe<host::ui::List>>();
            break;
        case Kind::Button:
            row.make = host::ui::make<Probe<host::ui::Button>>();
            break;
        case Kind::BitmapButton:
            row.make = host::ui::make<Probe<host::ui::BitmapButton>>();
            break;
        case Kind::Bitmap:
            row.make = host::ui::make<Probe<host::ui::Bitmap>>();
            break;
        case Kind::Text:
            row.make = host::ui::make<Probe<host::ui::Text>>();
            break;
        // The form is created below and not from a row, so this kind gets no factory.
        case Kind::Form:
            break;
        }
    }
    auto form = std::make_unique<F>();
    form->build(rows);
    return form;
}

// The script of an object of a probe form (the form itself for "").
inline Script& scriptOf(host::ui::Form& form, const std::string& name) {
    // An unknown name gives null, every cast of null gives null, and the function ends in the
    // exception below. A misspelt name in a test thus fails at once with the name in the message.
    host::ui::Object* o = name.empty() ? &form : form.find(name);
    // Each Probe<...> is a type of its own, and no common base gives access to the script, so
    // every kind is tried in turn. A new kind needs a case in makeForm and a cast here. At most
    // one cast can match, so their order does not matter.
    if (auto* p = dynamic_cast<Probe<host::ui::Page>*>(o))
        return p->script;
    if (auto* p = dynamic_cast<Probe<host::ui::Box>*>(o))
        return p->script;
    if (auto* p = dynamic_cast<Probe<host::ui::Field>*>(o))
        return p->script;
    if (auto* p = dynamic_cast<Probe<host::ui::List>*>(o))
        return p->script;
    if (auto* p = dynamic_cast<Probe<host::ui::Button>*>(o))
        return p->script;
    if (auto* p = dynamic_cast<Probe<host::ui::BitmapButton>*>(o))
        return p->script;
    if (auto* p = dynamic_cast<Probe<host::ui::Bitmap>*>(o))
        return p->script;
    if (auto* p = dynamic_cast<Probe<host::ui::Text>*>(o))
        return p->script;
    if (auto* p = dynamic_cast<ProbeForm*>(o))
        return p->script;
    throw std::logic_error("not a probe: " + name);
}

// Points every probe of the form at one log.
inline void logInto(host::ui::Form& form, Log& log) {
    // Only the address is kept, so the log must live as long as events can still reach the probes.
    scriptOf(form, "").log = &log;
    for (host::ui::Object* o : form.objects()) {
        // An empty name would look up the form again, so objects without a name are skipped and
        // log nothing. A named object that is not a probe makes scriptOf throw.
        if (!o->name().empty()) {
            scriptOf(form, o->name()).log = &log;
        }
    }
}

// A small form: page 1 holds a box with an edit field and a list field, a button with a
// caption, and a text; page 2 a field and a button.
inline std::vector<host::ui::LayoutRow> sampleRows() {
    using host::ui::Colour;
    using host::ui::Kind;
    using host::ui::LayoutRow;
    // Positions are relative to the container. lstItems at (30, 30) in fldItems at (150, 600) in
    // boxMain at (150, 150) therefore lies at (330, 780) on the form.
    auto row = [](Kind kind, std::string name, std::string container, int x, int y, int w, int h) {
        LayoutRow r = host::ui::placedRow(kind, std::move(name), std::move(container), x, y, w, h);
        r.colour = Colour::of(host::ui::LightGray);
        return r;
    };
    // A container has to come before the rows that name it, because adding a row with an unknown
    // container throws. Tests also depend on these names and sizes.
    std::vector<LayoutRow> rows{
        row(Kind::Page, "pgOne", "", 0, 0, 6000, 3000),
        row(Kind::Box, "boxMain", "pgOne", 150, 150, 5700, 2700),
        row(Kind::Field, "fldName", "boxMain", 150, 150, 2400, 300),
        row(Kind::Field, "fldItems", "boxMain", 150, 600, 2400, 1500),
        row(Kind::List, "lstItems", "fldItems", 30, 30, 2340, 1440),
        row(Kind::Button, "btnGo", "boxMain", 3000, 150, 1500, 450),
        row(Kind::Text, "txtGo", "btnGo", 150, 90, 1200, 270),
        row(Kind::Text, "txtInfo", "boxMain", 3000, 900, 2400, 300),
        row(Kind::Page, "pgTwo", "", 0, 0, 6000, 3000),
        row(Kind::Field, "fldOther", "pgTwo", 300, 300, 2400, 300),
        row(Kind::Button, "btnBack", "pgTwo", 300, 900, 1500, 450),
    };
    // These indices count the rows above from 0: 6 is txtGo and 7 is txtInfo. A row inserted
    // before them shifts both.
    rows[6].text = "Go";
    rows[6].hotKeyIndex = 0;
    rows[7].text = "Information";
    return rows;
}

} // namespace probe
