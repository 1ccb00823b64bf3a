// The side menu's parts without a server: the entries' count titles, the layout's numbers, the
// build from folder lists into entries and pages, and the matching of counts with folders.
#include <gtest/gtest.h>

#include <QDir>
#include <QSet>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>

#include "Constants.h"
#include "Tolvar/Obj.h"
#include "runtime/core/Error.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/time/Clock.h"
#include "appManager/displayContentElemets/TitleText.h"
#include "appManager/event/AppEventContent.h"
#include "contents/Contents.h"
#include "contents/LinkData.h"
#include "contents/PageData.h"
#include "delmora/menu/sliderMenuContents/DynamicMainMenu.h"
#include "delmora/menu/sliderMenuContents/DynamicMenuElement.h"
#include "delmora/menu/sliderMenuContents/EntryIcon.h"
#include "delmora/menu/sliderMenuContents/LinksManager.h"
#include "runtime/core/Array.h"
#include "runtime/art/ArtLibrary.h"
#include "runtime/art/SvgImage.h"
#include "runtime/display/Sprite.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Paths.h"
#include "support/ContentTestSupport.h"
#include "webService/types/Folder.h"
#include "webService/types/FolderCount.h"
#include "webService/webCallers/GetAllArchiveListReq.h"
#include "webService/webCallers/GetEmployeePositionFolderReq.h"
#include "webService/webCallers/GetLetterReferTypeReq.h"
#include "webService/webCallers/GetPersonalArchiveReq.h"
#include "webServiceManager/WebManager.h"

namespace {

// The variant is a class name looked up in the registry, so a test picks a main entry
// ("DynamicMenuElement_1") or a sub-entry ("DynamicMenuElement_2") by text. The cast result is
// used unchecked: a name the registry can't turn into a DynamicMenuElement breaks the test here.
rt::Ref<DynamicMenuElement> element(const char* variant, const QString& name, const QString& id = QStringLiteral("x"),
                                    const QString& icon = QString()) {
    auto e = rt::ClassRegistry::create(QString::fromLatin1(variant)).cast<DynamicMenuElement>();
    auto link = rt::make<LinkData>();
    link->name = name;
    link->id = id;
    link->iconURL = icon;
    e->setUp(link);
    return e;
}

rt::Ref<FolderCount> count(double id, unsigned total, unsigned unread = 0) {
    auto c = rt::make<FolderCount>();
    c->Id = id;
    c->Count = total;
    c->UnreadCount = unread;
    return c;
}

// Type, employee flag and id together make the id of the folder's sub-entry and page: ("Inbox",
// true, 5) becomes "Inbox_1_5" and ("Inbox", false, 1) becomes "Inbox_0_1". The expected ids in
// the build tests follow from these arguments.
rt::Ref<Folder> folder(const QString& type, bool employee, unsigned id, const QString& name) {
    auto f = rt::make<Folder>();
    f->Type = type;
    f->isEmployeeFolder = employee;
    f->Id = id;
    f->Name = name;
    return f;
}

// With no items this gives an empty vector, not null. The build tests need both: an empty vector
// is a list that arrived with nothing in it, null data is a list that is not there.
rt::Ref<rt::Vector> vectorOf(std::initializer_list<rt::Ref<rt::Object>> items) {
    auto v = rt::make<rt::Vector>();
    for (const auto& i : items) v->push(rt::Value(i));
    return v;
}

}  // namespace

// ---- entries ------------------------------------------------------------------------------------

struct SideMenuEntryTest : roottest::ContentTest {};

TEST_F(SideMenuEntryTest, TheTitleShowsTheUnreadLettersAndTheTotalIsRemembered) {
    struct Step {
        unsigned total, unread;
        const char* shown;  // the name the title reads as, its count in Persian digits
    };
    // One entry goes through all the steps, so each title must replace the one before: the count
    // changes from 2 to 3, vanishes at 0 and comes back as 1 while the total falls from 6 to 4.
    const Step steps[] = {{5, 2, "کارتابل (۲)"}, {6, 3, "کارتابل (۳)"}, {6, 0, "کارتابل"}, {4, 1, "کارتابل (۱)"}};
    auto entry = element("DynamicMenuElement_1", QStringLiteral("کارتابل"));
    for (const Step& s : steps) {
        SCOPED_TRACE(s.shown);
        entry->setUp2(count(0, s.total, s.unread));
        // The expected text is read from a second entry named with the finished title, so whatever
        // the title field does to a text happens on both sides of the comparison.
        auto expected = element("DynamicMenuElement_1", QString::fromUtf8(s.shown));
        EXPECT_EQ(entry->myTitle->text(), expected->myTitle->text());
        EXPECT_EQ(entry->lastCount, int(s.total));
    }
    // With the debugging switch, no unread letter reads 0.
    Constants::debug_show_0_on_boxes = true;
    entry->setUp2(count(0, 4, 0));
    // The switch is static and outlives the test, so it is put back before the check, right after
    // the one call that needs it.
    Constants::debug_show_0_on_boxes = false;
    EXPECT_EQ(entry->myTitle->text(), element("DynamicMenuElement_1", QStringLiteral("کارتابل (۰)"))->myTitle->text());
}

TEST_F(SideMenuEntryTest, ACountThatReadsTheSameIsNotDrawnAgain) {
    // The counters ask every half minute: the same count must not have the screen drawn again.
    auto entry = element("DynamicMenuElement_1", QStringLiteral("کارتابل"));
    entry->setUp2(count(0, 5, 2));
    const QString shown = entry->myTitle->text();
    // The generation number stands for what is on the screen: if it is equal before and after,
    // nothing was changed that needs drawing.
    const quint64 before = rt::DisplayObject::displayGeneration();
    entry->setUp2(count(0, 5, 2));
    entry->setUp2(count(0, 7, 2));  // more letters, none more unread: the title reads the same
    EXPECT_EQ(rt::DisplayObject::displayGeneration(), before);
    EXPECT_EQ(entry->lastCount, 7);
    // A changed unread count must still get through. Without this step an entry that ignored every
    // later count would pass the checks above.
    entry->setUp2(count(0, 7, 3));
    EXPECT_NE(entry->myTitle->text(), shown);
}

TEST_F(SideMenuEntryTest, AnEntryShowsThePictureItsRecordNamesOrElseTheFolder) {
    const QString app = rt::Paths::applicationDirectory();
    const QString star = QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48">)"
                                        R"(<circle cx="24" cy="24" r="16" fill="none" stroke="#ffffff" stroke-width="3"/></svg>)");
    ASSERT_TRUE(QDir().mkpath(app + QStringLiteral("/Data/icons")));
    write(QStringLiteral("Data/icons/star.svg"), star);
    write(QStringLiteral("Data/icons/ring.SVG"), star);
    write(QStringLiteral("Data/icons/broken.svg"), QStringLiteral("no picture here"));
    QTemporaryDir elsewhere;
    QFile outside(elsewhere.path() + QStringLiteral("/star.svg"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    // The same star as inside the application folder, so a refusal of this file can only come from
    // where it lies, not from what it holds.
    outside.write(star.toUtf8());
    outside.close();

    struct Case {
        QString icon;   // the record's icon address
        QString shown;  // the file drawn, relative to the application folder; empty: the folder
    };
    // Picture records alternate with ones that must fall back to the folder, so both directions
    // are tried: the star has to go when the empty record follows it, and the last star has to
    // come back after several refused addresses. The "../" address tries to leave the application
    // folder by a relative path.
    const Case cases[] = {
        {QStringLiteral("Data/icons/star.svg"), QStringLiteral("Data/icons/star.svg")},
        {QString(), QString()},
        {QStringLiteral("Data/icons/ring.SVG"), QStringLiteral("Data/icons/ring.SVG")},
        {QStringLiteral("Data/icons/missing.svg"), QString()},
        {QStringLiteral("Data/icons/broken.svg"), QString()},
        {QStringLiteral("Data/data.xml"), QString()},                   // a file, but no picture
        {elsewhere.path() + QStringLiteral("/star.svg"), QString()},    // a picture outside the application
        {QStringLiteral("../") + QFileInfo(elsewhere.path()).fileName() + QStringLiteral("/star.svg"), QString()},
        {QStringLiteral("Data/icons/star.svg"), QStringLiteral("Data/icons/star.svg")},
    };
    // One entry set up with each record in turn: every record replaces what the one before showed.
    auto entry = element("DynamicMenuElement_1", QStringLiteral("کارتابل"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon.toStdString());
        auto link = rt::make<LinkData>();
        link->name = QStringLiteral("کارتابل");
        link->iconURL = c.icon;
        entry->setUp(link);
        auto* icon = Obj::get<EntryIcon>(QStringLiteral("icon_mc"), entry.get());
        ASSERT_TRUE(icon);
        EXPECT_EQ(entry->myImage.get(), icon) << "the entry's picture element is its icon";
        // shownPath is an absolute, cleaned path, and is empty while the folder stands in. The
        // expected path is therefore built from the application folder and cleaned the same way.
        EXPECT_EQ(icon->shownPath(), c.shown.isEmpty() ? QString() : QDir::cleanPath(app + QLatin1Char('/') + c.shown));
        int pictures = 0;  // drawn over the disc; the folder draws its own inside "default_mc"
        // Only the icon's direct children are looked at. A picture left over from an earlier
        // record would make this 1 where 0 is expected.
        for (int i = 0; i < icon->numChildren(); ++i) pictures += dynamic_cast<rt::SvgImage*>(icon->getChildAt(i)) ? 1 : 0;
        EXPECT_EQ(pictures, c.shown.isEmpty() ? 0 : 1);
        // The folder drawing stays a child of the icon even while a picture is shown; only its
        // visibility changes. That is why it must be found in every case.
        auto* folder = Obj::get<rt::DisplayObject>(QStringLiteral("default_mc"), icon);
        ASSERT_TRUE(folder);
        EXPECT_EQ(folder->visible(), c.shown.isEmpty());
    }
    // A sub-entry has no icon of its own.
    EXPECT_FALSE(element("DynamicMenuElement_2", QStringLiteral("پوشه"), QStringLiteral("x"),
                         QStringLiteral("Data/icons/star.svg"))->myImage);
}

// The shipped page table names a picture for every entry of the side menu, each its own.
struct SideMenuShippedIconsTest : ::testing::Test {
    // The base is the plain gtest class, so ContentTest's own SetUp does not run here; only its
    // static reset is borrowed. The reset comes before Contents::setUp, and again at the end so
    // that these pages don't reach the next test.
    void SetUp() override {
        rt::ArtLibrary::loadDefault();
        roottest::ContentTest::resetContent();
        Contents::setUp();
    }
    void TearDown() override { roottest::ContentTest::resetContent(); }
};

TEST_F(SideMenuShippedIconsTest, EveryShippedEntryShowsAPictureOfItsOwn) {
    const auto home = Contents::getPage(QStringLiteral("home"));
    // An empty link list would let the loop below pass without checking one entry.
    ASSERT_TRUE(home && home->links1 && home->links1->length() > 0);
    QSet<QString> shown;
    for (const rt::Value& v : home->links1->items()) {
        auto link = v.ref<LinkData>();
        SCOPED_TRACE(link->id.toStdString());
        auto entry = rt::ClassRegistry::create(QStringLiteral("DynamicMenuElement_1")).cast<DynamicMenuElement>();
        entry->setUp(link);
        auto* icon = dynamic_cast<EntryIcon*>(entry->myImage.get());
        ASSERT_TRUE(icon);
        EXPECT_FALSE(icon->shownPath().isEmpty()) << "the record names a picture that is shipped";
        EXPECT_TRUE(icon->shownPath().endsWith(QLatin1Char('/') + link->iconURL));
        shown.insert(icon->shownPath());
    }
    // The set keeps equal paths once, so two entries sharing a picture make it smaller than the
    // number of links.
    EXPECT_EQ(int(shown.size()), home->links1->length()) << "no two entries look alike";
}

// ---- layout -------------------------------------------------------------------------------------

struct SideMenuLayoutTest : roottest::ContentTest {
    // Three entries, the second with three sub-entries.
    void build() {
        column = rt::make<rt::Sprite>();
        links = rt::make<LinksManager>();
        for (int i = 0; i < 3; ++i) {
            auto e = element("DynamicMenuElement_1", QStringLiteral("مدخل"));
            // The sub-link is pushed before addMenu, so the record already has one when the
            // manager receives the entry. It only marks the entry as having sub-entries; the three
            // shown ones are added separately below.
            if (i == 1) e->myLinkData->subLinks->push(rt::Value(rt::make<LinkData>()));
            // The entries rest at 0, 96 and 192. The 192 in the tests below is the third entry's
            // place while no group is open.
            links->addMenu(e.get(), i * 96.0);
            // The entry needs a parent before addSubMenu is called for it: without one addSubMenu
            // throws, as a test below shows.
            column->addChild(e.get());
            top.push_back(e);
            if (i != 1) continue;
            for (int j = 0; j < 3; ++j) {
                auto s = element("DynamicMenuElement_2", QStringLiteral("پوشه"));
                // addSubMenu takes no index, and the sub-entries go to the entry added last. They
                // must therefore be added before the loop reaches the third entry.
                links->addSubMenu(s.get());
                subs.push_back(s);
            }
        }
        links->startAnimation();
    }
    // Sends the event that choosing the entry would send, with the entry's own link, so no stage
    // or mouse is needed.
    void tapTop(int i) { top[size_t(i)]->dispatchEvent(rt::make<AppEventContent>(top[size_t(i)]->myLinkData)); }
    // Calls the manager's frame step directly, so a test decides the exact number of frames
    // without moving the clock.
    void frames(int n) {
        for (int k = 0; k < n; ++k) links->anim();
    }

    rt::Ref<rt::Sprite> column;
    rt::Ref<LinksManager> links;
    std::vector<rt::Ref<DynamicMenuElement>> top, subs;
};

TEST_F(SideMenuLayoutTest, TappingAnEntryOpensItsGroupAndTheEntriesBelowMakeRoom) {
    build();
    // The numbers below rest on this height: three sub-entries of 88 make a group of 264, two make
    // 176.
    ASSERT_DOUBLE_EQ(subs[0]->height(), 88);
    EXPECT_EQ(links->submenus[0], nullptr) << "an entry without sub-entries has no group";
    EXPECT_NE(links->submenus[1], nullptr);
    EXPECT_EQ(links->submenus[2], nullptr);

    tapTop(1);
    EXPECT_EQ(links->lastOpenedMenuIndex, 1);
    EXPECT_DOUBLE_EQ(links->maskHeight[1], 264);
    EXPECT_DOUBLE_EQ(links->menuPose[2], 192 + 264);
    // A quarter of the way each frame: 264 away, then 198 after one frame, about 83.5 after four.
    frames(1);
    // After one frame 264 × 0.75 = 198 is left to go, so the third entry stands at 456 − 198 =
    // 258.
    EXPECT_NEAR(top[2]->y(), 192 + 264 - 198, 1e-9);
    frames(3);
    // Four frames in all: 264 × 0.75⁴ is about 83.5, which puts the entry near 372.5.
    EXPECT_NEAR(456 - top[2]->y(), 264 * std::pow(0.75, 4), 1e-9);
    frames(60);
    EXPECT_NEAR(links->masks[1]->height(), 264, 0.01);
    EXPECT_NEAR(links->masks[1]->y(), top[1]->y() + top[1]->height(), 1e-9) << "the group hangs under its entry";

    // Hiding the middle sub-entry closes the gap at once.
    links->hide(1, 1);
    EXPECT_DOUBLE_EQ(subs[1]->y(), 88);
    EXPECT_DOUBLE_EQ(subs[2]->y(), 88);
    EXPECT_DOUBLE_EQ(links->maskHeight[1], 176);
    EXPECT_DOUBLE_EQ(links->menuPose[2], 192 + 176);
    links->show(1, 1);
    EXPECT_DOUBLE_EQ(subs[2]->y(), 176);

    // The open entry tapped again closes; an entry without a group closes every group.
    tapTop(1);
    // -1 means that no group is open.
    EXPECT_EQ(links->lastOpenedMenuIndex, -1);
    EXPECT_DOUBLE_EQ(links->menuPose[2], 192);
    // Opened once more, so that the tap on the first entry has a group to close.
    tapTop(1);
    tapTop(0);
    EXPECT_EQ(links->lastOpenedMenuIndex, -1);
    EXPECT_DOUBLE_EQ(links->maskHeight[1], 0);
}

TEST_F(SideMenuLayoutTest, AMenuAtRestNoLongerChangesTheScreen) {
    // The entries ease a quarter of the way each frame and never quite arrive: the last half unit
    // is taken at once, so that after the move the frames leave the screen alone.
    build();
    tapTop(1);
    // 264 × 0.75²² is about 0.47, the first distance below half a unit, so 40 frames are well past
    // the point where the entry takes its final place.
    frames(40);
    EXPECT_DOUBLE_EQ(top[2]->y(), links->menuPose[2]);
    EXPECT_NEAR(links->masks[1]->height(), links->maskHeight[1], 1e-6);
    const quint64 before = rt::DisplayObject::displayGeneration();
    frames(10);
    EXPECT_EQ(rt::DisplayObject::displayGeneration(), before);
    // Closing the group gives the entries a new target, which shows that the generation number
    // stood still for lack of movement and not because it had stopped counting.
    tapTop(1);
    frames(1);
    EXPECT_NE(rt::DisplayObject::displayGeneration(), before) << "a new move still shows";
}

TEST_F(SideMenuLayoutTest, SubEntriesNeedTheirEntryOnADisplayListAndMissingOnesAreNull) {
    // A fresh manager with a single entry that is never added to a parent; build() below replaces
    // it with the full set.
    links = rt::make<LinksManager>();
    auto loose = element("DynamicMenuElement_1", QStringLiteral("مدخل"));
    links->addMenu(loose.get(), 0);
    EXPECT_THROW(links->addSubMenu(element("DynamicMenuElement_2", QStringLiteral("پوشه")).get()), rt::Error);
    build();
    // The three sub-entries have the indexes 0 to 2, so 3 is just past the end. The next two ask
    // for a main entry that does not exist and for one without a group.
    EXPECT_EQ(links->getLink(1, 3), nullptr);
    EXPECT_EQ(links->getLink(7, 0), nullptr);
    EXPECT_EQ(links->getLink(0, 0), nullptr);
}

TEST_F(SideMenuLayoutTest, AReplacedManagerStopsMovingItsEntries) {
    build();
    tapTop(1);
    // Here the clock drives the frames, not frames(), because the test is about the manager's own
    // link to the clock and whether unLoad cuts it.
    rt::Clock::advance(100);
    const double moved = top[2]->y();
    EXPECT_GT(moved, 192) << "the frames move the entries";
    // The tap gives the third entry a way to go back to 192. Without a pending move, an entry
    // standing still would prove nothing about unLoad.
    tapTop(1);
    links->unLoad();
    rt::Clock::advance(200);
    EXPECT_DOUBLE_EQ(top[2]->y(), moved);
}

// ---- the build and the counts ------------------------------------------------------------------

struct SideMenuBuildTest : roottest::ContentTest {
    void SetUp() override {
        ContentTest::SetUp();
        // The table is written before Contents::setUp reads it. It has the boxes, both archive
        // entries, an "exit" entry with a stray sub-link that the build must remove, and the
        // "mails" page, whose type the box pages take over.
        writeData(QStringLiteral(
            R"(<pages><page id="home"><type>home</type><content w="768" h="1024"/><links>)"
            R"(<link id="mizKar" name="میز کار"/><link id="kartabl" name="کارتابل"/><link id="ersalshodeHa" name="ارسالی"/>)"
            R"(<link id="pishnevis" name="پیش‌نویس"/><link id="Allbaygani" name="بایگانی" icon="Data/art/icons/archive.svg"/>)"
            R"(<link id="Personalbaygani" name="شخصی" icon="Data/art/icons/folder.svg"/>)"
            R"(<link id="exit" name="خروج"><link id="stray" name="زیر"/></link></links></page>)"
            R"(<page id="mails"><type>delmora.pages.MainMailLoader</type><title>نامه‌ها</title></page></pages>)"));
        Contents::setUp();
        forgetLists();
        menu = rt::make<DynamicMainMenu>();
        // Must come before the first generateDownloadedMenus, and only after the pages are read.
        menu->getReadyToGenerateMenu();
    }
    void TearDown() override {
        forgetLists();
        menu = nullptr;
        ContentTest::TearDown();
    }
    // WebManager's lists are shared by all tests, so they are emptied before and after each one.
    // There are two loops because a braced list in a range-for needs one pointer type.
    static void forgetLists() {
        for (auto* list : {WebManager::data_folders_kartabl().get(), WebManager::data_folders_sentBox().get()}) list->data = nullptr;
        for (auto* list : {WebManager::data_employeeFolders_kartabl().get(), WebManager::data_employeeFolders_sentBox().get(),
                           WebManager::data_employeeFolders_draft().get()})
            list->data = nullptr;
        WebManager::data_allArchive()->data = nullptr;
        WebManager::data_personalArchive()->data = nullptr;
    }
    // The result is empty both for a link without sub-links and for an id that no link has, so a
    // check for emptiness does not prove that the entry exists.
    static QStringList ids(const QString& linkId) {
        QStringList out;
        const auto home = Contents::getPage(QStringLiteral("home"));
        for (const rt::Value& v : home->links1->items()) {
            auto link = v.ref<LinkData>();
            if (link->id != linkId) continue;
            for (const rt::Value& s : link->subLinks->items()) out << s.ref<LinkData>()->id;
        }
        return out;
    }
    static QStringList topIds() {
        QStringList out;
        const auto home = Contents::getPage(QStringLiteral("home"));
        for (const rt::Value& v : home->links1->items()) out << v.ref<LinkData>()->id;
        return out;
    }
    rt::Ref<DynamicMainMenu> menu;
};

TEST_F(SideMenuBuildTest, FoldersBecomeSubEntriesWithPagesInTheirOrder) {
    WebManager::data_folders_kartabl()->data = vectorOf({folder("Inbox", false, 1, "اقدام"), folder("Inbox", false, 2, "اطلاع")});
    WebManager::data_employeeFolders_kartabl()->data =
        vectorOf({folder("Inbox", true, 5, "فوری"), folder("Inbox", true, 7, "قرارداد"), folder("Inbox", true, 5, "تکراری")});
    WebManager::data_allArchive()->data =
        vectorOf({folder("Allbaygani", false, 3, "مالی"), folder("Allbaygani", false, 4, "اداری"), folder("Allbaygani", false, 9, "راکد")});
    menu->generateDownloadedMenus();

    EXPECT_EQ(ids(QStringLiteral("kartabl")),
              (QStringList{"Inbox_0_1", "Inbox_0_2", "Inbox_1_5", "Inbox_1_7", "Inbox_1_5"}))
        << "referral types first, a repeated folder twice";
    EXPECT_EQ(Contents::getPage(QStringLiteral("Inbox_1_7"))->title, QStringLiteral("کارتابل/قرارداد"));
    EXPECT_EQ(Contents::getPage(QStringLiteral("Inbox_1_5"))->title, QStringLiteral("کارتابل/تکراری")) << "the second page replaces the first";
    const auto box = Contents::getPage(QStringLiteral("kartabl"));
    // Folder id 0 stands for the whole box, so the box's page asks for "Inbox_1_0" while a
    // folder's page has that folder's own id.
    EXPECT_EQ(box->content, QStringLiteral("Inbox_1_0"));
    EXPECT_EQ(box->title, QStringLiteral("کارتابل"));
    EXPECT_EQ(box->type, QStringLiteral("delmora.pages.MainMailLoader"));
    EXPECT_EQ(Contents::getPage(QStringLiteral("pishnevis"))->content, QStringLiteral("Draft_1_0"));
    // The archives: the entry opens the first one. No personal archive: the entry's id is empty
    // and no page has it.
    EXPECT_EQ(topIds(), (QStringList{"mizKar", "kartabl", "ersalshodeHa", "pishnevis", "Allbaygani_0_3", "", "exit"}));
    EXPECT_EQ(ids(QStringLiteral("Allbaygani_0_3")).size(), 3);
    // The entry is fetched by its position, counted from 0 in the table's order, because the build
    // has changed its id.
    EXPECT_EQ(menu->links->getMainMenu(4)->myImage->Url(), QStringLiteral("Data/art/icons/archive.svg"))
        << "the archive entry keeps the icon of its record";
    EXPECT_EQ(menu->links->getMainMenu(5)->myImage->Url(), QStringLiteral("Data/art/icons/folder.svg"));
    // getPage gives a page object even for an id that no page has; its empty content is what shows
    // that nothing was stored.
    EXPECT_TRUE(Contents::getPage(QString())->content.isEmpty());
    EXPECT_TRUE(ids(QStringLiteral("exit")).isEmpty()) << "an entry of no box loses what the table gave it";
    EXPECT_TRUE(ids(QStringLiteral("ersalshodeHa")).isEmpty()) << "no lists, no sub-entries";
}

TEST_F(SideMenuBuildTest, ALaterBuildStartsAgainFromTheShippedEntries) {
    WebManager::data_allArchive()->data = vectorOf({folder("Allbaygani", false, 3, "مالی")});
    WebManager::data_personalArchive()->data = vectorOf({folder("Personalbaygani", false, 8, "پرونده")});
    menu->generateDownloadedMenus();
    EXPECT_EQ(ids(QString()), QStringList{"Personalbaygani_0_8"});
    const auto all = Contents::getPage(QString());
    // With personal archives present, a page is stored under the empty id, and its content
    // "Personalbaygani_0_0" asks for all of them, not for archive 8 alone.
    EXPECT_EQ(all->content, QStringLiteral("Personalbaygani_0_0"));
    EXPECT_EQ(all->title, QStringLiteral("شخصی"));

    // Another position: other archives, no personal one; both entries are recognised again.
    WebManager::data_allArchive()->data = vectorOf({folder("Allbaygani", false, 6, "فنی"), folder("Allbaygani", false, 3, "مالی")});
    WebManager::data_personalArchive()->data = vectorOf({});
    menu->generateDownloadedMenus();
    // The first build had turned this entry's id into "Allbaygani_0_3", so looking for the table's
    // id alone would no longer find it. Archive 3 is still in the list but second, and the id
    // follows the first archive, 6.
    EXPECT_EQ(topIds()[4], QStringLiteral("Allbaygani_0_6"));
    EXPECT_EQ(ids(QStringLiteral("Allbaygani_0_6")), (QStringList{"Allbaygani_0_6", "Allbaygani_0_3"}));
    EXPECT_TRUE(ids(QString()).isEmpty());
    // With no archives at all the entry keeps its own id.
    WebManager::data_allArchive()->data = nullptr;
    menu->generateDownloadedMenus();
    EXPECT_EQ(topIds()[4], QStringLiteral("Allbaygani"));
}

TEST_F(SideMenuBuildTest, AHomePageWithoutPersonalArchivesIsStoredToo) {
    writeData(QStringLiteral(R"(<pages><page id="home"><type>home</type><links><link id="kartabl" name="کارتابل"/></links></page>)"
                             R"(<page id="mails"><type>M</type></page></pages>)"));
    // SetUp has already read the larger table, so the content is reset and read again, and a new
    // menu is made that knows only these pages.
    resetContent();
    Contents::setUp();
    menu = rt::make<DynamicMainMenu>();
    menu->getReadyToGenerateMenu();
    WebManager::data_employeeFolders_kartabl()->data = vectorOf({folder("Inbox", true, 5, "فوری")});
    menu->generateDownloadedMenus();
    EXPECT_EQ(ids(QStringLiteral("kartabl")), QStringList{"Inbox_1_5"});
}

TEST_F(SideMenuBuildTest, CountsArePutInTheFoldersOrderOrTheMenuIsRebuiltAtMostOncePerPeriod) {
    // Hides the fixture's ids() inside this test: it lists the counts' folder ids, with -1 where
    // the vector holds no count.
    auto ids = [](const rt::Ref<rt::Vector>& counts) {
        QList<double> out;
        for (const rt::Value& v : counts->items()) out << (v.as<FolderCount>() ? v.as<FolderCount>()->Id : -1);
        return out;
    };
    const auto folders = vectorOf({folder("Inbox", true, 5, "a"), folder("Inbox", true, 7, "b")});
    struct Case {
        std::vector<double> counts;
        bool fits;
        QList<double> sorted;  // when they fit
    };
    // Id 0 is the count of the whole box; it may be absent and goes first when present. The others
    // must match folders 5 and 7 one to one: {5} lacks a folder, {5, 7, 9} has the right length
    // but an unknown id, and {0, 0, 5, 7} has the box twice.
    const Case cases[] = {{{0, 7, 5}, true, {0, 5, 7}},
                          {{7, 5}, true, {5, 7}},
                          {{5}, false, {}},
                          {{5, 7, 9}, false, {}},
                          {{0, 0, 5, 7}, false, {}}};
    for (const Case& c : cases) {
        auto counts = rt::make<rt::Vector>();
        for (double id : c.counts) counts->push(rt::Value(count(id, 1)));
        rt::Clock::advance(Constants::refresh_delay);  // the last rebuild is a period ago
        // False means that the menu is being rebuilt, which happens at most once a period. Without
        // the clock's step above, the second misfit would be answered with true.
        EXPECT_EQ(menu->matchFoldersAndCounts(counts.get(), folders.get()), c.fits) << c.counts.size();
        if (c.fits) {
            EXPECT_EQ(ids(counts), c.sorted);
        }
    }
    // Within the period after a rebuild the counts that fit are kept, in the folders' order, with
    // a hole for the folder that has none.
    auto missing = vectorOf({count(0, 1), count(7, 1), count(9, 1)});
    // The clock has not moved since the last misfit in the loop, so this one comes too early for a
    // rebuild. The unknown 9 is dropped and folder 5 gets the hole.
    EXPECT_TRUE(menu->matchFoldersAndCounts(missing.get(), folders.get()));
    EXPECT_EQ(ids(missing), (QList<double>{0, -1, 7}));
    // Lists not there yet count for nothing.
    EXPECT_TRUE(menu->matchFoldersAndCounts(nullptr, folders.get()));
}

TEST_F(SideMenuBuildTest, SizingBeforeTheMenuExistsDoesNothing) {
    menu = nullptr;
    // SetUp made a menu, so this makes sure that dropping the fixture's reference really left none
    // before the static call is tried.
    ASSERT_EQ(DynamicMainMenu::ME, nullptr);
    DynamicMainMenu::updateSize(1024);
    SUCCEED();
}
