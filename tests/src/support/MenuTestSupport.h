#pragma once
// The side menu of a signed-in application against the stand-in server: the menu, its entries by
// the page they open, opening it with the menu button, entering the workbench, and the test
// operation that makes the server's folder counts disagree with its folder lists.
#include <QDateTime>
#include <QDir>
#include <QFile>

#include "delmora/menu/sliderMenuContents/DynamicMainMenu.h"
#include "delmora/menu/sliderMenuContents/DynamicMenuElement.h"
#include "delmora/menu/sliderMenuContents/LinksManager.h"
#include "contents/LinkData.h"
#include "sliderMenu/SliderButtonSwitcher.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/system/Paths.h"
#include "runtime/time/Clock.h"
#include "sliderMenu/SliderManager.h"
#include "src/support/ServedAppTestSupport.h"
#include "webService/myWebService.h"

namespace menutest {

inline DynamicMainMenu* menu() { return DynamicMainMenu::ME; }
inline LinksManager* links() { return menu() ? menu()->links.get() : nullptr; }

/// The index of the top-level entry that opens `id`, or -1.
inline int indexOf(const QString& id) {
    for (unsigned i = 0; links() && links()->getMainMenu(i); ++i)
        if (links()->getMainMenu(i)->myLinkData->id == id) return int(i);
    return -1;
}
inline DynamicMenuElement* entry(const QString& id) {
    const int i = indexOf(id);
    return i < 0 ? nullptr : links()->getMainMenu(unsigned(i));
}
/// The sub-entries of a top-level entry, in order.
inline std::vector<DynamicMenuElement*> subEntries(const QString& id) {
    std::vector<DynamicMenuElement*> out;
    const int i = indexOf(id);
    for (unsigned j = 0; i >= 0 && links()->getLink(unsigned(i), j); ++j) out.push_back(links()->getLink(unsigned(i), j));
    return out;
}
/// The menu is built and the inbox shows a count.
inline bool countsShown() {
    DynamicMenuElement* inbox = entry(QStringLiteral("kartabl"));
    return inbox && inbox->lastCount != -1;
}

/// The test operation that makes the employee-folder counts carry one more count than folders.
class TestFolderCountsReq : public WebServiceCaller {
    RT_OBJECT("tests::TestFolderCountsReq")
public:
    TestFolderCountsReq() : WebServiceCaller(QStringLiteral("TestFolderCounts"), false, false) {}
    void load(const QString& mode) {
        loadParams({rt::Value(myWebService::ticket()), rt::Value(myWebService::employeePositionId()), rt::Value(mode)});
    }

protected:
    bool changesServer() const override { return true; }
};

/// "normal" or "extraCount".
inline void folderCounts(const QString& mode) {
    auto op = rt::make<TestFolderCountsReq>();
    EXPECT_TRUE(soaptest::run(*op, [&] { op->load(mode); })) << mode.toStdString();
}

struct SideMenuTest : apptest::ServedAppTest {
    /// Signed in (at the server's address unless another is given), in the workbench, with the
    /// menu built and its first counts shown.
    rt::Ref<DelmoraMain> startInside(const QString& address = QString()) {
        auto root = startSignedIn(address);
        roottest::tap(page()->enterMC.get());
        EXPECT_TRUE(apptest::settleUntil([] { return countsShown(); })) << "the menu is built and counted";
        apptest::settle(30);
        return root;
    }
    /// Taps the menu button and lets the panel slide all the way in.
    static void openSideMenu(DelmoraMain& root) {
        roottest::tap(root.sliderButtonMC.get());
        apptest::settle(30);
    }
    /// Opens the menu with its button and taps the top-level entry that opens `id`; false when
    /// the menu has no such entry.
    static bool openEntry(DelmoraMain& root, const QString& id) {
        if (!SliderManager::isOpen()) openSideMenu(root);
        DynamicMenuElement* e = entry(id);
        if (!e) return false;
        // An entry that opened groups pushed below the screen is scrolled up into sight.
        rt::Stage* stage = e->stage();
        for (int i = 0; stage && i < 8 && roottest::centreOf(e).y > stage->stageHeight() - 60; ++i) {
            const double x = roottest::centreOf(e).x;
            roottest::drag(stage, rt::Point(x, stage->stageHeight() * 0.8), rt::Point(x, stage->stageHeight() * 0.4), 10);
            apptest::settle(40);
        }
        roottest::tap(e);
        apptest::settle(40);
        return true;
    }
};

/// The menu's reminders: the server dates them by the real clock, so the virtual clock starts
/// there too and the demo's overdue reminders are overdue for the application as well. The
/// application ends in the foreground with its reminder pop-ups allowed.
struct RemindersTest : SideMenuTest {
    void SetUp() override {
        SideMenuTest::SetUp();
        rt::Clock::useVirtualTime(double(QDateTime::currentMSecsSinceEpoch()));
    }
    void TearDown() override {
        rt::NativeApplication::nativeApplication()->activate();
        DynamicMainMenu::activateNotificationPopUp();
        SideMenuTest::TearDown();
    }
};

}  // namespace menutest
