#pragma once
// The reminder manager that the screens dealing with reminders call. For now it moves a
// reminder's time and marks a reminder done; after either the open reminders are asked anew, so
// that their notifications follow. A change that fails is sent again 20 seconds later, for as
// long as it keeps failing.
#include <QList>

#include "runtime/core/Ref.h"

class WebServiceCaller;

class RemindManager {
public:
    /// Moves the reminder's time on by that many hours.
    static void NotifyDelay(int notifyId, unsigned hours);
    static void NotifyDone(int notifyId);

private:
    /// Sends the request of `caller` (already loaded) until it completes, then reloads the open
    /// reminders.
    static void keepUntilDone(const rt::Ref<WebServiceCaller>& caller);
    /// The changes under way; each is let go when it completes.
    static QList<rt::Ref<WebServiceCaller>> pending;
};
