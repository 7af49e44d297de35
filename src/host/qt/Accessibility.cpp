// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/qt/Accessibility.h"

#include "host/qt/AtSpiIdentifier.h"
#include "host/qt/Widgets.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QVariant>

namespace host::qt {

using host::ui::Kind;
using host::ui::Object;

namespace {

const char* const ValueTextProperty = "hostValueText";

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

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ValueInterface ? static_cast<QAccessibleValueInterface*>(this)
                                                   : QAccessibleWidget::interface_cast(type);
    }
    QVariant currentValue() const override {
        const auto* shown = dynamic_cast<const TextWidget*>(text_.data());
        if (shown == nullptr) {
            return 0;
        }
        static const QRegularExpression number("^\\s*(\\d+)");
        const QRegularExpressionMatch match = number.match(shown->document().toPlainText());
        return match.hasMatch() ? match.captured(1).toInt() : 0;
    }
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return 100; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    QPointer<QWidget> text_;
};

QAccessibleInterface* factory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) {
        return nullptr;
    }
    auto* text = widget->property(ValueTextProperty).value<QObject*>();
    return text ? new ValueBox(widget, qobject_cast<QWidget*>(text)) : nullptr;
}

} // namespace

QString accessibleNameOf(const Object& object) {
    if (QString caption = captionInside(object); !caption.isEmpty()) {
        return caption;
    }
    if (!object.label().empty()) {
        return toQString(object.label());
    }
    return object.kind() == Kind::Text ? toQString(object.value()) : QString();
}

QString accessibleDescriptionOf(const Object& object) {
    return object.kind() == Kind::Text && !object.label().empty() ? toQString(object.value())
                                                                  : QString();
}

void showsValueOf(QWidget* box, QWidget* text) {
    box->setProperty(ValueTextProperty, QVariant::fromValue(static_cast<QObject*>(text)));
}

void installAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        answerAccessibleIdentifiers();
        return true;
    }();
    (void)installed;
}

} // namespace host::qt
