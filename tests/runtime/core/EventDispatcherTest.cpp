/*
 * Sends events through a small chain of dispatchers and checks which listeners hear them, in which
 * order, and which objects a registration keeps alive. A dispatch finds its path by asking each
 * node for its event parent, then goes down to the target and, for a bubbling event, up again.
 * Handlers of the nodes write to one shared journal, which the fixture clears before each test, so
 * a single list shows the whole route. The lifetime tests let go of their own references and watch
 * through weak ones whether the listener, its owner or the dispatcher is still there.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "runtime/events/EventDispatcher.h"
#include "runtime/events/Parts.h"
#include "runtime/core/LiveObjects.h"

namespace {

using rt::Event;
using rt::EventPhase;
using rt::make;
using rt::Ref;

QStringList journal;

// A node of the test tree. The parent is a plain pointer that holds nothing, so whoever builds a
// tree must keep the ancestors alive or clear the pointer before the next dispatch.
class Node : public rt::EventDispatcher {
public:
    explicit Node(QString name, Node* parent = nullptr) : name(std::move(name)), parent(parent) {}
    rt::EventDispatcher* eventParent() const override { return parent; }
    void onEvent(Event& e) {
        // The phase is used as an index, so the names must stay in the numeric order of
        // EventPhase. A capture listener on mid writes "mid:capture".
        const char* phase[] = {"none", "capture", "target", "bubble"};
        journal << QStringLiteral("%1:%2").arg(name, QString::fromLatin1(phase[int(e.eventPhase())]));
    }
    void onOther(Event&) { journal << name + u":other"_qs; }
    void onStop(Event& e) { journal << name + u":stop"_qs; e.stopPropagation(); }
    void onStopNow(Event& e) { journal << name + u":stopNow"_qs; e.stopImmediatePropagation(); }
    QString name;
    Node* parent;
};

// Counts its calls and is no dispatcher itself, which shows that a plain object can own a listener
// too.
class Listener : public rt::Object {
public:
    void onEvent(Event&) { ++calls; }
    int calls = 0;
};

// An event with data of its own that always bubbles. It does not override cloning, and the test of
// a repeated dispatch depends on that.
class DataEvent : public Event {
    RT_OBJECT("test::DataEvent")
public:
    DataEvent(QString type, int data) : Event(std::move(type), true), data(data) {}
    int data;
};

// Members are initialised in the order declared, so each node can take the one before it as its
// parent. They are destroyed in reverse, leaf first, so no node of the chain outlives its parent.
struct Tree : ::testing::Test {
    void SetUp() override { journal.clear(); }
    Ref<Node> root = make<Node>(u"root"_qs);
    Ref<Node> mid = make<Node>(u"mid"_qs, root.get());
    Ref<Node> leaf = make<Node>(u"leaf"_qs, mid.get());
    // Gives every node one capture and one ordinary listener, six registrations in all, so that a
    // journal shows each phase the event passes through.
    void listenEverywhere(const QString& type) {
        for (Node* n : {root.get(), mid.get(), leaf.get()}) {
            n->addEventListener(type, n, &Node::onEvent, true);
            n->addEventListener(type, n, &Node::onEvent, false);
        }
    }
};

}  // namespace

TEST_F(Tree, BubblingEventVisitsCaptureTargetThenBubble) {
    listenEverywhere(u"go"_qs);
    leaf->dispatchEvent(make<Event>(u"go"_qs, true));
    // Five entries from six registrations: the capture listener on the leaf stays silent, because
    // the leaf is the target.
    EXPECT_EQ(journal, QStringList({"root:capture", "mid:capture", "leaf:target", "mid:bubble", "root:bubble"}));
}

TEST_F(Tree, NonBubblingEventStopsAtTheTarget) {
    listenEverywhere(u"go"_qs);
    leaf->dispatchEvent(make<Event>(u"go"_qs, false));
    // Not bubbling only cuts off the way up; the ancestors' capture listeners come before the
    // target and still hear the event.
    EXPECT_EQ(journal, QStringList({"root:capture", "mid:capture", "leaf:target"}));
}

TEST_F(Tree, StopPropagationFinishesTheNodeButNoFurther) {
    mid->addEventListener(u"go"_qs, mid.get(), &Node::onStop);
    mid->addEventListener(u"go"_qs, mid.get(), &Node::onOther);
    root->addEventListener(u"go"_qs, root.get(), &Node::onEvent);
    leaf->dispatchEvent(make<Event>(u"go"_qs, true));
    // The second listener on mid still runs, since stopping takes effect between nodes; root, the
    // next one up, hears nothing.
    EXPECT_EQ(journal, QStringList({"mid:stop", "mid:other"}));
}

TEST_F(Tree, StopImmediatePropagationSkipsLaterListenersOfTheNode) {
    mid->addEventListener(u"go"_qs, mid.get(), &Node::onStopNow);
    mid->addEventListener(u"go"_qs, mid.get(), &Node::onOther);
    root->addEventListener(u"go"_qs, root.get(), &Node::onEvent);
    leaf->dispatchEvent(make<Event>(u"go"_qs, true));
    // Here even the remaining listener of the same node is skipped.
    EXPECT_EQ(journal, QStringList({"mid:stopNow"}));
}

TEST_F(Tree, PriorityThenRegistrationOrder) {
    auto order = [](int n) { return [n](Event&) { journal << QString::number(n); }; };
    leaf->addEventListener(u"go"_qs, order(1), false, 0);
    leaf->addEventListener(u"go"_qs, order(2), false, -100);
    leaf->addEventListener(u"go"_qs, order(3), false, 5);
    leaf->addEventListener(u"go"_qs, order(4), false, 0);
    leaf->addEventListener(u"go"_qs, order(5), false, 100000);
    leaf->dispatchEvent(make<Event>(u"go"_qs));
    // Higher priorities run first, and negative ones after the default 0. Listeners 1 and 4 share
    // priority 0 and keep the order in which they were added.
    EXPECT_EQ(journal, QStringList({"5", "3", "1", "4", "2"}));
}

TEST_F(Tree, DuplicateRegistrationIsIgnoredAndRemovalIsByTheSameMember) {
    auto l = make<Listener>();
    leaf->addEventListener(u"go"_qs, l.get(), &Listener::onEvent);
    leaf->addEventListener(u"go"_qs, l.get(), &Listener::onEvent);
    leaf->addEventListener(u"go"_qs, l.get(), &Listener::onEvent, true);  // capture is another phase
    leaf->dispatchEvent(make<Event>(u"go"_qs));
    EXPECT_EQ(l->calls, 1);  // capture listeners of the target itself are not called at target
    // Removes only the ordinary registration. The capture one remains, but it is not called at the
    // target, so the count stays at 1.
    leaf->removeEventListener(u"go"_qs, l.get(), &Listener::onEvent);
    leaf->removeEventListener(u"nothing"_qs, l.get(), &Listener::onEvent);  // unknown pair: no-op
    leaf->dispatchEvent(make<Event>(u"go"_qs));
    EXPECT_EQ(l->calls, 1);
    EXPECT_FALSE(leaf->hasEventListener(u"nothing"_qs));
}

TEST_F(Tree, FunctionValuesAreRemovedByEquality) {
    auto l = make<Listener>();
    leaf->addEventListener(u"go"_qs, rt::Function::bind(l.get(), &Listener::onEvent));
    // Each bind makes a separate function value; the two count as the same listener because object
    // and method are equal. That equality also lets a freshly bound value remove the listener
    // below.
    leaf->addEventListener(u"go"_qs, rt::Function::bind(l.get(), &Listener::onEvent));  // same method
    leaf->dispatchEvent(make<Event>(u"go"_qs));
    EXPECT_EQ(l->calls, 1);
    leaf->removeEventListener(u"go"_qs, rt::Function::bind(l.get(), &Listener::onEvent));
    leaf->dispatchEvent(make<Event>(u"go"_qs));
    EXPECT_EQ(l->calls, 1);
}

TEST_F(Tree, ListenersAddedDuringDispatchWaitAndRemovedOnesAreSkipped) {
    auto late = make<Listener>();
    auto victim = make<Listener>();
    // This listener runs in both dispatches. The second time it tries to add late again, which is
    // ignored as a duplicate, so late is called once and not twice.
    leaf->addEventListener(u"go"_qs, [&](Event&) {
        leaf->addEventListener(u"go"_qs, late.get(), &Listener::onEvent);
        leaf->removeEventListener(u"go"_qs, victim.get(), &Listener::onEvent);
    });
    leaf->addEventListener(u"go"_qs, victim.get(), &Listener::onEvent);
    leaf->dispatchEvent(make<Event>(u"go"_qs));
    EXPECT_EQ(late->calls, 0);
    // The victim was registered when the dispatch began, but is removed before its turn comes.
    EXPECT_EQ(victim->calls, 0);
    leaf->dispatchEvent(make<Event>(u"go"_qs));
    EXPECT_EQ(late->calls, 1);
}

TEST_F(Tree, ListenersOfDestroyedOwnersAreNeverCalled) {
    {
        // The object dies at the end of the block, before the dispatch, while its registration was
        // made without the weak flag.
        Listener onStack;  // destroyed without removing its listener
        leaf->addEventListener(u"go"_qs, &onStack, &Listener::onEvent);
    }
    auto weak = make<Listener>();
    leaf->addEventListener(u"go"_qs, weak.get(), &Listener::onEvent, false, 0, true);
    rt::WeakRef<Listener> watch(weak);
    weak = nullptr;  // a weak registration does not keep it
    EXPECT_TRUE(watch.expired());
    leaf->dispatchEvent(make<Event>(u"go"_qs));  // must not touch either
    // There is no count left to compare, as both owners are gone; the test passes by getting
    // through the dispatch.
    SUCCEED();
}

TEST_F(Tree, ANewOwnerMadeWhereAFreedOneWasRegistersAnew) {
    // A weak listener is never removed when its owner goes; a new object that the allocator puts
    // at the same address must still be heard.
    alignas(Listener) unsigned char place[sizeof(Listener)];
    // Placement new puts both listeners into the same storage, so the second surely has the first
    // one's address instead of depending on the allocator. A duplicate check by address alone
    // would take it for the old owner and ignore it.
    auto* first = new (place) Listener;
    leaf->addEventListener(u"go"_qs, first, &Listener::onEvent, false, 0, true);
    first->~Listener();
    auto* second = new (place) Listener;
    leaf->addEventListener(u"go"_qs, second, &Listener::onEvent, false, 0, true);
    leaf->dispatchEvent(make<Event>(u"go"_qs));
    EXPECT_EQ(second->calls, 1);
    leaf->addEventListener(u"go"_qs, second, &Listener::onEvent, false, 0, true);
    leaf->dispatchEvent(make<Event>(u"go"_qs));
    // A registration counted twice would have brought this to 3.
    EXPECT_EQ(second->calls, 2) << "a live owner is still registered once";
    leaf->removeEventListener(u"go"_qs, second, &Listener::onEvent);
    // The byte array runs no destructor for what was built in it, so the object must be destroyed
    // by hand.
    second->~Listener();
}

TEST_F(Tree, StrongRegistrationKeepsItsOwnerAlive) {
    auto l = make<Listener>();
    rt::WeakRef<Listener> watch(l);
    leaf->addEventListener(u"go"_qs, l.get(), &Listener::onEvent);
    l = nullptr;
    ASSERT_FALSE(watch.expired());
    leaf->dispatchEvent(make<Event>(u"go"_qs));
    EXPECT_EQ(watch.lock()->calls, 1);
    // With l cleared, the registration is the only thing that holds the listener. The raw pointer
    // just names it and adds no hold, so the removal frees it.
    leaf->removeEventListener(u"go"_qs, watch.unsafeGet(), &Listener::onEvent);
    EXPECT_TRUE(watch.expired());
}

TEST_F(Tree, AncestorsListeningOnTheirPartsDoNotKeepThemselvesAlive) {
    auto parent = make<Node>(u"p"_qs);
    auto child = make<Node>(u"c"_qs, parent.get());
    rt::WeakRef<Node> watch(parent);
    // The owner of this listener is the event parent of the node it listens on, so the
    // registration must not hold it.
    child->addEventListener(u"go"_qs, parent.get(), &Node::onEvent);
    parent = nullptr;
    EXPECT_TRUE(watch.expired());
    // The plain pointer still has the address of the freed parent, and the dispatch would follow
    // it when it builds its path.
    child->parent = nullptr;
    child->dispatchEvent(make<Event>(u"go"_qs));
    EXPECT_TRUE(journal.isEmpty());
}

// An object that holds a dispatcher it made as its part, and listens on it (or on a part of
// that part), is freed when its last holder lets go; the part goes with it. Anyone else's
// registration on the part still holds its owner.
TEST_F(Tree, OwnersListeningOnTheirPartsDoNotKeepThemselvesAlive) {
    // If the registrations held their owner, there would be a ring: the owner holds the part, the
    // part its listener, and the listener the owner. The inner node adds a second level, where the
    // listening object owns the dispatcher only through another part.
    struct Owner : Node {
        Owner() : Node(u"owner"_qs) {
            part = rt::makePart<Node>(this, u"part"_qs);
            inner = rt::makePart<Node>(part.get(), u"inner"_qs);
            Node* self = this;
            part->addEventListener(u"go"_qs, self, &Node::onEvent);
            inner->addEventListener(u"go"_qs, self, &Node::onOther);
        }
        Ref<Node> part, inner;
    };
    auto owner = make<Owner>();
    rt::WeakRef<Owner> watchOwner(owner);
    rt::WeakRef<Node> watchPart(owner->part);
    owner->part->dispatchEvent(make<Event>(u"go"_qs));
    owner->inner->dispatchEvent(make<Event>(u"go"_qs));
    // The handlers write the name of the listening object, so both entries say "owner" although
    // the events were sent on part and inner.
    EXPECT_EQ(journal, QStringList({"owner:target", "owner:other"}));

    auto stranger = make<Listener>();
    rt::WeakRef<Listener> watchStranger(stranger);
    // The stranger owns neither the part nor anything above it, so this registration does hold it,
    // until the part itself is freed.
    owner->part->addEventListener(u"go"_qs, stranger.get(), &Listener::onEvent);
    stranger = nullptr;
    EXPECT_FALSE(watchStranger.expired()) << "a listener that is no owner of the part is held";

    owner = nullptr;
    EXPECT_TRUE(watchOwner.expired());
    EXPECT_TRUE(watchPart.expired());
    EXPECT_TRUE(watchStranger.expired()) << "and goes with the part";
}

// A dispatcher kept for the whole run holds none of its listeners: each one lives as long as its
// own holders keep it, hears while it lives, and is dropped when it is gone. Tests never count
// the dispatcher as left alive.
TEST_F(Tree, ADispatcherKeptForTheRunHoldsNoneOfItsListeners) {
    // Tracking and the mark come before the lasting dispatcher is made, so it falls within the
    // span that is checked below.
    rt::LiveObjects::track(true);
    const quint64 mark = rt::LiveObjects::mark();
    auto shared = rt::makeLasting<Node>(u"shared"_qs);
    auto listener = make<Listener>();
    rt::WeakRef<Listener> watch(listener);
    shared->addEventListener(u"go"_qs, listener.get(), &Listener::onEvent);
    shared->dispatchEvent(make<Event>(u"go"_qs));
    EXPECT_EQ(listener->calls, 1);
    listener = nullptr;
    EXPECT_TRUE(watch.expired());
    shared->dispatchEvent(make<Event>(u"go"_qs));
    EXPECT_FALSE(shared->hasEventListener(u"go"_qs)) << "a listener whose owner is gone is dropped";
    EXPECT_TRUE(rt::LiveObjects::systemObjectsSince(mark).isEmpty());
    // Tracking is switched for the whole program, so it is turned off again for the tests that
    // follow.
    rt::LiveObjects::track(false);

    // The counterpart: the same kind of registration on a dispatcher made in the ordinary way
    // keeps the listener alive after its last reference is cleared.
    auto ordinary = make<Node>(u"ordinary"_qs);
    auto held = make<Listener>();
    rt::WeakRef<Listener> watchHeld(held);
    ordinary->addEventListener(u"go"_qs, held.get(), &Listener::onEvent);
    held = nullptr;
    EXPECT_FALSE(watchHeld.expired()) << "any other dispatcher still holds its listeners";
}

TEST_F(Tree, RedispatchingAnEventSendsAClone) {
    auto e = make<DataEvent>(u"go"_qs, 7);
    // The addresses are kept only to be compared. The clone may be gone by the time of the checks,
    // so its pointer must not be followed.
    QList<const Event*> seen;
    QStringList classes;
    leaf->addEventListener(u"go"_qs, [&](Event& got) {
        seen << &got;
        classes << got.className();
    });
    leaf->dispatchEvent(e);
    // An event that has been dispatched once is not sent again itself; the second listener call
    // gets another object.
    leaf->dispatchEvent(e);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0], e.get());
    EXPECT_NE(seen[1], e.get());
    // The base clone makes a plain Event: subclass data is lost unless the subclass clones it.
    EXPECT_EQ(classes, QStringList({"test::DataEvent", "rt.events::Event"}));
}

TEST_F(Tree, TypedListenerSkipsEventsOfAnotherClass) {
    int data = 0;
    struct Typed : rt::Object {
        int* out;
        // The parameter type of the handler decides which events it gets. A plain Event has no
        // data to read, even when its type string matches.
        void onData(DataEvent& e) { *out = e.data; }
    };
    auto t = make<Typed>();
    t->out = &data;
    leaf->addEventListener(u"go"_qs, t.get(), &Typed::onData);
    leaf->dispatchEvent(make<Event>(u"go"_qs));  // wrong class: skipped, not a crash
    EXPECT_EQ(data, 0);
    leaf->dispatchEvent(make<DataEvent>(u"go"_qs, 42));
    EXPECT_EQ(data, 42);
}

TEST_F(Tree, TargetAndCurrentTargetAndPreventDefault) {
    QStringList seen;
    mid->addEventListener(u"go"_qs, [&](Event& e) {
        seen << e.targetAs<Node>()->name << e.currentTargetAs<Node>()->name;
        e.preventDefault();
    });
    // A dispatch returns false when a listener prevented the default of a cancelable event.
    EXPECT_FALSE(leaf->dispatchEvent(make<Event>(u"go"_qs, true, true)));
    // Checked before the second dispatch, which runs the same listener and would add both names
    // again.
    EXPECT_EQ(seen, QStringList({"leaf", "mid"}));
    EXPECT_TRUE(leaf->dispatchEvent(make<Event>(u"go"_qs, true, false)));  // not cancelable
}

TEST_F(Tree, DispatcherWithATargetSendsEventsForIt) {
    auto owner = make<Node>(u"owner"_qs);
    auto helper = make<rt::EventDispatcher>(owner.get());
    Node* target = nullptr;
    // The listener sits on the helper and the owner has none, yet the event names the owner as its
    // target.
    helper->addEventListener(u"go"_qs, [&](Event& e) { target = e.targetAs<Node>(); });
    helper->dispatchEvent(make<Event>(u"go"_qs));
    EXPECT_EQ(target, owner.get());
}

TEST_F(Tree, BroadcastReachesListenersOnAndOffTheTree) {
    auto loose = make<Node>(u"loose"_qs);
    loose->addEventListener(Event::ENTER_FRAME, loose.get(), &Node::onEvent);
    leaf->addEventListener(Event::ENTER_FRAME, leaf.get(), &Node::onEvent);
    root->addEventListener(Event::ENTER_FRAME, root.get(), &Node::onEvent, true);  // capture: not for broadcasts
    rt::EventDispatcher::broadcast(Event::ENTER_FRAME);
    // A broadcast calls each listening node as a target of its own and does not walk the tree, so
    // root's capture listener adds no entry.
    EXPECT_EQ(journal, QStringList({"loose:target", "leaf:target"}));
    loose->removeEventListener(Event::ENTER_FRAME, loose.get(), &Node::onEvent);
    leaf->removeEventListener(Event::ENTER_FRAME, leaf.get(), &Node::onEvent);
    journal.clear();
    rt::EventDispatcher::broadcast(Event::ENTER_FRAME);
    // Root's capture listener is still registered here, and the journal stays empty all the same.
    EXPECT_TRUE(journal.isEmpty());
}
