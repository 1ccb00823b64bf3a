// Children, their order, the display events and their phases, names, stage and root.
#include <functional>

#include "DisplayTestSupport.h"
#include "runtime/core/Error.h"
#include "runtime/display/MovieClip.h"

using namespace displaytest;
using rt::Event;
using rt::make;
using rt::Ref;

namespace {

// Gives the phase part of the journal entries, so the expected lists below can be read as text.
const char* phaseName(rt::EventPhase p) {
    switch (p) {
    case rt::EventPhase::Capturing: return "capture";
    case rt::EventPhase::AtTarget: return "target";
    case rt::EventPhase::Bubbling: return "bubble";
    default: return "none";
    }
}

// Tests attach recorders, change the tree and compare the journal with the expected sequence, so
// both the set of events and their order are checked. The journal is declared before the stage and
// therefore outlives the fixture's reference to it, which matters because recorders write to it
// through this.
struct DisplayList : DisplayTest {
    QStringList journal;
    Ref<rt::Stage> stage = makeStage();

    Ref<rt::Sprite> named(const QString& name) {
        auto s = make<rt::Sprite>();
        s->setName(name);
        return s;
    }

    // Notes "name:type:phase" and whether the object had a stage at that moment.
    void record(rt::DisplayObject* o, const QString& type, bool capture = false) {
        // The listener holds the object as a plain pointer, so the tests keep their own references
        // while events can fire. An object with an empty name is written as "stage", so anything
        // else recorded needs a name. The last argument chooses the capture phase.
        o->addEventListener(type, [this, o](Event& e) {
            journal << QStringLiteral("%1:%2:%3%4")
                           .arg(o->name().isEmpty() ? QStringLiteral("stage") : o->name(), e.type(),
                                QString::fromLatin1(phaseName(e.eventPhase())),
                                o->stage() ? QString() : QStringLiteral(":off"));
        }, capture);
    }
    // Capture stays off here, so these recorders note the target and bubble phases.
    void recordAll(std::initializer_list<rt::DisplayObject*> objects) {
        for (auto* o : objects)
            for (const QString& t : {Event::ADDED, Event::ADDED_TO_STAGE, Event::REMOVED, Event::REMOVED_FROM_STAGE})
                record(o, t);
    }
};

}  // namespace

TEST_F(DisplayList, AddingASubtreeToTheStageAnnouncesAddedThenAddedToStageParentsFirst) {
    auto main = named(u"main"_qs);
    stage->addChild(main.get());
    auto child = named(u"child"_qs);
    auto grandchild = named(u"grandchild"_qs);
    // Joined before any recorder is attached, so this addition leaves no entry and the journal
    // starts with the move onto the stage.
    child->addChild(grandchild.get());
    record(stage.get(), Event::ADDED, true);
    recordAll({stage.get(), main.get(), child.get(), grandchild.get()});

    main->addChild(child.get());

    // ADDED is one event about the child: it passes the stage in capture, reaches the child and
    // bubbles up. ADDED_TO_STAGE goes to each object of the subtree separately and does not
    // bubble, parent before descendant. main gets none because it was already on the stage, and
    // grandchild gets no ADDED because its parent did not change.
    EXPECT_EQ(journal, QStringList({"stage:added:capture", "child:added:target", "main:added:bubble",
                                    "stage:added:bubble", "child:addedToStage:target",
                                    "grandchild:addedToStage:target"}));
}

TEST_F(DisplayList, RemovingSendsRemovedThenRemovedFromStageWhileTheStageIsStillSet) {
    auto main = named(u"main"_qs);
    auto child = named(u"child"_qs);
    auto grandchild = named(u"grandchild"_qs);
    stage->addChild(main.get());
    main->addChild(child.get());
    child->addChild(grandchild.get());
    recordAll({main.get(), child.get(), grandchild.get()});

    main->removeChild(child.get());

    // No entry ends in ":off", which shows that stage() still answers during both events.
    // Listeners can therefore use the stage while cleaning up.
    EXPECT_EQ(journal, QStringList({"child:removed:target", "main:removed:bubble", "child:removedFromStage:target",
                                    "grandchild:removedFromStage:target"}));
    // The links are cut once the events are done. grandchild loses its stage too, although it
    // stays in child.
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(grandchild->stage(), nullptr);
}

TEST_F(DisplayList, OffStageAdditionsSendOnlyAddedUntilTheSubtreeReachesTheStage) {
    auto holder = named(u"holder"_qs);
    auto child = named(u"child"_qs);
    recordAll({holder.get(), child.get()});

    holder->addChild(child.get());
    // Both entries carry ":off" because holder is not on a stage yet, and no stage event is sent.
    EXPECT_EQ(journal, QStringList({"child:added:target:off", "holder:added:bubble:off"}));

    journal.clear();
    stage->addChild(holder.get());
    // Now the whole subtree gains a stage. child is told so but gets no second ADDED, since its
    // place in holder is unchanged.
    EXPECT_EQ(journal, QStringList({"holder:added:target", "holder:addedToStage:target", "child:addedToStage:target"}));
}

TEST_F(DisplayList, MovingAChildToAnotherParentRemovesItFirst) {
    auto a = named(u"a"_qs), b = named(u"b"_qs), child = named(u"child"_qs);
    stage->addChild(a.get());
    stage->addChild(b.get());
    a->addChild(child.get());
    recordAll({child.get()});

    b->addChild(child.get());

    // addChild does the removal by itself. Both parents are on the same stage, yet the child
    // leaves and enters it again, so code that releases things on REMOVED_FROM_STAGE also runs on
    // a plain change of parent.
    EXPECT_EQ(journal, QStringList({"child:removed:target", "child:removedFromStage:target", "child:added:target",
                                    "child:addedToStage:target"}));
    EXPECT_EQ(a->numChildren(), 0);
    EXPECT_EQ(child->parent(), b.get());
}

TEST_F(DisplayList, AddingAPresentChildAgainMovesItToTheTopAndAnnouncesItOnce) {
    auto parent = named(u"parent"_qs);
    stage->addChild(parent.get());
    auto first = named(u"first"_qs), second = named(u"second"_qs), third = named(u"third"_qs);
    for (auto* c : {first.get(), second.get(), third.get()}) parent->addChild(c);
    recordAll({first.get()});

    // Re-adding under the same parent is a reorder: the other two move down to 0 and 1 and first
    // takes index 2. It sends ADDED but no REMOVED and no stage events, unlike a move between
    // parents.
    parent->addChild(first.get());

    EXPECT_EQ(parent->getChildIndex(second.get()), 0);
    EXPECT_EQ(parent->getChildIndex(third.get()), 1);
    EXPECT_EQ(parent->getChildIndex(first.get()), 2);
    EXPECT_EQ(journal, QStringList({"first:added:target"}));
}

TEST_F(DisplayList, ListenersThatChangeTheTreeDuringStageEventsAreHonoured) {
    auto holder = named(u"holder"_qs);
    auto early = named(u"early"_qs), late = named(u"late"_qs);
    holder->addChild(early.get());
    holder->addChild(late.get());
    recordAll({late.get()});
    // The first child takes its sibling off before the sibling's turn comes.
    early->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { holder->removeChild(late.get()); });

    stage->addChild(holder.get());

    // late already has its stage when it is taken off, so it gets the two removal events without
    // having received ADDED_TO_STAGE. The announcement must then pass it over, or a third entry
    // would say that a detached object had been added.
    EXPECT_EQ(journal, QStringList({"late:removed:target", "late:removedFromStage:target"}));
    EXPECT_EQ(holder->numChildren(), 1);
}

TEST_F(DisplayList, MisuseThrowsTheOriginalErrors) {
    auto parent = make<rt::Sprite>();
    auto child = make<rt::Sprite>();
    auto stranger = make<rt::Sprite>();
    parent->addChild(child.get());
    // The call is stored and run later, so that each error is thrown inside the try block of the
    // loop.
    struct Case {
        const char* what;
        std::function<void()> call;
        int errorID;
    };
    // parent holds one child throughout. That makes 0 the sole index that can be read, while 0 and
    // 1 are both valid for inserting, so inserting fails first at 2. Adding an ancestor is refused
    // because it would close a loop in the tree.
    const Case cases[] = {
        {"remove a non-child", [&] { parent->removeChild(stranger.get()); }, 2025},
        {"index of a non-child", [&] { parent->getChildIndex(stranger.get()); }, 2025},
        {"child at an index past the end", [&] { parent->getChildAt(1); }, 2006},
        {"remove at a negative index", [&] { parent->removeChildAt(-1); }, 2006},
        {"add at an index past the end", [&] { parent->addChildAt(stranger.get(), 2); }, 2006},
        {"remove a bad range", [&] { parent->removeChildren(0, 3); }, 2006},
        {"add null", [&] { parent->addChild(nullptr); }, 2007},
        {"add itself", [&] { parent->addChild(parent.get()); }, 2024},
        {"add an ancestor", [&] { child->addChild(parent.get()); }, 2150},
        {"add the stage", [&] { parent->addChild(stage.get()); }, 2069},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            // Records the failure without stopping, so the remaining cases still run.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.errorID(), c.errorID) << c.what;
        }
    }
    // The rejected calls must leave the tree as it was, so arguments have to be checked before
    // anything is detached or inserted.
    EXPECT_EQ(parent->numChildren(), 1);
    EXPECT_EQ(child->parent(), parent.get());
}

TEST_F(DisplayList, ChildOrderOperations) {
    auto parent = make<rt::Sprite>();
    auto a = named(u"a"_qs), b = named(u"b"_qs), c = named(u"c"_qs), twin = named(u"a"_qs);
    for (auto* o : {a.get(), b.get(), c.get(), twin.get()}) parent->addChild(o);
    // Two children share the name "a", so the second is recognised by its pointer and listed as
    // "twin".
    auto order = [&] {
        QStringList names;
        for (int i = 0; i < parent->numChildren(); ++i)
            names << (parent->getChildAt(i) == twin.get() ? u"twin"_qs : parent->getChildAt(i)->name());
        return names;
    };

    EXPECT_EQ(parent->getChildByName(u"a"_qs), a.get());  // the first of that name
    EXPECT_EQ(parent->getChildByName(u"none"_qs), nullptr);
    // Swapping exchanges two places and leaves the rest alone: a, b, c, twin becomes c, b, a,
    // twin.
    parent->swapChildrenAt(0, 2);
    EXPECT_EQ(order(), QStringList({"c", "b", "a", "twin"}));
    parent->swapChildren(b.get(), twin.get());
    EXPECT_EQ(order(), QStringList({"c", "twin", "a", "b"}));
    // Unlike a swap, this takes b out of the last place and inserts it at the front, so the other
    // three each move up by one.
    parent->setChildIndex(b.get(), 0);
    EXPECT_EQ(order(), QStringList({"b", "c", "twin", "a"}));
    // The temporary reference ends with this statement, so the parent has to keep the shape alive
    // itself. Inserting at 1 gives b, shape, c, twin, a, which puts c at 2.
    parent->addChildAt(make<rt::Shape>().get(), 1);
    EXPECT_EQ(parent->getChildIndex(c.get()), 2);
    // Both ends of the range are included: indices 1 and 2 are the shape and c. Without arguments,
    // as below, all children go.
    parent->removeChildren(1, 2);
    EXPECT_EQ(order(), QStringList({"b", "twin", "a"}));
    parent->removeChildren();
    EXPECT_EQ(parent->numChildren(), 0);
    EXPECT_EQ(a->parent(), nullptr);
}

TEST_F(DisplayList, ObjectsWithoutANameAreCalledInstanceN) {
    auto first = make<rt::Shape>();
    auto second = make<rt::Sprite>();
    ASSERT_TRUE(first->name().startsWith(u"instance"_qs));
    // Drops the eight letters of "instance" to get the number. The test compares it with the next
    // object's number and not with a fixed one, because objects made earlier in the same process
    // may have advanced the count. Nothing else may be created between the two.
    const int n = first->name().mid(8).toInt();
    EXPECT_EQ(second->name(), QStringLiteral("instance%1").arg(n + 1));
}

TEST_F(DisplayList, ContainsCountsItselfAndEveryDescendantOnly) {
    auto parent = make<rt::Sprite>(), child = make<rt::Sprite>(), sibling = make<rt::Sprite>();
    auto grandchild = make<rt::Shape>();
    parent->addChild(child.get());
    child->addChild(grandchild.get());
    stage->addChild(parent.get());
    stage->addChild(sibling.get());
    // The search looks downward through all levels and starts with the object itself. A sibling or
    // a parent is therefore not contained, while the stage contains the grandchild two levels
    // below its own child.
    EXPECT_TRUE(parent->contains(parent.get()));
    EXPECT_TRUE(parent->contains(grandchild.get()));
    EXPECT_FALSE(parent->contains(sibling.get()));
    EXPECT_FALSE(child->contains(parent.get()));
    EXPECT_TRUE(stage->contains(grandchild.get()));
}

TEST_F(DisplayList, StageAndRootFollowTheObjectsPlace) {
    auto main = make<rt::MovieClip>();
    auto part = make<rt::Sprite>();
    auto popup = make<rt::Sprite>();
    auto loose = make<rt::Sprite>();
    main->addChild(part.get());
    stage->addChild(main.get());
    stage->addChild(popup.get());

    EXPECT_EQ(main->parent(), stage.get());
    EXPECT_EQ(part->stage(), stage.get());
    EXPECT_EQ(part->root(), main.get());
    EXPECT_EQ(main->root(), main.get());
    // main and popup are both direct children of the stage but have different roots: main is its
    // own root, popup answers with the stage. They differ in type and in the order they were
    // added, and this test does not separate the two.
    EXPECT_EQ(popup->root(), stage.get());  // added to the stage directly
    EXPECT_EQ(stage->root(), stage.get());
    EXPECT_EQ(loose->stage(), nullptr);
    // Without a stage there is no root either, so callers have to expect null from both.
    EXPECT_EQ(loose->root(), nullptr);
    EXPECT_EQ(part->toString(), u"[object Sprite]"_qs);
}
