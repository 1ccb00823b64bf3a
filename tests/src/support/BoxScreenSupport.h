#pragma once
// Letter boxes on the application's own screen against the stand-in office server: the page
// table with one box record per kind of folder (as the side menu makes them), a box opened
// through the page engine, its rows, the single-letter page, and the letter pop-ups.
//
//   struct MyTest : boxtest::BoxScreenTest {};
//   TEST_F(MyTest, Something) {
//       openBox(QStringLiteral("box_inbox"));
//       tapRow(0);                                   // the letter's own page
//   }
#include <gtest/gtest.h>

#include "Lang.h"
#include "Obj.h"
#include "PopMenu1.h"
#include "PopMenu2.h"
#include "appManager/event/MenuEvent.h"
#include "appManager/mains/App.h"
#include "delmora/pages/BodyManager.h"
#include "delmora/pages/LetterHooks.h"
#include "delmora/pages/MailManager.h"
#include "delmora/pages/MailsList.h"
#include "delmora/pages/MainMailLoader.h"
#include "delmora/pages/OpenedMail.h"
#include "delmora/pages/SingleMail.h"
#include "delmora/pages/SingleMailInterFace.h"
#include "delmora/pages/SingleMailItem.h"
#include "popForm/PopButton.h"
#include "popForm/PopMenuContenDisplay.h"
#include "src/boxes/RowTestSupport.h"
#include "src/letterbody/PanelScreenSupport.h"
#include "webService/types/Folder.h"
#include "runtime/system/KeyboardEvent.h"
#include "support/PopupTestSupport.h"
#include "delmora/displayElements/PreLoaderDM.h"
#include "popForm/PopMenuContent.h"
#include "webService/webCallers/GetDraftInboxByFolderReq.h"
#include "webService/webCallers/GetAllArchiveListReq.h"
#include "webService/webCallers/GetEmployeePositionFolderReq.h"
#include "webService/webCallers/GetInboxModel.h"
#include "webService/webCallers/GetLetterReferTypeReq.h"
#include "webService/webCallers/GetPersonalArchiveReq.h"
#include "webServiceManager/WebManager.h"
#include "webService/webCallers/SetReadFlagReq.h"

namespace boxtest {

using apptest::settle;
using apptest::settleUntil;

struct BoxScreenTest : lettertest::PanelScreenTest {
    void SetUp() override {
        PanelScreenTest::SetUp();
        writeShippedData(boxRecord("box_inbox", "Inbox_1_0") + boxRecord("box_sent", "SentItem_1_0") +
                         boxRecord("box_draft", "Draft_1_0") + boxRecord("box_archive", "Allbaygani_0_0") +
                         boxRecord("box_wrong", "Draft_0_0"));
        MainMailLoader::useOldDatas = true;
        SingleMail::lastMode = 1;
        MailManager::reset();
    }
    void TearDown() override {
        // A body still rendering would go on polling with this run's ticket into the next test.
        BodyManager::reset();
        LetterHooks::erja = nullptr;
        LetterHooks::fastErja = nullptr;
        LetterHooks::reply = nullptr;
        LetterHooks::remindEmail = nullptr;
        LetterHooks::fax = nullptr;
        MailManager::reset();
        MainMailLoader::cashedFolder = nullptr;
        MainMailLoader::currentEmail = nullptr;
        MainMailLoader::morePageData = nullptr;
        MainMailLoader::customOnDeleteFunction = nullptr;
        SingleMailItem::singleMailInterface = nullptr;
        SingleMailInterFace::showFirstViewDate = false;
        PanelScreenTest::TearDown();
    }

    /// A copy of the page "mails" for one folder, as the side menu stores it.
    static QString boxRecord(const char* id, const char* folder) {
        return QStringLiteral("<page id=\"%1\"><type>delmora.pages.MainMailLoader</type><title>%1</title><content>%2</content></page>")
            .arg(QLatin1String(id), QLatin1String(folder));
    }

    /// Signed in on the profile and the box shown with its first page arrived (or its hint).
    void openBox(const QString& id, const rt::DeviceProfile& profile = rt::DeviceProfile::iphone()) {
        if (!root) {
            startSignedIn(profile);
            // The pages themselves show here, not panels laid over a ground.
            if (ground && ground->parent()) ground->parent()->removeChild(ground.get());
            loadFolders();
        }
        const rt::WeakRef<MainMailLoader> before = MainMailLoader::ME;
        go(id);
        ASSERT_TRUE(settleUntil([&] { return box() && box() != before.lock().get() && (box()->mailIndex > 0 || box()->hintMC->visible()); }))
            << id.toStdString();
        // A reply from the cache can come before the page has slid into place.
        ASSERT_TRUE(atRest(*box())) << id.toStdString();
    }
    /// Ends the application started (its letter body, its windows), so that the next openBox
    /// starts another.
    void restart() {
        BodyManager::reset();
        PopMenu1::close();
        PopMenu2::close();
        settle(10);
        App::ME->unLoad();
        root = nullptr;
    }
    /// Settles until the object stands still on the stage for a few frames.
    static bool atRest(const rt::DisplayObject& shown) {
        rt::Point last(NAN, NAN);
        int still = 0;
        return settleUntil([&] {
            const rt::Point now = shown.localToGlobal(rt::Point(0, 0));
            still = now.x == last.x && now.y == last.y ? still + 1 : 0;
            last = now;
            return still >= 4;
        });
    }
    /// The folder lists the side menu loads after a position is chosen; a box finds its folder
    /// there.
    static void loadFolders() {
        auto run = [](auto& caller, auto load) { EXPECT_TRUE(soaptest::run(*caller, load)) << caller->serviceName.toStdString(); };
        run(WebManager::data_employeeFolders_kartabl(), [] { WebManager::data_employeeFolders_kartabl()->load(Constants::folder_Kartabl); });
        run(WebManager::data_employeeFolders_sentBox(), [] { WebManager::data_employeeFolders_sentBox()->load(Constants::folder_SentInbox); });
        run(WebManager::data_employeeFolders_draft(), [] { WebManager::data_employeeFolders_draft()->load(Constants::folder_Draft); });
        run(WebManager::data_folders_kartabl(), [] { WebManager::data_folders_kartabl()->load(Constants::folder_Kartabl); });
        run(WebManager::data_folders_sentBox(), [] { WebManager::data_folders_sentBox()->load(Constants::folder_SentInbox); });
        run(WebManager::data_allArchive(), [] { WebManager::data_allArchive()->load(); });
        run(WebManager::data_personalArchive(), [] { WebManager::data_personalArchive()->load(); });
    }
    static MainMailLoader* box() { return MainMailLoader::ME.lock().get(); }
    static MailsList& list() { return *box()->myMailLoader; }
    /// The rows built so far that the list shows whole, top first.
    static std::vector<SingleMailItem*> rows() {
        std::vector<SingleMailItem*> out;
        const double shown = Constants::pagesSize().height;
        for (int i = 0; i < list().mailsList->numChildren(); ++i)
            if (auto* row = dynamic_cast<SingleMailItem*>(list().mailsList->getChildAt(i)))
                if (row->y() + list().mailsList->y() >= 0 && row->y() + list().mailsList->y() + row->height() <= shown) out.push_back(row);
        return out;
    }
    /// A box record added while the application runs, as the side menu adds its folders.
    static void addBoxRecord(const QString& id, const QString& folder) {
        auto page = rt::make<PageData>();
        page->id = id;
        page->type = QStringLiteral("delmora.pages.MainMailLoader");
        page->title = id;
        page->content = folder;
        Contents::addSinglePageData(page);
    }
    static QString pageShown() { return App::currentAppEvent ? App::currentAppEvent->myID : QString(); }
    static SingleMail* letterPage() {
        return pageShown() == QStringLiteral("single_mails") && MainMailLoader::mailBoxMC.lock()
                   ? dynamic_cast<SingleMail*>(MainMailLoader::mailBoxMC.lock()->parent())
                   : nullptr;
    }

    /// A point of a row, in its own units, on the stage.
    static rt::Point at(const SingleMailItem& row, double x) { return row.localToGlobal(rt::Point(x, row.height() / 2)); }
    void tapAt(const SingleMailItem& row, double x) {
        const rt::Point p = at(row, x);
        stage->sendMouseDown(p.x, p.y);
        stage->sendMouseUp(p.x, p.y);
        settle(2);
    }
    void swipe(const SingleMailItem& row, double dx) {
        roottest::drag(stage.get(), at(row, 384), at(row, 384 + dx));
        settle(30);
    }
    /// Taps the row and waits for the letter's page to show it; false when it did not.
    [[nodiscard]] bool openRow(SingleMailItem& row) {
        tapAt(row, 384);
        const bool shown = settleUntil([] { return letterPage() && letterPage()->openMail->myMail; });
        settle(4);
        return shown;
    }
    /// The letter page holds page changes once its menu is on screen; the engine tells the page
    /// so as it does when the letter menu comes in.
    void menuComesIn() {
        auto menu = rt::make<rt::MovieClip>();
        letterPage()->dispatchEvent(rt::make<MenuEvent>(MenuEvent::MENU_READY, menu));
        settle(2);
    }

    static PopMenuContenDisplay& largeColumn() { return *PopMenu1::ME1.lock()->myContent; }
    static PopMenuContenDisplay& smallColumn() { return *PopMenu2::ME2.lock()->myContent; }
    /// Taps the button with that caption in the open window, first scrolling the column up as a
    /// finger does until the button is in view.
    static bool choose(PopMenuContenDisplay& column, const QString& title) {
        PopButton* b = poptest::buttonTitled(column, title);
        if (!b) return false;
        const rt::DisplayObjectContainer* window = column.parent();
        const double x = window->localToGlobal(rt::Point(column.x(), 0)).x;
        const double top = window->localToGlobal(rt::Point(0, column.thisY)).y;
        const double bottom = window->localToGlobal(rt::Point(0, column.thisY + column.visibleHeight())).y;
        for (int i = 0; i < 12 && b->localToGlobal(rt::Point(0, 0)).y > bottom - 60; ++i) {
            roottest::drag(column.stage(), rt::Point(x, bottom - 80), rt::Point(x, top + 80), 10);
            settle(40);
        }
        roottest::tap(b);
        settle(12);
        return true;
    }
    static QString t(const char* key) { return Lang::t(QString::fromLatin1(key)); }

    /// The letter as the server keeps it now.
    static rt::Ref<InboxModel> onServer(const QString& code) {
        auto fetch = rt::make<GetInboxModel>(false, false);
        if (!soaptest::run(*fetch, [&] { fetch->load(code); })) return nullptr;
        return fetch->data;
    }
};

}  // namespace boxtest
