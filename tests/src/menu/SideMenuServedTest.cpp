// The side menu of a signed-in application against the stand-in server, on the virtual clock:
// built from the position's folders, opened with the menu button, entries tapped, counts shown
// and refreshed, a second position, counts that do not fit, and logout.
#include <gtest/gtest.h>

#include "Constants.h"
#include "Tolvar/DevicePrefrence.h"
#include "appManager/event/AppEvent.h"
#include "appManager/mains/App.h"
#include "contents/Contents.h"
#include "contents/PageData.h"
#include "delmora/pages/MailsList.h"
#include "delmora/pages/MainMailLoader.h"
#include "delmora/pages/SingleMailItem.h"
#include "runtime/core/Array.h"
#include "runtime/display/Sprite.h"
#include "runtime/system/DeviceProfile.h"
#include "runtime/system/KeyboardEvent.h"
#include "runtime/time/Clock.h"
#include "runtime/time/Timer.h"
#include "src/support/MenuTestSupport.h"
#include "support/Pictures.h"
#include "webService/types/Folder.h"
#include "webService/types/FolderCount.h"
#include "webService/webCallers/GetEmployeePositionFolderReq.h"
#include "webService/webCallers/GetInboxEmployeePositionFolderItemCountReq.h"
#include "webService/webCallers/GetInboxLetterReferItemCountReq.h"
#include "webService/webCallers/GetLetterReferTypeReq.h"
#include "webService/webCallers/GetAllArchiveListReq.h"
#include "webService/webCallers/GetPersonalArchiveReq.h"
#include "webServiceManager/WebManager.h"

using namespace menutest;

namespace {

int lengthOf(const rt::Ref<rt::Vector>& v) { return v ? v->length() : -1; }

/// The count the server gave for a folder id, or null.
FolderCount* countOf(rt::Vector* counts, double id) {
    for (const rt::Value& v : counts ? counts->items() : std::vector<rt::Value>{})
        if (auto* c = v.as<FolderCount>(); c && c->Id == id) return c;
    return nullptr;
}

}  // namespace

struct SideMenuServedTest : SideMenuTest {};

TEST_F(SideMenuServedTest, EnteringBuildsTheMenuFromThePositionsFoldersWithTheirCounts) {
    auto root = startInside();
    ASSERT_TRUE(links());
    // Every link of the shipped home page is an entry, in its order.
    const rt::Ref<PageData> home = Contents::getPage(QStringLiteral("home"));
    ASSERT_TRUE(home);
    int entries = 0;
    while (links()->getMainMenu(unsigned(entries))) ++entries;
    EXPECT_EQ(entries, home->links1->length());

    // The inbox: the referral types first, then the position's own folders, each titled
    // "inbox/folder" on its page.
    const int types = lengthOf(WebManager::data_folders_kartabl()->data);
    const int folders = lengthOf(WebManager::data_employeeFolders_kartabl()->data);
    ASSERT_GT(types, 1);
    ASSERT_GT(folders, 0);
    const auto inbox = subEntries(Constants::link_kartabl);
    ASSERT_EQ(int(inbox.size()), types + folders);
    auto firstFolder = WebManager::data_employeeFolders_kartabl()->data->at(0).ref<Folder>();
    EXPECT_EQ(inbox[size_t(types)]->myLinkData->id, WebManager::generateUniceID(*firstFolder));
    const auto page = Contents::getPage(inbox[size_t(types)]->myLinkData->id);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title, entry(Constants::link_kartabl)->myTitleStr + QStringLiteral("/") + firstFolder->Name);
    EXPECT_EQ(page->type, Contents::getPage(Constants::link_global_mails)->type);

    // The boxes show the server's counts: the whole inbox on its entry, each folder on its own;
    // a referral type without letters is hidden.
    auto* boxCount = countOf(WebManager::number_employeeFolders_kartabl()->data.get(), 0);
    ASSERT_TRUE(boxCount);
    EXPECT_GT(boxCount->UnreadCount, 0u) << "the demo inbox has unread letters";
    EXPECT_EQ(entry(Constants::link_kartabl)->lastCount, int(boxCount->Count));
    for (int k = 0; k < types; ++k) {
        auto type = WebManager::data_folders_kartabl()->data->at(k).ref<Folder>();
        auto* c = countOf(WebManager::number_folders_kartabl()->data.get(), type->Id);
        ASSERT_TRUE(c);
        EXPECT_EQ(inbox[size_t(k)]->lastCount, int(c->Count)) << k;
        EXPECT_EQ(inbox[size_t(k)]->visible(), c->Count != 0) << k;
    }
    int hiddenSent = 0;
    for (DynamicMenuElement* e : subEntries(Constants::link_ersalshodeHa)) hiddenSent += e->visible() ? 0 : 1;
    int emptySentTypes = 0;
    for (const rt::Value& v : WebManager::number_folders_sentBox()->data->items()) emptySentTypes += v.as<FolderCount>()->Count == 0 ? 1 : 0;
    EXPECT_EQ(hiddenSent, emptySentTypes);
    // The drafts' folders count from the first sub-entry.
    const auto drafts = subEntries(Constants::link_pishnevis);
    ASSERT_FALSE(drafts.empty());
    EXPECT_NE(drafts[0]->lastCount, -1);

    // The archive entries: the organisation's opens the first archive, the personal one all of
    // the position's personal archives.
    const auto archives = subEntries(WebManager::generateUniceID(*WebManager::data_allArchive()->data->at(0).ref<Folder>()));
    EXPECT_EQ(int(archives.size()), lengthOf(WebManager::data_allArchive()->data));
    EXPECT_EQ(int(subEntries(QString()).size()), lengthOf(WebManager::data_personalArchive()->data));
    EXPECT_EQ(Contents::getPage(QString())->content, QStringLiteral("Personalbaygani_0_0"));
}

TEST_F(SideMenuServedTest, TheMenuButtonOpensTheMenuAndEntriesOpenTheirGroupsAndPages) {
    auto root = startInside();
    openSideMenu(*root);
    ASSERT_TRUE(SliderManager::isOpen());
    const int inboxIndex = indexOf(Constants::link_kartabl);
    DynamicMenuElement* inbox = entry(Constants::link_kartabl);
    DynamicMenuElement* below = links()->getMainMenu(unsigned(inboxIndex + 1));
    const double belowHome = below->y();

    // Tapping the inbox opens its group under it (the visible sub-entries' heights) and its box.
    roottest::tap(inbox);
    double group = 0;
    for (DynamicMenuElement* e : subEntries(Constants::link_kartabl)) group += e->visible() ? e->height() : 0;
    EXPECT_EQ(links()->lastOpenedMenuIndex, inboxIndex);
    EXPECT_DOUBLE_EQ(links()->maskHeight[size_t(inboxIndex)], group);
    EXPECT_DOUBLE_EQ(links()->menuPose[size_t(inboxIndex + 1)], belowHome + group);
    apptest::settle(40);
    EXPECT_EQ(App::currentAppEvent->myID, Constants::link_kartabl);
    EXPECT_FALSE(SliderManager::isOpen()) << "choosing a page closes the menu";
    EXPECT_NEAR(below->y(), belowHome + group, 1);
    EXPECT_NEAR(links()->masks[size_t(inboxIndex)]->height(), group, 1);

    // A sub-entry opens its folder's page; the back key returns to the box.
    openSideMenu(*root);
    DynamicMenuElement* folder = subEntries(Constants::link_kartabl).back();
    roottest::tap(folder);
    apptest::settle(40);
    EXPECT_EQ(App::currentAppEvent->myID, folder->myLinkData->id);
    EXPECT_FALSE(SliderManager::isOpen());
    roottest::key(rt::Keyboard::BACK);
    apptest::settle(40);
    EXPECT_EQ(App::currentAppEvent->myID, Constants::link_kartabl);

    // The open entry tapped again closes its group; an entry without a group closes the menu.
    openSideMenu(*root);
    roottest::tap(entry(Constants::link_kartabl));
    EXPECT_EQ(links()->lastOpenedMenuIndex, -1);
    EXPECT_DOUBLE_EQ(links()->menuPose[size_t(inboxIndex + 1)], belowHome);
}

TEST_F(SideMenuServedTest, ATapBesideTheOpenMenuClosesItAndOpensNothingUnderIt) {
    auto root = startInside();
    openSideMenu(*root);
    roottest::tap(entry(Constants::link_kartabl));
    ASSERT_TRUE(apptest::settleUntil([] { return MainMailLoader::ME.lock() && MainMailLoader::ME.lock()->mailIndex > 0; }));
    apptest::settle(40);
    ASSERT_EQ(App::currentAppEvent->myID, Constants::link_kartabl);

    // The strip of the inbox left beside the open menu: over the first letter row, and over the
    // top bar's home button.
    rt::MovieClip* rows = MainMailLoader::ME.lock()->myMailLoader->mailsList.get();
    SingleMailItem* letter = nullptr;
    for (int i = 0; rows && !letter && i < rows->numChildren(); ++i) letter = dynamic_cast<SingleMailItem*>(rows->getChildAt(i));
    ASSERT_TRUE(letter);
    struct Case {
        const char* what;
        double y;
    };
    const rt::Rectangle firstRow = letter->getBounds(stage.get());
    for (const Case& c : {Case{"over a letter", firstRow.y + firstRow.height / 2}, Case{"over the top bar", 48}}) {
        SCOPED_TRACE(c.what);
        openSideMenu(*root);
        ASSERT_TRUE(SliderManager::isOpen());
        const rt::Rectangle menu = root->sliderMenuMC->getBounds(stage.get());
        ASSERT_GT(menu.x, 80) << "a strip of the page shows beside the menu";
        stage->sendMouseDown(menu.x / 2, c.y);
        stage->sendMouseUp(menu.x / 2, c.y);
        apptest::settle(40);
        EXPECT_FALSE(SliderManager::isOpen());
        EXPECT_EQ(App::currentAppEvent->myID, Constants::link_kartabl) << "the page under the finger stays";
    }
    // With the menu closed the same tap opens the letter.
    roottest::tap(letter);
    EXPECT_TRUE(apptest::settleUntil([] { return App::currentAppEvent->myID != Constants::link_kartabl; }));
}

TEST_F(SideMenuServedTest, ASecondPositionReplacesTheFoldersAndTheArchiveEntriesAreBuiltAgain) {
    auto root = startInside();
    const QString firstInboxFolder = subEntries(Constants::link_kartabl).back()->myLinkData->id;
    LinksManager* before = links();
    // The first position's menu left scrolled down, its top entries out of sight.
    openSideMenu(*root);
    roottest::tap(entry(Constants::link_kartabl));
    apptest::settle(40);
    openSideMenu(*root);
    const double x = roottest::centreOf(entry(Constants::link_kartabl)).x;
    roottest::drag(root->stage(), rt::Point(x, 1000), rt::Point(x, 200), 10);
    apptest::settle(60);
    ASSERT_LT(menu()->menuContainer->y(), -1) << "the menu scrolled";
    const unsigned current = WebManager::getSelectedPosition();
    WebManager::setSelectedPosition(int(current == 0 ? 1 : 0));
    ASSERT_TRUE(apptest::settleUntil([before] { return links() != before && countsShown(); }));
    apptest::settle(20);
    EXPECT_DOUBLE_EQ(menu()->menuContainer->y(), 0) << "a new position's menu starts at its top";
    const QString secondInboxFolder = subEntries(Constants::link_kartabl).back()->myLinkData->id;
    EXPECT_NE(secondInboxFolder, firstInboxFolder) << "the folders are the new position's";
    auto lastFolder = WebManager::data_employeeFolders_kartabl()->data->items().back().ref<Folder>();
    EXPECT_EQ(secondInboxFolder, WebManager::generateUniceID(*lastFolder));
    // A later build still knows the two archive entries it rewrote in the first.
    const auto firstArchive = WebManager::data_allArchive()->data->at(0).ref<Folder>();
    EXPECT_EQ(int(subEntries(WebManager::generateUniceID(*firstArchive)).size()), lengthOf(WebManager::data_allArchive()->data));
    EXPECT_EQ(int(subEntries(QString()).size()), lengthOf(WebManager::data_personalArchive()->data));
}

TEST_F(SideMenuServedTest, CountsThatNeverFitRebuildTheMenuAtMostOncePerCycleAndKeepTheCountsShown) {
    auto root = startInside();
    folderCounts(QStringLiteral("extraCount"));
    std::vector<int> builds;  // the clock's time when each rebuilt menu showed
    LinksManager* seen = links();
    auto watch = [&] {
        if (links() != seen) {
            seen = links();
            builds.push_back(rt::getTimer());
        }
        return false;
    };
    const int start = rt::getTimer();
    for (size_t cycle = 1; cycle <= 3; ++cycle) {
        rt::Clock::advance(Constants::refresh_delay);
        apptest::settleUntil([&] { return watch() || builds.size() >= cycle; }, 10000);
    }
    const int elapsed = rt::getTimer() - start;
    ASSERT_GE(builds.size(), 2u) << "counts that do not fit rebuild the menu";
    EXPECT_LE(builds.size(), size_t(elapsed / Constants::refresh_delay) + 1);
    for (size_t k = 1; k < builds.size(); ++k) EXPECT_GE(builds[k] - builds[k - 1], Constants::refresh_delay - 1000) << k;
    // Between rebuilds the counts that fit are shown on the new entries.
    EXPECT_TRUE(apptest::settleUntil([] { return countsShown(); }));

    folderCounts(QStringLiteral("normal"));
    rt::Clock::advance(Constants::refresh_delay);
    apptest::settleUntil(watch, 2000);
    const size_t settled = builds.size();
    rt::Clock::advance(Constants::refresh_delay);
    apptest::settleUntil(watch, 2000);
    rt::Clock::advance(Constants::refresh_delay);
    apptest::settleUntil(watch, 2000);
    EXPECT_EQ(builds.size(), settled) << "counts that fit again rebuild nothing";
    EXPECT_TRUE(countsShown());
}

TEST_F(SideMenuServedTest, LogoutStopsTheCountersAndTheEntriesStay) {
    auto root = startInside();
    ASSERT_TRUE(menu()->numRefresher->running());
    LinksManager* built = links();
    WebManager::logOut();
    EXPECT_FALSE(menu()->numRefresher->running());
    rt::Clock::advance(3 * Constants::refresh_delay);
    apptest::settle(20);
    EXPECT_FALSE(menu()->numRefresher->running());
    EXPECT_EQ(links(), built);
    EXPECT_TRUE(entry(Constants::link_kartabl));
}

TEST_F(SideMenuServedTest, TheOpenMenuAtBothProfiles) {
    for (const auto& profile : {rt::DeviceProfile::iphone(), rt::DeviceProfile::ipad()}) {
        SCOPED_TRACE(profile.name.toStdString());
        useProfile(profile);
        DevicePrefrence::bigScreen = -1;
        auto root = startInside();
        openSideMenu(*root);
        roottest::tap(entry(Constants::link_kartabl));
        apptest::settle(40);
        // The picture is of the menu: the box behind it shows its letters once they arrive, with
        // the dates of the day the demo was made, so its list is left out of the picture.
        ASSERT_TRUE(apptest::settleUntil([] { return MainMailLoader::ME.lock() && MainMailLoader::ME.lock()->mailIndex > 0; }));
        MainMailLoader::ME.lock()->myMailLoader->setVisible(false);
        openSideMenu(*root);
        const QString name = QStringLiteral("side-menu-") + profile.name;
        if (profile.name == QLatin1String("iphone")) compareWithGolden(name);
        else screenshot(QStringLiteral("/tmp/delmora-") + name + QStringLiteral(".png"));
        App::ME->unLoad();
        resetEngine();
        forgetSignIn();
    }
}
