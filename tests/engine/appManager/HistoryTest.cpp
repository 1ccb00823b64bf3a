/*
 * Checks the page history, a stack of links held in the static History::history. The helpers write
 * that stack directly or read it back as a list of ids, so each test can compare the whole order
 * after a push, a back step or an undo. As the stack is static, a test has to set or clear it
 * before relying on its content.
 */
#include <gtest/gtest.h>

#include "appManager/event/AppEventContent.h"
#include "appManager/pageManager/History.h"
#include "support/ContentTestSupport.h"

namespace {

struct HistoryTest : roottest::ContentTest {
    static rt::Ref<LinkData> link(const QString& id, int level = -1) {
        auto l = rt::make<LinkData>();
        l->id = id;
        l->level = level;
        return l;
    }
    static QStringList ids() {
        QStringList out;
        // An unset history and an empty one both read as an empty list.
        if (History::history)
            for (const auto& l : *History::history) out << l->id;
        return out;
    }
    // Even an empty list leaves the history set, which differs from the unset state that first use
    // starts from.
    static void stack(const QStringList& entries) {
        History::history = std::vector<rt::Ref<LinkData>>{};
        for (const QString& id : entries) History::history->push_back(link(id));
    }
};

}  // namespace

TEST_F(HistoryTest, EachLevelPutsTheLinkInItsPlace) {
    struct Case {
        QStringList before;
        // From 0 up, the level is how many entries stay below the new link: 1 turns a, b, c into
        // a, x.
        int level;
        QStringList after;
    } cases[] = {
        {{}, -1, {"home", "x"}},               // first use starts from the home link
        {{"a", "b", "c"}, 0, {"x"}},
        {{"a", "b", "c"}, 1, {"a", "x"}},
        {{"home"}, -2, {"x"}},                 // replaces the page shown
        {{"a", "b", "c"}, 5, {"a", "b", "c", "x"}},
        {{"a", "b", "c"}, -3, {"x"}},          // drops three entries first
        {{"a", "b", "c", "d"}, -3, {"a", "x"}},
        {{"a"}, -7, {"x"}},                    // all of them when there are fewer
    };
    for (const Case& c : cases) {
        History::clear();
        if (!c.before.isEmpty()) stack(c.before);
        History::pushHistory(link(QStringLiteral("x"), c.level));
        EXPECT_EQ(ids(), c.after) << "level " << c.level;
    }
}

TEST_F(HistoryTest, LengthAndBackAvailableDoNotCreateTheStack) {
    EXPECT_EQ(History::length(), 0u);
    EXPECT_FALSE(History::backAvailable());
    EXPECT_FALSE(History::history.has_value());
    History::pushHistory(link(QStringLiteral("a")));
    // One push gives two entries, because home is put in first.
    EXPECT_EQ(History::length(), 2u);
    EXPECT_TRUE(History::backAvailable());
}

TEST_F(HistoryTest, ABackStepCanBeUndoneUntilTheNextPush) {
    stack({"a", "b"});
    auto back = History::lastPage();
    EXPECT_EQ(ids(), QStringList({"a"}));
    EXPECT_EQ(back->myID, QStringLiteral("a"));
    EXPECT_TRUE(back->SkipHistory);
    EXPECT_FALSE(back->reload);
    EXPECT_TRUE(History::undoLastPageHisotry());
    EXPECT_EQ(ids(), QStringList({"a", "b"}));
    // True here does not mean that an entry was restored by this call.
    EXPECT_TRUE(History::undoLastPageHisotry()) << "a further undo changes nothing";
    EXPECT_EQ(ids(), QStringList({"a", "b"}));

    History::pushHistory(link(QStringLiteral("c")));
    EXPECT_FALSE(History::undoLastPageHisotry());
    EXPECT_EQ(ids(), QStringList({"a", "b", "c"}));
}

TEST_F(HistoryTest, WithOneEntryABackStepLeadsHomeAndLeavesTheStack) {
    stack({"a"});
    auto back = History::lastPage();
    EXPECT_EQ(back->myID, QStringLiteral("home"));
    // Pushing a link with level 0 replaces the whole stack, as the level cases show.
    EXPECT_EQ(back->linkData->level, 0);
    EXPECT_EQ(ids(), QStringList({"a"}));
}
