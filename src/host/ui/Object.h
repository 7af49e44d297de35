// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A named object of a form. An object with behaviour is a class deriving from its kind (Box,
// Field, ...): its handlers override the virtual event functions below, its custom methods are
// member functions and its variables are members. A base handler passes the event on to the
// container, so a handler that is not overridden counts as no handler at all.

#include "host/ui/Event.h"
#include "host/ui/Types.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace host::ui {

class Form;
class Page;
class Runtime;
class Dispatcher;
struct LayoutRow;

// What changed on an object, for the view that shows it.
enum class Change { Geometry, Visible, Look, Value, Items, Selection, EditText, RasterOp, Text };

class Object {
public:
    explicit Object(Kind kind);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Kind kind() const { return kind_; }
    const std::string& name() const { return name_; }
    Object* container() const { return container_; }
    const std::vector<Object*>& contents() const { return contents_; }
    // The form that holds this object (the form itself for a form).
    Form& form() const;
    // The page that holds this object; nullptr for the form.
    Page* page() const;
    // True when this object is `other` or lies inside it.
    bool isWithin(const Object& other) const;

    // Objects are found by bare name anywhere in the form, without regard to case.
    Object* find(std::string_view name) const;
    // As find, for an object that must exist and be of class T (std::logic_error otherwise).
    template <class T = Object> T& get(std::string_view name) const {
        Object* found = find(name);
        auto* typed = dynamic_cast<T*>(found);
        if (typed == nullptr) {
            throw std::logic_error(std::string(found ? "wrong class for object " : "no object ") +
                                   std::string(name));
        }
        return *typed;
    }
    // The nearest container of class T: an object inside a box reaches its box
    // (std::logic_error when there is none).
    template <class T> T& enclosing() const {
        for (Object* o = container(); o != nullptr; o = o->container()) {
            if (auto* typed = dynamic_cast<T*>(o)) {
                return *typed;
            }
        }
        throw std::logic_error("no container of the requested class around " + name());
    }
    // The form as its own class, to reach form-level methods and variables.
    template <class T> T& formAs() const {
        auto* typed = dynamic_cast<T*>(&form());
        if (typed == nullptr) {
            throw std::logic_error("the form is not of the requested class");
        }
        return *typed;
    }

    // Geometry in twips: position in the container, size. For the form: its window's outer
    // rectangle, frame and caption included.
    virtual Rect getPosition() const;
    virtual void setPosition(Rect rect);
    void setPosition(int32_t x, int32_t y, int32_t w, int32_t h) { setPosition(Rect{x, y, w, h}); }
    Point size() const;
    // Keeps the top-left corner.
    void setSize(Point size);
    // The rectangle in the coordinates of the form's page area.
    Rect formRect() const;

    bool visible() const { return visible_; }
    void setVisible(bool visible);
    // Visible, inside visible containers, on the page shown.
    bool isShowing() const;

    const Colour& colour() const { return colour_; }
    void setColour(Colour colour);
    const Frame& frame() const { return frame_; }
    void setFrame(Frame frame);
    const Font& font() const { return font_; }
    void setFont(Font font);
    Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment alignment);
    // Index into the text of the underlined hot-key letter; -1 for none.
    int hotKeyIndex() const { return hotKeyIndex_; }
    void setHotKeyIndex(int index);
    const std::string& image() const { return image_; }
    void setImage(std::string image);
    RasterOperation rasterOperation() const { return rasterOperation_; }
    void setRasterOperation(RasterOperation operation);
    // The name that assistive technology reads for an object whose caption does not lie inside
    // it (a list beside its caption, a button with an image only); "" for the others.
    const std::string& label() const { return label_; }

    // The object's value: a field's value, a text's text, a list's current item.
    virtual std::string value() const { return {}; }
    virtual void setValue(const std::string& value);

    // Focus: moves the focus here (departure protocol, not a UserMove) and brings the page to
    // the front. False when the move was refused.
    bool moveTo();
    // The object that has the focus.
    Object* active() const;
    // Whether the focus can rest here (fields and buttons).
    virtual bool isTabStop() const { return false; }
    // The key that clicks the object ("Alt+X"), for assistive technology; the first one given
    // stays. Without one, the underlined letter of its caption gives it.
    void setKeyBinding(const std::string& keys) {
        if (keyBinding_.empty()) {
            keyBinding_ = keys;
        }
    }
    std::string keyBinding() const;
    // Whether the mouse is over this object.
    bool hasMouse() const;
    // Sends a mouseClick event to this object: it pushes a button or focuses a field.
    void mouseClick();

    // One timer per object; a tick arrives as the timer event between handlers or in sleep.
    void setTimer(int32_t milliseconds, Ticks repeat = Ticks::Repeatedly);
    void killTimer();
    bool hasTimer() const;

    // Host services for handlers.
    Runtime& runtime() const;
    void message(const std::string& text) const;
    void msgStop(const std::string& title, const std::string& text) const;
    void msgInfo(const std::string& title, const std::string& text) const;
    void beep() const;
    void announce(const std::string& text) const;
    void setMouseShape(MouseShape shape) const;
    void delayScreenUpdates(bool hold) const;
    // No argument: yield to the host; with milliseconds: pause. Repaints and ticks run.
    void sleep(int32_t milliseconds = 0) const;

    // Called once every row of the form's layout is built, in the order of the rows: an object
    // looks up the objects it works with here and keeps typed references, so that a name that
    // is missing fails the building of the form, not a handler that runs later.
    virtual void built() {}

    // Event handlers. The base versions pass the event on.
    virtual void open(Event& event) { event.passEvent(); }
    virtual void arrive(MoveEvent& event) { event.passEvent(); }
    virtual void canDepart(MoveEvent& event) { event.passEvent(); }
    virtual void changeValue(ValueEvent& event) { event.passEvent(); }
    virtual void mouseDown(MouseEvent& event) { event.passEvent(); }
    virtual void mouseMove(MouseEvent& event) { event.passEvent(); }
    virtual void mouseUp(MouseEvent& event) { event.passEvent(); }
    virtual void mouseRightDown(MouseEvent& event) { event.passEvent(); }
    virtual void mouseRightUp(MouseEvent& event) { event.passEvent(); }
    virtual void mouseEnter(MouseEvent& event) { event.passEvent(); }
    virtual void mouseExit(MouseEvent& event) { event.passEvent(); }
    virtual void mouseClick(MouseEvent& event) { event.passEvent(); }
    virtual void keyChar(KeyEvent& event) { event.passEvent(); }
    virtual void keyPhysical(KeyEvent& event) { event.passEvent(); }
    virtual void menuAction(MenuEvent& event) { event.passEvent(); }
    virtual void pushButton(Event& event) { event.passEvent(); }
    virtual void timer(TimerEvent& event) { event.passEvent(); }

protected:
    void notify(Change change);

private:
    friend class Form;

    Kind kind_;
    std::string name_;
    Object* container_ = nullptr;
    Form* form_ = nullptr;
    std::vector<Object*> contents_;
    Rect rect_;
    bool visible_ = true;
    Colour colour_ = Colour::none();
    Frame frame_;
    Font font_;
    Alignment alignment_ = Alignment::Left;
    int hotKeyIndex_ = -1;
    std::string image_;
    RasterOperation rasterOperation_ = SourceCopy;
    std::string label_;
    std::string keyBinding_;
};

class Page : public Object {
public:
    Page() : Object(Kind::Page) {}
    // Pages count from 1 in the order they were added.
    int number() const;
};

class Box : public Object {
public:
    Box() : Object(Kind::Box) {}
};

class List : public Object {
public:
    List() : Object(Kind::List) {}

    // Items count from 1.
    int32_t count() const { return static_cast<int32_t>(items_.size()); }
    // A smaller count drops the last items (0 empties); a larger one adds blank items.
    void setCount(int32_t count);
    // The current position; it may lie outside 1..count, where the value reads blank.
    int32_t selection() const { return selection_; }
    void setSelection(int32_t position);
    // The item at the current position.
    std::string value() const override;
    // Replaces the current item; at count + 1 appends; "" erases the current item and the later
    // items close up (the position then stays, within the shorter list).
    void setValue(const std::string& value) override;
    const std::vector<std::string>& items() const { return items_; }

    // The position the view shows as current, taken without an event (the list widget's own
    // selection follows the mouse and the keys).
    void takeSelectionFromView(int32_t position);

private:
    std::vector<std::string> items_;
    int32_t selection_ = 0;
};

class Field : public Object {
public:
    Field() : Object(Kind::Field) {}
    bool isTabStop() const override { return true; }

    // The committed value; for a field shown as a list, the list's current item.
    std::string value() const override;
    // Sets the value without a changeValue event; any edit in progress is dropped.
    void setValue(const std::string& value) override;
    // The list inside, when the field is shown as a list.
    List* list() const;

    // The text in the edit area, which differs from the value while an edit is not committed.
    const std::string& editText() const { return editText_; }
    bool isEdited() const { return editText_ != value_; }
    // The user's typing, taken without an event (the edit widget's own editing).
    void takeEditFromView(const std::string& text);
    void setEditText(const std::string& text);
    // Commits the edit text as the value (the default of changeValue).
    void commit(const std::string& value);

    // Where the edit area lies inside the field, and its look; by default the whole field.
    Rect editArea() const;
    void setEditArea(Rect area, Colour colour, Frame frame);
    bool hasEditArea() const { return hasEditArea_; }
    const Colour& editColour() const { return editColour_; }
    const Frame& editFrame() const { return editFrame_; }

private:
    std::string value_;
    std::string editText_;
    bool hasEditArea_ = false;
    Rect editArea_;
    Colour editColour_ = Colour::of(White);
    Frame editFrame_{FrameStyle::Sunken, TwipsPerPixel};
};

class Button : public Object {
public:
    Button() : Object(Kind::Button) {}
    bool isTabStop() const override { return true; }
};

class BitmapButton : public Object {
public:
    BitmapButton() : Object(Kind::BitmapButton) {}
};

class Bitmap : public Object {
public:
    Bitmap() : Object(Kind::Bitmap) {}
};

// A label, or a read-only text view that scrolls where its text is taller than the object.
class Text : public Object {
public:
    Text() : Object(Kind::Text) {}
    std::string value() const override { return text_; }
    void setValue(const std::string& value) override;
    // Formatted text; its plain form (paragraphs joined by line feeds) becomes the value.
    const RichText& richText() const { return richText_; }
    void setRichText(RichText text);
    bool isRich() const { return !richText_.empty(); }
    // A text read with the keys takes the focus.
    bool isTabStop() const override { return readByKeys_; }
    bool isReadByKeys() const { return readByKeys_; }

private:
    friend class Form;
    std::string text_;
    RichText richText_;
    bool readByKeys_ = false;
};

// A reference to an object of the form, bound with attach.
class UIObject {
public:
    UIObject() = default;
    explicit UIObject(Object& object) : object_(&object) {}
    // Binds to the object of that name in the form of `context`; false when there is none.
    bool attach(const Object& context, std::string_view name);
    void attach(Object& object) { object_ = &object; }
    bool isAssigned() const { return object_ != nullptr; }
    Object* get() const { return object_; }
    Object* operator->() const;
    Object& operator*() const { return *operator->(); }

private:
    Object* object_ = nullptr;
};

// The host application, whose main window holds the forms.
class Application {
public:
    explicit Application(const Object& context) : runtime_(&context.runtime()) {}
    explicit Application(Runtime& runtime) : runtime_(&runtime) {}
    // The host's main window comes to the front with the focus.
    void bringToTop();

private:
    Runtime* runtime_;
};

} // namespace host::ui
