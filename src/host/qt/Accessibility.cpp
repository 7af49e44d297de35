// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/qt/Accessibility.h"

#include "host/qt/AtSpiIdentifier.h"
#include "host/qt/Widgets.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QVariant>

namespace host::qt {

using host::ui::Kind;
using host::ui::Object;

namespace {

// Gives the host's widgets the accessible interfaces through which Qt answers assistive
// technology. The factory chooses an interface by the marks that other functions here leave on a
// widget, such as this property or a Presser child, and otherwise by the widget's class. Qt keeps
// an interface once it is made, so marks and factory must be in place before anything asks for
// one. The interfaces read words, values and keys afresh at each request, while textChanged and
// showNotice announce that something changed.
const char* const ValueTextProperty = "hostValueText";

// The first unnamed text among the contents is the caption, and the search ends there even if it
// is empty. accessibleNameOf then goes on to the label.
QString captionInside(const Object& object) {
    for (const Object* child : object.contents()) {
        if (child->kind() == Kind::Text && child->name().empty()) {
            return toQString(child->value());
        }
    }
    return {};
}

// A box whose value is the number its text shows, read as a progress bar.
class ValueBox : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    ValueBox(QWidget* box, QWidget* text)
        : QAccessibleWidget(box, QAccessible::ProgressBar), text_(text) {}

    // The cast matters: the value interface is a second base class at its own address, and the
    // caller turns the void pointer straight back into that type.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ValueInterface ? static_cast<QAccessibleValueInterface*>(this)
                                                   : QAccessibleWidget::interface_cast(type);
    }
    QVariant currentValue() const override {
        // The QPointer turns null when the text widget is deleted before its box; the value is
        // then 0.
        const auto* shown = dynamic_cast<const TextWidget*>(text_.data());
        if (shown == nullptr) {
            return 0;
        }
        // Takes the digits at the start, after blanks: " 42 %" gives 42, while "about 42" and "-5"
        // give 0.
        static const QRegularExpression number("^\\s*(\\d+)");
        const QRegularExpressionMatch match = number.match(shown->document().toPlainText());
        return match.hasMatch() ? match.captured(1).toInt() : 0;
    }
    // Assistive technology can read the value but not set it, since it follows the text.
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return 100; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    QPointer<QWidget> text_;
};

// What a press of a host button does, kept on its widget.
class Presser : public QObject {
public:
    // As a child of the widget the Presser is deleted with it, and the factory can find it there
    // by its object name.
    Presser(QWidget* widget, std::function<void()> press, std::function<QString()> keyBinding)
        : QObject(widget), press_(std::move(press)), keyBinding_(std::move(keyBinding)) {
        setObjectName(QStringLiteral("hostPresser"));
    }
    void press() const { press_(); }
    // The key binding is optional: an empty function stands for a button without a hot key.
    QString keyBinding() const { return keyBinding_ ? keyBinding_() : QString(); }

private:
    std::function<void()> press_;
    std::function<QString()> keyBinding_;
};

// A push button or a bitmap button: pressed through the host, with its hot key.
class HostButton : public QAccessibleWidget {
public:
    HostButton(QWidget* widget, const Presser* presser)
        : QAccessibleWidget(widget, QAccessible::Button), presser_(presser) {}

    QStringList actionNames() const override { return {pressAction()}; }
    // Other action names are ignored, as is a press after the Presser is gone.
    void doAction(const QString& name) override {
        if (name == pressAction() && presser_) {
            presser_->press();
        }
    }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Accelerator && presser_ ? presser_->keyBinding()
                                                         : QAccessibleWidget::text(t);
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        const QString keys = presser_ ? presser_->keyBinding() : QString();
        return name == pressAction() && !keys.isEmpty() ? QStringList{keys} : QStringList{};
    }

private:
    QPointer<const Presser> presser_;
};

// A text's words, read by characters, words and lines as a screen reader reads them.
class ReadableText : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ReadableText(TextWidget* text) : QAccessibleWidget(text, QAccessible::StaticText) {}
    using QAccessibleWidget::text; // the text interface's text() does not hide it

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                                  : QAccessibleWidget::interface_cast(type);
    }
    // The end offset is exclusive: in "Hello", 1 to 3 gives "el".
    QString text(int startOffset, int endOffset) const override {
        return words().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(words().size()); }
    // The text has neither selection nor caret. Its offsets are still written, because the caller
    // reads them after the call.
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    // -1 says that no character is known at the point; characterRect likewise gives an empty
    // rectangle.
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    // Reports the whole text as a single run without attributes, so a reader that steps from run
    // to run is done after one.
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    // The cast holds because the constructor accepts nothing but a TextWidget.
    QString words() const { return readableWords(*static_cast<const TextWidget*>(widget())); }
};

// Never drawn; its words stand for as long as it shows to assistive technology.
class NoticeWidget : public QWidget {
public:
    explicit NoticeWidget(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("hostNotice"));
        hide();
    }
    QString words;
    bool standing = false;
};

class Notice : public QAccessibleWidget {
public:
    explicit Notice(NoticeWidget* widget) : QAccessibleWidget(widget, QAccessible::Notification) {}

    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? notice()->words : QString();
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // The widget itself stays hidden, so Qt's own state would call the notice invisible at all
        // times. `standing` decides instead, and showNotice must keep it in step with its events.
        state.invisible = !notice()->standing;
        state.offscreen = false;
        state.focusable = false;
        return state;
    }

private:
    const NoticeWidget* notice() const { return static_cast<const NoticeWidget*>(widget()); }
};

// The order decides when several cases fit: a box marked with a value text comes before a button,
// and a button before a plain text. A null result leaves the object to Qt's other factories and
// its defaults.
QAccessibleInterface* factory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) {
        return nullptr;
    }
    if (auto* text = widget->property(ValueTextProperty).value<QObject*>()) {
        return new ValueBox(widget, qobject_cast<QWidget*>(text));
    }
    // Presser has no Q_OBJECT, so findChild cannot check for its type and goes by the name. No
    // other direct child may be called "hostPresser", or it would be taken for one.
    if (const auto* presser = widget->findChild<const Presser*>(QStringLiteral("hostPresser"),
                                                                Qt::FindDirectChildrenOnly)) {
        return new HostButton(widget, presser);
    }
    if (auto* text = dynamic_cast<TextWidget*>(widget)) {
        return new ReadableText(text);
    }
    if (auto* notice = dynamic_cast<NoticeWidget*>(widget)) {
        return new Notice(notice);
    }
    return nullptr;
}

} // namespace

// Tries the caption, then the label, then a text's own value. Without a caption, a text with label
// "Total" and value "42" is named "Total"; without a label either, it is named "42".
QString accessibleNameOf(const Object& object) {
    if (QString caption = captionInside(object); !caption.isEmpty()) {
        return caption;
    }
    if (!object.label().empty()) {
        return toQString(object.label());
    }
    return object.kind() == Kind::Text ? toQString(object.value()) : QString();
}

// The counterpart of the name: a text's value comes here only when it has a label, so "42" is the
// description of the text labelled "Total".
QString accessibleDescriptionOf(const Object& object) {
    return object.kind() == Kind::Text && !object.label().empty() ? toQString(object.value())
                                                                  : QString();
}

void pressesThroughHost(QWidget* widget, std::function<void()> press,
                        std::function<QString()> keyBinding) {
    // Not a leak: the widget given as parent owns the object. Call this before the widget's
    // accessible interface is first asked for, or the factory's choice is already made.
    new Presser(widget, std::move(press), std::move(keyBinding));
}

void labelEdit(QLineEdit* edit, const QString& name) {
    edit->setAccessibleName(name);
    // Never shown: the caption draws the words; the label only tells whom they name.
    auto* label = new QLabel(name, edit->parentWidget());
    label->setObjectName(QStringLiteral("hostEditLabel"));
    // Keeps a name that contains markup characters from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    // The buddy link is what lets Qt report this label as the one that names the edit.
    label->setBuddy(edit);
    label->hide();
}

// Both the factory and textChanged read this mark: the first makes the box a ValueBox, the second
// announces its value when `text` changes.
void showsValueOf(QWidget* box, QWidget* text) {
    box->setProperty(ValueTextProperty, QVariant::fromValue(static_cast<QObject*>(text)));
}

QString readableWords(const TextWidget& text) {
    return text.document().toPlainText().replace(QChar::LineSeparator, QLatin1Char('\n'));
}

// Call it after the change, with `before` taken by readableWords: words in any other form could
// differ from the new ones although nothing changed.
void textChanged(TextWidget* text, const QString& before) {
    const QString after = readableWords(*text);
    if (after == before) {
        return;
    }
    // Reported as one replacement from offset 0, the whole old text by the whole new one, without
    // working out which part differs.
    QAccessibleTextUpdateEvent words(text, 0, before, after);
    QAccessible::updateAccessibility(&words);
    QWidget* box = text->parentWidget();
    // The box's value is derived from this text, so it has changed too: "41 %" becoming "42 %"
    // also sends the value 42.
    if (box != nullptr && box->property(ValueTextProperty).value<QObject*>() == text) {
        QAccessibleInterface* gauge = QAccessible::queryAccessibleInterface(box);
        if (gauge != nullptr && gauge->valueInterface() != nullptr) {
            QAccessibleValueChangeEvent value(box, gauge->valueInterface()->currentValue());
            QAccessible::updateAccessibility(&value);
        }
    }
}

QWidget* makeNotice(QWidget* window) {
    // Before anything asks for the notice's accessible interface, which Qt then keeps.
    installAccessibility();
    return new NoticeWidget(window);
}

void showNotice(QWidget* notice, const QString& words) {
    auto* shown = dynamic_cast<NoticeWidget*>(notice);
    if (shown == nullptr) {
        return;
    }
    // A screen reader speaks a notification as it comes to show: one still standing goes first.
    if (shown->standing) {
        // The field changes before its event goes out, so that a client which asks for the state
        // in reply finds the notice gone.
        shown->standing = false;
        QAccessibleEvent hidden(notice, QAccessible::ObjectHide);
        QAccessible::updateAccessibility(&hidden);
    }
    shown->words = words;
    // A client that keeps the name it read last would speak the notice before.
    QAccessibleEvent renamed(notice, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    // Set only after the new words are in place, so that whoever reacts to the show event reads
    // these and not the previous ones.
    shown->standing = true;
    QAccessibleEvent showing(notice, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&showing);
}

void installAccessibility() {
    // A static's initializer runs once, so makeNotice can call this for every notice without
    // installing anything twice.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        answerAccessibleIdentifiers();
        return true;
    }();
    (void)installed;
}

} // namespace host::qt
