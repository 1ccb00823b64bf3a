// The picture the stage keeps from frame to frame, drawing only what changed, is the picture of a
// full redraw at every frame of the application's real page changes, pop-up windows, scrolls and
// animations, against the stand-in office server, on the phone and on the tablet.
#include <gtest/gtest.h>

#include "PopMenu1.h"
#include "PopMenu2.h"
#include "delmora/pages/mizKaar/MizKaar2.h"
#include "popForm/PopMenuContent.h"
#include "runtime/core/Array.h"
#include "runtime/system/KeyboardEvent.h"
#include "src/boxes/RowTestSupport.h"
#include "src/support/BoxScreenSupport.h"
#include "support/KeptPictureCheck.h"
#include "webService/types/InboxModel.h"

using apptest::settle;
using apptest::settleUntil;

namespace {

// Builds a list of inbox letters whose marks follow different cycles, so that neighbouring rows
// look different. Letter 0 is flagged, has an attachment and is red; letter 1 has none of the
// three; letter 15 is flagged with an attachment but not red. A row wrongly left over from an
// earlier frame therefore stands out from the right one.
rt::Ref<rt::Vector> letters(int count) {
    auto list = rt::make<rt::Vector>(InboxModel::staticClassName());
    for (int i = 0; i < count; ++i) {
        auto m = boxtest::letter(QStringLiteral("گزارش عملکرد سه ماه گذشتهٔ واحد %1").arg(i), unsigned(90000 + i));
        m->LetterNumber = QStringLiteral("1405/11/%1").arg(i);
        m->ReferContactNameReceiver.clear();
        m->IsFlagged = i % 5 == 0;
        m->HasAttachment = i % 3 == 0;
        m->isRed = i % 2 == 0;
        list->push(rt::Value(m));
    }
    return list;
}

// Makes a window content with n plain text choices and no back entry, so a window showing it has
// to be closed by the program.
rt::Ref<PopMenuContent> choices(int n) {
    std::vector<rt::Value> buttons;
    for (int i = 0; i < n; ++i) buttons.emplace_back(QStringLiteral("متن ارجاع شماره %1 برای اقدام").arg(i));
    return rt::make<PopMenuContent>(QStringLiteral("یک متن را انتخاب کنید"), nullptr, buttons, nullptr, std::vector<uint32_t>{2});
}

// The current event is tested first because it may still be null, and this is asked again and
// again while waiting.
bool onWorkbench() { return App::currentAppEvent && App::currentAppEvent->myID == Constants::link_mizKar; }

struct KeptPicture : boxtest::BoxScreenTest, ::testing::WithParamInterface<const char*> {
    /// The finger drags the list up by most of the page, and the list coasts to rest.
    void scrollUp() {
        // On a page 1000 high the finger goes from 850 to 200, a pull of 650 in six moves.
        const double x = stage->stageWidth() / 2.0, h = Constants::pagesSize().height;
        roottest::drag(stage.get(), rt::Point(x, h * 0.85), rt::Point(x, h * 0.2), 6);
        settle(25);
    }
};

TEST_P(KeptPicture, EqualsAFullRedrawThroughPageChangesPopUpsScrollsAndAnimations) {
    // The profile is set before the application starts, so that it lays itself out for that device
    // from the beginning. Any parameter other than "ipad" gives the phone.
    useProfile(QLatin1String(GetParam()) == QLatin1String("ipad") ? rt::DeviceProfile::ipad() : rt::DeviceProfile::iphone());
    root = ServedAppTest::startSignedIn();
    ASSERT_TRUE(page());
    // Made once the login page is there and kept to the end, so its counters cover the whole walk;
    // step() names the stretch that follows.
    roottest::KeptPictureCheck check(*stage);

    check.step(QStringLiteral("positions to the workbench"));
    roottest::tap(page()->enterMC.get());
    ASSERT_TRUE(settleUntil(onWorkbench));
    settle(60);  // the counters, the saying and the announcements fade in

    check.step(QStringLiteral("the workbench back to the positions"));
    roottest::key(rt::Keyboard::BACK);
    ASSERT_TRUE(settleUntil([] { return pageAtRest(); }));
    settle(10);
    check.step(QStringLiteral("the positions to the workbench again"));
    roottest::tap(page()->enterMC.get());
    ASSERT_TRUE(settleUntil(onWorkbench));
    settle(20);

    check.step(QStringLiteral("the inbox"));
    loadFolders();
    openBox(QStringLiteral("box_inbox"));
    ASSERT_FALSE(rows().empty());

    check.step(QStringLiteral("a row swiped and its more window"));
    swipe(*rows()[0], 300);
    // The swipe has to come first: the tap then lands on what it uncovered and opens the more
    // window.
    tapAt(*rows()[0], 360);
    ASSERT_TRUE(PopMenu1::isOpen());
    EXPECT_TRUE(stage->keepsPictureBelow()) << "the window draws over the kept picture of the inbox";
    settle(5);
    check.step(QStringLiteral("the list below the opening window changes"));
    // The second argument is the new total, the letters already listed plus the three added: 20
    // letters would give 23.
    list().addMailList(letters(3), double(list().myMails.size() + 3));
    settle(5);
    check.step(QStringLiteral("a window of choices over the more window"));
    PopMenu2::popUp(QStringLiteral("انتخاب"), nullptr, choices(4));
    settle(12);
    // The upper window is closed first, so the back key below reaches the more window under it.
    PopMenu2::close();
    settle(10);
    roottest::key(rt::Keyboard::BACK);
    settle(20);
    EXPECT_FALSE(stage->keepsPictureBelow()) << "nothing is kept once the windows closed";

    check.step(QStringLiteral("a thousand letters scrolled"));
    list().addMailList(letters(1000), double(list().myMails.size() + 1000));
    settle(10);
    for (int i = 0; i < 3; ++i) scrollUp();

    check.step(QStringLiteral("a letter opened"));
    ASSERT_FALSE(rows().empty());
    ASSERT_TRUE(openRow(*rows()[0]));
    settle(20);

    check.step(QStringLiteral("a window of thirty choices"));
    PopMenu2::popUp(QStringLiteral("انتخاب"), nullptr, choices(30));
    settle(30);
    PopMenu2::close();  // the list has no choice for the back key
    settle(20);

    EXPECT_EQ(check.mismatches, 0);
    // Guards against passing with nothing compared. The fixed settle calls alone ask for 297
    // steps, so a walk cut short or a check that missed frames falls below the bound.
    EXPECT_GT(check.frames, 250);
}

INSTANTIATE_TEST_SUITE_P(Profiles, KeptPicture, ::testing::Values("iphone", "ipad"));

}  // namespace
