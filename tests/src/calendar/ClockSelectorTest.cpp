// The time picker in the small pop-up as a user meets it: the dials, the read-out and the
// afternoon switch for the time it was opened with, times set by sliding a finger over the dials
// and by the switch, confirming and going back.
#include <gtest/gtest.h>

#include <cmath>

#include "Constants.h"
#include "Lang.h"
#include "PopMenu2.h"
#include "delmora/displayElements/Switch.h"
#include "delmora/pages/erja/ClockDivider.h"
#include "delmora/pages/erja/ClockSelector.h"
#include "popForm/PopButton.h"
#include "popForm/PopMenuContent.h"
#include "runtime/system/DeviceProfile.h"
#include "runtime/text/TextField.h"
#include "src/support/AppScreenTestSupport.h"

namespace {

// Runs the picker inside the real pop-up. Both of its callbacks write to one list, so comparing
// the whole list shows what was answered, in what order, and that nothing else was.
struct ClockSelectorTest : apptest::AppScreenTest {
    void TearDown() override {
        // The window closes and gets a few frames while the app is still up; the picker is
        // released before the base class tears down its own part.
        PopMenu2::close();
        roottest::tick(4);
        picker = nullptr;
        AppScreenTest::TearDown();
    }
    /// The picker in the small window, as the reminder form opens it after a date was chosen.
    void open(const rt::Ref<rt::Date>& date) {
        picker = rt::make<ClockSelector>(
            [this](const rt::Ref<rt::Date>& d) {
                // The numbers are not padded, so half past three in the morning on the 21st reads
                // "21 3:30:0.0". Seconds and milliseconds are included to show whether the picker
                // keeps them.
                answers << QStringLiteral("%1 %2:%3:%4.%5").arg(d->date()).arg(d->hours()).arg(d->minutes()).arg(d->seconds()).arg(d->milliseconds());
            },
            [this] { answers << QStringLiteral("back"); }, date);
        PopMenu2::popUp(QStringLiteral("ساعت یادآوری"), nullptr, rt::make<PopMenuContent>(QString(), nullptr, std::nullopt, picker));
        roottest::tick(12);
    }
    void confirm() { roottest::tap(picker->button_ok.get()); }
    // The first orange sector, or -1 when none is. On the hour dial the index is the hour modulo
    // 12, on the minute dial the minute itself.
    static int highlighted(const ClockDivider& dial) {
        for (size_t i = 0; i < dial.partsList.size(); ++i)
            if (dial.partsList[i]->colorTransform().color() == Constants::color_orange) return int(i);
        return -1;
    }
    /// A point on a dial at that angle (0 straight up, clockwise), two thirds out.
    static rt::Point on(const ClockDivider& dial, double angle) {
        const rt::Point c = dial.localToGlobal(rt::Point(0, 0));
        // Centre and radius are both taken in stage coordinates, so the point stays right if the
        // window scales or moves the dial.
        const double r = dial.getBounds(dial.stage()).width / 2 * 0.66;
        return rt::Point(c.x + std::sin(angle) * r, c.y - std::cos(angle) * r);
    }
    /// A finger put down at one angle of a dial and slid clockwise to another.
    void slide(const ClockDivider& dial, double from, double to) {
        stage->sendMouseDown(on(dial, from).x, on(dial, from).y);
        // The step must stay below half a minute sector, 6.28 / 120 = 0.052. The last move then
        // already lies in the target's sector, since the release sends no move of its own. `to`
        // must be larger than `from`, or the finger never moves.
        for (double a = from; a < to; a += 0.05) {
            stage->sendMouseMove(on(dial, a).x, on(dial, a).y);
            roottest::tick();
        }
        stage->sendMouseUp(on(dial, to).x, on(dial, to).y);
    }
    // The half aims at the middle of a sector, away from the slivers at its edges that take no
    // press: hour 3 gives 3.5 * 6.28 / 12 = 1.83.
    static double hourAngle(int h) { return (h + 0.5) * ClockDivider::PI2 / 12; }
    static double minuteAngle(int m) { return (m + 0.5) * ClockDivider::PI2 / 60; }

    // Held here as well as by the window, so a test can still read its parts; the next open()
    // replaces it.
    rt::Ref<ClockSelector> picker;
    QStringList answers;
};

}  // namespace

TEST_F(ClockSelectorTest, OpenedTimesShowOnTheDialsAndComeBackUnchanged) {
    struct Case {
        int hours, minutes;
        int hourSector;
        const char16_t* hourText;  // as a clock writes them: two Persian digits
        const char16_t* minuteText;
        bool afternoon;
    };
    // Noon and midnight share sector 0 and the text 12, so only the switch tells them apart. 15
    // becomes sector 3 with the switch on.
    const Case cases[] = {
        {15, 30, 3, u"۰۳", u"۳۰", true},
        {12, 10, 0, u"۱۲", u"۱۰", true},
        {0, 10, 0, u"۱۲", u"۱۰", false},
        {9, 5, 9, u"۰۹", u"۰۵", false},
        {23, 59, 11, u"۱۱", u"۵۹", true},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hours << ':' << c.minutes);
        answers.clear();
        // The odd 17.250 seconds have no dial; they must come back untouched in the answer below.
        open(rt::make<rt::Date>(2024, 2, 21, c.hours, c.minutes, 17, 250));
        EXPECT_EQ(highlighted(*picker->houreDivider), c.hourSector);
        EXPECT_EQ(highlighted(*picker->minutesDivider), c.minutes);
        EXPECT_EQ(picker->houreTF->text(), QString::fromUtf16(c.hourText));
        EXPECT_EQ(picker->minutesTF->text(), QString::fromUtf16(c.minuteText));
        EXPECT_EQ(picker->switchMC->status, c.afternoon);
        confirm();
        EXPECT_EQ(answers, QStringList{QStringLiteral("21 %1:%2:17.250").arg(c.hours).arg(c.minutes)});
        // Confirming does not close the window, so each round closes it before the next one opens.
        PopMenu2::close();
        roottest::tick(4);
    }
}

TEST_F(ClockSelectorTest, TheSwitchMovesTheTimeBetweenMorningAndAfternoon) {
    start();
    struct Case {
        int hours, minutes;
        const char* expected;
    };
    // A tap shifts the time by twelve hours within the same day: 15 to 3, 9 to 21, noon to 0 and 0
    // to 12. The date stays the 21st each time.
    for (const Case& c : {Case{15, 30, "21 3:30:0.0"}, Case{9, 5, "21 21:5:0.0"}, Case{12, 10, "21 0:10:0.0"},
                          Case{0, 45, "21 12:45:0.0"}}) {
        answers.clear();
        open(rt::make<rt::Date>(2024, 2, 21, c.hours, c.minutes));
        const bool before = picker->switchMC->status;
        roottest::tap(picker->switchMC.get());
        EXPECT_NE(picker->switchMC->status, before);
        confirm();
        EXPECT_EQ(answers, QStringList{QString::fromLatin1(c.expected)});
        PopMenu2::close();
        roottest::tick(4);
    }
}

TEST_F(ClockSelectorTest, AFingerSlidOverTheDialsSetsTheTime) {
    start();
    open(rt::make<rt::Date>(2024, 2, 21, 9, 5));
    // From hour 10 over 11 and 12 round to 2; from minute 5 round to 45.
    slide(*picker->houreDivider, hourAngle(10), hourAngle(12 + 2));
    // The end angle was given as hour 14, more than a full turn, to keep the slide clockwise past
    // 12; it lands on sector 14 - 12 = 2.
    EXPECT_EQ(picker->houreTF->text(), QString::fromUtf16(u"۰۲"));
    EXPECT_EQ(highlighted(*picker->houreDivider), 2);
    slide(*picker->minutesDivider, minuteAngle(5), minuteAngle(45));
    EXPECT_EQ(picker->minutesTF->text(), QString::fromUtf16(u"۴۵"));
    // A pointer passing over a dial without a press changes nothing.
    for (double a : {0.5, 2.5, 4.5}) stage->sendMouseMove(on(*picker->minutesDivider, a).x, on(*picker->minutesDivider, a).y);
    EXPECT_EQ(picker->minutesTF->text(), QString::fromUtf16(u"۴۵"));
    roottest::tap(picker->switchMC.get());
    roottest::tick(10);
    confirm();
    // Sliding across 12 did not flip the switch: the time was still 2 in the morning, and the one
    // tap made it 14.
    EXPECT_EQ(answers, QStringList{QStringLiteral("21 14:45:0.0")});
}

TEST_F(ClockSelectorTest, GoingBackLeavesTheCallersDateAsItWas) {
    start();
    const auto date = rt::make<rt::Date>(2024, 2, 21, 15, 30);
    // Kept as a plain number because the picker is handed this same date object; a change made in
    // place would show against it.
    const double time = date->time();
    open(date);
    slide(*picker->houreDivider, hourAngle(3), hourAngle(7));
    roottest::tap(picker->switchMC.get());
    roottest::tap(picker->button_cansel.get());
    // Neither the slide nor the switch answers by itself, so "back" is the only entry.
    EXPECT_EQ(answers, QStringList{QStringLiteral("back")});
    EXPECT_EQ(date->time(), time);
    EXPECT_EQ(picker->button_cansel->title, Lang::t(QStringLiteral("back")));
    EXPECT_EQ(picker->button_ok->title, Lang::t(QStringLiteral("set_time")));
    EXPECT_TRUE(PopMenu2::isOpen()) << "closing is the caller's";
}

TEST_F(ClockSelectorTest, OpenedWithoutATimeTheDialsShowTheDevicesTime) {
    start();
    open(nullptr);
    const rt::Date now;
    // Folds the 24-hour clock onto twelve sectors: 0 and 12 give 0, 13 gives 1.
    EXPECT_EQ(highlighted(*picker->houreDivider), int(now.hours()) % 12);
    EXPECT_EQ(highlighted(*picker->minutesDivider), int(now.minutes()));
    EXPECT_EQ(picker->switchMC->status, now.hours() >= 12);
}

TEST_F(ClockSelectorTest, ThePickerInTheSmallWindowOnBothDevices) {
    for (const auto& profile : {rt::DeviceProfile::iphone(), rt::DeviceProfile::ipad()}) {
        SCOPED_TRACE(profile.name.toStdString());
        // Set before start(), so the app comes up on the profile under test.
        useProfile(profile);
        answers.clear();
        start();
        open(rt::make<rt::Date>(2024, 2, 21, 15, 30));
        roottest::tick(10);  // the switch's knob eases to its place
        screenshot(QStringLiteral("/tmp/delmora-clock-picker-") + profile.name + QStringLiteral(".png"));
        slide(*picker->minutesDivider, minuteAngle(30), minuteAngle(40));
        confirm();
        // Only the minute dial was touched; the hour stays 15, which also shows that the afternoon
        // survives a minute change.
        EXPECT_EQ(answers, QStringList{QStringLiteral("21 15:40:0.0")});
        PopMenu2::close();
        roottest::tick(4);
        // Each round starts the app anew, so this one is unloaded before the next profile is set.
        App::ME->unLoad();
    }
}
