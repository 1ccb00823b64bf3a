// The tip of the day: a saying fades in, changes every ten seconds with a fade, shows nothing
// for an empty list, asks again 20 seconds after a failure, and stops for good off the stage.
#include "Tolvar/UnicodeStatic.h"
#include "WorkbenchElementTest.h"
#include "appManager/displayContentElemets/TextParag.h"
#include "delmora/pages/mizKaar/SokhanRooz.h"
#include "runtime/lang/MathUtil.h"
#include "runtime/text/TextField.h"
#include "webService/webCallers/GetDayTips.h"

using elementtest::ElementTest;
using workbenchtest::reply;
using workbenchtest::tick;
using workbenchtest::ticksFor;

namespace {

struct TipTest : ElementTest {
    rt::Ref<SokhanRooz> tip;
    void SetUp() override {
        ElementTest::SetUp();
        tip = placed<SokhanRooz>(QStringLiteral("SokhanRooz1"), 48, 200);
        ASSERT_TRUE(tip && tip->textMC);
        // The element's own request is dropped, so the sayings come from deliver() at a moment the
        // test knows.
        tip->service_get_sokhan->cansel();
    }
    void TearDown() override {
        // The test of leaving the stage has already removed its tip, hence the check.
        if (tip && tip->stage()) page->removeChild(tip.get());
        tip = nullptr;
        ElementTest::TearDown();
    }
    void deliver(const QStringList& sayings) {
        auto data = rt::make<rt::Array>();
        for (const QString& s : sayings) data->push(rt::Value(s));
        reply(*tip->service_get_sokhan, data);
    }
    double alpha() const { return tip->textMC->alpha(); }
    QString shown() const { return tip->textMC->myTextTF->text(); }
    struct Cycle {
        int fadeOutAt = 0;  // when the saying began to fade out (the first cycle: 0)
        int fadeInAt = 0;   // when the next one began to fade in
        QString saying;     // the one shown after it
    };
    using Cycles = std::vector<Cycle>;
    /// The changes of the next `ms`, the fade-in already under way counting as the first.
    Cycles watch(double ms) {
        // The start of the fade-in is reckoned back from now: 22 frames at thirty a second are 733
        // ms. So this must be called right after deliver() and tick(22), with the saying fully
        // shown.
        Cycles out{Cycle{0, rt::getTimer() - 22 * 1000 / 30, shown()}};
        double last = alpha();
        for (int i = 0, n = workbenchtest::ticksIn(ms); i < n; ++i) {
            tick();
            const double now = alpha();
            // The start of a fade is found by comparing alpha with the tick before: leaving
            // exactly 1 begins a fade out, leaving exactly 0 begins a fade in. The entry made here
            // is completed by the fade in that follows.
            if (last == 1 && now < 1) out.push_back(Cycle{rt::getTimer(), 0, {}});
            if (last == 0 && now > 0) {
                out.back().fadeInAt = rt::getTimer();
                // The text is read once the new saying begins to show, as it is exchanged while
                // the box is invisible.
                out.back().saying = shown();
            }
            last = now;
        }
        // A fade out whose fade in falls after the watched time is dropped, so the entries
        // returned are complete.
        if (out.back().fadeInAt == 0) out.pop_back();
        return out;
    }
};

TEST_F(TipTest, ASayingFadesInAndIsChangedEveryTenSecondsWithAFadeOutAndIn) {
    const QStringList sayings{QString::fromUtf16(u"دانایی توانایی است."), QString::fromUtf16(u"سحرخیز باش تا کامروا باشی."),
                              QString::fromUtf16(u"کار امروز را به فردا مسپار.")};
    QStringList shapes;
    for (const QString& s : sayings) {
        // The field's text after setUp() is what can be compared later, so each saying is put
        // through the box once to collect it.
        tip->textMC->setUp(s);
        shapes << shown();
    }
    // The box is invisible again, as a new one is, before the sayings arrive and the first fade
    // begins.
    tip->textMC->setAlpha(0);
    // The fixed seed makes the random choices the same on each run, so the check for at least two
    // different sayings cannot fail by chance.
    rt::Math::seed(7);
    deliver(sayings);
    tick(22);
    EXPECT_EQ(alpha(), 1) << "faded in over twenty frames";
    EXPECT_TRUE(shapes.contains(shown()));

    // A cycle takes 10 s and a fade out of 667 ms, so fade-ins begin at about 0, 10.7, 21.3, 32
    // and 42.7 s, five entries within the watched time.
    const Cycles cycles = watch(45000);
    ASSERT_GE(cycles.size(), 4u);
    QSet<QString> seen;
    for (size_t i = 1; i < cycles.size(); ++i) {
        // The 40 ms allow for a little more than one frame of 33 ms, the step in which watch()
        // sees changes.
        EXPECT_NEAR(cycles[i].fadeOutAt - cycles[i - 1].fadeInAt, 10000, 40) << "ten seconds from the start of a fade-in";
        EXPECT_NEAR(cycles[i].fadeInAt - cycles[i].fadeOutAt, 20 * 1000 / 30, 40) << "a fade out of twenty frames first";
        EXPECT_TRUE(shapes.contains(cycles[i].saying));
        seen.insert(cycles[i].saying);
    }
    EXPECT_GE(seen.size(), 2) << "a random saying each time";
}

TEST_F(TipTest, OneSayingIsShownAgainAtEveryChange) {
    const QString only = QString::fromUtf16(u"دانایی توانایی است.");
    deliver({only});
    tick(22);
    const QString first = shown();
    EXPECT_FALSE(first.isEmpty());
    const Cycles cycles = watch(35000);
    ASSERT_GE(cycles.size(), 3u) << "faded out and in every ten seconds";
    // The fade runs even though the same text comes back; a choice equal to the last is not
    // skipped.
    for (const Cycle& c : cycles) EXPECT_EQ(c.saying, first);
}

TEST_F(TipTest, AnEmptyListLeavesTheBoxEmptyAndStartsNoCycle) {
    deliver({});
    ticksFor(30000);
    EXPECT_EQ(alpha(), 0);
    EXPECT_EQ(tip->intervalId, 0u);
}

TEST_F(TipTest, AFailedRequestIsAskedAgainTwentySecondsLater) {
    // UNLOAD stands for the failure, and the non-zero timer id shows that a repetition is
    // scheduled.
    tip->service_get_sokhan->dispatchEvent(rt::make<rt::Event>(rt::Event::UNLOAD));
    EXPECT_NE(tip->service_get_sokhan->timerId, 0u) << "a repetition is pending";
    EXPECT_EQ(alpha(), 0) << "nothing shows meanwhile";
}

TEST_F(TipTest, LeavingTheStageDuringAFadeOrAWaitStopsEverything) {
    struct Case {
        const char* when;
        double ms;  // after the sayings arrive
    };
    // The waits are chosen in ticks: 200 ms are 7, within the fade in of twenty; 4000 ms are 121,
    // in the quiet time; 10300 ms are 310, halfway through the fade out that begins at 300.
    for (const Case& c : {Case{"fading in", 200}, Case{"waiting", 4000}, Case{"fading out", 10300}}) {
        SCOPED_TRACE(c.when);
        // A new tip is needed for each case, because one that has left the stage does not start
        // again.
        tip = placed<SokhanRooz>(QStringLiteral("SokhanRooz1"), 48, 200);
        tip->service_get_sokhan->cansel();
        deliver({QString::fromUtf16(u"دانایی توانایی است."), QString::fromUtf16(u"صبر تلخ است.")});
        ticksFor(c.ms);
        page->removeChild(tip.get());
        // Taken after the removal, this may be a value in the middle of a fade; it must stay just
        // there for the next 25 seconds.
        const double left = alpha();
        const QString text = shown();
        EXPECT_EQ(tip->intervalId, 0u);
        ticksFor(25000);
        EXPECT_EQ(alpha(), left) << "no fade runs on";
        EXPECT_EQ(shown(), text) << "no change comes";
        // The wait that follows is longer than a full cycle, so a restart on returning to the
        // stage would change the text or at least run a fade.
        page->addChild(tip.get());
        ticksFor(15000);
        EXPECT_EQ(shown(), text) << "back on the stage it does not start again";
        page->removeChild(tip.get());
    }
}

TEST_F(TipTest, BothLooksAreMadeByNameWithTheirParagraphAndHeading) {
    for (const char* look : {"SokhanRooz1", "SokhanRooz2"}) {
        auto other = made<SokhanRooz>(QString::fromLatin1(look));
        ASSERT_TRUE(other) << look;
        EXPECT_TRUE(other->textMC) << look;
        EXPECT_TRUE(other->titleMC) << look;
        // A new box is invisible, which is what keeps it blank until the first saying fades in.
        EXPECT_EQ(other->textMC->alpha(), 0) << look;
        other->service_get_sokhan->cansel();
    }
}

}  // namespace
