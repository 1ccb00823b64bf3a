/*
 * Follows local notifications from scheduling to their end. When one falls due while the
 * application is in front, it is heard and not kept; in the background it joins the delivered list
 * in silence until it is tapped or cancelled. Time moves only where a test advances the clock, so
 * an hour costs nothing and due times can be checked to the millisecond. CoreMobile and
 * NativeApplication are single shared objects, so the fixture clears notifications and brings the
 * application to the front both before and after each test.
 */
#include <gtest/gtest.h>

#include "runtime/core/Array.h"
#include "runtime/media/CMLocalNotificationEvent.h"
#include "runtime/media/CoreMobile.h"
#include "runtime/media/DesktopBus.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/time/Clock.h"

namespace {

// Due times are in seconds but the clock counts milliseconds. Dividing by 1000.0 keeps the
// fraction; whole seconds would move a due time by up to 999 ms and upset the checks made 1 ms
// before it.
double nowSeconds() { return rt::Clock::now() / 1000.0; }

// What one event brought, and the timer's reading when it came. Tests subtract their own starting
// reading from atMs.
struct Heard {
    QString type;
    rt::Value extra;
    int atMs;
};

struct NotificationTest : ::testing::Test {
    rt::CoreMobile* mobile = rt::CoreMobile::create();
    std::vector<Heard> heard;
    // Kept for TearDown, which needs them to take the listeners off again.
    rt::EventDispatcher::Handle received = 0, resumed = 0;

    void SetUp() override {
        mobile->cancelAllLocalNotifications();
        rt::NativeApplication::nativeApplication()->activate();
        auto note = [this](rt::Event& e) {
            // The static cast holds because this listener is added only for the two notification
            // events below.
            auto& n = static_cast<rt::CMLocalNotificationEvent&>(e);
            heard.push_back(Heard{n.type(), n.extra, rt::getTimer()});
        };
        received = mobile->addEventListener(rt::CMLocalNotificationEvent::LOCAL_NOTIFICATION_RECEIVED, note);
        resumed = mobile->addEventListener(rt::CMLocalNotificationEvent::RESUMED_FROM_LOCAL_NOTIFICATION, note);
    }
    void TearDown() override {
        // The listener captures the fixture, which is destroyed after each test, while mobile
        // lives on. Left in place, it would write to a dead object at the next notification.
        mobile->removeEventListener(rt::CMLocalNotificationEvent::LOCAL_NOTIFICATION_RECEIVED, received);
        mobile->removeEventListener(rt::CMLocalNotificationEvent::RESUMED_FROM_LOCAL_NOTIFICATION, resumed);
        mobile->cancelAllLocalNotifications();
        // A test may have left the application in the background.
        rt::NativeApplication::nativeApplication()->activate();
    }

    /// A reminder's attached data: {id: 20000, data: its JSON text}.
    static rt::Value reminderExtra(const QString& json) {
        auto o = rt::Object::create();
        o->set(QStringLiteral("id"), 20000);
        o->set(QStringLiteral("data"), json);
        return rt::Value(o);
    }
};

}  // namespace

TEST_F(NotificationTest, OneInstanceIsMadeAndHandedOut) {
    EXPECT_EQ(rt::CoreMobile::create(), mobile);
    EXPECT_EQ(rt::CoreMobile::mobile(), mobile);
}

TEST_F(NotificationTest, ANotificationFallsDueOnTheClockWithItsExtraAsScheduled) {
    // Timer readings carry on from test to test, so only differences from this one mean anything.
    const int start = rt::getTimer();
    const rt::Value extra = reminderExtra(QStringLiteral("{\"NotifyId\":35}"));
    mobile->scheduleLocalNotification(20035, nowSeconds() + 3600, QStringLiteral("Reminder"), QStringLiteral("Call back"),
                                      QStringLiteral("View"), extra, 1);
    // Scheduled second but due first, which puts the order of the pending list to the test.
    mobile->scheduleLocalNotification(10000, nowSeconds() + 5, QStringLiteral("New letters"), QStringLiteral("3 new"),
                                      QStringLiteral("View"), rt::Value(10000), 3);

    const auto pending = mobile->pendingNotifications();
    ASSERT_EQ(pending.size(), 2);
    EXPECT_EQ(pending[0].id, 10000) << "soonest first";
    EXPECT_EQ(pending[1].title, QStringLiteral("Reminder"));
    EXPECT_EQ(pending[1].badge, 1u);

    // Stops 1 ms short of the 5 seconds, so the next step shows that the notification comes
    // exactly when due and not before.
    rt::Clock::advance(4999);
    EXPECT_TRUE(heard.empty());
    rt::Clock::advance(1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].type, rt::CMLocalNotificationEvent::LOCAL_NOTIFICATION_RECEIVED);
    EXPECT_EQ(heard[0].extra.toNumber(), 10000);
    EXPECT_EQ(mobile->applicationBadge(), 3u);

    rt::Clock::advance(3600 * 1000);
    ASSERT_EQ(heard.size(), 2u);
    // The clock has been moved 3605 seconds in all, yet the event reads 3600. Listeners run with
    // the clock at the due time, not at the end of the advance.
    EXPECT_EQ(heard[1].atMs - start, 3600 * 1000);
    EXPECT_EQ(heard[1].extra.object(), extra.object()) << "the very object that was scheduled";
    // The badge takes the number of the latest notification and is not a sum: 3 after the first,
    // now 1.
    EXPECT_EQ(mobile->applicationBadge(), 1u);
    EXPECT_TRUE(mobile->pendingNotifications().isEmpty());
    EXPECT_TRUE(mobile->deliveredNotifications().isEmpty()) << "shown to nobody: the application was in front";
}

TEST_F(NotificationTest, SchedulingAnIdAgainReplacesTheNotification) {
    const int start = rt::getTimer();
    mobile->scheduleLocalNotification(10000, nowSeconds() + 5, QStringLiteral("New letters"), QStringLiteral("3 new"),
                                      QString(), rt::Value(10000), 3);
    mobile->scheduleLocalNotification(10000, nowSeconds() + 10, QStringLiteral("New letters"), QStringLiteral("4 new"),
                                      QString(), rt::Value(10001), 4);
    ASSERT_EQ(mobile->pendingNotifications().size(), 1);
    EXPECT_EQ(mobile->pendingNotifications()[0].message, QStringLiteral("4 new"));
    // Passes both due times. Had the first schedule survived, there would be two events, one of
    // them at 5 seconds.
    rt::Clock::advance(20000);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].atMs - start, 10000);
    EXPECT_EQ(heard[0].extra.toNumber(), 10001);
}

TEST_F(NotificationTest, CancelledNotificationsNeverFall) {
    for (int id : {10000, 20001, 20002})
        mobile->scheduleLocalNotification(id, nowSeconds() + 5, QStringLiteral("t"), QStringLiteral("m"), QString(),
                                          rt::Value(id), 1);
    mobile->cancelLocalNotification(10000);
    mobile->cancelLocalNotification(12345);  // not there: fine
    EXPECT_EQ(mobile->pendingNotifications().size(), 2);
    // Still 4 seconds before they are due, so the next call cancels notifications that are
    // waiting.
    rt::Clock::advance(1000);
    mobile->cancelAllLocalNotifications();
    rt::Clock::advance(10000);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(mobile->pendingNotifications().isEmpty());
}

TEST_F(NotificationTest, ATimeAlreadyPastFallsDueRightAfterTheCall) {
    mobile->scheduleLocalNotification(20007, nowSeconds() - 60, QStringLiteral("late"), QStringLiteral("m"), QString(),
                                      rt::Value(7), 1);
    // Nothing is sent from inside the schedule call, even for a time gone by; the next step of the
    // clock sends it, and 0 is enough.
    EXPECT_TRUE(heard.empty());
    rt::Clock::advance(0);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(NotificationTest, InTheBackgroundItWaitsUntilTheUserOpensIt) {
    rt::NativeApplication::nativeApplication()->deactivate();
    int activations = 0;
    auto onActivate = rt::NativeApplication::nativeApplication()->addEventListener(
        rt::Event::ACTIVATE, [&](rt::Event&) { ++activations; });
    const rt::Value extra = reminderExtra(QStringLiteral("{}"));
    mobile->scheduleLocalNotification(20009, nowSeconds() + 60, QStringLiteral("Reminder"), QStringLiteral("Meeting"),
                                      QStringLiteral("View"), extra, 1);
    mobile->scheduleLocalNotification(10000, nowSeconds() + 5, QStringLiteral("New letters"), QStringLiteral("2 new"),
                                      QStringLiteral("View"), rt::Value(10000), 2);
    // Reaches both due times, 5 seconds for the letters and 60 for the reminder.
    rt::Clock::advance(60000);

    EXPECT_TRUE(heard.empty()) << "nothing is heard while in the background";
    ASSERT_EQ(mobile->deliveredNotifications().size(), 2);
    // The badge is kept up to date in the background as well. The reminder fell due last, so its 1
    // has replaced the 2 of the letters.
    EXPECT_EQ(mobile->applicationBadge(), 1u);

    EXPECT_TRUE(mobile->tap(20009));
    EXPECT_EQ(activations, 1) << "opening a notification brings the application to the front";
    EXPECT_TRUE(rt::NativeApplication::nativeApplication()->isActive());
    // Only the tapped notification is heard. The other stays in the delivered list although the
    // application is in front again.
    ASSERT_EQ(heard.size(), 1u);
    // A tapped notification comes under its own event type, so a listener can tell it from one
    // that fell due in front of the user.
    EXPECT_EQ(heard[0].type, rt::CMLocalNotificationEvent::RESUMED_FROM_LOCAL_NOTIFICATION);
    EXPECT_EQ(heard[0].extra.object(), extra.object());
    EXPECT_FALSE(mobile->tap(20009)) << "opened once";
    EXPECT_EQ(mobile->deliveredNotifications().size(), 1);

    mobile->cancelLocalNotification(10000);  // a delivered one goes too
    EXPECT_TRUE(mobile->deliveredNotifications().isEmpty());
    // Cancelling took it off the delivered list, so there is nothing left to open.
    EXPECT_FALSE(mobile->tap(10000));
    // The listener refers to the local counter and the application outlives this test, so it must
    // go before the counter does.
    rt::NativeApplication::nativeApplication()->removeEventListener(rt::Event::ACTIVATE, onActivate);
}

TEST(KeepAwakeTest, TheIdleModeIsKeptAndTheDesktopAskedWhereItCanBe) {
    auto* app = rt::NativeApplication::nativeApplication();
    app->setSystemIdleMode(rt::SystemIdleMode::KEEP_AWAKE);
    EXPECT_EQ(app->systemIdleMode(), rt::SystemIdleMode::KEEP_AWAKE);
    // A mode that isn't known is not kept as given: it falls back to NORMAL, which also ends the
    // keep-awake set above.
    app->setSystemIdleMode(QStringLiteral("sleepy"));
    EXPECT_EQ(app->systemIdleMode(), rt::SystemIdleMode::NORMAL);
    EXPECT_FALSE(rt::DesktopBus::instance().keepsAwake()) << "let go with the normal mode";
}
