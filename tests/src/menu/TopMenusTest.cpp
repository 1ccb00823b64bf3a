// The top bar's menus on the shipped art and page table: the phone or tablet layout, the
// new-letter chooser shown only in the main menu's pop-up, the search button's history level,
// the composer's small menus and the opened letter's pop-up.
#include <gtest/gtest.h>

#include "Constants.h"
#include "appManager/event/AppEvent.h"
#include "appManager/event/AppEventContent.h"
#include "appManager/mains/App.h"
#include "contents/LinkData.h"
#include "delmora/menus/InboxMenu1.h"
#include "delmora/menus/MainMenu.h"
#include "delmora/displayElements/PageTitleText.h"
#include "delmora/menus/NewMailMenu.h"
#include "delmora/pages/newMail/NewMailPageManager.h"
#include "popForm/PopMenu.h"
#include "popForm/PopMenuContent.h"
#include "popForm/PopMenuEvent.h"
#include "Tolvar/DevicePrefrence.h"
#include "Tolvar/Obj.h"
#include "runtime/display/Shape.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/DeviceProfile.h"
#include "runtime/text/TextField.h"
#include "src/support/AppScreenTestSupport.h"

namespace {

// The cast gives null both when no menu is current and when the current one is of another class,
// so checking the result also checks which kind of menu the page brought up. The pointer is
// borrowed: after a page change it is fetched again instead of being kept.
template <class M>
M* shownMenu() {
    return dynamic_cast<M*>(App::currentMenu());
}

// This tells only whether the part is attached to a stage, not whether it is visible. A null part
// counts as off stage.
bool onStage(const rt::DisplayObject* o) { return o && o->stage(); }

/// Whether the part shows on the menu's bar itself, not in the menu's pop-up.
bool onTheBar(const rt::DisplayObject* part, const TopMenuMovieClip& menu) {
    // The walk starts at the part itself, and the first of the two ancestors it meets decides. A
    // part inside the pop-up reaches popMenu before it can reach the menu, so it does not count as
    // on the bar even if the pop-up is itself a child of the menu.
    for (const rt::DisplayObject* p = part; p; p = p->parent()) {
        if (p == menu.popMenu.get()) return false;
        if (p == &menu) return true;
    }
    // A null part, or one attached to neither, ends here as well. A false result therefore does
    // not prove that the part is in the pop-up, which is why the tests also ask onStage once the
    // pop-up is open.
    return false;
}

}  // namespace

// The fixture records page changes in heard as text, so one comparison covers id, level and reload
// together. Nothing here empties the list: a test clears it just before the step whose page
// changes it wants to see alone.
struct TopMenusTest : apptest::AppScreenTest {
    /// The application on a page, its menu settled in.
    rt::Ref<DelmoraMain> startOn(const QString& page) {
        auto root = start();
        go(page);
        roottest::tick(40);
        return root;
    }
    /// Every page change the root hears, as "id level reload".
    QStringList heard;
    void listen(DelmoraMain& root) {
        root.addEventListener(AppEvent::PAGE_CHANGES, [this](rt::Event& e) {
            // Events that carry no page content are passed over. For the others linkData must be
            // set, as its level is read without a check. The reload flag is spelled out because
            // arg() would print a bool as 1 or 0.
            auto* c = dynamic_cast<AppEventContent*>(&e);
            if (c) heard << QStringLiteral("%1 %2 %3").arg(c->myID).arg(c->linkData->level).arg(c->reload ? "true" : "false");
        });
    }
};

TEST_F(TopMenusTest, EveryMenuTakesThePhoneOrTheTabletLayoutAndReportsItsBarsHeight) {
    for (const auto& profile : {rt::DeviceProfile::iphone(), rt::DeviceProfile::ipad()}) {
        rt::DeviceProfile::setCurrent(profile);
        // bigScreen is static and outlives the change of profile, so it goes back to -1 with each
        // switch; a value left from the phone pass could otherwise carry over into the tablet
        // pass.
        DevicePrefrence::bigScreen = -1;
        const int frame = profile.name == QLatin1String("ipad") ? 2 : 1;
        for (const char* name : {"delmora.menus.MainMenu", "delmora.menus.InboxMenu1", "delmora.menus.NewMailMenu",
                                 "delmora.menus.TopMenuMovieClip", "TopMenuMovieClip1", "TopMenuMovieClip3"}) {
            SCOPED_TRACE(std::string(name) + " " + profile.name.toStdString());
            // The menus are built by their registered names, as the art refers to them, and cast
            // to their common base. An unknown name or a class outside that family fails the
            // assertion below.
            auto menu = rt::ClassRegistry::create(QString::fromLatin1(name)).cast<TopMenuMovieClip>();
            ASSERT_TRUE(menu);
            EXPECT_EQ(menu->currentFrame(), frame);
            EXPECT_DOUBLE_EQ(menu->height(), 96) << "the bar, not the pop-up's content";
        }
    }
    // The profile and bigScreen are shared by the whole process, so both return to the phone
    // before the last check and the tests that follow.
    rt::DeviceProfile::setCurrent(rt::DeviceProfile::iphone());
    DevicePrefrence::bigScreen = -1;
    // Art without a bar: the clip's own height.
    auto bare = rt::make<TopMenuMovieClip>(nullptr);
    // The square is the clip's only child, so the expected height of 40 can come from nothing but
    // its own content.
    auto box = rt::make<rt::Shape>();
    box->graphics()->beginFill(0);
    box->graphics()->drawRect(0, 0, 40, 40);
    bare->addChild(box.get());
    EXPECT_DOUBLE_EQ(bare->height(), 40);
}

TEST_F(TopMenusTest, TheLetterTypeChooserShowsOnlyInThePopUpAndEachChoiceOpensTheComposerAfresh) {
    struct Case {
        const char* button;
        QString kind;
    };
    // Each row pairs the name of a clip inside the chooser with the draft kind that the composer
    // must hold after a tap on it.
    const Case cases[] = {{"text_mc", Constants::LetterDraftTypeKinds_WebEditor},
                          {"pen_mc", Constants::LetterDraftTypeKinds_Doodle},
                          {"file_mc", Constants::LetterDraftTypeKinds_FileEditor}};
    auto root = startOn(Constants::link_mizKar);
    listen(*root);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The previous pass ended in the composer, so each pass goes back to the main page and
        // fetches its menu anew.
        go(Constants::link_mizKar);
        roottest::tick(40);
        MainMenu* menu = shownMenu<MainMenu>();
        ASSERT_TRUE(menu);
        EXPECT_FALSE(onTheBar(menu->typeSelectorMC.get(), *menu)) << "not on the bar";
        roottest::tap(menu->button_new_mail.get());
        roottest::tick(12);
        ASSERT_TRUE(menu->popMenu->show);
        EXPECT_TRUE(onStage(menu->typeSelectorMC.get())) << "in the pop-up";
        // Going back to the main page may itself have been heard. Clearing here leaves exactly the
        // change that the choice causes: "newMail 2 true" is the composer's id, level 2, with a
        // reload.
        heard.clear();
        roottest::tap(Obj::get<rt::MovieClip>(QString::fromLatin1(c.button), menu->typeSelectorMC.get()));
        EXPECT_EQ(NewMailPageManager::newMailPageType(), c.kind);
        EXPECT_EQ(heard, QStringList{QStringLiteral("newMail 2 true")});
        // The draft kind, the page change and the closing are checked straight after the tap; the
        // new page and its menu only after 40 ticks, once the change has run.
        EXPECT_FALSE(menu->popMenu->show);
        roottest::tick(40);
        EXPECT_EQ(App::currentAppEvent->myID, Constants::link_new_mail);
        EXPECT_TRUE(shownMenu<NewMailMenu>());
    }
}

TEST_F(TopMenusTest, SearchOpensAtTheSecondLevelAndHomeGoesHome) {
    auto root = startOn(Constants::link_mizKar);
    listen(*root);
    MainMenu* menu = shownMenu<MainMenu>();
    ASSERT_TRUE(menu);
    roottest::tap(Obj::get(QStringLiteral("jostejoo"), menu));
    // Search also opens at level 2, but without the reload that a new letter asks for.
    EXPECT_EQ(heard, QStringList{QStringLiteral("jostejoo 2 false")});
    roottest::tick(40);
    heard.clear();
    // The menu is fetched again because the page has changed since the first lookup.
    roottest::tap(Obj::get(QStringLiteral("home"), shownMenu<MainMenu>()));
    ASSERT_EQ(heard.size(), 1);
    // Only the id is checked here, not the level or the reload flag. The space after it keeps an
    // id that merely begins with "home" from passing.
    EXPECT_TRUE(heard[0].startsWith(QStringLiteral("home ")));
}

TEST_F(TopMenusTest, TheComposersSmallMenusShowInItsPopUpAndAChoiceAlsoClosesIt) {
    auto root = startOn(Constants::link_new_mail);
    NewMailMenu* menu = shownMenu<NewMailMenu>();
    ASSERT_TRUE(menu);
    EXPECT_FALSE(onTheBar(menu->menuPenMC.get(), *menu));
    EXPECT_FALSE(onTheBar(menu->menuMC.get(), *menu));
    int signs = 0;
    // This listener stands in for the composer's own handler, so the test can see that a tap both
    // reaches the button's listeners and closes the pop-up.
    menu->button_fastSign1->addEventListener(rt::MouseEvent::CLICK, [&](rt::Event&) { ++signs; });
    menu->openMenuPen();
    roottest::tick(12);
    EXPECT_TRUE(onStage(menu->button_doodle_them.get()));
    roottest::tap(menu->button_fastSign1.get());
    EXPECT_EQ(signs, 1) << "the composer's handler runs";
    EXPECT_FALSE(menu->popMenu->show) << "and the pop-up closes";
    // Both small menus use the same pop-up, so the first gets time to close before the second
    // opens. The last check then proves that the pen menu's buttons left the stage when the other
    // menu came.
    roottest::tick(12);
    menu->openMenu();
    roottest::tick(12);
    EXPECT_TRUE(onStage(menu->button_fastRefer2.get()));
    EXPECT_FALSE(onStage(menu->button_doodle_them.get()));
}

TEST_F(TopMenusTest, TheLetterMenuShowsAContentInItsPopUp) {
    auto root = startOn(QStringLiteral("single_mails"));
    InboxMenu1* menu = shownMenu<InboxMenu1>();
    ASSERT_TRUE(menu);
    for (auto* b : {menu->button_moreMC.get(), menu->button_erjaMC.get(), menu->button_attachMC.get(), menu->button_erjaatMC.get()})
        EXPECT_TRUE(onStage(b));
    QString chosen;
    // A small made-up content is enough, as the test asks only that the pop-up is showing twelve
    // ticks later.
    menu->popUp(rt::make<PopMenuContent>(QStringLiteral("x"), nullptr, std::vector<rt::Value>{rt::Value(QStringLiteral("y"))}),
                [&](PopMenuEvent& e) { chosen = e.buttonTitle; });
    roottest::tick(12);
    EXPECT_TRUE(menu->popMenu->show);
}

TEST_F(TopMenusTest, TheTopBarsAtBothProfiles) {
    for (const auto& profile : {rt::DeviceProfile::iphone(), rt::DeviceProfile::ipad()}) {
        for (const char* page : {"mizKar", "single_mails", "newMail"}) {
            useProfile(profile);
            DevicePrefrence::bigScreen = -1;
            auto root = startOn(QString::fromLatin1(page));
            screenshot(QStringLiteral("/tmp/delmora-topbar-%1-%2.png").arg(QLatin1String(page), profile.name));
            if (QLatin1String(page) == QLatin1String("mizKar")) {
                roottest::tap(shownMenu<MainMenu>()->button_new_mail.get());
                roottest::tick(12);
                screenshot(QStringLiteral("/tmp/delmora-topbar-chooser-%1.png").arg(profile.name));
            }
            // Each pass starts an application of its own within one test, so the old one is
            // unloaded and the engine reset before the next profile and page.
            App::ME->unLoad();
            resetEngine();
        }
    }
}

TEST_F(TopMenusTest, ALongTitleStopsBeforeTheIconsOfEveryBar) {
    // The phrase is 24 characters long with its closing space, so the loop stops after three
    // copies at 72, the first length that is not below 60.
    QString longTitle;
    while (longTitle.size() < 60) longTitle += QString::fromUtf16(u"پیگیری پرداخت صورت‌حساب ");
    for (const auto& profile : {rt::DeviceProfile::iphone(), rt::DeviceProfile::ipad()}) {
        for (const char* page : {"mizKar", "single_mails", "newMail"}) {
            SCOPED_TRACE(profile.name.toStdString() + " " + page);
            useProfile(profile);
            DevicePrefrence::bigScreen = -1;
            auto root = startOn(QString::fromLatin1(page));
            auto* title = Obj::findThisClass<PageTitleText>(root->topMenuAreaMC.get(), true);
            ASSERT_TRUE(title);
            title->setUp(longTitle);
            roottest::tick(2);
            // The dots show that the title was really shortened. Without them the overlap check
            // below could pass on a title that had simply been short enough.
            EXPECT_TRUE(title->text().contains(QStringLiteral("...")));

            // The drawn line, centred on the title's middle, and every button the bar shows.
            const rt::Rectangle field = title->myText->getBounds(stage.get());
            // The span comes from the drawn text, as the field itself may be wider than its line.
            // With a field at x 100 and 400 wide, the middle is 300; a text width of 240 at scale
            // 0.5 gives a half of 60, so the line covers 240 to 360.
            const double middle = field.x + field.width / 2, half = title->myText->textWidth() * title->myText->scaleX() / 2;
            int buttons = 0;
            // A std::function lets the lambda call itself on children. A hidden or fully
            // transparent object ends its branch, since nothing below it can be seen, and a button
            // ends its branch too, so parts inside it are not counted again.
            std::function<void(rt::DisplayObject*)> visit = [&](rt::DisplayObject* o) {
                if (!o->visible() || o->alpha() == 0) return;
                if (auto* s = dynamic_cast<rt::Sprite*>(o); s && s->buttonMode()) {
                    const rt::Rectangle b = o->getBounds(stage.get());
                    ++buttons;
                    // Touching edges are allowed. For a line from 240 to 360, a button ending at
                    // 240 or starting at 360 passes, and one from 350 to 390 fails.
                    EXPECT_TRUE(b.x + b.width <= middle - half || b.x >= middle + half)
                        << "a button at " << b.x << ".." << b.x + b.width << " under the title " << middle - half << ".."
                        << middle + half;
                    return;
                }
                if (auto* c = dynamic_cast<rt::DisplayObjectContainer*>(o))
                    for (int i = 0; i < c->numChildren(); ++i) visit(c->getChildAt(i));
            };
            visit(root->topMenuAreaMC.get());
            // This guards the check above, which would pass without testing anything if the walk
            // found no buttons.
            EXPECT_GE(buttons, 3);
            screenshot(QStringLiteral("/tmp/delmora-topbar-long-title-%1-%2.png").arg(QLatin1String(page), profile.name));
            App::ME->unLoad();
            resetEngine();
        }
    }
}
