// A letter list paging through the stand-in office server's inbox ten letters at a time, the way
// the letter-box pages use the list: setUp, canGetMore with the request, addLink with each answer,
// noMoreLinks after a short page. Rows show the subject and the receiver's picture.
#include <gtest/gtest.h>

#include <QUrl>

#include "Layout/DynamicLinks.h"
#include "Layout/LinkItem.h"
#include "appManager/displayContentElemets/LightImage.h"
#include "appManager/displayContentElemets/TitleText.h"
#include "contents/LinkData.h"
#include "contents/PageData.h"
#include "runtime/art/ArtLibrary.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/system/ClassRegistry.h"
#include "src/support/SoapTestSupport.h"
#include "support/RootTestSupport.h"
#include "webService/WebServiceSaver.h"
#include "webService/myWebService.h"
#include "webService/types/EmployeePositionModel.h"
#include "webService/types/InboxModel.h"
#include "webService/types/SignIn.h"
#include "webService/webCallers/GetInboxByFolderReq.h"
#include "webService/webCallers/GetUserEmployeePositionReq.h"
#include "webService/webCallers/SignInReq.h"

using namespace soaptest;
using roottest::tick;

namespace {

// Used both as the size asked for and as the measure of a short page; the two must agree, or
// paging would stop early or never.
constexpr int kPageSize = 10;

// The inbox page of a letter box: it asks the server for the next ten letters when the list runs
// out and hands them to the list.
struct InboxPager {
    // Has to be set before start(). The list and the requests call back into this pager through a
    // captured pointer, so it must not move or go away while they run.
    rt::Ref<DynamicLinks> list;
    // One sprite is handed over with every canGetMore, which lets the test check at the end that
    // it is hidden.
    rt::Ref<rt::Sprite> spinner = rt::make<rt::Sprite>();
    QString server;  // "http://127.0.0.1:PORT"
    int pageIndex = 0;
    int requests = 0;
    unsigned itemCount = 0;
    bool ended = false;
    // Kept as a member so that the request outlives fetch() and answered() can read its result.
    // The next fetch replaces it.
    rt::Ref<GetInboxByFolderReq> caller;

    // The list is set up with no links, so it runs out at once and asks for the first page by
    // itself; start() never calls fetch() directly.
    void start() {
        auto page = rt::make<PageData>();
        page->id = QStringLiteral("inbox");
        page->links1 = rt::make<rt::Vector>(LinkData::staticClassName());
        list->setUp(page);
        list->canGetMore([this] { fetch(); }, spinner);
    }
    void fetch() {
        ++requests;
        caller = rt::make<GetInboxByFolderReq>(false, false);
        // The listener is added before the request is sent, so its answer cannot be missed.
        caller->addEventListener(rt::Event::COMPLETE, [this](rt::Event&) { answered(); });
        // The index is raised after use: the first request is for page 0, the next for page 1.
        caller->load(rt::Value::null(), rt::Value(pageIndex++), rt::Value(kPageSize));
    }
    void answered() {
        // The server's total for the folder, not the size of this page. The test compares the
        // finished list with it.
        itemCount = caller->itemCount;
        auto links = rt::make<rt::Vector>(LinkData::staticClassName());
        for (const rt::Value& row : caller->data->items()) {
            auto letter = row.as<InboxModel>();
            auto link = rt::make<LinkData>();
            link->id = QStringLiteral("single_mails");
            link->name = letter->Subject;
            // The server sends a path without a host. An empty one stays empty, since with the
            // host in front it would look like a picture to load.
            link->iconURL = letter->ReceiverImageUrl.isEmpty() ? QString() : server + letter->ReceiverImageUrl;
            link->dynamicData = row;
            links->push(rt::Value(link));
        }
        list->addLink(links);
        // With 23 letters the pages hold 10, 10 and 3, and the third ends paging. With 20 the
        // second page is still full, so a third, empty one is asked for.
        if (links->length() < kPageSize) {
            list->noMoreLinks();
            ended = true;
        } else {
            // The request for more is registered again after every full page, and only after its
            // links have been added.
            list->canGetMore([this] { fetch(); }, spinner);
        }
    }
};

class InboxListPaging : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.running());
        rt::ArtLibrary::loadDefault();
        myWebService::resetConnectin(server.address);
        WebServiceSaver::changeGlobalIndex1();
        WebServiceSaver::changeGlobalIndex2();
        auto signIn = rt::make<SignInReq>();
        bool done = false;
        signIn->addEventListener(rt::Event::COMPLETE, [&](rt::Event&) { done = true; });
        signIn->load(server.user, server.password);
        ASSERT_TRUE(pumpUntil([&] { return done; }));
        // Ticket and user name are shared state of myWebService. The next request takes no
        // arguments, so they have to be in place before it is sent.
        myWebService::setTicket(signIn->data->Ticket);
        myWebService::setUserName(server.user);
        auto positions = rt::make<GetUserEmployeePositionReq>(false, false);
        // The flag is used for both requests. Left true from the sign-in, it would end the second
        // wait before the positions arrive.
        done = false;
        positions->addEventListener(rt::Event::COMPLETE, [&](rt::Event&) { done = true; });
        positions->load();
        ASSERT_TRUE(pumpUntil([&] { return done; }));
        for (const rt::Value& p : positions->data->items())
            if (p.as<EmployeePositionModel>()->IsDefault) myWebService::setEmployeePositionId(p.as<EmployeePositionModel>()->EmployeePositionId);
    }
    void TearDown() override {
        stage->removeChildren();
        // The ticket is static and would otherwise stay signed in for the tests that follow.
        myWebService::setTicket(QString());
    }

    // Declared before the stage and therefore destroyed after it, so the server outlasts what is
    // displayed.
    OfficeServer server;
    rt::Ref<rt::Stage> stage = rt::make<rt::Stage>();
};

}  // namespace

TEST_F(InboxListPaging, PagesThroughTheInboxUntilTheServerRunsOut) {
    InboxPager pager;
    pager.server = QStringLiteral("http://") + server.address;
    pager.list = rt::Ref<DynamicLinks>(dynamic_cast<DynamicLinks*>(rt::ClassRegistry::create(QStringLiteral("Layout.DynamicLinks")).get()));
    stage->addChild(pager.list.get());
    pager.start();

    // Scroll to the end of what is there whenever the list waits for the server.
    ASSERT_TRUE(pumpUntil([&] {
        tick();
        // The sensor is there only at times, hence the null test. Scrolling by its negated y
        // brings it to the top: a sensor at 900 gives a scroll of -900.
        if (pager.list->linksSensor) pager.list->lockScroll(0, -pager.list->linksSensor->y());
        return pager.ended;
    }, 30000));
    for (int i = 0; i < 5; ++i) tick();

    // Guards the rest: with an empty inbox the counts would agree without proof, and there would
    // be no first row to take.
    ASSERT_GT(pager.itemCount, 0u);
    EXPECT_EQ(pager.list->length(), pager.itemCount);
    // Whole division plus one covers both endings: 23 letters give 2 + 1 requests, and 20 also
    // give 2 + 1, the last one empty.
    EXPECT_EQ(pager.requests, int(pager.itemCount / kPageSize) + 1) << "pages of ten, then the short one";
    EXPECT_FALSE(pager.spinner->visible());

    // The first row, back at the top: its subject, and its picture from the server.
    pager.list->lockScroll(0, 0);
    tick();
    LinkItem& first = *pager.list->linksInterfaceStorage.front();
    const auto* letter = first.myLinkData->dynamicData.as<InboxModel>();
    EXPECT_EQ(first.myLinkData->name, letter->Subject);
    EXPECT_FALSE(first.myTitle->text().isEmpty());
    auto* picture = dynamic_cast<LightImage*>(first.myImage.get());
    ASSERT_TRUE(picture);
    // The picture loads on its own after the row is built, so its bitmap can be examined only once
    // loading has ended.
    ASSERT_TRUE(pumpUntil([&] {
        tick();
        return !picture->isLoading();
    }));
    ASSERT_TRUE(picture->newBitmap && picture->newBitmap->bitmapData());
    EXPECT_EQ(picture->newBitmap->bitmapData()->width(), 72);
}
