// The announcements banner and the news page: the busy indicator until the list arrives, one
// dot per announcement, the rotation every ten seconds, a finger sliding over the dots, the
// brief or body shown, pictures or none, and a tap opening the whole announcement.
#include "Constants.h"
#include "Tolvar/UnicodeStatic.h"
#include "WorkbenchElementTest.h"
#include "appManager/displayContentElemets/LightImage.h"
#include "appManager/displayContentElemets/TextParag.h"
#include "appManager/displayContentElemets/TitleText.h"
#include "appManager/event/AppEventContent.h"
#include "delmora/displayElements/PreLoaderDM.h"
#include "delmora/pages/news/NewPage.h"
#include "delmora/pages/news/NewsBanner.h"
#include "delmora/pages/news/NewsBannerContent.h"
#include "delmora/pages/news/NewsConstant.h"
#include "delmora/pages/news/NewsSlider.h"
#include "delmora/pages/news/NewsSliderElement.h"
#include "runtime/text/TextField.h"
#include "webService/types/AnnouncementModel.h"
#include "webService/webCallers/GetAnnouncement.h"

using elementtest::ElementTest;
using workbenchtest::reply;
using workbenchtest::tick;
using workbenchtest::ticksFor;

namespace {

// The number goes into the id, the texts, the picture's path and the date, so a test can tell from
// each of them which announcement it sees. Without a brief or a picture that field is a null
// string. The day is not padded: 4 gives "1405/02/4".
rt::Ref<AnnouncementModel> announcement(int n, bool picture = true, bool brief = true) {
    auto a = rt::make<AnnouncementModel>();
    a->AnnouncementId = n;
    a->Title = QString::fromUtf16(u"اطلاعیه شماره ") + QString::number(n);
    a->Body = QString::fromUtf16(u"متن کامل اطلاعیه برای همه همکاران. ") + QString::number(n);
    a->Brief = brief ? QString::fromUtf16(u"خلاصه اطلاعیه ") + QString::number(n) : QString();
    a->ImageUrl = picture ? QStringLiteral("/files/pictures/news/%1.jpg").arg(n) : QString();
    a->StartDateStandard = QStringLiteral("1405/02/%1").arg(n);
    return a;
}

struct BannerTest : ElementTest {
    rt::Ref<NewsBanner> banner;
    void SetUp() override {
        ElementTest::SetUp();
        // Set before the banner is made: the picture tests expect this host and port in front of
        // the relative ImageUrl.
        Constants::IP = QStringLiteral("127.0.0.1:9");
        banner = placed<NewsBanner>(QStringLiteral("NewsBanner1"), 48, 300);
        // A failed assertion here ends SetUp() and GoogleTest skips the test's body, but
        // TearDown() still runs, which is why it checks for a null banner.
        ASSERT_TRUE(banner && banner->newSlider && banner->containerMC);
        banner->service_getAnonce->cansel();
    }
    void TearDown() override {
        // LeavingTheStageStopsTheRotation takes the banner off the page itself, so it is removed
        // here just when it is still on the stage.
        if (banner && banner->stage()) page->removeChild(banner.get());
        banner = nullptr;
        ElementTest::TearDown();
    }
    // The ids run from 0 to count - 1, equal to the places in the list, which lets shownIndex()
    // return an id as an index. The default maker is a lambda because announcement() takes two
    // more parameters, and their defaults are lost when the function itself is stored in a
    // std::function.
    void deliver(int count, std::function<rt::Ref<AnnouncementModel>(int)> make = [](int n) { return announcement(n); }) {
        auto list = rt::make<rt::Vector>();
        for (int i = 0; i < count; ++i) list->push(rt::Value(make(i)));
        reply(*banner->service_getAnonce, list);
    }
    NewsSlider& slider() { return *banner->newSlider; }
    /// The index of the announcement shown, from the content's model.
    int shownIndex() const { return banner->lastNew && banner->lastNew->myNew ? banner->lastNew->myNew->AnnouncementId : -1; }
    // The dot's own origin in stage coordinates, the ones the stage's mouse calls take.
    rt::Point dotOnStage(int i) { return slider().items[size_t(i)]->localToGlobal(rt::Point(0, 0)); }
};

TEST_F(BannerTest, TheBusyIndicatorTurnsUntilTheListArrives) {
    ASSERT_TRUE(banner->preLoaderMC);
    EXPECT_TRUE(banner->preLoaderMC->visible());
    EXPECT_EQ(banner->preLoaderMC->parent(), banner.get());
    EXPECT_EQ(banner->containerMC->numChildren(), 0) << "the art's container is emptied";
    // UNLOAD sent by hand plays the failure. The parent is checked rather than the visible flag,
    // as the end of the wait is seen by the indicator leaving the display list.
    banner->service_getAnonce->dispatchEvent(rt::make<rt::Event>(rt::Event::UNLOAD));
    EXPECT_TRUE(banner->preLoaderMC->parent()) << "a failure keeps it turning";
    EXPECT_NE(banner->service_getAnonce->timerId, 0u) << "and asks again later";
    deliver(2);
    EXPECT_FALSE(banner->preLoaderMC->parent());
}

TEST_F(BannerTest, NoAnnouncementsShowNoDotNoAnnouncementAndNothingRotates) {
    deliver(0);
    // Two rotation periods and a half, so a timer started for an empty list would have fired.
    ticksFor(25000);
    EXPECT_EQ(slider().numChildren(), 0);
    EXPECT_EQ(slider().alpha(), 0);
    EXPECT_EQ(banner->containerMC->numChildren(), 0);
    EXPECT_EQ(slider().changeTimeIntervalId, 0u);
}

TEST_F(BannerTest, TheDotsTakeTheSliderColourAndSitCentredAtMostFiftyApart) {
    EXPECT_EQ(slider().color, 0x1f5c7aU) << "the art's top-left pixel";
    EXPECT_EQ(slider().W, 320);
    EXPECT_EQ(slider().H, 32);
    struct Case {
        int count;
        double spacing;
    };
    // The spacing is the slider's width shared among the dots, held to 50: 320 / 3 is about 107
    // and becomes 50, while 320 / 10 gives 32 and 320 / 16 gives 20.
    for (const Case& c : {Case{1, 50}, Case{3, 50}, Case{10, 32}, Case{16, 20}}) {
        SCOPED_TRACE(c.count);
        // The same slider is set up again for each case, so the dots of the last case must be gone
        // for the count to agree.
        slider().setUp(unsigned(c.count));
        ASSERT_EQ(slider().items.size(), size_t(c.count));
        EXPECT_DOUBLE_EQ(slider().itemsDeltaX, c.spacing);
        const double first = slider().items.front()->x(), last = slider().items.back()->x();
        // With even gaps three dots stand at 110, 160 and 210, and ten run from 16 to 304; first
        // plus last is 320 both times.
        EXPECT_DOUBLE_EQ(first + last, slider().W) << "centred as a group";
        EXPECT_GE(first, 0);
        EXPECT_LE(last, slider().W);
        EXPECT_DOUBLE_EQ(slider().items.front()->y(), slider().H / 2);
    }
}

TEST_F(BannerTest, OneAnnouncementIsShownAndTheRotationLeavesItInPlace) {
    deliver(1);
    tick(25);
    EXPECT_EQ(shownIndex(), 0);
    // Holding a reference keeps the object alive, so a replacement could not take its address and
    // pass for it in the comparison below.
    const rt::Ref<NewsBannerContent> shown = banner->lastNew;
    EXPECT_EQ(shown->alpha(), 1);
    EXPECT_EQ(slider().items.front()->x(), slider().W / 2);
    // Three rotation periods pass; with a single announcement each of them comes round to index 0.
    ticksFor(35000);
    EXPECT_EQ(banner->lastNew, shown) << "index 0 again is ignored";
    EXPECT_EQ(banner->containerMC->numChildren(), 1);
}

TEST_F(BannerTest, ManyAnnouncementsRotateEveryTenSecondsAndCrossFade) {
    deliver(3);
    tick(25);
    EXPECT_EQ(shownIndex(), 0);
    // At thirty frames a second the rotation is due on tick 300. The 25 ticks above and the 271
    // here make 296, just short of it; the next 10 make 306, a few frames into the cross-fade,
    // when both announcements are still in the container. Changing one of these waits moves the
    // later checks too.
    ticksFor(9000);
    EXPECT_EQ(shownIndex(), 0);
    ticksFor(300);
    EXPECT_EQ(shownIndex(), 1);
    EXPECT_EQ(banner->containerMC->numChildren(), 2) << "the old one still fading out";
    tick(25);
    EXPECT_EQ(banner->containerMC->numChildren(), 1) << "and gone after its fade";
    ticksFor(10000);
    EXPECT_EQ(shownIndex(), 2);
    ticksFor(10000);
    EXPECT_EQ(shownIndex(), 0) << "round to the first";
    // The dot of the shown announcement grows to full size, the others shrink to half.
    tick(30);
    // The rotation has come round to index 0, so that dot is the large one; the 30 ticks before
    // let the scaling end.
    for (size_t i = 0; i < slider().items.size(); ++i)
        EXPECT_NEAR(slider().items[i]->scaleX(), i == 0 ? 1 : 0.5, 0.01) << i;
}

TEST_F(BannerTest, AFingerSlidingOverTheDotsShowsEachAndRestartsTheWait) {
    deliver(5);
    tick(25);
    ticksFor(6000);
    // Pressed beside the row and slid across it from the first dot to the fourth.
    const rt::Point from = dotOnStage(0), to = dotOnStage(3);
    // The press lands left of the first dot, so the choice has to come from the moves that follow
    // and not from a press on a dot.
    stage->sendMouseDown(from.x - 30, from.y);
    QList<int> seen;
    // Five dots have a spacing of 50, so the way from the first to the fourth is 150 of the
    // slider's units. Thirty steps cover 5 units each, about ten steps to a dot, fine enough that
    // none is jumped over.
    for (int step = 0; step <= 30; ++step) {
        stage->sendMouseMove(from.x + (to.x - from.x) * step / 30, from.y);
        tick();
        // An index is noted just when it differs from the last one noted, so a dot held for
        // several steps counts once and a skipped or repeated one would show in the list.
        if (seen.isEmpty() || seen.last() != shownIndex()) seen << shownIndex();
    }
    stage->sendMouseUp(to.x, to.y);
    EXPECT_EQ(seen, (QList<int>{0, 1, 2, 3}));
    // And back again.
    stage->sendMouseDown(to.x, to.y);
    // One move jumps straight from the fourth dot to the second. The test runs no tick before it
    // looks, so the choice must take effect while the mouse events are handled.
    stage->sendMouseMove(dotOnStage(1).x, to.y);
    stage->sendMouseUp(dotOnStage(1).x, to.y);
    EXPECT_EQ(shownIndex(), 1);
    // Counted from the last choice, this is tick 286 and the next wait ends at 317. The rotation
    // due at 300 picks index 1, which already shows, so nothing changes. The one due at 600 picks
    // 2, and the last wait ends at 618.
    ticksFor(9500);
    EXPECT_EQ(shownIndex(), 1) << "the ten seconds began again at the last dot";
    ticksFor(1000);
    EXPECT_EQ(shownIndex(), 1) << "the row goes on from its own choice, the first, to the second";
    ticksFor(10000);
    EXPECT_EQ(shownIndex(), 2);
}

TEST_F(BannerTest, AMouseOnlyHoveringOverTheDotsChoosesNothing) {
    deliver(4);
    tick(25);
    // No button is pressed here. The moves take four ticks, far less than a rotation period, so
    // the timer cannot be what changes the index.
    for (int i = 0; i < 4; ++i) {
        stage->sendMouseMove(dotOnStage(i).x, dotOnStage(i).y);
        tick();
    }
    EXPECT_EQ(shownIndex(), 0);
}

TEST_F(BannerTest, TheBriefOrElseTheBodyAndThePictureOrElseTheMegaphoneShow) {
    struct Case {
        bool picture, brief;
    };
    for (const Case& c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << "picture " << c.picture << ", brief " << c.brief);
        auto content = made<NewsBannerContent>(QStringLiteral("delmora.pages.news.NewsBannerContent"));
        ASSERT_TRUE(content && content->image && content->titleTF && content->dateTF && content->contentTF && content->noPictureMC);
        page->addChild(content.get());
        const auto model = announcement(7, c.picture, c.brief);
        content->setUp(model);
        // The field holds the converted text, so the expected title goes through the same
        // conversion; for the date the digits are replaced first and the result converted after.
        EXPECT_EQ(content->titleTF->text(), UnicodeStatic::convert(model->Title, true));
        EXPECT_EQ(content->dateTF->text(), UnicodeStatic::convert(UnicodeStatic::arabicNumber(model->StartDateStandard), true))
            << "in Persian digits";
        // The expected text is read from a second paragraph that was given the chosen string, so
        // both sides of the comparison have been through TextParag::setUp().
        auto probe = made<TextParag>(QStringLiteral("BannerBrief"));
        probe->setUp(c.brief ? model->Brief : model->Body, true, false, true, false, false, true, false, true, true, false, false);
        EXPECT_EQ(content->contentTF->myTextTF->text(), probe->myTextTF->text());
        // Exactly one of the picture and the megaphone is visible in each of the four cases.
        EXPECT_EQ(content->image->visible(), c.picture);
        EXPECT_EQ(content->noPictureMC->visible(), !c.picture);
        if (c.picture) {
            EXPECT_EQ(content->image->Url(), QStringLiteral("http://127.0.0.1:9/files/pictures/news/7.jpg"));
        }
        page->removeChild(content.get());
    }
}

TEST_F(BannerTest, ATapOnTheAnnouncementOpensTheNewsPageWithIt) {
    // The second announcement is the one without a picture. It is also not the first of the list,
    // so a tap that opened the first one regardless would fail the id check.
    deliver(3, [](int n) { return announcement(n, n != 1); });
    tick(25);
    ticksFor(10100);
    tick(25);
    ASSERT_EQ(shownIndex(), 1);
    QString opened;
    // The listener sits on the page, not on the banner, so the event must travel up from the
    // tapped announcement to be heard.
    const auto heard = page->addEventListener(AppEvent::PAGE_CHANGES, [&](rt::Event& e) {
        opened = static_cast<AppEventContent&>(e).linkData->id;
    });
    roottest::tap(banner->lastNew.get());
    // The listener holds a reference to the local `opened`, so it must go before the test returns.
    page->removeEventListener(AppEvent::PAGE_CHANGES, heard);
    EXPECT_EQ(opened, NewsConstant::news_page_id);
    // The event carries just the page's id; the announcement itself is handed over through this
    // static value, which NewPage reads when it is set up.
    ASSERT_TRUE(NewsConstant::currentNew());
    EXPECT_EQ(NewsConstant::currentNew()->AnnouncementId, 1);
}

TEST_F(BannerTest, LeavingTheStageStopsTheRotation) {
    deliver(3);
    tick(25);
    page->removeChild(banner.get());
    // The timer id is zero as soon as the banner is off the stage, before another tick has run.
    EXPECT_EQ(slider().changeTimeIntervalId, 0u);
    ticksFor(25000);
    EXPECT_EQ(shownIndex(), 0);
}

// ---- the news page ------------------------------------------------------------------------------

struct NewsPageTest : ElementTest {
    void SetUp() override {
        ElementTest::SetUp();
        Constants::IP = QStringLiteral("127.0.0.1:9");
        // The numbers expected below follow from this size: half the width is 384, and a margin of
        // 24 on both sides leaves 720.
        Constants::setPagesSize(rt::Rectangle(0, 0, 768, 1278));
    }
    void TearDown() override {
        // The current announcement is static and would otherwise be carried into the next test.
        NewsConstant::setCurrentNew(nullptr);
        ElementTest::TearDown();
    }
};

TEST_F(NewsPageTest, TheTextTakesTheRightHalfBesideAPictureAndTheWholeWidthWithoutOne) {
    for (bool picture : {true, false}) {
        SCOPED_TRACE(picture ? "with a picture" : "without one");
        // This comes before setUp(), which is given null and so has to take the announcement from
        // here.
        NewsConstant::setCurrentNew(announcement(4, picture));
        auto news = placed<NewPage>(QStringLiteral("delmora.pages.news.NewPage"));
        ASSERT_TRUE(news && news->title && news->date && news->parag && news->image);
        news->setUp(nullptr);
        EXPECT_EQ(news->title->text(), UnicodeStatic::convert(NewsConstant::currentNew()->Title, true));
        // The expected date is written out instead of computed, so the digits themselves are
        // checked, and the day stays a single digit.
        EXPECT_EQ(news->date->text(), QString::fromUtf16(u"۱۴۰۵/۰۲/۴")) << "in Persian digits";
        EXPECT_NEAR(news->date->y() + news->date->height(), 1278, 24) << "the date at the bottom";
        EXPECT_LE(news->parag->y() + news->parag->height(), news->date->y()) << "the text stops above the date";
        EXPECT_EQ(news->image->visible(), picture);
        if (picture) {
            EXPECT_EQ(news->parag->x(), 384);
            // The right margin of 24 stays free, which puts the limit at 744; the half unit allows
            // for rounding.
            EXPECT_LE(news->parag->x() + news->parag->width(), 768 - 24 + 0.5);
            EXPECT_EQ(news->image->Url(), QStringLiteral("http://127.0.0.1:9/files/pictures/news/4.jpg"));
            EXPECT_LE(news->image->x() + news->image->width(), 384) << "the picture in the left half";
            EXPECT_LE(news->image->y() + news->image->height(), news->date->y());
        } else {
            EXPECT_EQ(news->parag->x(), 24);
            EXPECT_EQ(news->parag->width(), 720);
        }
        page->removeChild(news.get());
    }
}

}  // namespace
