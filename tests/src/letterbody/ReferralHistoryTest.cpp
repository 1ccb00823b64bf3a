// The referral-history tab against the stand-in office server: paging 100 referrals at a time as
// the list is scrolled to its end, the pen drawing that loads into its row and opens the image
// viewer on a tap, markup removed from referral texts, hiding the tab in the middle of a request;
// compared with a checked-in picture at both profiles.
#include <gtest/gtest.h>

#include "Constants.h"
#include "Layout/DynamicLinks.h"
#include "Layout/LinkItem.h"
#include "ScrollQV.h"
#include "appManager/displayContentElemets/LightImage.h"
#include "appManager/displayContentElemets/TitleText.h"
#include "appManager/mains/App.h"
#include "contents/LinkData.h"
#include "contents/PageData.h"
#include "delmora/displayElements/PreLoaderDM.h"
#include "delmora/pages/MailReffers2.h"
#include "delmora/pages/RefersLinkItem2.h"
#include "runtime/text/TextField.h"
#include "src/letterbody/PanelScreenSupport.h"
#include "webService/types/LetterReferDetailModel.h"
#include "webService/webCallers/GetLetterReferReq.h"

using lettertest::runFor;
using lettertest::runUntil;

namespace {

// The hook that stands in for opening an image is a static of MailReffers2, so this fixture sets
// it for the panel under test and has to take it away again. The tests read paging from two
// numbers, the referrals asked for and the rows' links held by the list.
struct ReferralHistoryTest : lettertest::PanelScreenTest {
    void TearDown() override {
        // The hook captures this fixture. It is cleared first, since a tap handled after the
        // fixture is gone would call into a dead object.
        MailReffers2::openImage = nullptr;
        history = nullptr;
        PanelScreenTest::TearDown();
    }
    // Can be called again within one test for another profile: the new panel replaces the old one
    // in history and the hook is set anew. The tests that loop over profiles unload the
    // application before the next call.
    void open(const rt::DeviceProfile& profile) {
        startSignedIn(profile);
        history = addPanel<MailReffers2>(QStringLiteral("delmora.pages.MailReffers2"));
        history->setUp(rt::Rectangle(0, 0, area.width, area.height));
        // Address and title are joined as "url|title", so one entry stands for one opening and a
        // test checks its start and its end.
        MailReffers2::openImage = [this](const QString& url, const QString& title) { opened << url + QLatin1Char('|') + title; };
    }
    void show(const QString& code) {
        history->setUp2(code);
        history->setVisible(true);
    }
    DynamicLinks& list() const { return *history->listMC; }
    /// Paging has ended: a reply held fewer than a page (each reply counts a whole page asked).
    bool ended() const { return history->loadedRefer > list().length(); }
    /// Scrolls to the end of the list again and again until paging ends.
    bool scrollToTheEnd() {
        // The condition does the work as well as the asking: on each try it scrolls, runs a frame
        // and looks whether paging ended. One scroll would not do, since every full page that
        // arrives moves the end further down.
        return runUntil([&] {
            // The list may have no scroller yet, hence the test for null. The y is far past any
            // real content, so the list's length need not be known.
            if (list().linkScroller) list().linkScroller->setPose(NAN, -1e7);
            roottest::tick();
            return ended();
        }, 20, 60000);
    }
    /// The rows made so far.
    std::vector<RefersLinkItem2*> rows() const {
        // The pointers are borrowed from the list. Ask for the rows again after the list has been
        // filled anew instead of keeping them.
        std::vector<RefersLinkItem2*> out;
        for (const auto& item : list().linksInterfaceStorage)
            if (auto* row = dynamic_cast<RefersLinkItem2*>(item.get())) out.push_back(row);
        return out;
    }
    rt::Ref<MailReffers2> history;
    QStringList opened;
};

}  // namespace

TEST_F(ReferralHistoryTest, PagesAHundredReferralsAtATimeUntilAShortPage) {
    open(rt::DeviceProfile::iphone());
    // 100 is the edge: after the first reply 100 asked is not more than 100 held, so a second,
    // empty page is needed before 200 > 100 ends it. With 0 referrals the first reply already
    // gives 100 > 0, and 250 ends at 300 > 250.
    const struct {
        int referrals;
        unsigned pagesAsked;
    } cases[] = {{0, 1}, {100, 2}, {250, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.referrals);
        show(lettertest::letterWithReferrals(c.referrals));
        ASSERT_TRUE(scrollToTheEnd());
        EXPECT_EQ(history->loadedRefer, 100 * c.pagesAsked) << "pages 0, 1, ... were asked for";
        EXPECT_EQ(list().length(), unsigned(c.referrals));
        // One panel serves all three cases. Counts left from the letter before would make ended()
        // true at once, as 100 asked against 0 held is after the first case.
        history->setVisible(false);
    }
}

TEST_F(ReferralHistoryTest, HidingTheTabCancelsTheRequestAndShowingItStartsAgainFromTheFirstPage) {
    open(rt::DeviceProfile::iphone());
    show(lettertest::letterWithReferrals(30));
    // No events run between showing and hiding, so the request is still unanswered when the tab
    // goes.
    history->setVisible(false);
    runFor(3000);
    EXPECT_EQ(list().length(), 0u) << "a late reply does not fill the hidden tab";
    EXPECT_EQ(history->loadedRefer, 0u);
    // The letter is not given again: the tab keeps the code from setUp2 and asks for it once more.
    history->setVisible(true);
    ASSERT_TRUE(runUntil([&] { return ended(); }));
    EXPECT_EQ(list().length(), 30u);
    // A count carried over from the cancelled request would make this 200.
    EXPECT_EQ(history->loadedRefer, 100u);
}

TEST_F(ReferralHistoryTest, WhileAPageIsOnItsWayTheListShowsTheBusyIndicatorAtBothProfiles) {
    for (const auto& profile : {rt::DeviceProfile::iphone(), rt::DeviceProfile::ipad()}) {
        SCOPED_TRACE(profile.name.toStdString());
        open(profile);
        show(lettertest::letterWithPenReferral());
        // Frames are run here without waiting for the answer, because the checks below hold only
        // while the page is outstanding.
        roottest::tick(6);
        // The same object is looked at before and after the answer, so the later checks show that
        // it was hidden and stopped, not merely replaced.
        PreLoaderDM& busy = *history->refersPreLoaderMC;
        EXPECT_TRUE(busy.visible());
        EXPECT_TRUE(busy.stage()) << "shown in the list";
        EXPECT_TRUE(busy.isPlaying());
        look(QStringLiteral("referrals-loading"));
        ASSERT_TRUE(runUntil([&] { return ended(); }));
        EXPECT_FALSE(busy.visible());
        EXPECT_FALSE(busy.isPlaying());
        // A row has a preLoaderMC for as long as its drawing is loading. The picture waits until
        // no row has one, or it would show indicators in place of drawings.
        runUntil([&] {
            roottest::tick();
            for (RefersLinkItem2* r : rows())
                if (r->preLoaderMC) return false;
            return true;
        });
        roottest::tick(10);
        look(QStringLiteral("referrals-loaded"));
        // The next round starts the application again on the other profile, so this one has to be
        // gone first.
        App::ME->unLoad();
    }
}

TEST_F(ReferralHistoryTest, TextsLoseTheirMarkupAndOnlyAPenReferralOpensTheImageViewer) {
    open(rt::DeviceProfile::iphone());
    show(lettertest::letterWithPenReferral());
    // ended() looks at the number of links, while rows() looks at the items built for them, so
    // both are awaited.
    ASSERT_TRUE(runUntil([&] { return ended() && !rows().empty(); }));
    RefersLinkItem2* pen = nullptr;
    RefersLinkItem2* text = nullptr;
    // The pen test comes first: a referral with a drawing is never taken for the typed one, even
    // if its text holds markup.
    for (RefersLinkItem2* row : rows()) {
        if (!row->selectedrefer->PenImageUrl.isEmpty()) pen = row;
        else if (row->selectedrefer->ReferText.contains(QLatin1Char('<'))) text = row;
    }
    ASSERT_TRUE(pen);
    ASSERT_TRUE(text) << "the demo has a referral with markup";
    EXPECT_FALSE(text->referTextMC->text().contains(QLatin1Char('<')));
    EXPECT_FALSE(text->referTextMC->text().isEmpty());

    // The drawing arrives, the row grows by its height and the rows below move down.
    const double before = pen->backMC->height();
    // Both conditions count: the image has been made, and the row's loading indicator has been
    // dropped.
    ASSERT_TRUE(runUntil([&] { return pen->myPenImage && !pen->preLoaderMC; }));
    EXPECT_GT(pen->backMC->height(), before + 40);
    roottest::tick(5);

    // Holding a reference keeps the event alive, so the comparison at the end is with the same
    // object and not with a reused address.
    const rt::Ref<AppEvent> page = App::currentAppEvent;
    // The typed row is tapped first, while the record is still empty. The pen row's tap must then
    // bring the count to exactly one.
    roottest::tap(text);
    roottest::tick(5);
    EXPECT_TRUE(opened.isEmpty()) << "a typed referral opens nothing";
    roottest::tap(pen);
    roottest::tick(5);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].startsWith(Constants::serverRoot() + QStringLiteral("/files/pictures/pen/"))) << opened[0].toStdString();
    EXPECT_TRUE(opened[0].endsWith(QLatin1Char('|') + pen->selectedrefer->LetterReferTypeName));
    EXPECT_EQ(App::currentAppEvent, page) << "no page change";
}

TEST_F(ReferralHistoryTest, ARowDrawnWithThePenIsLikeItsPictureAtBothProfiles) {
    for (const auto& profile : {rt::DeviceProfile::iphone(), rt::DeviceProfile::ipad()}) {
        SCOPED_TRACE(profile.name.toStdString());
        open(profile);
        // The server's pictures and drawing with fixed names and dates: the demo's dates move.
        const QString letter = lettertest::letterWithPenReferral();
        // The referrals are fetched here and handed to the list directly, instead of through
        // show(), so that their dates can be changed before a row is drawn.
        auto refers = rt::make<GetLetterReferReq>(false, false);
        ASSERT_TRUE(soaptest::run(*refers, [&] { refers->load(letter, 0, 20); }));
        auto links = rt::make<rt::Vector>(LinkData::staticClassName());
        int row = 0;
        for (const rt::Value& v : refers->data->items()) {
            auto r = v.ref<LetterReferDetailModel>();
            // Day and minute grow with the row, which still counts from 0 here: the first is
            // 1403/09/10 10:15, the second 1403/09/11 10:16. The next line raises it, so row
            // numbers begin at 1.
            r->ReceiveDateStandard = QStringLiteral("1403/09/%1 10:%2").arg(10 + row).arg(15 + row);
            r->RowNumber = ++row;
            links->push(rt::Value(r->linkdata()));
        }
        history->setUp2(letter);
        // The list begins from an empty page, takes the prepared links and is then told that no
        // more follow, so it does not wait for a further page while the picture is taken.
        history->listMC->setUp(rt::make<PageData>());
        history->listMC->addLink(links);
        history->listMC->noMoreLinks();
        // Pen drawings and both portraits must be in before the comparison. The last test is
        // needed because the loop finds nothing loading when there are no rows at all.
        ASSERT_TRUE(runUntil([&] {
            roottest::tick();
            for (RefersLinkItem2* r : rows())
                if (r->preLoaderMC || r->receiverImage->isLoading() || r->senderImage->isLoading()) return false;
            return !rows().empty();
        }));
        roottest::tick(30);
        look(QStringLiteral("referrals"));
        // The profile's name is part of the picture's name, so each profile is compared with its
        // own.
        compareWithGolden(QStringLiteral("referrals-") + profileName());
        App::ME->unLoad();
    }
}
