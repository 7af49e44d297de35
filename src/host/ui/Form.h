// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The form: a window of pages, built from a layout table. A form with behaviour of its own
// (pre-filter handlers, form-level methods and variables) derives from Form.

#include "host/ui/Layout.h"
#include "host/ui/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace host::ui {

class FormView;
class Dispatcher;

class Form : public Object {
public:
    explicit Form(std::string title);
    ~Form() override;

    const std::string& title() const { return title_; }

    // Adds the objects of the rows in order; a row's container must come before it. Then each
    // new object's built() runs. Throws std::invalid_argument for an unknown container, a
    // duplicate name or a factory that builds an object of another kind.
    void build(const std::vector<LayoutRow>& rows);
    Object& add(const LayoutRow& row);
    void setEditArea(const EditAreaRow& row);
    // Every object of the form in the order added.
    const std::vector<Object*>& objects() const { return objects_; }

    // Pages count from 1.
    int pageCount() const { return static_cast<int>(pages_.size()); }
    Page* pageNumber(int number) const;
    Page* currentPage() const { return currentPage_; }
    int currentPageNumber() const;
    // Shows that page and moves the focus onto it (not a UserMove); false when refused.
    bool moveToPage(int number);

    // The object that has the focus (nullptr before the form opens).
    Object* focused() const { return active_; }

    using Object::setPosition;
    // The window's outer rectangle, frame, border and caption included.
    Rect getPosition() const override;
    void setPosition(Rect rect) override;
    // The size of the page area (the largest page).
    Point pageAreaSize() const;

    // Ends the form: its window closes, its timers stop and it takes no more events.
    void close();
    bool isOpen() const { return state_ == State::Open; }
    bool isClosed() const { return state_ == State::Closed; }
    // The form's window comes to the front with the focus.
    void bringToTop();

    // The deepest object shown at a point of the page area; nullptr where there is none.
    Object* objectAt(Point formPoint) const;

    FormView* view() const { return view_; }
    void setView(FormView* view) { view_ = view; }
    // Hears every change that the view hears, as it happens, beside the view: a caller that
    // reports the form elsewhere (the export's progress line). Empty: nobody.
    using ChangeListener = std::function<void(const Object&, Change)>;
    void setChangeListener(ChangeListener listener) { changeListener_ = std::move(listener); }
    Runtime* runtimeIfOpen() const { return runtime_; }

private:
    friend class Object;
    friend class Runtime;
    friend class Dispatcher;
    enum class State { Built, Opening, Open, Closed };

    std::string title_;
    std::vector<std::unique_ptr<Object>> owned_;
    std::vector<Object*> objects_;
    std::vector<Page*> pages_;
    Page* currentPage_ = nullptr;
    Object* active_ = nullptr;
    Rect outerRect_;
    bool outerRectSet_ = false;
    State state_ = State::Built;
    FormView* view_ = nullptr;
    ChangeListener changeListener_;
    Runtime* runtime_ = nullptr;
};

// A form variable, bound to the form of the object that attaches it.
class FormRef {
public:
    void attach(const Object& self) { form_ = &self.form(); }
    bool isAssigned() const { return form_ != nullptr; }
    Form* operator->() const { return form_; }
    Form& operator*() const { return *form_; }

private:
    Form* form_ = nullptr;
};

} // namespace host::ui
