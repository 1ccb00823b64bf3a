// Reminders and their notifications against the stand-in server on the virtual clock: a new
// reminder is scheduled in the runtime's notification table at the hour chosen, fires there, and
// the reminder pop-up's choices move it or close it, each followed by the open reminders asked
// anew. A change that could not reach the server is sent again, unless a newer choice replaced it.
//
// The form sends the hour it shows as the server's own wall clock, which the server reads as its
// local hour: with the office in the phone's zone, in UTC, and the phone west of Greenwich, a
// reminder is kept, scheduled and listed at the hour chosen.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "delmora/menu/sliderMenuContents/DynamicMainMenu.h"
#include "Hints.h"
#include "delmora/pages/remind/RemindManager.h"
#include "popForm/PopButton.h"
#include "runtime/lang/Date.h"
#include "runtime/media/CoreMobile.h"
#include "src/support/ClockReading.h"
#include "src/support/ReminderTestSupport.h"
#include "src/support/SmallWindowChoices.h"
#include "support/PopupTestSupport.h"
#include "webService/ServerTime.h"
#include "webService/WebEvent.h"
#include "webService/webCallers/WebServiceCaller.h"

using namespace remindtest;

namespace {

using Notification = rt::CoreMobile::Notification;

constexpr char tehran[] = "Asia/Tehran";
constexpr char newYork[] = "America/New_York";
constexpr char utc[] = "UTC";

/// The pending notification with that id.
std::optional<Notification> pendingWithId(int id) {
    for (const auto& n : rt::CoreMobile::mobile()->pendingNotifications())
        if (n.id == id) return n;
    return std::nullopt;
}

/// Settles until the reminder with that text is scheduled (or, with `present` false, until it
/// is not), and answers its notification.
std::optional<Notification> scheduled(const QString& text, bool present = true) {
    std::optional<Notification> found;
    apptest::settleUntil([&] {
        found.reset();
        for (const auto& n : rt::CoreMobile::mobile()->pendingNotifications())
            if (n.message == text) found = n;
        return found.has_value() == present;
    });
    return found;
}

/// The next moment, at least ten minutes ahead, whose local wall clock reads hour:minute.
double nextWallClock(int hour, int minute) {
    auto at = rt::make<rt::Date>(rt::Clock::now());
    at->setHours(hour, minute, 0, 0);
    while (at->time() < rt::Clock::now() + 600000) at->setDate(at->date() + 1);
    return at->time();
}

/// Counts the requests that failed from its making on (every caller repeats its failures on one
/// dispatcher).
class FailureCount {
public:
    FailureCount() : handle_(WebServiceCaller::globalEventDispatcher().addEventListener(WebEvent::NO_CONNECTTION, [this](rt::Event&) { ++count_; })) {}
    ~FailureCount() { WebServiceCaller::globalEventDispatcher().removeEventListener(WebEvent::NO_CONNECTTION, handle_); }
    int operator()() const { return count_; }

private:
    int count_ = 0;
    decltype(WebServiceCaller::globalEventDispatcher().addEventListener(WebEvent::NO_CONNECTTION, [](rt::Event&) {})) handle_;
};

/// A served reminder test whose stand-in server keeps the wall clock of `Office` and whose
/// device that of `Device`.
template <const char* Office, const char* Device = Office>
struct ZonedReminderTest : ReminderScreenTest, apptest::SmallWindowChoices {
    static void SetUpTestSuite() { server = new soaptest::OfficeServer(Office); }
    void SetUp() override {
        ReminderScreenTest::SetUp();
        ASSERT_TRUE(rt::Date::setTimeZone(Device));
    }
    void TearDown() override {
        DynamicMainMenu::activateNotificationPopUp();
        ReminderScreenTest::TearDown();
    }
    /// Writes a reminder to oneself in the form, due at `fire`, sends it and waits for the thanks;
    /// answers the reminder as the server keeps it.
    static rt::Ref<NotifyModel> addReminder(const QString& text, double fire) {
        RemindManager::remindEmail(nullptr, nullptr);
        EXPECT_TRUE(apptest::settleUntil([] { return reminderForm() && reminderForm()->receivers->length() == 1; }))
            << "the default receiver, oneself, is listed";
        RemindGenerator* form = reminderForm();
        if (!form) return nullptr;
        apptest::settle(20);  // the window comes to rest before a tap reaches its form
        form->val_due_date = rt::make<rt::Date>(fire);
        poptest::typeInto(form->inputTF.get(), text);
        EXPECT_EQ(form->inputTF->text(), text);
        roottest::tap(form->button_ok.get());
        EXPECT_TRUE(apptest::settleUntil([] { return !PopMenu1::isOpen(); })) << "sent and closed";
        apptest::settle(10);
        PopMenu2::close();
        apptest::settle(10);
        return serverReminder(text);
    }
    /// Reminders due at one in the night and at a quarter to midnight, each on the other side of a
    /// UTC midnight in one of the two zones: the server keeps the day and the hour chosen, and the
    /// notification is set for that moment.
    void theChosenDayAndHourAreKept() {
        auto root = startQuiet();
        ASSERT_TRUE(apptest::settleUntil([] { return ServerTime::zoneOffset().has_value(); })) << "the office's zone is known";
        struct Case {
            int hour, minute;
        };
        for (const Case& c : {Case{1, 0}, Case{23, 45}}) {
            const double fire = nextWallClock(c.hour, c.minute);
            const QString text = QStringLiteral("due at %1:%2").arg(c.hour).arg(c.minute);
            SCOPED_TRACE(text.toStdString());
            const auto stored = addReminder(text, fire);
            ASSERT_TRUE(stored);
            EXPECT_EQ(stored->FireDate->time(), fire) << "the server keeps the day and the hour";
            EXPECT_EQ(stored->FireDate->hours(), c.hour);
            EXPECT_EQ(stored->FireDate->minutes(), c.minute);
            const auto n = scheduled(text);
            ASSERT_TRUE(n) << "the open reminders were asked anew after the add";
            EXPECT_EQ(n->id, int(DynamicMainMenu::id_reminder) + stored->NotifyId);
            EXPECT_DOUBLE_EQ(n->fireTime, fire / 1000);
        }
    }
    /// A reminder set for half past eleven at night is listed at that time.
    void isListedAtTheTimeChosen() {
        auto root = startQuiet();
        ASSERT_TRUE(apptest::settleUntil([] { return ServerTime::zoneOffset().has_value(); }));
        const QString text = QStringLiteral("late call");
        ASSERT_TRUE(addReminder(text, nextWallClock(23, 30)));
        go(QStringLiteral("listAnjamKaar"));
        ASSERT_TRUE(apptest::settleUntil([&] { return rowTitled(text) != nullptr; })) << "listed";
        apptest::settle(10);
        RemindItem* row = rowTitled(text);
        EXPECT_EQ(apptest::clockMinutesIn(row->dateTF->text()), 23 * 60 + 30) << row->dateTF->text().toStdString();
    }
};

using RemindersInTehran = ZonedReminderTest<tehran>;
using RemindersWestOfGreenwich = ZonedReminderTest<newYork>;
using RemindersOfAnOfficeInUtcOnAPhoneInTehran = ZonedReminderTest<utc, tehran>;
using RemindersOfAnOfficeInTehranOnAPhoneWestOfGreenwich = ZonedReminderTest<tehran, newYork>;

}  // namespace

TEST_F(RemindersInTehran, TheChosenDayAndHourAreKeptFromTheFormToTheNotification) {
    theChosenDayAndHourAreKept();
}

TEST_F(RemindersWestOfGreenwich, TheChosenDayAndHourAreKeptFromTheFormToTheNotification) {
    theChosenDayAndHourAreKept();
}

TEST_F(RemindersOfAnOfficeInUtcOnAPhoneInTehran, TheChosenDayAndHourAreKeptFromTheFormToTheNotification) {
    theChosenDayAndHourAreKept();
}

TEST_F(RemindersOfAnOfficeInUtcOnAPhoneInTehran, ASetReminderIsListedAtTheTimeChosen) { isListedAtTheTimeChosen(); }

TEST_F(RemindersOfAnOfficeInTehranOnAPhoneWestOfGreenwich, TheChosenDayAndHourAreKeptFromTheFormToTheNotification) {
    theChosenDayAndHourAreKept();
}

TEST_F(RemindersOfAnOfficeInTehranOnAPhoneWestOfGreenwich, ASetReminderIsListedAtTheTimeChosen) { isListedAtTheTimeChosen(); }

TEST_F(RemindersInTehran, ANewReminderFiresAtItsTimeAndThePopUpMovesItAndThenClosesIt) {
    auto root = startQuiet();
    const QString text = QStringLiteral("call the bank");
    const double fire = std::floor(rt::Clock::now() / 60000 + 3) * 60000;
    const auto stored = addReminder(text, fire);
    ASSERT_TRUE(stored);
    const int id = int(DynamicMainMenu::id_reminder) + stored->NotifyId;
    auto n = scheduled(text);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->id, id);
    EXPECT_DOUBLE_EQ(n->fireTime, fire / 1000);
    EXPECT_EQ(n->badge, 1u);
    EXPECT_EQ(n->title, t("reminder_notifi_title"));

    // Its time comes: the notification fires and the pop-up offers the choices.
    rt::Clock::advance(fire - rt::Clock::now() + 1000);
    ASSERT_TRUE(apptest::settleUntil([] { return PopMenu2::isOpen(); }));
    EXPECT_FALSE(pendingWithId(id)) << "fired";
    EXPECT_EQ(DynamicMainMenu::ME->LastDispatchedNotifocation->NotifyId, stored->NotifyId);

    // An hour later: the server moves it an hour past its own present, and it is set again.
    ASSERT_TRUE(tapChoice(t("delay_one_houre")));
    const double expected = double(QDateTime::currentMSecsSinceEpoch()) + 3600000;
    n = scheduled(text);
    ASSERT_TRUE(n) << "scheduled again after the delay";
    EXPECT_EQ(n->id, id);
    EXPECT_NEAR(n->fireTime * 1000, expected, 120000);

    // Shown again (as when it fires an hour on); done: the server closes it and the next list
    // leaves its notification out.
    PopMenu2::close();
    apptest::settle(10);
    DynamicMainMenu::ME->notificationBetweenTheApp(nullptr, serverReminder(text).get());
    ASSERT_TRUE(tapChoice(t("notifi_done")));
    bool done = false;
    EXPECT_TRUE(apptest::settleUntil([&] { return serverReminder(text, &done) && done; }));
    EXPECT_FALSE(scheduled(text, false));
    EXPECT_FALSE(pendingWithId(id));
}

TEST_F(RemindersInTehran, ALaterDoneChoiceReplacesTheOneStillWaitingToBeSentAgain) {
    auto root = startOnReminders(1, 0);
    RemindItem* row = rowTitled(QStringLiteral("open 1"));
    ASSERT_TRUE(row);
    soaptest::RefusingServer unreachable;
    FailureCount failures;

    // Ticked while the server cannot be reached: "done" waits for its second attempt...
    soaptest::switchServer(unreachable.address());
    roottest::tap(row->checkBackMC.get());
    ASSERT_TRUE(apptest::settleUntil([&] { return failures() >= 1; }));
    apptest::settle(10);
    EXPECT_EQ(RemindManager::changesUnderWay(), 1);

    // ...when the tick is taken off with the server back: "not done" goes at once...
    soaptest::switchServer(server->address);
    roottest::tap(row->checkBackMC.get());
    EXPECT_FALSE(row->model->IsFinal);
    ASSERT_TRUE(apptest::settleUntil([] { return RemindManager::changesUnderWay() == 0; }));

    // ...and the earlier "done" never follows it.
    rt::Clock::advance(25000);
    apptest::settle(30);
    bool done = true;
    ASSERT_TRUE(serverReminder(QStringLiteral("open 1"), &done));
    EXPECT_FALSE(done) << "the latest choice is the one the server keeps";
    EXPECT_FALSE(row->checkMC->visible());
}

TEST_F(RemindersInTehran, ChangesThatCannotReachTheServerAreSentAgainTwentySecondsLater) {
    auto root = startQuiet();
    setReminders(2, 0);
    const auto first = serverReminder(QStringLiteral("open 1"));
    const auto second = serverReminder(QStringLiteral("open 2"));
    ASSERT_TRUE(first && second);
    soaptest::RefusingServer unreachable;
    FailureCount failures;
    soaptest::switchServer(unreachable.address());
    RemindManager::deleteNotify(*first);
    RemindManager::NotifyDone(second->NotifyId);
    ASSERT_TRUE(apptest::settleUntil([&] { return failures() >= 2; }));
    apptest::settle(10);
    EXPECT_EQ(RemindManager::changesUnderWay(), 2);

    // Still unreachable at the first repeat; the second one, with the server back, goes through.
    rt::Clock::advance(20000);
    EXPECT_TRUE(apptest::settleUntil([&] { return failures() >= 4; })) << "both sent again";
    apptest::settle(10);
    EXPECT_EQ(RemindManager::changesUnderWay(), 2);
    soaptest::switchServer(server->address);
    rt::Clock::advance(20000);
    EXPECT_TRUE(apptest::settleUntil([] { return RemindManager::changesUnderWay() == 0; }));
    EXPECT_FALSE(serverReminder(QStringLiteral("open 1"))) << "deleted";
    bool done = false;
    EXPECT_TRUE(serverReminder(QStringLiteral("open 2"), &done) && done);
    EXPECT_FALSE(Hints::isOpen()) << "no word to the user while it keeps trying";
}
