// The date picker in the small pop-up as a user meets it: today from the server's clock (the
// device's when the caller says so), the opened date marked, month buttons and title, a tapped
// day, the remove-date and back buttons, the refusal of past days, and the server unreachable.
#include <gtest/gtest.h>

#include "Constants.h"
#include "Lang.h"
#include "PopMenu2.h"
#include "Tolvar/UnicodeStatic.h"
#include "delmora/pages/erja/DateSelector.h"
#include "diagrams/calender/Calender.h"
#include "diagrams/calender/CalenderBox.h"
#include "diagrams/calender/CalenderConstants.h"
#include "diagrams/calender/MyShamsi.h"
#include "popForm/PopButton.h"
#include "popForm/PopMenuContent.h"
#include "runtime/system/DeviceProfile.h"
#include "runtime/text/TextField.h"
#include "src/support/AppScreenTestSupport.h"
#include "src/support/SoapTestSupport.h"
#include "webService/myWebService.h"
#include "webService/webCallers/GetServerDateTimeReq.h"

namespace {

rt::Ref<rt::Date> shamsiDay(int y, int m, int d, int hours = 0) {
    return MyShamsi::shamsiToMiladi(rt::Value(rt::make<MyShamsi>(y, m - 1, d, hours)));
}

QString shamsiText(const rt::Date& d) { return MyShamsi::miladiToShamsi(d)->showStringFormat(false); }

/// Lets the network and the virtual clock run (the service description is retried once a
/// second) until `done` holds; false when it never does.
bool waitFor(const std::function<bool()>& done, int rounds = 400) {
    for (int i = 0; i < rounds && !done(); ++i) {
        soaptest::settle(15);
        roottest::tick();
    }
    return done();
}

struct DateSelectorTest : apptest::AppScreenTest {
    void TearDown() override {
        Constants::controll_current_date_for_erja_dates = false;
        PopMenu2::close();
        roottest::tick(4);
        picker = nullptr;
        AppScreenTest::TearDown();
    }

    /// The picker in the small window, as the reminder form and the referral options open it.
    void open(const rt::Ref<rt::Date>& start, bool serverDate) {
        auto done = [this](const rt::Ref<rt::Date>& d) {
            answers << (d ? shamsiText(*d) + u' ' + QString::number(d->hours()) : QStringLiteral("null"));
        };
        picker = rt::make<DateSelector>(done, [this] { answers << QStringLiteral("error"); },
                                        [this] { answers << QStringLiteral("back"); }, start, serverDate);
        PopMenu2::popUp(QStringLiteral("تاریخ یادآوری"), nullptr,
                        rt::make<PopMenuContent>(QString(), nullptr, std::nullopt, picker));
        roottest::tick(12);
    }
    CalenderBox* box(int day) const { return picker->mainCalender->storedBoxes.at(size_t(day - 1)).get(); }
    QString title() const { return picker->monthNameTF->text(); }
    static QString titleOf(const char* year, const char* month) {
        return UnicodeStatic::arabicNumber(QString::fromUtf8(year)) + u'/' + UnicodeStatic::convert(QString::fromUtf8(month));
    }
    /// The days whose boxes show a content, and the one marked today.
    std::vector<int> markedDays() const {
        std::vector<int> out;
        for (const auto& b : picker->mainCalender->storedBoxes)
            if (b->cahsedContents && !b->cahsedContents->contents.empty()) out.push_back(int(b->data->SHdate->date));
        return out;
    }
    int today() const {
        for (const auto& b : picker->mainCalender->storedBoxes)
            if (b->data->isCurrentDay()) return int(b->data->SHdate->date);
        return 0;
    }

    rt::Ref<DateSelector> picker;
    QStringList answers;
};

}  // namespace

// The virtual clock of the tests stands at 9 March 2024 16:00 UTC: 19 Esfand 1402 on the device.

TEST_F(DateSelectorTest, WithoutTheServersClockTheDeviceGivesTodayAndTheOpenedDateIsMarked) {
    start();
    open(shamsiDay(1402, 12, 5, 10), false);
    ASSERT_TRUE(picker->mainCalender);
    EXPECT_TRUE(picker->topMenuMC->visible());
    EXPECT_EQ(title(), titleOf("1402", "اسفند"));
    EXPECT_EQ(today(), 19);
    EXPECT_EQ(markedDays(), std::vector<int>{5});
    EXPECT_EQ(box(5)->cahsedContents->contents[0]->title, Lang::t(QStringLiteral("selected_date")));

    // Opened without a date, the device's day is marked.
    PopMenu2::close();
    roottest::tick(4);
    open(nullptr, false);
    EXPECT_EQ(markedDays(), std::vector<int>{19});
}

TEST_F(DateSelectorTest, ATappedDayAnswersItsStartAndTheButtonsAnswerNullOrBack) {
    start();
    open(shamsiDay(1402, 12, 5, 10), false);
    roottest::tap(box(23));
    roottest::tap(picker->canselMC.get());
    roottest::tap(picker->okMC.get());
    EXPECT_EQ(answers, (QStringList{QStringLiteral("1402/12/23 0"), QStringLiteral("null"), QStringLiteral("back")}));
    EXPECT_EQ(picker->okMC->title, Lang::t(QStringLiteral("back")));
    EXPECT_EQ(picker->canselMC->title, Lang::t(QStringLiteral("cansel_date")));
    EXPECT_NE(picker->okMC->title, picker->canselMC->title);
    // The picker leaves closing the window to its caller.
    EXPECT_TRUE(PopMenu2::isOpen());
}

TEST_F(DateSelectorTest, MonthButtonsMoveTheGridAndRewriteTheTitle) {
    start();
    open(shamsiDay(1402, 12, 5), false);
    struct Step {
        rt::DisplayObject* button;
        QString title;
        int length, today;
    };
    const Step steps[] = {
        {picker->nextMonth.get(), titleOf("1403", "فروردین"), 31, 0},
        {picker->nextMonth.get(), titleOf("1403", "اردیبهشت"), 31, 0},
        {picker->todayMC.get(), titleOf("1402", "اسفند"), 29, 19},
        {picker->todayMC.get(), titleOf("1402", "اسفند"), 29, 19},
        {picker->prevMonth.get(), titleOf("1402", "بهمن"), 30, 0},
        {picker->nextMonth.get(), titleOf("1402", "اسفند"), 29, 19},
    };
    for (const Step& s : steps) {
        roottest::tap(s.button);
        EXPECT_EQ(title(), s.title);
        EXPECT_EQ(picker->mainCalender->storedBoxes.size(), size_t(s.length));
        EXPECT_EQ(today(), s.today);
    }
    // The opened date stays marked in its own month only.
    EXPECT_EQ(markedDays(), std::vector<int>{5});
    roottest::tap(picker->nextMonth.get());
    EXPECT_TRUE(markedDays().empty());
}

TEST_F(DateSelectorTest, WithTheSwitchOnPastDaysAreRefusedWithANotice) {
    Constants::controll_current_date_for_erja_dates = true;
    start();
    open(nullptr, false);
    EXPECT_EQ(picker->errorMC->alpha(), 0);
    EXPECT_FALSE(picker->errorMC->mouseEnabled());

    roottest::tap(box(18));  // yesterday
    EXPECT_TRUE(answers.isEmpty());
    EXPECT_EQ(picker->errorMC->alpha(), 1);
    EXPECT_EQ(picker->getChildIndex(picker->errorMC.get()), picker->numChildren() - 1) << "the notice lies under the grid";
    roottest::tick(25);
    EXPECT_EQ(picker->errorMC->alpha(), 0);

    roottest::tap(box(19));  // today, later than now: accepted from its start
    roottest::tap(picker->nextMonth.get());
    roottest::tap(box(1));
    EXPECT_EQ(answers, (QStringList{QStringLiteral("1402/12/19 0"), QStringLiteral("1403/1/1 0")}));

    // With the switch off (as built) every day is taken.
    Constants::controll_current_date_for_erja_dates = false;
    roottest::tap(picker->prevMonth.get());
    roottest::tap(box(2));
    EXPECT_EQ(answers.last(), QStringLiteral("1402/12/2 0"));
}

// ---- with the stand-in server ---------------------------------------------------------------------

struct DateSelectorOnServer : DateSelectorTest {
    static void SetUpTestSuite() { server = new soaptest::OfficeServer(); }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    static inline soaptest::OfficeServer* server = nullptr;
};

TEST_F(DateSelectorOnServer, TodayComesFromTheServersClockAndRemovingWorksBeforeItAnswers) {
    ASSERT_TRUE(server->running());
    start();
    myWebService::resetConnectin(server->address);
    open(shamsiDay(1402, 12, 5), true);
    // Waiting: no grid, no month bar; the buttons already answer.
    EXPECT_FALSE(picker->mainCalender);
    EXPECT_FALSE(picker->topMenuMC->visible());
    roottest::tap(picker->canselMC.get());
    EXPECT_EQ(answers, QStringList{QStringLiteral("null")});

    ASSERT_TRUE(waitFor([&] { return bool(picker->mainCalender); }));
    roottest::tick(2);
    // The server's day is the wall clock's, years after the device's virtual one.
    const auto wall = rt::make<rt::Date>(double(QDateTime::currentMSecsSinceEpoch()));
    const auto serverToday = MyShamsi::miladiToShamsi(*picker->serverDate->data);
    EXPECT_EQ(shamsiText(*picker->serverDate->data), shamsiText(*wall));
    EXPECT_EQ(title(), UnicodeStatic::arabicNumber(rt::Value::numberToString(serverToday->fullYear)) + u'/'
                           + UnicodeStatic::convert(CalenderConstants::monthNames[int(serverToday->month)]));
    EXPECT_EQ(today(), int(serverToday->date));
    EXPECT_TRUE(picker->topMenuMC->visible());
    EXPECT_TRUE(markedDays().empty()) << "1402/12/5 lies in another month";
}

TEST_F(DateSelectorOnServer, WithoutTheServerTheCallerHearsAnErrorOrTheStoredDateServes) {
    soaptest::OfficeServer own;  // stopped below
    ASSERT_TRUE(own.running());
    start();
    // Nothing stored yet: the caller hears the error, and the picker keeps waiting.
    myWebService::resetConnectin(QStringLiteral("127.0.0.1:9"));
    open(nullptr, true);
    ASSERT_TRUE(waitFor([&] { return !answers.isEmpty(); }));
    EXPECT_EQ(answers, QStringList{QStringLiteral("error")});
    EXPECT_FALSE(picker->mainCalender);
    EXPECT_FALSE(picker->topMenuMC->visible());
    PopMenu2::close();
    roottest::tick(4);

    // Once the server has answered, its stored date serves when it can no longer be reached.
    myWebService::resetConnectin(own.address);
    answers.clear();
    open(nullptr, true);
    ASSERT_TRUE(waitFor([&] { return bool(picker->mainCalender); }));
    const double served = picker->serverDate->data->time();
    PopMenu2::close();
    roottest::tick(4);
    own.stop();
    myWebService::resetConnectin(own.address);
    open(nullptr, true);
    ASSERT_TRUE(waitFor([&] { return bool(picker->mainCalender) || !answers.isEmpty(); }));
    EXPECT_TRUE(answers.isEmpty());
    ASSERT_TRUE(picker->mainCalender);
    EXPECT_EQ(picker->serverDate->data->time(), served);
}

TEST_F(DateSelectorOnServer, LeavingTheStageCancelsTheRequest) {
    ASSERT_TRUE(server->running());
    start();
    myWebService::resetConnectin(server->address);
    open(nullptr, true);
    PopMenu2::close();
    roottest::tick(12);
    if (picker->parent()) picker->parent()->removeChild(picker.get());
    waitFor([] { return false; }, 40);
    EXPECT_FALSE(picker->mainCalender);
    EXPECT_TRUE(answers.isEmpty());
}

TEST_F(DateSelectorTest, ThePickerInTheSmallWindowOnBothDevices) {
    for (const auto& profile : {rt::DeviceProfile::iphone(), rt::DeviceProfile::ipad()}) {
        SCOPED_TRACE(profile.name.toStdString());
        useProfile(profile);
        answers.clear();
        start();
        open(shamsiDay(1402, 12, 5, 10), false);
        screenshot(QStringLiteral("/tmp/delmora-date-picker-") + profile.name + QStringLiteral(".png"));
        roottest::tap(box(29));
            roottest::tap(picker->canselMC.get());
        EXPECT_EQ(answers, (QStringList{QStringLiteral("1402/12/29 0"), QStringLiteral("null")}));
        PopMenu2::close();
        roottest::tick(4);
        App::ME->unLoad();
    }
}
