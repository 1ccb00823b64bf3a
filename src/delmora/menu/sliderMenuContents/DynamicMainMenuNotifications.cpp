// The side menu's local notifications: new letters, announced five seconds after the application
// goes to the background and withdrawn when it comes back; one notification per open reminder at
// its time, scheduled anew whenever the list of open reminders arrives; and the reminder pop-up
// with its choices (later by an hour, four hours or a day, done, or no more pop-ups).
//
// A new reminder list withdraws only the reminder notifications: the new-letters one stays. A
// menu build and a logout withdraw everything.
#include "Constants.h"
#include "DynamicMainMenu.h"
#include "Lang.h"
#include "PopMenu1.h"
#include "UnicodeStatic.h"
#include "PopMenu2.h"
#include "Tolvar/com/quorvapp/JSONParser.h"
#include "appManager/event/AppEvent.h"
#include "appManager/mains/App.h"
#include "delmora/pages/remind/RemindManager.h"
#include "popForm/PopButtonData.h"
#include "popForm/PopMenuContent.h"
#include "popForm/PopMenuEvent.h"
#include "runtime/core/Array.h"
#include "runtime/lang/Date.h"
#include "runtime/time/Clock.h"
#include "runtime/media/CMLocalNotificationEvent.h"
#include "runtime/media/CoreMobile.h"
#include "runtime/system/NativeApplication.h"
#include "webService/types/NotifyModel.h"
#include "webService/webCallers/GetDashboardReq.h"
#include "webService/webCallers/GetEmployeePositionReminder.h"
#include "webServiceManager/WebManager.h"

void DynamicMainMenu::setUpNotifications() {
    rt::CoreMobile::create();
    rt::CoreMobile* mobile = rt::CoreMobile::mobile();
    mobile->registerForNotifications();
    mobile->addEventListener(rt::CMLocalNotificationEvent::LOCAL_NOTIFICATION_RECEIVED, this, &DynamicMainMenu::onNotification, false, 0,
                             true);
    mobile->addEventListener(rt::CMLocalNotificationEvent::RESUMED_FROM_LOCAL_NOTIFICATION, this, &DynamicMainMenu::onNotification, false,
                             0, true);
    clearNotofies();
    rt::NativeApplication* app = rt::NativeApplication::nativeApplication();
    app->addEventListener(rt::Event::DEACTIVATE, this, &DynamicMainMenu::dispatchNotofies, false, 0, true);
    app->addEventListener(rt::Event::ACTIVATE, this, &DynamicMainMenu::clearNotofies, false, 0, true);
    WebManager::service_getRemindsNotDone()->addEventListener(rt::Event::COMPLETE, this, &DynamicMainMenu::notDoneTasksLoaded, false, 0, true);
}

void DynamicMainMenu::tearDownNotifications() {
    rt::CoreMobile* mobile = rt::CoreMobile::mobile();
    mobile->removeEventListener(rt::CMLocalNotificationEvent::LOCAL_NOTIFICATION_RECEIVED, this, &DynamicMainMenu::onNotification);
    mobile->removeEventListener(rt::CMLocalNotificationEvent::RESUMED_FROM_LOCAL_NOTIFICATION, this, &DynamicMainMenu::onNotification);
    rt::NativeApplication* app = rt::NativeApplication::nativeApplication();
    app->removeEventListener(rt::Event::DEACTIVATE, this, &DynamicMainMenu::dispatchNotofies);
    app->removeEventListener(rt::Event::ACTIVATE, this, &DynamicMainMenu::clearNotofies);
    WebManager::service_getRemindsNotDone()->removeEventListener(rt::Event::COMPLETE, this, &DynamicMainMenu::notDoneTasksLoaded);
}

void DynamicMainMenu::dispatchNotofies() {
    const unsigned unread = WebManager::data_dashboardLoader()->UnreadCount;
    if (unread == 0) return;
    const double fireAt = rt::Clock::now() / 1000 + 5;
    const QString message = Lang::t(QStringLiteral("you_have_messages")).replace(QLatin1Char('N'), UnicodeStatic::arabicNumber(QString::number(unread)));
    rt::CoreMobile::mobile()->scheduleLocalNotification(int(id_newMessages), fireAt, Lang::t(QStringLiteral("new_messages")), message,
                                                        Lang::t(QStringLiteral("view_notifi")), rt::Value(double(id_newMessages)), unread);
}

void DynamicMainMenu::clearNotofies() { rt::CoreMobile::mobile()->cancelLocalNotification(int(id_newMessages)); }

void DynamicMainMenu::cancelReminderNotifications() {
    for (int id : reminderIds_) rt::CoreMobile::mobile()->cancelLocalNotification(id);
    reminderIds_.clear();
}

void DynamicMainMenu::notDoneTasksLoaded() {
    cancelReminderNotifications();
    rt::Vector* reminders = WebManager::service_getRemindsNotDone()->data.get();
    if (!reminders) return;
    const double now = rt::Clock::now();
    for (const rt::Value& value : reminders->items()) {
        auto reminder = value.ref<NotifyModel>();
        if (!reminder) continue;
        auto extra = rt::Object::create();
        extra->set(QStringLiteral("id"), rt::Value(double(id_reminder)));
        extra->set(QStringLiteral("data"), rt::Value(JSONParser::stringify(rt::Value(reminder))));
        if (!reminder->FireDate || reminder->FireDate->time() < now) {
            notificationBetweenTheApp(nullptr, reminder.get());
            continue;
        }
        const int id = int(id_reminder + unsigned(reminder->NotifyId));
        rt::CoreMobile::mobile()->scheduleLocalNotification(id, reminder->FireDate->time() / 1000, Lang::t(QStringLiteral("reminder_notifi_title")),
                                                            reminder->NotifyText, Lang::t(QStringLiteral("view_notifi")), rt::Value(extra), 1);
        reminderIds_.append(id);
    }
}

void DynamicMainMenu::notificationBetweenTheApp(rt::CMLocalNotificationEvent* event, NotifyModel* reminder) {
    rt::Value data;
    if (!reminder) {
        if (!event || !event->extra.isObject()) return;
        const rt::Ref<rt::Object> extra = event->extra.toObject();
        if (extra->get(QStringLiteral("id")).toNumber() != double(id_reminder)) return;
        data = extra->get(QStringLiteral("data"));
    }
    if (dontRemindMeAgaing || PopMenu1::isOpen() || PopMenu2::isOpen()) return;
    // Not before the first page, not over the sign-in and position view of the home state, and not
    // over the reminder list itself.
    if (!App::currentAppEvent || App::isInHome() || App::currentAppEvent->myID == Constants::link_listAnjamKaar) return;
    if (reminder) {
        LastDispatchedNotifocation = rt::Ref<NotifyModel>(reminder);
    } else {
        auto parsed = rt::make<NotifyModel>();
        try {
            JSONParser::parse(data.toString(), rt::Value(parsed));
        } catch (...) {
            return;  // attached data that is not a reminder shows nothing
        }
        LastDispatchedNotifocation = parsed;
    }
    auto button = [](const char* key, uint32_t frame = 1, bool singleLine = false) {
        return rt::Value(rt::make<PopButtonData>(Lang::t(QString::fromLatin1(key)), frame, rt::Value::null(), true, singleLine, true));
    };
    auto content = rt::make<PopMenuContent>(LastDispatchedNotifocation->NotifyText, nullptr,
                                            std::vector<rt::Value>{button("delay_one_houre"), button("delay_four_houre"),
                                                                   button("delay_one_day"), button("dont_remind_me_again", 10, true),
                                                                   button("notifi_done")});
    rt::WeakRef<DynamicMainMenu> self(this);
    PopMenu2::popUp(Lang::t(QStringLiteral("reminder_notifi_title")), nullptr, content, 0, [self](PopMenuEvent& e) {
        if (auto me = self.lock()) me->onNotifiSelected(e);
    });
}

void DynamicMainMenu::onNotifiSelected(PopMenuEvent& event) {
    const QString& chosen = event.buttonTitle;
    if (!LastDispatchedNotifocation) return;
    const int id = LastDispatchedNotifocation->NotifyId;
    if (chosen == Lang::t(QStringLiteral("dont_remind_me_again"))) preventNotificationsPopUp();
    else if (chosen == Lang::t(QStringLiteral("delay_one_houre"))) RemindManager::NotifyDelay(id, 1);
    else if (chosen == Lang::t(QStringLiteral("delay_four_houre"))) RemindManager::NotifyDelay(id, 4);
    else if (chosen == Lang::t(QStringLiteral("delay_one_day"))) RemindManager::NotifyDelay(id, 24);
    else if (chosen == Lang::t(QStringLiteral("notifi_done"))) RemindManager::NotifyDone(id);
}
