/*
 * Moves local notifications through two lists: pending ones wait on a clock timer, and fired ones
 * become delivered if the application was not in front. fire() makes that choice, and tap() takes
 * a delivered one out, brings the application forward and sends the resume event. Ids tie timers,
 * lists and desktop messages together, so each list holds at most one entry per id.
 */
#include "runtime/media/CoreMobile.h"

#include <algorithm>

#include "runtime/media/CMLocalNotificationEvent.h"
#include "runtime/media/DesktopBus.h"
#include "runtime/system/Log.h"
#include "runtime/system/NativeApplication.h"

namespace rt {

namespace {
Ref<CoreMobile>& instanceRef() {
    static Ref<CoreMobile> m;
    return m;
}
}  // namespace

CoreMobile* CoreMobile::create() {
    // adopt() takes over the new object's first reference; the static then keeps it for the rest
    // of the program. Until this runs, mobile() gives null.
    if (!instanceRef()) instanceRef() = Ref<CoreMobile>::adopt(new CoreMobile());
    return instanceRef().get();
}

CoreMobile* CoreMobile::mobile() { return instanceRef().get(); }

void CoreMobile::registerForNotifications() { registered_ = true; }

void CoreMobile::scheduleLocalNotification(int id, double fireTime, const QString& title, const QString& message,
                                           const QString& action, const Value& extra, unsigned badge,
                                           const QString& sound, const QString&) {
    // Scheduling an id again replaces its pending entry. The old timer must be cancelled too: it
    // finds its entry by id alone and would fire the new one at the old time.
    for (const Entry& e : pending_)
        if (e.n.id == id) Clock::cancel(e.timer);
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), [id](const Entry& e) { return e.n.id == id; }),
                   pending_.end());

    Entry e;
    e.n = Notification{id, fireTime, title, message, action, extra, badge, sound};
    // fireTime is in seconds, the clock in milliseconds: 100 against a clock of 97500 waits 2500.
    // A time already past gives 0, so it fires as soon as the clock allows.
    const double delay = std::max(0.0, fireTime * 1000.0 - Clock::now());
    e.timer = Clock::schedule(delay, [weak = WeakRef<CoreMobile>(this), id] {
        if (Ref<CoreMobile> m = weak.lock()) m->fire(id);
    });
    pending_.append(e);
    // Soonest first; equal times keep the order in which they were scheduled.
    std::stable_sort(pending_.begin(), pending_.end(),
                     [](const Entry& a, const Entry& b) { return a.n.fireTime < b.n.fireTime; });
}

void CoreMobile::fire(int id) {
    auto it = std::find_if(pending_.begin(), pending_.end(), [id](const Entry& e) { return e.n.id == id; });
    if (it == pending_.end()) return;
    // Copied because erasing invalidates the iterator. The entry leaves the list before the event,
    // so a listener may schedule the same id again.
    const Notification n = it->n;
    pending_.erase(it);
    badge_ = n.badge;
    // Holds the object through the dispatch, in case a listener drops the last other reference.
    Ref<CoreMobile> keep(this);
    if (NativeApplication::nativeApplication()->isActive()) {
        dispatchEvent(make<CMLocalNotificationEvent>(CMLocalNotificationEvent::LOCAL_NOTIFICATION_RECEIVED, false,
                                                     false, n.extra, n.id));
        return;
    }
    delivered_.erase(std::remove_if(delivered_.begin(), delivered_.end(), [id](const Notification& d) { return d.id == id; }),
                     delivered_.end());
    delivered_.append(n);
    // Without registration nothing is shown on the desktop, yet the notification counts as
    // delivered and tap() still works on it.
    if (registered_)
        DesktopBus::instance().notify(n.id, n.title, n.message, n.action, [weak = WeakRef<CoreMobile>(this), id] {
            if (Ref<CoreMobile> m = weak.lock()) m->tap(id);
        });
}

bool CoreMobile::tap(int id) {
    auto it = std::find_if(delivered_.begin(), delivered_.end(), [id](const Notification& d) { return d.id == id; });
    // Removed on the first tap, so a second one finds nothing and gives false.
    if (it == delivered_.end()) return false;
    const Notification n = *it;
    delivered_.erase(it);
    DesktopBus::instance().withdraw(id);
    Ref<CoreMobile> keep(this);
    // Activated first, so listeners run after the application has been asked to the front.
    NativeApplication::nativeApplication()->activate();
    dispatchEvent(make<CMLocalNotificationEvent>(CMLocalNotificationEvent::RESUMED_FROM_LOCAL_NOTIFICATION, false,
                                                 false, n.extra, n.id));
    return true;
}

void CoreMobile::cancelLocalNotification(int id) {
    for (const Entry& e : pending_)
        if (e.n.id == id) Clock::cancel(e.timer);
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), [id](const Entry& e) { return e.n.id == id; }),
                   pending_.end());
    const auto before = delivered_.size();
    delivered_.erase(std::remove_if(delivered_.begin(), delivered_.end(), [id](const Notification& d) { return d.id == id; }),
                     delivered_.end());
    // The desktop is told only if a delivered entry was removed; a merely pending one was never
    // shown there.
    if (delivered_.size() != before) DesktopBus::instance().withdraw(id);
}

void CoreMobile::cancelAllLocalNotifications() {
    for (const Entry& e : pending_) Clock::cancel(e.timer);
    pending_.clear();
    for (const Notification& d : delivered_) DesktopBus::instance().withdraw(d.id);
    delivered_.clear();
}

QList<CoreMobile::Notification> CoreMobile::pendingNotifications() const {
    QList<Notification> out;
    for (const Entry& e : pending_) out.append(e.n);
    return out;
}

QList<CoreMobile::Notification> CoreMobile::deliveredNotifications() const { return delivered_; }

}  // namespace rt
