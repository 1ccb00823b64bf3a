// The side menu's local notifications, read from the runtime's notification table: new letters
// when the application goes to the background, reminders at their times, the reminder pop-up and
// its choices against the stand-in server.
#include <gtest/gtest.h>

#include <QDateTime>

#include "Constants.h"
#include "Lang.h"
#include "PopMenu1.h"
#include "PopMenu2.h"
#include "Tolvar/UnicodeStatic.h"
#include "Tolvar/com/quorvapp/JSONParser.h"
#include "appManager/mains/App.h"
#include "popForm/PopButton.h"
#include "popForm/PopMenuContenDisplay.h"
#include "popForm/PopMenuContent.h"
#include "runtime/core/Array.h"
#include "runtime/lang/Date.h"
#include "runtime/media/CMLocalNotificationEvent.h"
#include "runtime/media/CoreMobile.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/time/Clock.h"
#include "src/support/MenuTestSupport.h"
#include "support/PopupTestSupport.h"
#include "webService/types/NotifyModel.h"
#include "webService/webCallers/GetDashboardReq.h"
#include "webService/webCallers/GetEmployeePositionReminder.h"
#include "webServiceManager/WebManager.h"

using namespace menutest;

namespace {

// The language table is read as the application starts, so this is of use only after
// startInside().
QString t(const char* key) { return Lang::t(QLatin1String(key)); }

// The table is copied into a static so that the returned pointer outlives the call. The next call
// replaces the copy, so an earlier result must not be used after it. Null means that no
// notification with this id is waiting.
const rt::CoreMobile::Notification* pending(int id) {
    static QList<rt::CoreMobile::Notification> table;
    table = rt::CoreMobile::mobile()->pendingNotifications();
    for (const auto& n : table)
        if (n.id == id) return &n;
    return nullptr;
}

// Reads the answer received last and asks the server for nothing; before a first answer the result
// is empty. The references keep the models alive when a later answer replaces the list.
std::vector<rt::Ref<NotifyModel>> openReminders() {
    std::vector<rt::Ref<NotifyModel>> out;
    if (auto& data = WebManager::service_getRemindsNotDone()->data)
        for (const rt::Value& v : data->items()) out.push_back(v.ref<NotifyModel>());
    return out;
}

/// The reminder list asked anew and arrived.
void reloadReminders() {
    bool arrived = false;
    // The listener goes on before the list is asked for, and it writes to a local variable. It
    // must therefore be removed before returning, or the next answer would write to a dead flag.
    auto handle = WebManager::service_getRemindsNotDone()->addEventListener(rt::Event::COMPLETE, [&](rt::Event&) { arrived = true; });
    WebManager::updateReminderNotification();
    EXPECT_TRUE(apptest::settleUntil([&] { return arrived; }));
    WebManager::service_getRemindsNotDone()->removeEventListener(rt::Event::COMPLETE, handle);
    // Arrival is not the end: frames are run so that what follows from the list, scheduling and
    // the pop-up, has happened when the caller looks.
    apptest::settle(12);
}

// Needs an open pop-up, since the weak pointer is not tested for null. Take the window afresh for
// each pop-up instead of keeping the reference.
PopMenuContenDisplay& smallWindow() { return *PopMenu2::ME2.lock()->myContent; }

}  // namespace

struct MenuNotificationsTest : RemindersTest {
    /// Inside, with the reminder pop-up that the first lists may have opened closed again.
    rt::Ref<DelmoraMain> startQuiet() {
        // Closing is done after entering, because the lists that arrive on the way in can open a
        // pop-up over the workbench.
        auto root = startInside();
        PopMenu2::close();
        apptest::settle(12);
        return root;
    }
};

TEST_F(MenuNotificationsTest, TheBackgroundAnnouncesNewLettersFiveSecondsLaterUntilTheApplicationComesBack) {
    auto root = startQuiet();
    const unsigned unread = WebManager::data_dashboardLoader()->UnreadCount;
    ASSERT_GT(unread, 0u);
    // The clock counts milliseconds and the notification's time is in seconds: a present of
    // 1000000 gives 1005. The comparison is exact, so the time is read directly before the
    // application is deactivated.
    const double now = rt::Clock::now();
    rt::NativeApplication::nativeApplication()->deactivate();
    const auto* n = pending(int(DynamicMainMenu::id_newMessages));
    ASSERT_TRUE(n);
    EXPECT_DOUBLE_EQ(n->fireTime, now / 1000 + 5);
    EXPECT_EQ(n->badge, unread);
    EXPECT_EQ(n->title, t("new_messages"));
    // The translated sentence carries an N where the number belongs; the expected text puts the
    // unread count there in the digits that arabicNumber gives.
    EXPECT_EQ(n->message, t("you_have_messages").replace(QLatin1Char('N'), UnicodeStatic::arabicNumber(QString::number(unread))));
    EXPECT_FALSE(n->message.contains(QLatin1Char('N')));
    EXPECT_EQ(n->action, t("view_notifi"));
    // This notification carries a bare number, while a reminder carries an object with an id and
    // its data. The two are told apart by that when they come back.
    EXPECT_EQ(n->extra.toNumber(), 10000);

    // A reminder list arriving meanwhile leaves it in place.
    reloadReminders();
    // A new list schedules the reminders afresh, which must not sweep away a notification under
    // another id.
    EXPECT_TRUE(pending(int(DynamicMainMenu::id_newMessages)));

    rt::NativeApplication::nativeApplication()->activate();
    EXPECT_FALSE(pending(int(DynamicMainMenu::id_newMessages)));

    // Nothing unread, nothing announced.
    WebManager::data_dashboardLoader()->UnreadCount = 0;
    // The count was changed in the loaded dashboard data only, not on the server. It is read at
    // the moment of deactivation, so no new answer is needed.
    rt::NativeApplication::nativeApplication()->deactivate();
    EXPECT_FALSE(pending(int(DynamicMainMenu::id_newMessages)));
}

TEST_F(MenuNotificationsTest, RemindersAheadAreScheduledAndTheFirstOverdueOnePopsUp) {
    auto root = startQuiet();
    // The quiet start closed any pop-up, so the list is asked for again to have the overdue
    // reminder open it now.
    reloadReminders();
    const double now = rt::Clock::now();
    rt::Ref<NotifyModel> firstOverdue;
    int ahead = 0;
    for (const auto& r : openReminders()) {
        // A reminder's notification id is the base plus its own id, so each has its own entry in
        // the table.
        const auto* n = pending(int(DynamicMainMenu::id_reminder) + r->NotifyId);
        if (r->FireDate->time() < now) {
            // First in the order of the list, which need not be the one longest overdue.
            if (!firstOverdue) firstOverdue = r;
            EXPECT_FALSE(n) << "an overdue reminder is shown, not scheduled";
            continue;
        }
        ++ahead;
        ASSERT_TRUE(n) << r->NotifyId;
        EXPECT_DOUBLE_EQ(n->fireTime, r->FireDate->time() / 1000);
        EXPECT_EQ(n->badge, 1u);
        EXPECT_EQ(n->message, r->NotifyText);
        // The extra data holds the whole reminder as a JSON string. Reading it into a new model
        // shows that it can be restored from the notification alone.
        const rt::Ref<rt::Object> extra = n->extra.toObject();
        EXPECT_EQ(extra->get(QStringLiteral("id")).toNumber(), 20000);
        auto back = rt::make<NotifyModel>();
        JSONParser::parse(extra->get(QStringLiteral("data")).toString(), rt::Value(back));
        EXPECT_EQ(back->NotifyId, r->NotifyId);
    }
    // Without these two checks the loop could pass having seen only one kind of reminder, or none.
    ASSERT_GT(ahead, 0) << "the demo has reminders ahead";
    ASSERT_TRUE(firstOverdue) << "the demo has an overdue reminder";
    ASSERT_TRUE(PopMenu2::isOpen());
    EXPECT_EQ(menu()->LastDispatchedNotifocation->NotifyId, firstOverdue->NotifyId);
    // Three delays, the choice to stop the pop-ups, and done.
    EXPECT_EQ(poptest::buttonsOf(smallWindow()).size(), 5u);

    // Done: the server closes the reminder and the list that follows no longer holds it.
    roottest::tap(poptest::buttonTitled(smallWindow(), t("notifi_done")));
    // The answer to come brings a new list, so the reminder is looked for by its id.
    const int done = firstOverdue->NotifyId;
    EXPECT_TRUE(apptest::settleUntil([done] {
        for (const auto& r : openReminders())
            if (r->NotifyId == done) return false;
        return true;
    }));
}

TEST_F(MenuNotificationsTest, EachDelayMovesTheReminderOnTheServerAndItsNotificationFollows) {
    struct Case {
        const char* key;
        double hours;
    };
    auto root = startQuiet();
    reloadReminders();
    // The reload may have opened the pop-up for an overdue reminder. It is closed so that each
    // round opens its own.
    PopMenu2::close();
    apptest::settle(12);
    ASSERT_FALSE(openReminders().empty());
    // The same reminder goes through all three delays. Its model is looked up again each time,
    // because every change brings a new list.
    const int id = openReminders().front()->NotifyId;
    for (const Case& c : {Case{"delay_one_houre", 1}, Case{"delay_four_houre", 4}, Case{"delay_one_day", 24}}) {
        SCOPED_TRACE(c.key);
        rt::Ref<NotifyModel> reminder;
        for (const auto& r : openReminders())
            if (r->NotifyId == id) reminder = r;
        ASSERT_TRUE(reminder);
        // Shows the pop-up for this reminder at once, whatever its time. The call takes a bare
        // pointer, and the local reference keeps the model alive meanwhile.
        menu()->notificationBetweenTheApp(nullptr, reminder.get());
        apptest::settle(12);
        ASSERT_TRUE(PopMenu2::isOpen());
        roottest::tap(poptest::buttonTitled(smallWindow(), t(c.key)));
        // The server puts the reminder that many hours after its own present.
        const double expected = double(QDateTime::currentMSecsSinceEpoch()) + c.hours * 3600000;
        // A minute's tolerance covers the way to the server and back. It cannot accept the time
        // from the round before, since the delays of 1, 4 and 24 hours lie hours apart.
        EXPECT_TRUE(apptest::settleUntil([&] {
            for (const auto& r : openReminders())
                if (r->NotifyId == id) return std::abs(r->FireDate->time() - expected) < 60000;
            return false;
        }));
        apptest::settle(12);
        // Looked up under the unchanged id: the entry must have moved to the new time, given in
        // seconds and so multiplied by 1000 below.
        const auto* n = pending(int(DynamicMainMenu::id_reminder) + id);
        ASSERT_TRUE(n) << "scheduled anew at its new time";
        EXPECT_NEAR(n->fireTime * 1000, expected, 60000);
        // The new list may have opened a pop-up for some other overdue reminder, which would be in
        // the way of the next round.
        PopMenu2::close();
        apptest::settle(12);
    }
}

TEST_F(MenuNotificationsTest, NoMoreStopsThePopUpsWhileTheRemindersAheadStayScheduled) {
    auto root = startQuiet();
    reloadReminders();
    ASSERT_FALSE(openReminders().empty());
    // Shows first that the pop-up does open for this call, so that its absence later is due to the
    // choice made in between.
    menu()->notificationBetweenTheApp(nullptr, openReminders().front().get());
    apptest::settle(12);
    ASSERT_TRUE(PopMenu2::isOpen());
    // The user turns the pop-ups off: the reminder is left as it is.
    roottest::tap(poptest::buttonTitled(smallWindow(), t("dont_remind_me_again")));
    apptest::settle(12);
    EXPECT_FALSE(PopMenu2::isOpen());
    // The next list's overdue reminder shows nothing; those ahead are scheduled all the same.
    reloadReminders();
    // The demo's list holds an overdue reminder, which would have opened the window here had the
    // pop-ups still been on.
    EXPECT_FALSE(PopMenu2::isOpen());
    int ahead = 0;
    for (const auto& r : openReminders()) {
        if (r->FireDate->time() < rt::Clock::now()) continue;
        ++ahead;
        EXPECT_TRUE(pending(int(DynamicMainMenu::id_reminder) + r->NotifyId)) << r->NotifyId;
    }
    // Makes sure that the loop checked at least one reminder and did not skip them all as overdue.
    EXPECT_GT(ahead, 0);
    // Adding a reminder lets them pop up again.
    DynamicMainMenu::activateNotificationPopUp();
    // The same call as at the start opens the window again once the pop-ups are allowed.
    menu()->notificationBetweenTheApp(nullptr, openReminders().front().get());
    apptest::settle(12);
    EXPECT_TRUE(PopMenu2::isOpen());
}

TEST_F(MenuNotificationsTest, TheReminderPopUpKeepsOutOfTheWay) {
    auto root = startQuiet();
    reloadReminders();
    PopMenu2::close();
    apptest::settle(12);
    ASSERT_FALSE(openReminders().empty());
    auto reminder = openReminders().front();
    // Built by hand in the form that a scheduled reminder carries: the id 20000 and the model as
    // JSON text.
    auto extra = rt::Object::create();
    extra->set(QStringLiteral("id"), rt::Value(20000));
    extra->set(QStringLiteral("data"), rt::Value(JSONParser::stringify(rt::Value(reminder))));
    // Plays the arrival of a notification while the application is in use and tells whether it
    // opened the pop-up. That is read directly after the event, before any frame runs, and the
    // window is closed again so that the next case starts without one.
    auto arrive = [&](const rt::Value& data) {
        rt::CoreMobile::mobile()->dispatchEvent(
            rt::make<rt::CMLocalNotificationEvent>(rt::CMLocalNotificationEvent::LOCAL_NOTIFICATION_RECEIVED, false, false, data));
        const bool shown = PopMenu2::isOpen();
        PopMenu2::close();
        apptest::settle(12);
        return shown;
    };
    struct Case {
        const char* when;
        // Each case brings its own way back, because the switch, the large window and the current
        // page would all carry over into the next case.
        std::function<void()> setUp, undo;
        bool shown;
    };
    // The first case must show the pop-up. It proves that the hand-made data is accepted, so the
    // refusals after it come from the situation and not from the data.
    const Case cases[] = {
        {"in the workbench", [] {}, [] {}, true},
        {"after 'no more'", [] { DynamicMainMenu::preventNotificationsPopUp(); }, [] { DynamicMainMenu::activateNotificationPopUp(); }, false},
        {"over the large window", [] { PopMenu1::popUp(QStringLiteral("x"), nullptr, rt::make<PopMenuContent>(QStringLiteral("x"))); },
         [] { PopMenu1::close(); }, false},
        // The list page asks for the open reminders as it is built; that answer is awaited there,
        // so that an overdue one cannot pop up after the way back.
        {"on the reminder list", [this] { go(Constants::link_listAnjamKaar); apptest::settle(30); reloadReminders(); },
         [this] { go(Constants::link_mizKar); apptest::settle(30); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        c.setUp();
        // A failed expectation does not leave the loop, so the undo below still runs and the
        // remaining cases start from the workbench.
        EXPECT_EQ(arrive(rt::Value(extra)), c.shown);
        c.undo();
        apptest::settle(12);
    }
    EXPECT_FALSE(arrive(rt::Value(10000))) << "the new-letters notification opens no pop-up";
    // The user opening the application from a reminder sees it.
    rt::CoreMobile::mobile()->dispatchEvent(
        rt::make<rt::CMLocalNotificationEvent>(rt::CMLocalNotificationEvent::RESUMED_FROM_LOCAL_NOTIFICATION, false, false, rt::Value(extra)));
    // The event for resuming from a notification is a different one from the arrival used above,
    // and it carries the same data.
    EXPECT_TRUE(PopMenu2::isOpen());
    // The id was read back from the JSON text, so the reminder shown is the one the notification
    // was made for.
    EXPECT_EQ(menu()->LastDispatchedNotifocation->NotifyId, reminder->NotifyId);
}
