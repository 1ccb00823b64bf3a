#pragma once
// The panels of an opened letter driven on the application's own screen: the whole application
// started on a device profile and signed in to the stand-in office server, the panel laid over the
// page area on a page-coloured ground (the opened letter that will hold it comes later), and
// screenshots written to /tmp/delmora-NAME-PROFILE.png to look at.
#include <gtest/gtest.h>

#include "Constants.h"
#include "DelmoraMain.h"
#include "PopMenu1.h"
#include "PopMenu2.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/Sprite.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/DeviceProfile.h"
#include "src/letterbody/LetterServerSupport.h"
#include "src/support/ServedAppTestSupport.h"

namespace lettertest {

struct PanelScreenTest : apptest::ServedAppTest {
    void TearDown() override {
        PopMenu1::close();
        PopMenu2::close();
        roottest::tick(4);
        panel = nullptr;
        ground = nullptr;
        root = nullptr;
        ServedAppTest::TearDown();
    }

    /// Starts the application on the device profile, signs in and answers the page area (in the
    /// main timeline's coordinates) with a ground of the page colour laid over it.
    void startSignedIn(const rt::DeviceProfile& profile) {
        useProfile(profile);
        root = start();
        ASSERT_TRUE(signIn(*server));
        const double bar = Constants::stageSize.height - Constants::pagesSize().height;
        area = rt::Rectangle(Constants::stageRealSize.x, Constants::stageRealSize.y + bar, Constants::pagesSize().width,
                             Constants::pagesSize().height);
        ground = rt::make<rt::Sprite>();
        ground->graphics()->beginFill(0xF3F5F7);
        ground->graphics()->drawRect(area.x, area.y, area.width, area.height);
        ground->graphics()->endFill();
        // Over the pages, under the top bar, the side menu and the pop-up windows.
        const rt::DisplayObject* bar_ = root->top_menu_css.get();
        root->addChildAt(ground.get(), bar_ ? root->getChildIndex(bar_) : root->numChildren());
    }

    /// A panel of that class over the page area, under the pop-up windows, at the origin of a
    /// holder as a page holds it.
    template <class T>
    rt::Ref<T> addPanel(const QString& className) {
        rt::Ref<T> made = rt::ClassRegistry::create(className).cast<T>();
        EXPECT_TRUE(made) << className.toStdString();
        auto holder = rt::make<rt::Sprite>();
        holder->setX(area.x);
        holder->setY(area.y);
        holder->addChild(made.get());
        root->addChildAt(holder.get(), root->getChildIndex(ground.get()) + 1);
        panel = made;
        return made;
    }

    static QString profileName() { return rt::DeviceProfile::current().name; }
    /// Writes the screen to /tmp/delmora-NAME-PROFILE.png and answers it.
    QImage look(const QString& name) {
        return screenshot(QStringLiteral("/tmp/delmora-") + name + QLatin1Char('-') + profileName() + QStringLiteral(".png"));
    }

    rt::Ref<DelmoraMain> root;
    rt::Ref<rt::Sprite> ground;
    rt::Ref<rt::DisplayObject> panel;
    rt::Rectangle area;
};

}  // namespace lettertest
