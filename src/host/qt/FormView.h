// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Qt view of a form: an MDI child window whose widgets show the form's objects. Every
// input event of those widgets goes to the host's dispatcher first; the widget gets it only
// when the event's default runs.

#include "host/ui/Form.h"
#include "host/ui/Runtime.h"
#include "host/ui/View.h"

#include <QObject>
#include <QPointer>
#include <map>

class QEvent;
class QLineEdit;
class QListWidget;
class QMdiArea;
#include <QMdiSubWindow>
class QPushButton;
class QWidget;

namespace host::qt {

class FramePacer;
class Surface;
class TextWidget;
class ImageWidget;

class FormView : public QObject, public host::ui::FormView {
public:
    FormView(host::ui::Form& form, host::ui::Runtime& runtime, QMdiArea& area, FramePacer& pacer);
    ~FormView() override;

    QMdiSubWindow* window() const { return window_; }
    // The widget that shows an object (nullptr for the form).
    QWidget* widgetOf(const host::ui::Object& object) const;
    // The widget that takes the keys while the object has the focus.
    QWidget* keyWidgetOf(const host::ui::Object& object) const;
    QLineEdit* editOf(const host::ui::Field& field) const;
    QListWidget* listOf(const host::ui::List& list) const;
    TextWidget* textOf(const host::ui::Text& text) const;
    // The page area, in whose coordinates the form's objects lie.
    QWidget* client() const { return client_; }

    void changed(host::ui::Object& object, host::ui::Change what) override;
    void showPage(host::ui::Page& page) override;
    void focus(host::ui::Object& object) override;
    host::ui::Rect outerRect() const override;
    void setOuterRect(host::ui::Rect rect) override;
    void holdUpdates(bool hold) override;
    void yielded() override;
    void bringToTop() override;
    void closeWindow() override;
    void formDestroyed() override;
    std::optional<int32_t> itemAt(const host::ui::List& list,
                                  host::ui::Point formPoint) const override;
    std::optional<host::ui::Point> itemCentre(host::ui::List& list, int32_t position) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Binding {
        QWidget* outer = nullptr; // placed in the container's widget
        QWidget* inner = nullptr; // where the object's contents go
        QWidget* keys = nullptr;  // takes the keys while focused
        QLineEdit* edit = nullptr;
        Surface* editFrame = nullptr;
        QListWidget* list = nullptr;
        TextWidget* text = nullptr;
        ImageWidget* image = nullptr;
        Surface* surface = nullptr;
    };

    void build(host::ui::Object& object, QWidget* parent);
    void watch(QWidget* widget, host::ui::Object& object);
    void applyLook(host::ui::Object& object);
    void applyGeometry(host::ui::Object& object);
    void applyValue(host::ui::Object& object);
    void applyItems(host::ui::List& list);
    // The names and words that assistive technology reads.
    void describe(host::ui::Object& object);
    void applySelection(host::ui::List& list);
    static bool isUserInput(const QEvent& event);
    void keepForLater(QObject* watched, const QEvent& event);
    bool mouseEvent(QObject* watched, QEvent* event, host::ui::Object& object);
    bool keyEvent(QObject* watched, QEvent* event);
    void pass(QObject* receiver, QEvent* event);

    host::ui::Form& form_;
    host::ui::Runtime& runtime_;
    FramePacer& pacer_;
    QPointer<QMdiSubWindow> window_;
    QWidget* client_ = nullptr;
    std::map<const host::ui::Object*, Binding> bindings_;
    std::map<const QObject*, host::ui::Object*> owners_;
    QEvent* passing_ = nullptr;
    bool syncing_ = false;
    bool closing_ = false;
    bool formAlive_ = true;
    host::ui::Rect lastSetRect_;
    bool hasLastSetRect_ = false;
};

} // namespace host::qt
