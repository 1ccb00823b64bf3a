/*
 * Static functions here turn loaded reminder records into list links and back, and send reminder
 * changes and new reminders to the server. A status, time or delete change goes through
 * keepUntilDone, which holds its caller in `pending` until it completes, is refused or is replaced
 * by a newer status change; a lost connection leads back into a reload instead. A new reminder
 * takes another path: remindEmail opens the form, sendThiRemind exports and sends it, and
 * remindSent or noConnectionToSendRemind ends the attempt. The records must be reset with setUp
 * before a fresh list is loaded.
 */
#include "RemindManager.h"

#include "Hints.h"
#include "Lang.h"
#include "PopMenu1.h"
#include "Tolvar/com/quorvapp/StringFunctions.h"
#include "contents/Contents.h"
#include "contents/LinkData.h"
#include "contents/PageData.h"
#include "delmora/pages/ServerRefusal.h"
#include "delmora/pages/remind/RemindGenerator.h"
#include "delmora/pages/remind/RemindObject.h"
#include "popForm/PopButtonData.h"
#include "popForm/PopMenuContent.h"
#include "popForm/PopMenuEvent.h"
#include "runtime/core/Array.h"
#include "runtime/core/Value.h"
#include "runtime/events/Event.h"
#include "runtime/time/Clock.h"
#include "webService/WebEvent.h"
#include "webService/types/InboxModel.h"
#include "webService/types/NotifyModel.h"
#include "webService/webCallers/AddReminder.h"
#include "webService/webCallers/ChangeReminderFireDateTime.h"
#include "webService/webCallers/ChangeReminderStatus.h"
#include "webService/webCallers/DeleteReminder.h"
#include "webServiceManager/WebManager.h"

rt::Ref<rt::Vector> RemindManager::notifies;
rt::Ref<RemindGenerator> RemindManager::remindGenerator;
rt::Ref<AddReminder> RemindManager::service_addReminder;
std::function<void()> RemindManager::onDone;
// Owns the callers while they work: their listeners know them only by raw pointer, so an entry
// must stay here until letGo.
QList<rt::Ref<WebServiceCaller>> RemindManager::pending;
// Keyed by reminder number, so a reminder has at most one status change here. A caller listed here
// is in `pending` too.
QHash<int, rt::Ref<WebServiceCaller>> RemindManager::statusUnderWay;
// Set by sendThiRemind and cleared on both outcomes; a path that forgot to clear it would block
// further new reminders.
bool RemindManager::sending = false;

// ---- the loaded records -------------------------------------------------------------------------

void RemindManager::setUp() { notifies = rt::make<rt::Vector>(); }

// Builds a fresh Vector instead of growing the old one, so whoever holds the earlier `notifies`
// sees no change. With 20 records held and 20 arriving, `notifies` ends with 40 and the answer has
// 20 links. A null list gives an empty answer.
rt::Ref<rt::Vector> RemindManager::addMore(const rt::Ref<rt::Vector>& list) {
    auto all = rt::make<rt::Vector>();
    if (notifies)
        for (const rt::Value& v : notifies->items()) all->push(v);
    auto links = rt::make<rt::Vector>();
    if (list)
        for (const rt::Value& v : list->items()) {
            // Stored before the type is tested: a value that is no NotifyModel is kept but gets no
            // link.
            all->push(v);
            if (auto* notify = v.as<NotifyModel>()) links->push(rt::Value(createLinkFromNotify(*notify)));
        }
    notifies = all;
    return links;
}

rt::Ref<LinkData> RemindManager::createLinkFromNotify(const NotifyModel& notify) {
    auto link = rt::make<LinkData>();
    // getNotify turns this decimal text back into the number, so both must keep the same form.
    link->id = QString::number(notify.NotifyId);
    link->name = notify.LetterCode.isNull() ? notify.NotifyText : notify.LetterCode + QStringLiteral(" : ") + notify.NotifyText;
    return link;
}

// Searches from the end, so a record loaded twice is answered in its later form. The answer is not
// null even without a match, which lets callers dereference it directly.
rt::Ref<NotifyModel> RemindManager::getNotify(const LinkData& link) {
    const int id = rt::Value::toInt32(rt::Value(link.id).toNumber());
    if (notifies)
        for (int i = notifies->length() - 1; i >= 0; --i)
            if (auto* notify = notifies->at(i).as<NotifyModel>(); notify && notify->NotifyId == id) return rt::Ref<NotifyModel>(notify);
    return rt::make<NotifyModel>();
}

// Rewrites the one page behind `link` for the chosen reminder and registers it again with
// Contents; the link itself stays unchanged. The next reminder overwrites the same page. Null also
// comes back when there is no link or no page for it.
rt::Ref<LinkData> RemindManager::remindMailLink(const NotifyModel& notify, const rt::Ref<LinkData>& link) {
    if (notify.LetterCode.isEmpty() || !link) return nullptr;
    rt::Ref<PageData> page = Contents::getPage(link->id, false);
    if (!page) return nullptr;
    page->content = notify.LetterCode;
    page->title = StringFunctions::shorten(notify.NotifyText, 50, QStringLiteral(""));
    Contents::addSinglePageData(page);
    return link;
}

// ---- changes of reminders -----------------------------------------------------------------------

void RemindManager::NotifyDelay(int notifyId, unsigned hours) {
    auto caller = rt::make<ChangeReminderFireDateTime>();
    // Registered before load, so the caller is owned and its listeners are in place whenever the
    // answer comes.
    keepUntilDone(caller, true);
    caller->load(rt::Value(notifyId), rt::Value(double(hours)));
}

void RemindManager::NotifyDone(int notifyId) { sendStatus(notifyId, true, true); }

// Passes false for the reload, so completion merely drops the caller, while NotifyDone also
// refreshes the open reminders.
void RemindManager::updateNotify(const NotifyModel& notify) { sendStatus(notify.NotifyId, notify.IsFinal, false); }

// Say NotifyDone(7) is still waiting when updateNotify sends reminder 7 as open: the first caller
// is cancelled and dropped from both collections, and key 7 then holds the second one.
void RemindManager::sendStatus(int notifyId, bool done, bool reloadAfter) {
    if (auto before = statusUnderWay.value(notifyId)) {
        before->cansel();
        letGo(before.get());
    }
    // Never answered from a stored reply: a stored "done" is no sign that this one was sent.
    auto caller = rt::make<ChangeReminderStatus>(true, false);
    // Entered before load, so that letGo finds the entry even if the outcome comes at once.
    statusUnderWay.insert(notifyId, caller);
    keepUntilDone(caller, reloadAfter);
    caller->load(rt::Value(notifyId), done);
}

void RemindManager::deleteNotify(const NotifyModel& notify) {
    auto caller = rt::make<DeleteReminder>();
    keepUntilDone(caller, true);
    caller->load(rt::Value(notify.NotifyId));
}

void RemindManager::keepUntilDone(const rt::Ref<WebServiceCaller>& caller, bool reloadAfter) {
    pending.append(caller);
    // The listeners capture the raw pointer because a Ref held by the caller's own listener would
    // keep the caller alive for good.
    WebServiceCaller* raw = caller.get();
    raw->addEventListener(rt::Event::UNLOAD, [raw](rt::Event&) { retry(*raw); });
    raw->addEventListener(rt::Event::COMPLETE, [raw, reloadAfter](rt::Event&) {
        if (reloadAfter) WebManager::updateReminderNotification();
        letGo(raw);
    });
}

// After a lost connection the caller stays in `pending`, and so still counts in changesUnderWay.
// Other failures end the change.
void RemindManager::retry(WebServiceCaller& caller) {
    if (ServerRefusal::connectionLost(caller)) {
        caller.reLoad();
        return;
    }
    const QString refusal = ServerRefusal::textOf(caller);
    // A refused sign-in without a word is the login manager's: it signs the user out.
    if (!refusal.isEmpty()) Hints::show(refusal, true, -1);
    letGo(&caller);
}

// Usually runs inside one of the caller's own listeners, where dropping the last Ref would destroy
// the object still dispatching. The empty timer holds a Ref until that dispatch is over, so it
// must be set before the removals.
void RemindManager::letGo(WebServiceCaller* caller) {
    // Let go once the outcome has been told everywhere.
    rt::setTimeout([done = rt::Ref<WebServiceCaller>(caller)] {}, 0);
    pending.removeIf([caller](const rt::Ref<WebServiceCaller>& c) { return c.get() == caller; });
    // Compares callers, not reminder numbers, so a newer change of the same reminder is left
    // alone. Time and delete callers have no entry here. erase already answers the next position,
    // hence the two ways to advance.
    for (auto it = statusUnderWay.begin(); it != statusUnderWay.end();)
        it = it.value().get() == caller ? statusUnderWay.erase(it) : std::next(it);
}

// ---- new reminders ------------------------------------------------------------------------------

void RemindManager::remindEmail(const rt::Ref<InboxModel>& mail, std::function<void()> done) {
    onDone = done ? std::move(done) : [] {};
    rt::Ref<InboxModel> letter = mail;
    QString text = QStringLiteral("");
    if (letter) {
        text = Lang::t(QStringLiteral("remind_about")) + QStringLiteral(" «") + letter->Subject + QStringLiteral("»");
    } else {
        // A blank model with a null LetterCode stands in, so the form receives a model in both
        // cases.
        letter = rt::make<InboxModel>();
        letter->LetterCode = QString();
    }
    remindGenerator = rt::make<RemindGenerator>(letter, [] { remindCanseled(); }, [] { sendThiRemind(); }, text);
    // The form has its own buttons; the window's only one is not drawn and lets the back key close
    // the form as the form's back button does.
    const std::vector<rt::Value> buttons{rt::Value(rt::make<PopButtonData>(Lang::t(QStringLiteral("back")), 0))};
    PopMenu1::popUp(Lang::t(QStringLiteral("remind")), nullptr,
                    rt::make<PopMenuContent>(QStringLiteral(""), nullptr, buttons, remindGenerator, std::nullopt, true, false), 0,
                    [](PopMenuEvent&) { remindCanseled(); });
}

void RemindManager::sendThiRemind() {
    // The wait box closes by itself after a while; a second press meanwhile must not make a
    // second reminder.
    if (sending || !remindGenerator) return;
    sending = true;
    Hints::pleaseWait();
    const RemindObject remind = remindGenerator->export_();
    // Kept in the static field because this function returns before the answer arrives.
    service_addReminder = rt::make<AddReminder>();
    service_addReminder->addEventListener(rt::Event::COMPLETE, [](rt::Event&) { remindSent(); });
    service_addReminder->addEventListener(WebEvent::NO_CONNECTTION, [](rt::Event&) { noConnectionToSendRemind(); });
    auto receivers = rt::make<rt::Array>();
    for (const QString& code : remind.reciversIds) receivers->push(rt::Value(code));
    service_addReminder->load(receivers, remind.letterCode, remind.text, remind.date);
}

// Clears `sending` and closes the pop-up before `onDone` runs, so that callback may open a new
// form without it being closed again here.
void RemindManager::remindSent() {
    sending = false;
    WebManager::updateReminderNotification();
    Hints::show(Lang::t(QStringLiteral("remind_sent")), true, -1);
    PopMenu1::close();
    // Called through a copy: the callback may call remindEmail, which replaces `onDone` while it
    // would still be running.
    if (auto done = onDone) done();
}

// Neither closes the pop-up nor runs `onDone`; with `sending` cleared, the next press builds a new
// caller.
void RemindManager::noConnectionToSendRemind() {
    sending = false;
    // The form stays open to be sent again; a server that refused it says why.
    if (service_addReminder) ServerRefusal::show(*service_addReminder);
}

void RemindManager::remindCanseled() { PopMenu1::close(); }
