/*
 * Starts the static content store from page tables written to disk and checks what it hands out,
 * stores and exports. Set-up reads the table and, if asked, the configuration file, then runs the
 * callback and after it sends the ready event; a table that can't be read ends it with an error
 * before either. Lookups go by page id and return copies, while a page added in code is kept as
 * the very record passed in. Because the store is static, a second set-up within one test is
 * preceded by a reset where the first one succeeded.
 */
#include <gtest/gtest.h>

#include "contents/Config.h"
#include "contents/Contents.h"
#include "contents/ContentsEvent.h"
#include "contents/LinkData.h"
#include "contents/PageData.h"
#include "runtime/core/Error.h"
#include "support/ContentTestSupport.h"

namespace {

struct ContentsTest : roottest::ContentTest {
    int ready = 0;
    int called = 0;
    // The listener is added before set-up starts because the ready event can arrive during that
    // call. Both counters then show how often start-up was announced, and the check inside the
    // callback fixes the order of the two.
    void setUpContents(bool config = true) {
        Contents::eventDispatcher->addEventListener(ContentsEvent::CONTENT_READY_EVENT, [this](rt::Event&) { ++ready; });
        Contents::setUp([this] { ++called; EXPECT_EQ(ready, 0) << "the callback runs before the ready event"; }, false,
                        true, nullptr, config);
    }
};

// Two pages share the id a, which lets the tests see which of them a lookup or a replacement
// picks.
const QStringList twoPages = {
    R"(<page id="a"><title>first</title><links><link id="x" name="X"/></links></page>)",
    R"(<page id="a"><title>second</title></page>)",
    R"(<page id="b"><title>b</title></page>)",
};

}  // namespace

TEST_F(ContentsTest, GetPageCopiesTheFirstPageOfThatIdAndAnUnknownIdGivesAnEmptyRecord) {
    writeData(roottest::pageTable(twoPages));
    setUpContents();
    EXPECT_EQ(called, 1);
    EXPECT_EQ(ready, 1);
    EXPECT_TRUE(Contents::isReady());

    auto one = Contents::getPage(QStringLiteral("a"));
    auto two = Contents::getPage(QStringLiteral("a"));
    EXPECT_EQ(one->title, QStringLiteral("first"));
    EXPECT_NE(one.get(), two.get());
    // Changing a link inside one copy and asking again shows that the copy reaches down to the
    // link records, not just to the page object.
    one->links1->at(0).as<LinkData>()->name = QStringLiteral("changed");
    EXPECT_EQ(Contents::getPage(QStringLiteral("a"))->links1->at(0).as<LinkData>()->name, QStringLiteral("X"));

    // The result is an empty record rather than null, so a caller has to look at the id to learn
    // that the page was not found.
    auto unknown = Contents::getPage(QStringLiteral("nowhere"));
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->id, QString());
    EXPECT_EQ(unknown->type, QString());
    EXPECT_EQ(Contents::getPage(QStringLiteral("A"))->title, QString()) << "ids are case-sensitive";
}

TEST_F(ContentsTest, AddSinglePageDataReplacesOnlyTheFirstAndStoresTheRecordItself) {
    writeData(roottest::pageTable(twoPages));
    setUpContents();
    auto added = rt::make<PageData>();
    added->id = QStringLiteral("a");
    added->title = QStringLiteral("added");
    // The first page with id a is removed and the new record goes to the end of the list, behind
    // the second file page, which a lookup therefore meets first.
    Contents::addSinglePageData(added);
    EXPECT_EQ(Contents::getPage(QStringLiteral("a"))->title, QStringLiteral("second"))
        << "the second file page of that id now comes first";
    Contents::addSinglePageData(added);  // replaces the second file page, appends the record
    added->title = QStringLiteral("changed later");
    // The stored entry is the caller's own object, so a change made after adding shows in the next
    // copy handed out.
    EXPECT_EQ(Contents::getPage(QStringLiteral("a"))->title, QStringLiteral("changed later"));
}

TEST_F(ContentsTest, HomeLinkHasLevelZeroAndHomePageIsTheHomeRecord) {
    setUpContents();
    // Level 0 is set for the home link in particular; a link record made without a level has -1.
    EXPECT_EQ(Contents::homeLink()->level, 0);
    EXPECT_EQ(Contents::homeLink()->id, QStringLiteral("home"));
    EXPECT_EQ(Contents::homePage()->contentW, 768);
}

TEST_F(ContentsTest, ExportAllWritesOnePagePerLine) {
    writeData(roottest::pageTable({R"(<page id="b"/>)"}));
    setUpContents();
    const QString all = Contents::exportAll();
    // Two pages are expected, the home page of the table helper and b. The space in the searched
    // text keeps a tag such as pages from being counted.
    EXPECT_EQ(all.count(QStringLiteral("<page ")), 2);
    EXPECT_TRUE(all.endsWith(u'\n'));
    EXPECT_LT(all.indexOf(QStringLiteral("id=\"home\"")), all.indexOf(QStringLiteral("id=\"b\"")));
    Contents::pages.clear();
    EXPECT_EQ(Contents::exportAll(), QString());
}

TEST_F(ContentsTest, DebugModeReadsTheTableAgainButAnnouncesItOnce) {
    // The debug element in the table is what switches this mode on.
    writeData(QStringLiteral(R"(<pages><debug/><page id="home"><type>home</type></page></pages>)"));
    setUpContents();
    auto runtimePage = rt::make<PageData>();
    runtimePage->id = QStringLiteral("news");
    Contents::addSinglePageData(runtimePage);
    // The table is read afresh by the time the lookup answers, so the list again holds just what
    // the file has, yet neither the callback nor the event is repeated.
    EXPECT_EQ(Contents::getPage(QStringLiteral("news"))->id, QString()) << "pages added at run time are gone";
    EXPECT_EQ(called, 1);
    EXPECT_EQ(ready, 1);
}

TEST_F(ContentsTest, AConfigurationFileOverridesSettingsOnlyWhenAskedFor) {
    writeConfig(QStringLiteral("<config><skipAnimations>yes</skipAnimations></config>"));
    // The last argument decides whether the configuration file is read. Here it is false, so the
    // yes in the file has no effect; after the reset the same file is applied.
    Contents::setUp(nullptr, false, true, nullptr, false);
    EXPECT_FALSE(Contents::config->skipAnimations);
    Contents::reset();
    Contents::setUp(nullptr, false, true, nullptr, true);
    EXPECT_TRUE(Contents::config->skipAnimations);
}

TEST_F(ContentsTest, AMissingOrBrokenPageTableStopsStartUpWithAMessage) {
    remove(QStringLiteral("Data/data.xml"));
    // The errors are caught by hand instead of with EXPECT_THROW because the message is part of
    // what is checked: it has to name the file or say what is wrong with it.
    try {
        setUpContents();
        FAIL() << "a missing page table must stop start-up";
    } catch (const rt::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Data/data.xml")));
    }
    writeData(QStringLiteral("<pages><page id=\"a\"></pages>"));
    try {
        setUpContents();
        FAIL() << "a broken page table must stop start-up";
    } catch (const rt::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("not well-formed")));
    }
    // Neither failed attempt got as far as the callback.
    EXPECT_EQ(called, 0);
}

TEST_F(ContentsTest, WithTheLanguageModuleOffNothingIsTranslatedAndLanguagesAreRefused) {
    // The fixture passes false for the language module, so no language is known, and asking for
    // one throws instead of being ignored.
    setUpContents();
    EXPECT_FALSE(Contents::hasThisLanguage(QStringLiteral("fa")));
    EXPECT_THROW(Contents::changeLanguage(QStringLiteral("fa")), rt::Error);
}
