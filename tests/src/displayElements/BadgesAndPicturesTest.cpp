// Number badges, the unread badge, the user pictures and the avatar header, with the login
// manager's position list and shared dashboard request standing in for a signed-in session.
#include "ElementFixture.h"
#include "appManager/displayContentElemets/LightImage.h"
#include "appManager/displayContentElemets/TitleText.h"
#include "Tolvar/TextPutter.h"
#include "Tolvar/UnicodeStatic.h"
#include "delmora/displayElements/PageTitleText.h"
#include "delmora/displayElements/PopNumber.h"
#include "delmora/displayElements/UnReadLettersNumber.h"
#include "delmora/displayElements/UserImage.h"
#include "delmora/pages/profileInfo/AvatarAndNamePage.h"
#include "runtime/core/Array.h"
#include "runtime/display/Graphics.h"
#include "runtime/lang/MathUtil.h"
#include "runtime/text/TextField.h"
#include "webService/types/EmployeePositionModel.h"
#include "webService/webCallers/GetDashboardReq.h"
#include "webService/webCallers/GetUserEmployeePositionReq.h"
#include "webServiceManager/WebManager.h"

using elementtest::ElementTest;
using elementtest::tick;
using rt::Ref;

namespace {

/// The text a badge's field shows (the field itself, under its picture).
QString badgeText(PopNumber& badge) { return badge.myTxt->txt->text(); }

/// Past the longest random delay, then frames until the badge stands still (at most 120).
void settle(PopNumber& badge) {
    // A badge waiting out its delay also stands still, so without these frames the loop below
    // could stop before the badge has moved at all.
    tick(50);
    // Three frames in a row without a change count as rest; -1 is no frame number, so the first
    // pass cannot count as one of them.
    int still = 0, last = -1;
    for (int i = 0; i < 120 && still < 3; ++i) {
        tick();
        still = badge.currentFrame() == last ? still + 1 : 0;
        last = badge.currentFrame();
    }
}

struct BadgeTest : ElementTest {
    Ref<PopNumber> badge;
    void SetUp() override {
        ElementTest::SetUp();
        badge = placed<PopNumber>(QStringLiteral("PopNumber3"), 300, 300);
        // A fatal failure in SetUp keeps the test body from running, so the tests use the text
        // field without checking it again.
        ASSERT_TRUE(badge && badge->myTxt && badge->myTxt->txt);
    }
};

// What a badge shows after each number, from any earlier state.
TEST_F(BadgeTest, ShowsEachNumberOnTheLastFrameAndZeroOnlyWhenAsked) {
    struct Case {
        const char* name;
        unsigned number;
        bool showZero;
        bool shown;
        QString text;
    };
    // One badge goes through the rows in order, so each starts from the state the one before left:
    // the first zero has a shown 12 to hide, and the second has to bring back a hidden badge.
    const Case cases[] = {
        {"a first number", 7, false, true, QString::fromUtf8("۷")},
        {"a new number over a shown one", 12, false, true, QString::fromUtf8("۱۲")},
        {"zero hides it", 0, false, false, QString()},
        {"zero when asked for", 0, true, true, QString::fromUtf8("۰")},
        {"a large number", 1405, false, true, QString::fromUtf8("۱۴۰۵")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        badge->setUp(c.number, true, c.showZero);
        settle(*badge);
        // A shown number rests on the last frame and a hidden badge on frame 1. The text is
        // compared only when shown, as the field's content does not matter on a hidden badge.
        EXPECT_EQ(badge->currentFrame(), c.shown ? badge->totalFrames() : 1);
        if (c.shown) {
            EXPECT_EQ(badgeText(*badge), c.text);
        }
    }
}

TEST_F(BadgeTest, WaitsARandomDelayUnderFiftyFramesBeforeMoving) {
    // Brings the badge to rest on its last frame first, so that both the wait and the first step
    // back can be seen from there.
    badge->setUp(5);
    settle(*badge);
    for (uint64_t seed : {1u, 2u, 3u, 4u}) {
        // Seeding has to come before setUp, which draws the delay; each seed then gives the same
        // delay on every run.
        rt::Math::seed(seed);
        badge->setUp(6);
        const unsigned delay = badge->randomSeed;
        EXPECT_LT(delay, 50u);
        // With a delay of 12, for example, the badge still rests after 12 frames and the 13th
        // takes it one frame back.
        tick(int(delay));
        EXPECT_EQ(badge->currentFrame(), badge->totalFrames()) << "still waiting";
        tick();
        EXPECT_EQ(badge->currentFrame(), badge->totalFrames() - 1) << "then playing back";
        settle(*badge);
    }
}

TEST_F(BadgeTest, OnlyTheLastOfTwoQuickNumbersIsShown) {
    badge->setUp(3);
    // Two frames are too few for the first number to finish, so the second arrives while the
    // change to 3 is still under way.
    tick(2);
    badge->setUp(9);
    settle(*badge);
    EXPECT_EQ(badgeText(*badge), QString::fromUtf8("۹"));
    EXPECT_EQ(badge->currentFrame(), badge->totalFrames());
}

TEST_F(BadgeTest, EndsForGoodWhenItLeavesTheStage) {
    page->removeChild(badge.get());
    badge->randomSeed = 0;
    badge->setUp(4);
    // A delay can be as long as 49 frames. Setting it to zero after setUp means the 20 frames
    // below would be enough for a live badge to move, so frame 1 shows that it has ended and is
    // not just waiting.
    badge->randomSeed = 0;
    page->addChild(badge.get());
    tick(20);
    EXPECT_EQ(badge->currentFrame(), 1);
}

// ---- positions, pictures and the header ---------------------------------------------------------

struct PositionsTest : ElementTest {
    // Gives the login manager two positions with ids 10 and 11, each with its own picture address.
    // FullName joins the person's name and the position's title with a hyphen, which the header
    // test expects to see taken apart.
    void SetUp() override {
        ElementTest::SetUp();
        auto list = rt::make<GetUserEmployeePositionReq>();
        list->data = rt::make<rt::Vector>();
        const char16_t* names[] = {u"مریم رضایی-مدیر مالی", u"مریم رضایی-دبیر کمیسیون معاملات"};
        for (int i = 0; i < 2; ++i) {
            auto p = rt::make<EmployeePositionModel>();
            p->FullName = QString::fromUtf16(names[i]);
            p->EmployeePositionId = QString::number(10 + i);
            p->ImageUrl = QStringLiteral("/files/pictures/positions/%1.png").arg(10 + i);
            list->data->push(rt::Value(p));
        }
        WebManager::data_employeeList = list;
    }
    void TearDown() override {
        // These are static and outlive the fixture, so they are reset for the next test. The
        // selection goes back to -1 because 0 is a valid index.
        WebManager::data_employeeList = nullptr;
        WebManager::cashed_positiot = nullptr;
        WebManager::user_image.clear();
        WebManager::user_full_name.clear();
        WebManager::cash_selected_position = -1;
        ElementTest::TearDown();
    }
    static QString imageOf(int index) {
        return WebManager::data_employeeList->data->at(index).as<EmployeePositionModel>()->imageURL();
    }
};

TEST_F(PositionsTest, FollowingPicturesTakeEveryNewPositionAndOwnAddressesStay) {
    // Selected before the pictures are made, so they must pick up the current position on their
    // own, with no change to tell them of it.
    WebManager::setSelectedPosition(0);
    auto header = placed<UserImage>(QStringLiteral("UserImage2"), 10, 10);
    auto row = placed<UserImage>(QStringLiteral("UserImage1"), 10, 200);
    auto leaving = placed<UserImage>(QStringLiteral("delmora.displayElements.UserImage"), 10, 400);
    ASSERT_TRUE(header && row && leaving && header->lighImage);
    EXPECT_EQ(header->lighImage->Url(), imageOf(0)) << "the current picture at once";
    EXPECT_FALSE(header->lighImage->animated) << "shown without a fade";
    const QString own = QStringLiteral("http://127.0.0.1:9/files/pictures/someone.png");
    // From here the row has an address of its own and should ignore later selections, while the
    // header, given none, goes on following.
    row->load(own);
    page->removeChild(leaving.get());

    WebManager::setSelectedPosition(1);
    EXPECT_EQ(header->lighImage->Url(), imageOf(1));
    EXPECT_EQ(row->lighImage->Url(), own) << "a row keeps its own picture";
    EXPECT_EQ(leaving->lighImage->Url(), imageOf(0)) << "off the stage it follows no more";
    page->addChild(leaving.get());
    // Position 1 is already selected, so going through 0 makes the return to 1 a real change. Only
    // that last step tells: after the first, a picture that still followed would show the address
    // of position 0 as well.
    WebManager::setSelectedPosition(0);
    WebManager::setSelectedPosition(1);
    EXPECT_EQ(leaving->lighImage->Url(), imageOf(0)) << "nor when it comes back";
}

TEST_F(PositionsTest, ElementsNobodyHoldsAreFreedThoughTheyListenForTheWholeRun) {
    // Weak references do not keep the elements alive. Once the block below drops the strong ones,
    // a lock that still succeeds means something else holds the element, such as a listener on the
    // manager or the dashboard request.
    rt::WeakRef<UserImage> picture;
    rt::WeakRef<AvatarAndNamePage> header;
    rt::WeakRef<UnReadLettersNumber> unread;
    {
        auto p = made<UserImage>(QStringLiteral("UserImage1"));
        auto h = made<AvatarAndNamePage>(QStringLiteral("delmora.pages.profileInfo.AvatarAndNamePage"));
        auto u = made<UnReadLettersNumber>(QStringLiteral("delmora.displayElements.UnReadLettersNumber"));
        picture = p;
        header = h;
        unread = u;
    }
    EXPECT_FALSE(picture.lock());
    EXPECT_FALSE(header.lock());
    EXPECT_FALSE(unread.lock());
    // No expectation follows these two calls; the test passes if the notices go out without
    // reaching an element that has been freed.
    WebManager::setSelectedPosition(1);  // nobody is left to hear it
    WebManager::data_dashboardLoader()->dispatchEvent(rt::make<rt::Event>(rt::Event::COMPLETE));
}

TEST_F(PositionsTest, HeaderShowsBothPartsOfTheSelectedPositionsName) {
    auto header = placed<AvatarAndNamePage>(QStringLiteral("delmora.pages.profileInfo.AvatarAndNamePage"), 24, 120);
    ASSERT_TRUE(header && header->name2TF && header->sematTF);
    struct Case {
        int index;
        const char16_t* name;
        const char16_t* title;
    };
    // Both positions share the person's name, so the title is what shows that the header followed
    // the selection.
    for (const Case& c : {Case{0, u"مریم رضایی", u"مدیر مالی"}, Case{1, u"مریم رضایی", u"دبیر کمیسیون معاملات"}}) {
        WebManager::setSelectedPosition(c.index);
        // The expected text goes through the same conversion as the field's, since the field does
        // not hold the plain string.
        EXPECT_EQ(header->name2TF->text(), UnicodeStatic::convert(QString::fromUtf16(c.name)));
        EXPECT_EQ(header->sematTF->text(), UnicodeStatic::convert(QString::fromUtf16(c.title)));
    }
    auto later = placed<AvatarAndNamePage>(QStringLiteral("delmora.pages.profileInfo.AvatarAndNamePage"), 24, 400);
    EXPECT_EQ(later->sematTF->text(), header->sematTF->text()) << "a header made later shows the position at once";
}

TEST_F(PositionsTest, UnreadBadgeFollowsEveryDashboardReply) {
    auto unread = placed<UnReadLettersNumber>(QStringLiteral("delmora.displayElements.UnReadLettersNumber"), 300, 300);
    ASSERT_TRUE(unread && unread->myNumber);
    // A reference to the shared request the badge listens to, not a copy; the count is set before
    // COMPLETE is dispatched so that it is there when the listener runs.
    auto& dashboard = *WebManager::data_dashboardLoader();
    // Zero comes last so that the badge has a shown 17 to hide.
    for (unsigned count : {5u, 17u, 0u}) {
        dashboard.UnreadCount = count;
        dashboard.dispatchEvent(rt::make<rt::Event>(rt::Event::COMPLETE));
        settle(*unread->myNumber);
        EXPECT_EQ(unread->myNumber->currentFrame(), count ? unread->myNumber->totalFrames() : 1) << count;
        if (count) {
            EXPECT_EQ(badgeText(*unread->myNumber), UnicodeStatic::arabicNumber(QString::number(count))) << "in Persian digits";
        }
    }
}

// ---- the page title -----------------------------------------------------------------------------

TEST_F(ElementTest, APageTitleStopsWithAnEllipsisBeforeTheButtonsOfItsBar) {
    // A bar as the application's: the title area at its left edge with the title at x 168, and
    // buttons of 72 units where the menus put theirs.
    auto bar = rt::make<rt::Sprite>();
    page->addChild(bar.get());
    auto area = rt::make<rt::Sprite>();
    bar->addChild(area.get());
    auto title = made<PageTitleText>(QStringLiteral("PageTitleText"));
    ASSERT_TRUE(title);
    title->setX(168);
    area->addChild(title.get());
    auto button = [&](double x, bool shown = true) {
        auto b = rt::make<rt::Sprite>();
        // A fill with zero alpha draws nothing visible but still gives the sprite its 72 by 88
        // size.
        b->graphics()->beginFill(0xffffff, 0);
        b->graphics()->drawRect(0, 0, 72, 88);
        b->graphics()->endFill();
        b->setX(x);
        b->setButtonMode(true);
        b->setVisible(shown);
        bar->addChild(b.get());
        return b;
    };
    // Width and centre of the title's field before any text is set; the expected room is worked
    // out evenly about this centre.
    const double full = title->myText->width();
    const double middle = 168 + full / 2;

    QString longTitle;
    while (longTitle.size() < 120) longTitle += QString::fromUtf16(u"نامه‌های رسیده ");
    const QString shortTitle = QString::fromUtf16(u"کارتابل");
    const QString latin = QStringLiteral("Monthly report of the purchasing committee of the company");
    struct Case {
        const char* what;
        std::vector<double> buttons;  // left edges
        QString text;
        bool cut;
    };
    const Case cases[] = {
        {"a short title, a bare bar", {}, shortTitle, false},
        {"a long title, a bare bar", {}, longTitle, true},
        {"a short title between the letter page's buttons", {96, 168, 456, 528, 600}, shortTitle, false},
        {"a long title between the letter page's buttons", {96, 168, 456, 528, 600}, longTitle, true},
        {"a long title beside the main menu's buttons", {96, 168, 600}, longTitle, true},
        {"a Latin title", {96, 168, 600}, latin, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<rt::Ref<rt::Sprite>> shown;
        for (double x : c.buttons) shown.push_back(button(x));
        // Starts from the field's own edges and lets buttons narrow them: one that ends at or
        // before the middle pushes the left edge, any other pulls in the right one.
        double left = 168, right = 168 + full;
        for (double x : c.buttons) {
            if (x + 72 <= middle) left = std::max(left, x + 72);
            else right = std::min(right, x);
        }
        // The room is twice the narrower side, less a gap at each end, so a centred text clears
        // both. Were the field 400 wide, its middle would be 368; the letter page's buttons leave
        // 240 to 456, the narrower side is 88, and the room is 176 less two gaps.
        const double room = 2 * (std::min(middle - left, right - middle) - PageTitleText::buttonGap);
        EXPECT_DOUBLE_EQ(title->room(), room);

        // The buttons must be on the bar by now, as the text is cut to the room they leave.
        title->setUp(c.text);
        rt::TextField& field = *title->myText;
        EXPECT_EQ(title->text().contains(QStringLiteral("...")), c.cut);
        EXPECT_LE(field.textWidth(), room) << "clear of the buttons on both sides";
        EXPECT_DOUBLE_EQ(field.scaleX(), 1) << "cut, not shrunk";
        if (!c.cut) EXPECT_EQ(title->text(), UnicodeStatic::convert(c.text, true));
        if (c.text == latin) EXPECT_TRUE(title->text().startsWith(QStringLiteral("Monthly report"))) << "read from its start";
        if (c.cut && c.text != latin) EXPECT_GT(field.textWidth(), room - 60) << "cut no shorter than it needs";
        // Empties the bar again, so the next case is measured against its own buttons only.
        for (const auto& b : shown) bar->removeChild(b.get());
    }
    // A button the bar does not show leaves the title its room.
    auto hidden = button(456, false);
    // A visible button at this place would reduce the room, so the full width less the two gaps
    // shows that it was passed over.
    EXPECT_DOUBLE_EQ(title->room(), full - 2 * PageTitleText::buttonGap);
}

}  // namespace
