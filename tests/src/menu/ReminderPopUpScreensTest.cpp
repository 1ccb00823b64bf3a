// The pop-up of an overdue reminder, as the first reminder list after entering opens it, on both
// device profiles against the stand-in server: its text and its five choices, written to
// /tmp/delmora-reminder-popup-PROFILE.png to look at.
#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <algorithm>

#include "Lang.h"
#include "PopMenu2.h"
#include "Tolvar/DevicePrefrence.h"
#include "appManager/mains/App.h"
#include "popForm/PopButton.h"
#include "popForm/PopMenuContenDisplay.h"
#include "popForm/PopMenuContent.h"
#include "runtime/system/DeviceProfile.h"
#include "src/support/MenuTestSupport.h"
#include "support/Pictures.h"
#include "support/PopupTestSupport.h"
#include "webService/types/NotifyModel.h"
#include "webServiceManager/WebManager.h"

using namespace menutest;

namespace {

/// The middle, in x, of what is drawn on the button other than its own fill and outline: its
/// caption. The box is the button's in the picture's pixels.
double captionMiddle(const QImage& shot, const QRect& box) {
    const QRect inner = box.adjusted(8, 8, -8, -8) & shot.rect();
    const uint32_t fill = pictures::pixel(shot, inner.left(), inner.center().y());
    int left = inner.right(), right = inner.left();
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x)
            if (!pictures::near(pictures::pixel(shot, x, y), fill, 40)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right < left ? -1 : (left + right) / 2.0;
}

}  // namespace

struct ReminderPopUpScreensTest : RemindersTest {};

TEST_F(ReminderPopUpScreensTest, TheOverdueReminderAtBothProfiles) {
    for (const auto& profile : {rt::DeviceProfile::iphone(), rt::DeviceProfile::ipad()}) {
        SCOPED_TRACE(profile.name.toStdString());
        useProfile(profile);
        DevicePrefrence::bigScreen = -1;
        auto root = startInside();
        // The list asked for on entering came while the position view showed: asked again in
        // the workbench, its overdue reminder pops up.
        WebManager::updateReminderNotification();
        ASSERT_TRUE(apptest::settleUntil([] { return PopMenu2::isOpen() && menu()->LastDispatchedNotifocation; }))
            << "the demo's overdue reminder pops up";
        apptest::settle(30);
        auto window = PopMenu2::ME2.lock();
        // The language table is read as the application starts.
        QStringList choices;
        for (const char* key : {"delay_one_houre", "delay_four_houre", "delay_one_day", "dont_remind_me_again", "notifi_done"})
            choices << Lang::t(QString::fromLatin1(key));
        EXPECT_EQ(window->cashedContents->mainTXT, menu()->LastDispatchedNotifocation->NotifyText);
        QStringList offered;
        for (const rt::Value& button : window->cashedContents->buttonList) offered << PopMenuContent::titleOf(button);
        EXPECT_EQ(offered, choices);
        EXPECT_EQ(poptest::buttonsOf(*window->myContent).size(), size_t(choices.size()));
        const QImage shot = screenshot(QStringLiteral("/tmp/delmora-reminder-popup-") + profile.name + QStringLiteral(".png"));
        // Every caption, the outlined one's too, stands in the middle of its button.
        const double scale = double(shot.width()) / stage->stageWidth();
        for (PopButton* button : poptest::buttonsOf(*window->myContent)) {
            SCOPED_TRACE(button->title.toStdString());
            const rt::Rectangle b = button->getBounds(stage.get());
            const QRect box(int(b.x * scale), int(b.y * scale), int(b.width * scale), int(b.height * scale));
            EXPECT_NEAR(captionMiddle(shot, box), box.center().x(), 4 * scale);
        }
        PopMenu2::close();
        App::ME->unLoad();
        resetEngine();
        forgetSignIn();
    }
}
