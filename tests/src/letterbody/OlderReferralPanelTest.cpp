// The older referral-history panel: referrals fetched ten at a time and drawn into bitmaps as the
// list scrolls, a pen referral's row opening its drawing, and a hidden panel that asks for nothing.
#include <gtest/gtest.h>

#include "Constants.h"
#include "ScrollQV.h"
#include "delmora/displayElements/PreLoaderDM.h"
#include "delmora/pages/MailReffers.h"
#include "delmora/pages/MailReffers2.h"
#include "delmora/pages/RefferText.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Sprite.h"
#include "runtime/text/TextField.h"
#include "src/letterbody/PanelScreenSupport.h"
#include "webService/types/LetterReferDetailModel.h"

using lettertest::runFor;
using lettertest::runUntil;

namespace {

// Follows the panel from the first request to the last drawn row. After open(), setUp2 names the
// letter and setVisible(true) starts the fetching; a check on each frame then draws rows and asks
// for the next page as the detector at the list's end comes near. myListA holds the referrals
// received and loadedRefer counts the rows drawn, so the tests compare the two to tell fetching
// from drawing. scrollDown() stands in for the user's finger.
struct OlderReferralPanelTest : lettertest::PanelScreenTest {
    void TearDown() override {
        // The callback is static and outlives the test, while the one set below refers to a local
        // list, so it must not remain.
        MailReffers2::openImage = nullptr;
        panel_ = nullptr;
        PanelScreenTest::TearDown();
    }
    void open() {
        startSignedIn(rt::DeviceProfile::iphone());
        panel_ = addPanel<MailReffers>(QStringLiteral("delmora.pages.MailReffers"));
        panel_->setUp(rt::Rectangle(0, 0, area.width, area.height));
    }
    /// Rows drawn so far.
    int rows() const { return int(panel_->loadedRefer); }
    void scrollDown() {
        // Places the detector halfway down the visible list: with the detector at 900 and a list
        // 400 high, the position is -(900 - 200) = -700, which shows it at 200. NAN stands for x,
        // as only the height is set.
        panel_->listScrollQV->setPose(NAN, -(panel_->detector->y() - panel_->listRect.height / 2));
        roottest::tick();
    }
    rt::Ref<MailReffers> panel_;
};

}  // namespace

TEST_F(OlderReferralPanelTest, TwentyFiveReferralsComeInThreePagesOfTenAsTheListScrolls) {
    open();
    panel_->setUp2(lettertest::letterWithReferrals(25));
    panel_->setVisible(true);
    // The first page is on its way: the detector shows the application's busy indicator.
    auto* busy = dynamic_cast<PreLoaderDM*>(panel_->detector->getChildAt(0));
    ASSERT_TRUE(busy);
    EXPECT_TRUE(panel_->detector->visible());
    EXPECT_TRUE(busy->isPlaying());
    // Both conditions are needed: rows alone could appear while the detector is still showing.
    ASSERT_TRUE(runUntil([&] { return rows() > 0 && !panel_->detector->visible(); }));
    EXPECT_FALSE(busy->isPlaying()) << "hidden with its detector, it stops turning";
    EXPECT_EQ(panel_->totalRefers, 25u);
    // The total of 25 is known from the reply, yet at most two pages of ten may have been received
    // by now.
    EXPECT_LE(panel_->myListA.size(), 20u) << "no page is asked for before its rows are needed";
    const int first = rows();
    EXPECT_LT(first, 25);
    // The detector moves down as rows are added, so the list is scrolled again at every try and
    // not just once.
    ASSERT_TRUE(runUntil([&] {
        scrollDown();
        return rows() == 25;
    }));
    // 10 + 10 + 5: the last page is a short one.
    EXPECT_EQ(panel_->myListA.size(), 25u) << "pages 0, 1 and 2 of ten";
    runFor(500);
    EXPECT_FALSE(panel_->hasEventListener(rt::Event::ENTER_FRAME)) << "after the 25th row the check stops";
}

TEST_F(OlderReferralPanelTest, AHiddenPanelStopsCheckingAndAsksForNothing) {
    open();
    // Forty referrals leave pages still to fetch when the panel is hidden; with a short history
    // the test would pass without proving anything.
    panel_->setUp2(lettertest::letterWithReferrals(40));
    panel_->setVisible(true);
    ASSERT_TRUE(runUntil([&] { return rows() > 0 && !panel_->detector->visible(); }));
    panel_->setVisible(false);
    EXPECT_FALSE(panel_->hasEventListener(rt::Event::ENTER_FRAME));
    // The loader is let go as well, so no request is left to add rows later.
    EXPECT_FALSE(panel_->refferLoader);
    const size_t received = panel_->myListA.size();
    // Each call brings the detector into view, which would ask for another page if the check were
    // still running.
    for (int i = 0; i < 20; ++i) scrollDown();
    runFor(2000);
    EXPECT_EQ(panel_->myListA.size(), received);
}

TEST_F(OlderReferralPanelTest, APenReferralShowsItsIconAndItsRowOpensTheDrawing) {
    open();
    QStringList opened;
    MailReffers2::openImage = [&](const QString& url, const QString& title) { opened << url << title; };
    // Has both a drawing and a text, to see which is shown, and leaves the date unset.
    LetterReferDetailModel pen;
    pen.ContactNameSender = QStringLiteral("sender");
    pen.ContactNameReceiver = QStringLiteral("receiver");
    pen.PenImageUrl = QStringLiteral("/files/pictures/pen/referral-1.png");
    pen.ReferText = QStringLiteral("<b>also a text</b>");
    pen.LetterReferTypeName = QStringLiteral("type");
    pen.RowNumber = 7;
    RefferText& drawer = *panel_->referCreator;
    drawer.setUp(pen, area.width);
    EXPECT_TRUE(drawer.penIconMC->visible());
    EXPECT_EQ(drawer.contentTF->text(), QStringLiteral("")) << "the pen wins over the text";
    EXPECT_EQ(drawer.rowTF->text(), QString::fromUtf16(u"۷")) << "in Persian digits";
    EXPECT_EQ(drawer.dateTF->text(), QStringLiteral("")) << "no date from the server, no date shown";
    // The server sends a path from its root, so the address is the root with the path joined on.
    EXPECT_EQ(RefferText::getImage(pen), Constants::serverRoot() + pen.PenImageUrl);

    LetterReferDetailModel typed;
    typed.ReferText = QStringLiteral("<p>plain</p>");
    typed.ReceiveDateStandard = QStringLiteral("1403/09/10 10:15");
    const double width = drawer.back1MC->width();
    // Half the width is passed on purpose: the drawer keeps the size of its first setUp.
    drawer.setUp(typed, area.width / 2);
    EXPECT_EQ(drawer.back1MC->width(), width) << "only the first width counts";
    EXPECT_FALSE(drawer.penIconMC->visible());
    EXPECT_FALSE(drawer.contentTF->text().contains(QLatin1Char('<')));
    EXPECT_EQ(drawer.dateTF->numLines(), 2) << "date and time on two lines";

    // The demo letter with a pen referral: that row is a button that opens the drawing.
    panel_->setUp2(lettertest::letterWithPenReferral());
    panel_->setVisible(true);
    // The chosen letter has fewer than ten referrals, so one page brings them all. Once every
    // received referral is drawn, index i means the same referral in myRefersDisplay and myListA.
    ASSERT_TRUE(runUntil([&] { return rows() > 0 && int(panel_->myListA.size()) == rows(); }));
    int pens = 0;
    for (size_t i = 0; i < panel_->myRefersDisplay.size(); ++i) {
        rt::Sprite* row = panel_->myRefersDisplay[i].get();
        const bool drawn = RefferText::hasImage(*panel_->myListA[i]);
        EXPECT_EQ(row->buttonMode(), drawn);
        // pens grows only on rows with a drawing, as the left side is tested first. The first such
        // row goes on to be tapped; a further one is counted and skipped, so the count at the end
        // would show it.
        if (!drawn || pens++) continue;
        // Brings the row to the top of the list, so that the tap lands on it even if it was
        // scrolled out of view.
        panel_->listScrollQV->setPose(NAN, -row->y());
        roottest::tick();
        roottest::tap(row);
        // One tap adds two entries, the address and then the title; the reads below need both.
        ASSERT_EQ(opened.size(), 2);
        EXPECT_EQ(opened[0], RefferText::getImage(*panel_->myListA[i]));
        EXPECT_EQ(opened[1], panel_->myListA[i]->LetterReferTypeName);
    }
    EXPECT_EQ(pens, 1);
}
