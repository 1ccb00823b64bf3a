#pragma once
// The engine's root on the real art of the main timeline with the test pages of RootTestPages.h:
// pages a and b share a menu, c has none, s has a menu that plays its own long exit, lab plays its
// own entrance, ghost names no class.
#include <gtest/gtest.h>

#include "support/RootTestPages.h"
#include "appManager/animatedPages/PageContainer.h"
#include "appManager/displayContentElemets/TitleText.h"
#include "support/RootTestSupport.h"

namespace rt {
/// Lets GoogleTest print a rectangle as its text in failure messages.
inline void PrintTo(const Rectangle& r, std::ostream* os) { *os << r.toString().toStdString(); }
}  // namespace rt

namespace roottest {

// The intro of the main art is 36 frames; the main animation and the areas take at most 12 more.
constexpr int introTicks = 40;
constexpr int settleTicks = 30;

struct AppRootTest : RootTest {
    void SetUp() override {
        RootTest::SetUp();
        loadPageArt();
        PageLog::clear();
        writeData(pageTable({
            R"(<page id="a"><type>tests.Page</type><title>الف</title><menutype>tests.Menu</menutype></page>)",
            R"(<page id="b"><type>tests.Page</type><title>ب</title><menutype>tests.Menu</menutype></page>)",
            R"(<page id="c"><type>tests.Page</type><title></title></page>)",
            R"(<page id="s"><type>tests.Page</type><title>پ</title><menutype>tests.SlowMenu</menutype></page>)",
            R"(<page id="lab"><type>tests.LabelledPage</type></page>)",
            R"(<page id="ghost"><type>no.such.Page</type></page>)",
        }));
    }
    /// The engine's root on the real art, as the application's main class makes it but with the
    /// version check off (and, when asked, stage fitting by the configuration's debug size).
    rt::Ref<AppWithContent> start(bool skipAnimations = false, bool stageFitting = false) {
        auto root = startRoot<AppWithContent>(mainArt(), false, true, false, false, skipAnimations, stageFitting, true,
                                              false);
        tick(introTicks);
        return root;
    }
    rt::MovieClip* shownPage() const { return App::ME->pageManagerObject->pageContainer->currentPage.get(); }
    QString shownTitle() const { return App::ME->titleManager->myTitle->text(); }
    QStringList historyIds() const {
        QStringList out;
        if (History::history)
            for (const auto& l : *History::history) out << l->id;
        return out;
    }
};

}  // namespace roottest
