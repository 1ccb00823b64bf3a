// The reminder screens drawn at both device profiles with fixed replies and a fixed time zone:
// the list with open and done rows (compared with checked-in pictures), and the form with its
// receivers, date, time and text.
#include <gtest/gtest.h>

#include "Obj.h"
#include "PopMenu1.h"
#include "PopMenu2.h"
#include "appManager/mains/App.h"
#include "delmora/pages/erja/ClockSelector.h"
#include "delmora/pages/erja/DateSelector.h"
#include "delmora/pages/remind/RemindGenerator.h"
#include "delmora/pages/remind/RemindItem.h"
#include "delmora/pages/remind/RemindManager.h"
#include "delmora/pages/remind/ReminderList.h"
#include "Layout/DynamicLinks.h"
#include "runtime/core/Array.h"
#include "runtime/system/DeviceProfile.h"
#include "src/support/AppScreenTestSupport.h"
#include "support/PopupTestSupport.h"
#include "webService/types/NotifyModel.h"
#include "webService/types/NotifyReceiverModel.h"
#include "webService/webCallers/GetEmployeePositionReminder.h"
#include "webService/webCallers/ReminderEmployeePosition.h"

namespace {

// Draws the reminder list and the new reminder form once as a phone and once as a tablet, with
// records made here in place of the server's replies. Each test runs its whole course per profile:
// the app is started, the screen filled, the picture taken and the app unloaded before the next
// profile starts. The list is fed by posing as its own web caller, the form by adding receivers
// and calling the pickers' done handlers directly. The time zone is shared by the whole process,
// so it is fixed before a test and put back after it, once the pop-ups are closed.
struct ReminderPictures : apptest::AppScreenTest {
    void SetUp() override {
        AppScreenTest::SetUp();
        zoneBefore = rt::Date::timeZone();
        rt::Date::setTimeZone("Asia/Tehran");
    }
    void TearDown() override {
        PopMenu1::close();
        PopMenu2::close();
        roottest::tick(4);
        rt::Date::setTimeZone(zoneBefore);
        AppScreenTest::TearDown();
    }
    static ReminderList* page() { return Obj::findThisClass<ReminderList>(App::ME, true); }

    /// Five open reminders (one of three lines, two about letters) and two done ones.
    static rt::Ref<rt::Vector> reminders(bool done) {
        struct Row {
            const char16_t* text;
            const char* letter;
        };
        // The rows differ on purpose: a long text that has to wrap, and a letter code on the first
        // and the fourth only.
        const Row open[] = {{u"پیگیری پاسخ نامه واحد حقوقی", "Inbox_3"},
                            {u"تهیه گزارش عملکرد سه‌ماهه برای ارائه در جلسه هیئت مدیره و ارسال نسخه‌ای از آن به "
                             u"معاونت اداری و واحد مالی پیش از پایان هفته",
                             nullptr},
                            {u"تماس با بانک درباره ضمانت‌نامه", nullptr},
                            {u"بررسی پیش‌نویس بودجه سال آینده", "Inbox_8"},
                            {u"هماهنگی بازدید از انبار", nullptr}};
        const Row closed[] = {{u"امضای چک‌های حقوق", nullptr}, {u"ارسال لیست بیمه", nullptr}};
        auto out = rt::make<rt::Vector>();
        int id = done ? 100 : 1;
        // The two arrays differ in length, so each is copied into a vector to give both branches
        // of the choice one type.
        for (const Row& r : done ? std::vector<Row>(std::begin(closed), std::end(closed)) : std::vector<Row>(std::begin(open), std::end(open))) {
            auto n = rt::make<NotifyModel>();
            n->NotifyId = id;
            n->IsFinal = done;
            n->NotifyText = QString::fromUtf16(r.text);
            // A row without a letter gets a null string as its code.
            n->LetterCode = r.letter ? QLatin1String(r.letter) : QString();
            // Fixed mornings, a day apart.
            n->FireDate = rt::make<rt::Date>(1773034200000.0 + (id % 100) * 86400000.0);
            out->push(rt::Value(n));
            ++id;
        }
        return out;
    }
    // Poses as a finished request: the caller's own request is cancelled first, and the records
    // and their count are in place before COMPLETE is dispatched, because listeners run during the
    // dispatch and read them from the caller.
    static void answer(GetEmployeePositionReminder& caller, const rt::Ref<rt::Vector>& records) {
        caller.cansel();
        caller.data = records;
        caller.itemCount = unsigned(records->length());
        caller.dispatchEvent(rt::make<rt::Event>(rt::Event::COMPLETE));
    }
    QByteArray zoneBefore;
};

}  // namespace

TEST_F(ReminderPictures, TheListWithOpenAndDoneRowsLooksAsCheckedIn) {
    for (const auto& profile : {rt::DeviceProfile::iphone(), rt::DeviceProfile::ipad()}) {
        SCOPED_TRACE(profile.name.toStdString());
        useProfile(profile);
        start();
        go(QStringLiteral("listAnjamKaar"));
        ASSERT_TRUE(roottest::tickUntil([] { return page() && page()->service_getReminds; }));
        // The open ones, then at once the done ones, before the list could ask anything itself.
        answer(*page()->service_getReminds, reminders(false));
        answer(*page()->service_getReminds, reminders(true));
        roottest::tick(40);
        // Five open and two done rows make seven; a lost reply stops here, before a picture is
        // compared.
        ASSERT_EQ(page()->myList->linksInterfaceStorage.size(), 7u);
        compareWithGolden(QStringLiteral("reminders-") + profile.name);
        App::ME->unLoad();
    }
}

TEST_F(ReminderPictures, TheFormWithReceiversDateAndTime) {
    for (const auto& profile : {rt::DeviceProfile::iphone(), rt::DeviceProfile::ipad()}) {
        SCOPED_TRACE(profile.name.toStdString());
        useProfile(profile);
        start();
        RemindManager::remindEmail(nullptr, nullptr);
        roottest::tick(20);
        // The menu is held weakly and the form comes back as a bare pointer, so it may be used
        // only until PopMenu1 is closed at the end of the round.
        auto* form = Obj::findThisClass<RemindGenerator>(PopMenu1::ME1.lock().get(), true);
        ASSERT_TRUE(form);
        // The form asks for a first receiver by itself; without that request the three added below
        // are the ones drawn.
        form->service_autoFirstReceiver->cansel();
        for (const char16_t* name : {u"علی رضایی - مدیر مالی", u"مریم احمدی - مدیر فناوری اطلاعات", u"رضا کریمی - کارشناس حقوقی"}) {
            auto r = rt::make<NotifyReceiverModel>();
            // The name serves as the code too, which gives each receiver a different one.
            r->Code = QString::fromUtf16(name);
            r->ContactName = QString::fromUtf16(name);
            form->addThisReceiver(r);
        }
        roottest::tap(form->dateButton.get());
        roottest::tick(10);
        ASSERT_TRUE(form->dateSelector);
        // Months count from zero, so this is 12 March 2026.
        form->dateSelector->onDone(rt::make<rt::Date>(2026.0, 2.0, 12.0));
        roottest::tick(10);
        roottest::tap(form->clockButton.get());
        roottest::tick(10);
        auto* clock = Obj::findThisClass<ClockSelector>(PopMenu2::ME2.lock().get(), true);
        ASSERT_TRUE(clock);
        clock->onDone(rt::make<rt::Date>(2026.0, 2.0, 12.0, 9.0, 30.0));
        roottest::tick(10);
        PopMenu2::close();
        poptest::typeInto(form->inputTF.get(), QString::fromUtf16(u"جلسه هماهنگی بودجه با واحد مالی"));
        roottest::tick(20);
        EXPECT_EQ(form->clockTF->text(), QString::fromUtf16(u"۰۹:۳۰"));
        // The profile's name is part of the path, so the second round does not overwrite the first
        // picture.
        screenshot(QStringLiteral("/tmp/delmora-remind-form-") + profile.name + QStringLiteral(".png"));
        PopMenu1::close();
        roottest::tick(4);
        App::ME->unLoad();
    }
}
