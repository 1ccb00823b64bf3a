/*
 * Sends notification and screen saver requests over the session bus and brings clicks back to the
 * callers' functions. notify stores the function under the caller's key before an asynchronous
 * send; the reply later brings the service's own id, and two hashes pair that id with the key. A
 * click arrives as an id, is traced to its key and runs the function once. keepAwake stands apart:
 * its hold on the screen is a cookie, where 0 means no hold.
 */
#include "runtime/media/DesktopBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>

#include "runtime/system/Log.h"

namespace rt {

namespace {
const QString notifyService = QStringLiteral("org.freedesktop.Notifications");
const QString notifyPath = QStringLiteral("/org/freedesktop/Notifications");
const QString screenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString screenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
// A call that the session does not answer within this time is given up on.
constexpr int busTimeoutMs = 1000;

// Asks the bus, waiting for its answer, whether the name has an owner at this moment. No
// connection, no bus interface and a failed reply all count as no.
bool serviceAnswers(const QString& service) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()) return false;
    const QDBusReply<bool> reply = bus.interface()->isServiceRegistered(service);
    return reply.isValid() && reply.value();
}
}  // namespace

DesktopBus& DesktopBus::instance() {
    static DesktopBus* bus = new DesktopBus();  // lives as long as the program
    return *bus;
}

DesktopBus::DesktopBus() = default;

bool DesktopBus::notificationsReachable() {
    // The first call decides for the rest of the run. The click signal is connected in the same
    // branch, so the slot is attached once and not once per notification.
    if (!checkedNotifications_) {
        checkedNotifications_ = true;
        notificationsOk_ = serviceAnswers(notifyService);
        if (notificationsOk_) {
            QDBusConnection::sessionBus().connect(notifyService, notifyPath, notifyService, QStringLiteral("ActionInvoked"),
                                                  this, SLOT(actionInvoked(uint, QString)));
        } else {
            trace(QStringLiteral("no desktop notification service: notifications stay inside the application"));
        }
    }
    return notificationsOk_;
}

bool DesktopBus::notify(int key, const QString& title, const QString& message, const QString& action,
                        std::function<void()> clicked) {
    if (!notificationsReachable()) return false;
    // A key has at most one notification on show, so the earlier one is closed before its id is
    // overwritten.
    withdraw(key);
    QDBusMessage call = QDBusMessage::createMethodCall(notifyService, notifyPath, notifyService, QStringLiteral("Notify"));
    // Actions travel as pairs of identifier and label; "default" is the one raised by a click on
    // the notification itself. An empty action with the title "Hi" gives {"default", "Hi"}.
    const QStringList actions = {QStringLiteral("default"), action.isEmpty() ? title : action};
    // Order and types must match the Notify signature, hence the explicit uint and int: 0 replaces
    // no earlier notification, -1 leaves the display time to the service.
    call << QCoreApplication::applicationName() << uint(0) << QString() << title << message << actions
         << QVariantMap() << int(-1);
    clicked_.insert(key, std::move(clicked));
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, busTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, key](QDBusPendingCallWatcher* w) {
        const QDBusPendingReply<uint> reply = *w;
        w->deleteLater();
        // No entry here means that the key was withdrawn while the call was under way.
        if (reply.isError() || !clicked_.contains(key)) return;
        keysById_.insert(reply.value(), key);
        idsByKey_.insert(key, reply.value());
    });
    return true;
}

void DesktopBus::withdraw(int key) {
    clicked_.remove(key);
    // take answers 0 for a key without an id, and the service never hands out 0 as an id.
    const uint id = idsByKey_.take(key);
    if (id == 0) return;
    keysById_.remove(id);
    QDBusMessage call = QDBusMessage::createMethodCall(notifyService, notifyPath, notifyService,
                                                       QStringLiteral("CloseNotification"));
    call << id;
    QDBusConnection::sessionBus().asyncCall(call, busTimeoutMs);
}

void DesktopBus::actionInvoked(uint id, const QString&) {
    const int key = keysById_.take(id);
    idsByKey_.remove(key);
    // The function is taken out before it runs, so it may itself call notify with the same key.
    std::function<void()> f = clicked_.take(key);
    if (f) f();
}

void DesktopBus::keepAwake(bool on) {
    if (on == keepsAwake()) return;
    if (!serviceAnswers(screenSaverService)) {
        if (!toldNoScreenSaver_) trace(QStringLiteral("no desktop screen saver service: the screen may blank as it will"));
        toldNoScreenSaver_ = true;
        return;
    }
    QDBusMessage call;
    if (on) {
        call = QDBusMessage::createMethodCall(screenSaverService, screenSaverPath, screenSaverService, QStringLiteral("Inhibit"));
        call << QCoreApplication::applicationName() << QStringLiteral("playing a video");
        // This call waits, because the cookie in the reply is needed to end the hold later. On
        // failure the cookie stays 0 and the next keepAwake(true) tries again.
        const QDBusReply<uint> reply = QDBusConnection::sessionBus().call(call, QDBus::Block, busTimeoutMs);
        if (reply.isValid()) inhibitCookie_ = reply.value();
    } else {
        call = QDBusMessage::createMethodCall(screenSaverService, screenSaverPath, screenSaverService, QStringLiteral("UnInhibit"));
        call << inhibitCookie_;
        QDBusConnection::sessionBus().asyncCall(call, busTimeoutMs);
        inhibitCookie_ = 0;
    }
}

}  // namespace rt
