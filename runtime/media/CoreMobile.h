#pragma once
// The notification extension: local notifications scheduled by id, kept in a table inside the
// application and fired by the runtime's clock at their time.
//
//   CoreMobile::create();
//   CoreMobile::mobile()->registerForNotifications();
//   CoreMobile::mobile()->addEventListener(CMLocalNotificationEvent::LOCAL_NOTIFICATION_RECEIVED, ...);
//   CoreMobile::mobile()->scheduleLocalNotification(20035, fireDate.time() / 1000, title, text,
//                                                   action, extra, 1);
//
// A notification that falls due while the application is in front is not shown: the application
// hears LOCAL_NOTIFICATION_RECEIVED with its extra. One that falls due while the application is
// in the background is shown through the desktop's notification service where one answers (after
// registerForNotifications) and waits among the delivered ones; when the user opens it the
// application comes to the front and hears RESUMED_FROM_LOCAL_NOTIFICATION with its extra. A
// notification scheduled with the id of a pending one replaces it. The application's badge
// becomes the number of the last notification that fell due.
#include <QList>

#include "runtime/events/EventDispatcher.h"
#include "runtime/time/Clock.h"

namespace rt {

class CoreMobile : public EventDispatcher {
    RT_OBJECT("rt.ext::CoreMobile")
public:
    /// Makes the one instance (a later call hands back the same) and answers it.
    static CoreMobile* create();
    /// The instance, null before create().
    static CoreMobile* mobile();

    void registerForNotifications();
    bool registered() const { return registered_; }
    /// `fireTime` in seconds since 1970; one in the past falls due at once (after this call).
    void scheduleLocalNotification(int id, double fireTime, const QString& title, const QString& message,
                                   const QString& action, const Value& extra, unsigned badge,
                                   const QString& sound = QString(), const QString& last = QString());
    /// Removes the notification with this id, pending or delivered; an unknown id is fine.
    void cancelLocalNotification(int id);
    void cancelAllLocalNotifications();
    unsigned applicationBadge() const { return badge_; }

    // ---- the table (tests and tools) ---------------------------------------------------------------

    struct Notification {
        int id = 0;
        double fireTime = 0;  // seconds since 1970
        QString title;
        QString message;
        QString action;
        Value extra;
        unsigned badge = 0;
        QString sound;
    };
    /// Not fallen due yet, soonest first.
    QList<Notification> pendingNotifications() const;
    /// Fallen due while the application was in the background and not opened yet.
    QList<Notification> deliveredNotifications() const;
    /// The user opens a delivered notification (the window's click does the same); false when
    /// none with this id was delivered.
    bool tap(int id);

private:
    struct Entry {
        Notification n;
        Clock::Id timer = 0;
    };
    CoreMobile() = default;
    void fire(int id);

    QList<Entry> pending_;
    QList<Notification> delivered_;
    bool registered_ = false;
    unsigned badge_ = 0;
};

}  // namespace rt
