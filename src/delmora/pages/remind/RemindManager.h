#pragma once
// The reminder manager that every screen dealing with reminders calls. It opens the reminder form
// for a letter (or for none) in the large pop-up and sends the new reminder, marks reminders done
// or open, moves a reminder's time, deletes reminders, and keeps the reminder records the list
// page has loaded so far, turning them into list links and back.
//
// After every change that affects which reminders are open it asks the login manager to reload
// the open reminders, so that their notifications follow. A status, time or delete request that
// could not reach the server is sent again 20 seconds later, for as long as it keeps failing; one
// the server refused is not repeated: the refusal is shown with the server's words. A newer
// done/open choice for a reminder replaces the one before still waiting to be sent, so the last
// choice is the one the server keeps.
#include <QHash>
#include <QList>
#include <functional>

#include "runtime/core/Ref.h"
#include "webService/types/InboxModel.h"

namespace rt {
class Vector;
}
class AddReminder;
class LinkData;
class NotifyModel;
class RemindGenerator;
class WebServiceCaller;

class RemindManager {
public:
    /// Every reminder record the list page has loaded, in arrival order (Vector of NotifyModel).
    static rt::Ref<rt::Vector> notifies;
    /// The reminder form open now.
    static rt::Ref<RemindGenerator> remindGenerator;
    /// The caller of the last new reminder sent.
    static rt::Ref<AddReminder> service_addReminder;
    /// What runs once a reminder was saved.
    static std::function<void()> onDone;

    /// Starts an empty record list.
    static void setUp();
    /// Appends the records and answers their links (a Vector of LinkData), in order.
    static rt::Ref<rt::Vector> addMore(const rt::Ref<rt::Vector>& list);
    /// The link of one record: its id the reminder's number, its name the letter code and the text.
    static rt::Ref<LinkData> createLinkFromNotify(const NotifyModel& notify);
    /// The latest loaded record with the link's id; an empty record when none has it.
    static rt::Ref<NotifyModel> getNotify(const LinkData& link);
    /// Points the letter page of `link` at the reminder's letter and answers `link`; null for a
    /// reminder about no letter.
    static rt::Ref<LinkData> remindMailLink(const NotifyModel& notify, const rt::Ref<LinkData>& link);

    /// Moves the reminder's time on by that many hours.
    static void NotifyDelay(int notifyId, unsigned hours);
    static void NotifyDone(int notifyId);
    /// Sends the record's done flag as it stands now.
    static void updateNotify(const NotifyModel& notify);
    static void deleteNotify(const NotifyModel& notify);

    /// Opens the reminder form in the large pop-up, about `mail` when one is given.
    static void remindEmail(const rt::Ref<InboxModel>& mail = nullptr, std::function<void()> onDone = nullptr);
    /// Sends the open form's reminder; nothing while one is on its way.
    static void sendThiRemind();
    static void remindCanseled();
    /// How many status, time and delete changes are still to reach the server.
    static int changesUnderWay() { return int(pending.size()); }
    /// Whether a new reminder is on its way to the server.
    static bool isSending() { return sending; }

private:
    static void remindSent();
    static void noConnectionToSendRemind();
    /// Sends `caller` (already loaded) again after a lost connection, shows a refusal, and
    /// reloads the open reminders once it is done when `reloadAfter`.
    static void keepUntilDone(const rt::Ref<WebServiceCaller>& caller, bool reloadAfter);
    static void retry(WebServiceCaller& caller);
    /// Forgets a change that ended, either way.
    static void letGo(WebServiceCaller* caller);
    /// A done/open change of that reminder: the one before it, still waiting, is dropped.
    static void sendStatus(int notifyId, bool done, bool reloadAfter);

    /// The changes under way; each is let go when it ends.
    static QList<rt::Ref<WebServiceCaller>> pending;
    /// The status change of each reminder still under way.
    static QHash<int, rt::Ref<WebServiceCaller>> statusUnderWay;
    static bool sending;
};
