#pragma once
// The desktop session's services over D-Bus: showing a notification (and hearing that the user
// clicked it), and keeping the screen awake. Where no session bus or no such service answers,
// each says so once in the log and does nothing; the application goes on without them.
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

namespace rt {

class DesktopBus : public QObject {
    Q_OBJECT
public:
    static DesktopBus& instance();

    /// Shows a notification; `clicked` runs when the user clicks it or its action. Answers false
    /// when no notification service can be reached.
    bool notify(int key, const QString& title, const QString& message, const QString& action,
                std::function<void()> clicked);
    /// Takes back a notification shown with that key.
    void withdraw(int key);

    /// Keeps the screen from blanking (true) or lets it again (false).
    void keepAwake(bool on);
    bool keepsAwake() const { return inhibitCookie_ != 0; }

private Q_SLOTS:
    void actionInvoked(uint id, const QString& actionKey);

private:
    DesktopBus();
    bool notificationsReachable();

    bool checkedNotifications_ = false;
    bool notificationsOk_ = false;
    bool toldNoScreenSaver_ = false;
    uint inhibitCookie_ = 0;
    QHash<uint, int> keysById_;
    QHash<int, uint> idsByKey_;
    QHash<int, std::function<void()>> clicked_;
};

}  // namespace rt
