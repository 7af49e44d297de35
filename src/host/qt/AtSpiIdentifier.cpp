// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/qt/AtSpiIdentifier.h"

#include <QtGlobal>

#if QT_VERSION < QT_VERSION_CHECK(6, 7, 0)

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QTimer>

namespace host::qt {

namespace {

// Where Qt's bridge keeps its adaptor: the connection it opens to the accessibility bus, and
// the path under which every accessible object of the application lies.
const char* const BridgeConnection = "a11y";
const char* const AccessiblePath = "/org/a11y/atspi/accessible";
const char* const AccessibleInterface = "org.a11y.atspi.Accessible";
const char* const IdentifierProperty = "AccessibleId";

bool isPropertiesCall(const QDBusMessage& message) {
    return message.type() == QDBusMessage::MethodCallMessage &&
           message.interface() == QLatin1String("org.freedesktop.DBus.Properties");
}

bool asksTheIdentifier(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    return isPropertiesCall(message) && message.member() == QLatin1String("Get") &&
           arguments.size() == 2 &&
           arguments.at(0).toString() == QLatin1String(AccessibleInterface) &&
           arguments.at(1).toString() == QLatin1String(IdentifierProperty);
}

// Qt's adaptor reads an interface and a property name from every Properties call and reads
// past the end of one that carries less (GetAll names only the interface): the process dies.
bool wouldCrashTheBridge(const QDBusMessage& message) {
    return isPropertiesCall(message) && message.arguments().size() < 2;
}

// The object a path of the bridge stands for: ".../root" is the application, every other
// path ends in the object's accessible id.
QObject* objectAt(const QString& path) {
    const QString last = path.section(QLatin1Char('/'), -1);
    bool isNumber = false;
    const QAccessible::Id id = last.toUInt(&isNumber);
    QAccessibleInterface* node = last == QLatin1String("root")
                                     ? QAccessible::queryAccessibleInterface(qApp)
                                     : (isNumber ? QAccessible::accessibleInterface(id) : nullptr);
    return node != nullptr && node->isValid() ? node->object() : nullptr;
}

class IdentifyingAdaptor : public QDBusVirtualObject {
public:
    // A child of Qt's adaptor, so that it goes when the bridge tears its adaptor down.
    explicit IdentifyingAdaptor(QDBusVirtualObject* bridge)
        : QDBusVirtualObject(bridge), bridge_(bridge) {}

    QString introspect(const QString& path) const override {
        QString xml = bridge_->introspect(path);
        const QString opening =
            QStringLiteral("<interface name=\"%1\">").arg(QLatin1String(AccessibleInterface));
        const qsizetype at = xml.indexOf(opening);
        if (at >= 0) {
            xml.insert(at + opening.size(),
                       QStringLiteral("\n    <property access=\"read\" type=\"s\" name=\"%1\"/>")
                           .arg(QLatin1String(IdentifierProperty)));
        }
        return xml;
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (wouldCrashTheBridge(message)) {
            return connection.send(message.createErrorReply(
                QDBusError::NotSupported,
                QStringLiteral("Only Get and Set of one property are answered here")));
        }
        if (asksTheIdentifier(message)) {
            if (const QObject* object = objectAt(message.path())) {
                return connection.send(
                    message.createReply(QVariant::fromValue(QDBusVariant(object->objectName()))));
            }
        }
        return bridge_->handleMessage(message, connection);
    }

private:
    QDBusVirtualObject* bridge_;
};

void wrapTheBridge() {
    QDBusConnection bus{QLatin1String(BridgeConnection)};
    if (!bus.isConnected()) {
        return;
    }
    auto* bridge = qobject_cast<QDBusVirtualObject*>(bus.objectRegisteredAt(AccessiblePath));
    if (bridge == nullptr || dynamic_cast<IdentifyingAdaptor*>(bridge) != nullptr) {
        return;
    }
    bus.unregisterObject(AccessiblePath);
    auto* wrapper = new IdentifyingAdaptor(bridge);
    if (!bus.registerVirtualObject(AccessiblePath, wrapper, QDBusConnection::SubPath)) {
        delete wrapper;
        bus.registerVirtualObject(AccessiblePath, bridge, QDBusConnection::SubPath);
    }
}

// Qt turns accessibility on just before its bridge puts the adaptor on the bus, in the same
// call; the wrapping waits for the event loop, when the adaptor is there.
class BridgeWatch : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override {
        if (active) {
            QTimer::singleShot(0, qApp, wrapTheBridge);
        }
    }
};

} // namespace

void answerAccessibleIdentifiers() {
    static BridgeWatch watch;
    static const bool installed = [] {
        QAccessible::installActivationObserver(&watch);
        if (QAccessible::isActive()) {
            watch.accessibilityActiveChanged(true);
        }
        return true;
    }();
    (void)installed;
}

} // namespace host::qt

#else

namespace host::qt {

void answerAccessibleIdentifiers() {}

} // namespace host::qt

#endif
