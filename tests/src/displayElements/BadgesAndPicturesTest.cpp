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
#include "runtime/lang/MathUtil.h"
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
    tick(50);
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
        EXPECT_EQ(badge->currentFrame(), c.shown ? badge->totalFrames() : 1);
        if (c.shown) {
            EXPECT_EQ(badgeText(*badge), c.text);
        }
    }
}

TEST_F(BadgeTest, WaitsARandomDelayUnderFiftyFramesBeforeMoving) {
    badge->setUp(5);
    settle(*badge);
    for (uint64_t seed : {1u, 2u, 3u, 4u}) {
        rt::Math::seed(seed);
        badge->setUp(6);
        const unsigned delay = badge->randomSeed;
        EXPECT_LT(delay, 50u);
        tick(int(delay));
        EXPECT_EQ(badge->currentFrame(), badge->totalFrames()) << "still waiting";
        tick();
        EXPECT_EQ(badge->currentFrame(), badge->totalFrames() - 1) << "then playing back";
        settle(*badge);
    }
}

TEST_F(BadgeTest, OnlyTheLastOfTwoQuickNumbersIsShown) {
    badge->setUp(3);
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
    badge->randomSeed = 0;
    page->addChild(badge.get());
    tick(20);
    EXPECT_EQ(badge->currentFrame(), 1);
}

// ---- positions, pictures and the header ---------------------------------------------------------

struct PositionsTest : ElementTest {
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
    WebManager::setSelectedPosition(0);
    auto header = placed<UserImage>(QStringLiteral("UserImage2"), 10, 10);
    auto row = placed<UserImage>(QStringLiteral("UserImage1"), 10, 200);
    auto leaving = placed<UserImage>(QStringLiteral("delmora.displayElements.UserImage"), 10, 400);
    ASSERT_TRUE(header && row && leaving && header->lighImage);
    EXPECT_EQ(header->lighImage->Url(), imageOf(0)) << "the current picture at once";
    EXPECT_FALSE(header->lighImage->animated) << "shown without a fade";
    const QString own = QStringLiteral("http://127.0.0.1:9/files/pictures/someone.png");
    row->load(own);
    page->removeChild(leaving.get());

    WebManager::setSelectedPosition(1);
    EXPECT_EQ(header->lighImage->Url(), imageOf(1));
    EXPECT_EQ(row->lighImage->Url(), own) << "a row keeps its own picture";
    EXPECT_EQ(leaving->lighImage->Url(), imageOf(0)) << "off the stage it follows no more";
    page->addChild(leaving.get());
    WebManager::setSelectedPosition(0);
    WebManager::setSelectedPosition(1);
    EXPECT_EQ(leaving->lighImage->Url(), imageOf(0)) << "nor when it comes back";
}

TEST_F(PositionsTest, ElementsNobodyHoldsAreFreedThoughTheyListenForTheWholeRun) {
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
    for (const Case& c : {Case{0, u"مریم رضایی", u"مدیر مالی"}, Case{1, u"مریم رضایی", u"دبیر کمیسیون معاملات"}}) {
        WebManager::setSelectedPosition(c.index);
        EXPECT_EQ(header->name2TF->text(), UnicodeStatic::convert(QString::fromUtf16(c.name)));
        EXPECT_EQ(header->sematTF->text(), UnicodeStatic::convert(QString::fromUtf16(c.title)));
    }
    auto later = placed<AvatarAndNamePage>(QStringLiteral("delmora.pages.profileInfo.AvatarAndNamePage"), 24, 400);
    EXPECT_EQ(later->sematTF->text(), header->sematTF->text()) << "a header made later shows the position at once";
}

TEST_F(PositionsTest, UnreadBadgeFollowsEveryDashboardReply) {
    auto unread = placed<UnReadLettersNumber>(QStringLiteral("delmora.displayElements.UnReadLettersNumber"), 300, 300);
    ASSERT_TRUE(unread && unread->myNumber);
    auto& dashboard = *WebManager::data_dashboardLoader();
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

TEST_F(ElementTest, PageTitleIsCutToAboutFiftyCharacters) {
    auto title = placed<PageTitleText>(QStringLiteral("PageTitleText"));
    ASSERT_TRUE(title);
    const QString word = QString::fromUtf16(u"نامه‌ها ");
    QString longTitle;
    while (longTitle.size() < 120) longTitle += word;
    const QString shortTitle = QString::fromUtf16(u"کارتابل نامه‌های رسیده");
    title->setUp(shortTitle);
    EXPECT_EQ(title->text(), UnicodeStatic::convert(shortTitle, true));
    title->setText(longTitle);
    EXPECT_LT(title->text().size(), 56);
    EXPECT_GT(title->text().size(), 40);
    EXPECT_TRUE(title->text().contains(QStringLiteral("...")));
}

}  // namespace
