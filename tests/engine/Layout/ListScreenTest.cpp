// A letter list page in the application root on both device profiles: 200 letters with their
// senders' pictures served from loopback, twenty at a time. Scrolled by dragging, paged at its
// end behind a busy indicator, a row slid open, a pull in progress, a tap that opens a letter.
// Screenshots go to <temp>/delmora-shots/lists-*.png; the first screen of the list is compared
// with tests/engine/Layout/golden/letter-list-<profile>.png (DELMORA_UPDATE_GOLDEN=1 rewrites it).
#include <QDir>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "Layout/DynamicLinks.h"
#include "Tolvar/Obj.h"
#include "Tolvar/ScrollQV.h"
#include "appManager/animatedPages/PageContainer.h"
#include "Layout/LinkItem.h"
#include "appManager/displayContentElemets/LightImage.h"
#include "appManager/displayContentElemets/TitleText.h"
#include "contents/displayPages/PageContentBaseClass.h"
#include "engine/netManager/FileServer.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/Sprite.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/time/Clock.h"
#include "support/RootTestSupport.h"
#include "support/StorageTestSupport.h"
#include "support/TestEnv.h"

using rt::make;
using rt::Ref;

namespace {

const QStringList kSubjects = {
    QString::fromUtf16(u"گزارش عملکرد سه ماه گذشته"), QString::fromUtf16(u"درخواست مرخصی استحقاقی"),
    QString::fromUtf16(u"دعوت به جلسهٔ هماهنگی"),     QString::fromUtf16(u"صورت‌جلسهٔ کمیسیون معاملات"),
    QString::fromUtf16(u"پیگیری قرارداد پشتیبانی"),    QString::fromUtf16(u"بودجهٔ پیشنهادی سال آینده"),
};
const QStringList kSenders = {QString::fromUtf16(u"مریم احمدی"), QString::fromUtf16(u"علی رضایی"),
                              QString::fromUtf16(u"زهرا کریمی"), QString::fromUtf16(u"حسین محمدی")};
const uint32_t kDiscs[] = {0x1f5c7a, 0x2e8b57, 0xe0a526, 0xd64541, 0x17475f, 0x5c6b75};

/// A person's picture: initials on a coloured disc, as the office server hands them out.
QByteArray avatar(int i) {
    QImage image(160, 160, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(kDiscs[i % 6]));
    p.setPen(Qt::NoPen);
    p.drawEllipse(0, 0, 160, 160);
    p.setPen(Qt::white);
    QFont font(QStringLiteral("Noto Sans Arabic"));
    font.setPixelSize(64);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(0, 0, 160, 160), Qt::AlignCenter, kSenders[i % 4].left(1));
    p.end();
    return pictures::encoded(image);
}

/// The letters the page pages through, made by the test.
struct Inbox {
    static inline QVector<Ref<LinkData>> letters;
    static inline int requests = 0;
};

/// A letter row on the two-line row's art: subject, sender on the second line, the sender's picture.
class LetterRow : public LinkItem {
    RT_OBJECT("tests::LetterRow")
public:
    LetterRow() : LinkItem(rt::Symbol::forClass(u"LinkItemTwoLines"_qs)) { sub = Obj::get<TitleText>(u"sub_mc"_qs, this); }
    void setUp(const Ref<LinkData>& link) override {
        LinkItem::setUp(link);
        if (sub) sub->setUp(link->dynamicData.toString());
    }
    Ref<TitleText> sub;
};

/// The letter list page: twenty letters at once, more on request a moment later.
class LetterListPage : public PageContentBaseClass {
    RT_OBJECT("tests::LetterListPage")
public:
    LetterListPage() : PageContentBaseClass(rt::Symbol::of<LetterListPage>()) {}
    void setUp(const Ref<PageData>& page) override {
        list = Ref<DynamicLinks>(dynamic_cast<DynamicLinks*>(rt::ClassRegistry::create(u"tests.LetterList"_qs).get()));
        list->setX(24);
        list->setY(16);
        addChild(list.get());
        // Down to the bottom of the screen, less a margin.
        // Down to the bottom of the screen, less a margin: the page area starts 96 down the root.
        if (rt::Stage* st = App::ME->stage())
            list->chageHeight(App::ME->globalToLocal(rt::Point(0, st->stageHeight())).y - 96 - 16 - 24);
        list->changeDeltaXY(NAN, 0);  // rows touch, a hairline between them
        auto first = rt::make<rt::Vector>(LinkData::staticClassName());
        for (int i = 0; i < 20; ++i) first->push(rt::Value(Inbox::letters[i]));
        page->links1 = first;
        list->setUp(page);
        spinner = make<rt::Sprite>();
        spinner->addChild(rt::ArtLibrary::instantiate(u"ListBusySpinner"_qs).get());
        list->canGetMore([this] { fetch(); }, spinner);
        list->addReloadFeature(Ref<rt::MovieClip>(dynamic_cast<rt::MovieClip*>(rt::ArtLibrary::instantiate(u"ListReloader"_qs).get())));
    }
    void fetch() {
        ++Inbox::requests;
        rt::WeakRef<LetterListPage> weak(this);
        rt::setTimeout([weak] {
            auto self = weak.lock();
            if (!self) return;
            const int from = self->list->length();
            auto more = rt::make<rt::Vector>(LinkData::staticClassName());
            for (int i = from; i < std::min<int>(from + 20, Inbox::letters.size()); ++i) more->push(rt::Value(Inbox::letters[i]));
            self->list->addLink(more);
            if (self->list->length() >= unsigned(Inbox::letters.size())) self->list->noMoreLinks();
            else self->list->canGetMore([weak] { if (auto p = weak.lock()) p->fetch(); }, self->spinner);
        }, 600);
    }
    Ref<DynamicLinks> list;
    Ref<rt::Sprite> spinner;
};

const char* const kArt = R"(<library>
  <symbol class="tests.LetterListPage"/>
  <symbol class="tests.LetterRow"/>
  <symbol class="tests.LetterList" base="Layout.DynamicLinks">
    <rect name="area" width="720" height="880" alpha="0"/>
    <use symbol="Layout.LinkItemButtons" x="512"/>
    <use symbol="tests.LetterRow"/>
  </symbol>
</library>)";

struct Profile {
    const char* name;
    rt::DeviceProfile (*make)();
};

struct ListScreenTest : roottest::RootTest, ::testing::WithParamInterface<Profile> {
    void SetUp() override {
        RootTest::SetUp();
        static const bool loaded = rt::ArtLibrary::loadText(QString::fromUtf8(kArt), QString(), u"list screen"_qs);
        ASSERT_TRUE(loaded) << rt::ArtLibrary::errors().join(u'\n').toStdString();
        useProfile(GetParam().make());
        Inbox::letters.clear();
        Inbox::requests = 0;
        for (int i = 0; i < 200; ++i) {
            if (i < 12) server.put(QStringLiteral("people/%1.png").arg(i), avatar(i));
            auto letter = make<LinkData>();
            letter->id = u"letter"_qs;
            letter->name = kSubjects[i % kSubjects.size()];
            letter->dynamicData = rt::Value(kSenders[i % kSenders.size()]);
            letter->iconURL = server.url(QStringLiteral("/files/people/%1.png").arg(i % 12));
            Inbox::letters << letter;
        }
        writeData(roottest::pageTable({R"(<page id="letters"><type>tests.LetterListPage</type><title>نامه‌ها</title></page>)",
                                       R"(<page id="letter"><type>tests.Page</type><title>نامه</title></page>)"}));
        QDir().mkpath(shots());
    }
    void TearDown() override {
        Inbox::letters.clear();
        RootTest::TearDown();
    }
    static QString shots() { return QDir::tempPath() + u"/delmora-shots"_qs; }
    QString shot(const char* what) const {
        return shots() + QStringLiteral("/lists-%1-%2.png").arg(QString::fromLatin1(GetParam().name), QString::fromLatin1(what));
    }

    LetterListPage* open() {
        startRoot<AppWithContent>(roottest::mainArt(), false, true, false, false, true, false, true, false);
        roottest::tick(5);
        go(u"letters"_qs);
        roottest::tick(30);
        auto* page = dynamic_cast<LetterListPage*>(App::ME->pageManagerObject->pageContainer->currentPage.get());
        EXPECT_TRUE(page);
        return page;
    }
    /// Lets downloads, cache reads and the clock run until every shown row shows its picture.
    static bool picturesShown(DynamicLinks& list) {
        return storagetest::waitUntil([&] {
            roottest::tick();
            for (const auto& row : list.linksInterfaceStorage)
                if (row->visible() && static_cast<LightImage*>(row->myImage.get())->isLoading()) return false;
            return true;
        }, 10000);
    }
    rt::Point onStage(DynamicLinks& list, double x, double y) { return list.localToGlobal(rt::Point(x, y)); }

    FileServer server;
};

TEST_P(ListScreenTest, ALetterListScrollsPagesSlidesAndOpens) {
    LetterListPage* page = open();
    ASSERT_TRUE(page);
    DynamicLinks& list = *page->list;
    ASSERT_TRUE(picturesShown(list));
    roottest::tick(25);  // the pictures' fade
    const QImage first = screenshot(shot("list"));
    EXPECT_GE(list.linksInterfaceStorage.size(), 7u);
    for (const auto& row : list.linksInterfaceStorage) {
        EXPECT_FALSE(static_cast<LetterRow*>(row.get())->myTitle->text().isEmpty());
        EXPECT_GE(row->height(), 88) << "a touch target";
    }

    // The first screen of the list against the checked-in picture.
    const double pixels = first.width() / stage->stageWidth();
    const rt::Point top = onStage(list, 0, 0), bottom = onStage(list, 720, 600);
    const QImage shown = first.copy(QRectF(top.x * pixels, top.y * pixels, (bottom.x - top.x) * pixels, (bottom.y - top.y) * pixels).toRect());
    const QString golden = testenv::sourceDir() + QStringLiteral("/tests/engine/Layout/golden/letter-list-%1.png").arg(QString::fromLatin1(GetParam().name));
    pictures::expectLikeGolden(shown, golden, 100);

    // A pull in progress: the reloader shows above the first row.
    roottest::drag(stage.get(), onStage(list, 360, 300), onStage(list, 360, 420), 12);
    stage->sendMouseDown(onStage(list, 360, 300).x, onStage(list, 360, 300).y);
    for (int i = 1; i <= 12; ++i) {
        stage->sendMouseMove(onStage(list, 360, 300).x, onStage(list, 360, 300).y + i * 15);
        roottest::tick();
    }
    screenshot(shot("pull"));
    EXPECT_GT(list.linksContainer->y(), 40);
    EXPECT_GT(list.reloaderMC->currentFrame(), 1);
    stage->sendMouseUp(onStage(list, 360, 480).x, onStage(list, 360, 480).y);
    roottest::tick(40);

    // Scrolled to the end of the first twenty: the busy indicator, a request, then twenty more.
    for (int i = 0; i < 8 && Inbox::requests == 0; ++i) {
        roottest::drag(stage.get(), onStage(list, 360, 800), onStage(list, 360, 100), 6);
        roottest::tick(10);
    }
    EXPECT_EQ(Inbox::requests, 1);
    EXPECT_TRUE(page->spinner->visible());
    screenshot(shot("more"));
    rt::Clock::advance(700);
    roottest::tick(5);
    EXPECT_EQ(list.length(), 40u);
    EXPECT_FALSE(page->spinner->visible());
    EXPECT_GT(list.linksInterfaceStorage.size(), 20u);

    // Back to the top and a row slid open on its buttons.
    list.lockScroll(0, 0);
    list.linkScroller->unLock();
    roottest::tick(2);
    LinkItem& second = *list.linksInterfaceStorage[1];
    ASSERT_TRUE(picturesShown(list));
    const rt::Point from = onStage(list, 500, second.y() + 52);
    roottest::drag(stage.get(), from, rt::Point(from.x - 240, from.y), 10);
    roottest::tick(40);
    EXPECT_NEAR(second.x(), second.X0 - list.linkItemButtonsWidth, 1);
    screenshot(shot("slid"));

    // A tap on the slid row does nothing; a tap on a row at home opens its letter.
    roottest::tap(&second);
    roottest::tick(5);
    EXPECT_EQ(App::currentAppEvent->myID, u"letters"_qs);
    LinkItem& third = *list.linksInterfaceStorage[2];
    stage->sendMouseDown(onStage(list, 300, third.y() + 52).x, onStage(list, 300, third.y() + 52).y);
    stage->sendMouseUp(onStage(list, 300, third.y() + 52).x, onStage(list, 300, third.y() + 52).y);
    EXPECT_FALSE(second.atHome()) << "a press on another row slides the open one home";
    roottest::tick(40);
    EXPECT_EQ(App::currentAppEvent->myID, u"letter"_qs);
}

INSTANTIATE_TEST_SUITE_P(Profiles, ListScreenTest,
                         ::testing::Values(Profile{"iphone", rt::DeviceProfile::iphone}, Profile{"ipad", rt::DeviceProfile::ipad}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

RT_REGISTER_CLASS(LetterRow, "tests.LetterRow", "Layout.LinkItem")
RT_REGISTER_CLASS(LetterListPage, "tests.LetterListPage", "contents.displayPages.PageContentBaseClass")
