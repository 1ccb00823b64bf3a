#pragma once
// Lists on a bare stage for the list tests: small art of the tests' own (100 x 100 rows in a
// 720 x 600 area, rows with a 200-unit strip of swipe buttons), records made in code, frame ticks
// and pointer gestures.
#include <gtest/gtest.h>

#include "Layout/DynamicLinks.h"
#include "Layout/LinkItem.h"
#include "contents/LinkData.h"
#include "contents/PageData.h"
#include "runtime/art/ArtLibrary.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/time/Clock.h"
#include "support/QStringPrinter.h"
#include "support/RootTestSupport.h"

namespace listtest {

inline const char* const kArt = R"(<library>
  <symbol class="TestRow100" base="Layout.LinkItem">
    <rect name="back" width="100" height="100" fill="#ffffff"/>
  </symbol>
  <symbol class="TestList600" base="Layout.DynamicLinks">
    <rect name="area" width="720" height="600" alpha="0"/>
    <use symbol="TestRow100"/>
  </symbol>
  <symbol class="TestWideRow" base="Layout.LinkItem">
    <rect name="back" width="720" height="100" fill="#ffffff"/>
  </symbol>
  <symbol class="TestStrip" base="Layout.LinkItemButtons" length="6">
    <rect name="back" width="200" height="100" fill="#d64541"/>
  </symbol>
  <symbol class="TestSwipeList" base="Layout.DynamicLinks">
    <rect name="area" width="720" height="600" alpha="0"/>
    <use symbol="TestStrip" x="520"/>
    <use symbol="TestWideRow"/>
  </symbol>
  <symbol name="TestReloader" length="10">
    <rect x="-32" y="-32" width="64" height="64" fill="#1f5c7a"/>
  </symbol>
</library>)";

using roottest::tick;

/// `count` records "r0", "r1", ... pointing at the pages of the same ids.
inline rt::Ref<rt::Vector> records(int count, int from = 0) {
    auto links = rt::make<rt::Vector>(LinkData::staticClassName());
    for (int i = from; i < from + count; ++i) {
        auto link = rt::make<LinkData>();
        link->id = QStringLiteral("r%1").arg(i);
        link->name = link->id;
        links->push(rt::Value(link));
    }
    return links;
}

inline rt::Ref<PageData> page(int count, const QString& id = QStringLiteral("list")) {
    auto p = rt::make<PageData>();
    p->id = id;
    p->links1 = records(count);
    return p;
}

struct ListTest : ::testing::Test {
    void SetUp() override {
        rt::ArtLibrary::loadDefault();
        static const bool loaded = rt::ArtLibrary::loadText(QString::fromUtf8(kArt), QString(), QStringLiteral("list tests"));
        ASSERT_TRUE(loaded) << rt::ArtLibrary::errors().join(u'\n').toStdString();
        DynamicLinks::scrollPosesObject.clear();
        stage = rt::make<rt::Stage>();
    }
    void TearDown() override {
        stage->removeChildren();
        stage = nullptr;
        DynamicLinks::scrollPosesObject.clear();
    }

    rt::Ref<DynamicLinks> list(const QString& className = QStringLiteral("TestList600")) {
        rt::Ref<rt::Object> made = rt::ClassRegistry::create(className);
        rt::Ref<DynamicLinks> l(dynamic_cast<DynamicLinks*>(made.get()));
        EXPECT_TRUE(l) << className.toStdString();
        if (l) stage->addChild(l.get());
        return l;
    }
    /// The y of every stored item, hidden ones included.
    static std::vector<double> ys(const DynamicLinks& l) {
        std::vector<double> out;
        for (const auto& item : l.linksInterfaceStorage) out.push_back(item->y());
        return out;
    }
    /// The content background's length: the list's scroll extent.
    static double extent(const DynamicLinks& l) {
        rt::Rectangle r;
        l.linksContainer->graphics()->bounds(r, false);
        return r.height;
    }

    rt::Ref<rt::Stage> stage;
};

}  // namespace listtest
