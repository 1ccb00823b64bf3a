/*
 * Exercises the static helpers of Obj on small display trees that each test builds for itself:
 * lookup by name or class, removal, click binding, stacking order, playback, deep copying and
 * pointer reach. Tests that depend on stage events, clicks or covering ask for a stage of their
 * own. Walking order is part of the contract here: search results are compared element by element,
 * so a changed order fails even when the same objects are found. Two registered model classes feed
 * the second copy test, and the AccessTest fixture supplies a page with one target for the reach
 * tests.
 */
#include <gtest/gtest.h>

#include "Tolvar/Obj.h"
#include "UtilsTestSupport.h"
#include "runtime/core/Array.h"
#include "runtime/core/Error.h"
#include "runtime/core/FieldTable.h"
#include "runtime/core/Function.h"
#include "runtime/display/Shape.h"
#include "runtime/lang/Date.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/system/ClassRegistry.h"
#include "support/ValueText.h"

using utilstest::box;
using utilstest::clip;

namespace {

// A screen part of its own class, to be found by class.
class Marker : public rt::Sprite {
    RT_OBJECT("objtest::Marker")
};
// No instance of this class is ever made, so a deep search for it has to run through the whole
// tree and end with null.
class MarkerClip : public rt::MovieClip {
    RT_OBJECT("objtest::MarkerClip")
};
// What a native web view leaves on the display list.
class StageWebViewImpl : public rt::Sprite {
    // Adds nothing to Sprite but its own class name, which is what sets it apart from the sprites
    // that do cover a target in the reach tests.
    RT_OBJECT("objtest::StageWebViewImpl")
};

// The returned reference is the caller's. Where it is passed straight to addChild as a temporary,
// it lasts until the end of that statement, so the parent must take its own reference for the
// child to survive.
template <class T>
rt::Ref<T> named(const QString& name) {
    auto o = rt::make<T>();
    o->setName(name);
    return o;
}

// Runs f and returns the ID of the rt::Error it throws. A normal return gives 0, so a comparison
// with 1009 fails both when nothing is thrown and when a different error is. Other exception types
// pass through to the test.
int nullReferenceId(const std::function<void()>& f) {
    try {
        f();
    } catch (const rt::Error& e) {
        return e.errorID();
    }
    return 0;
}

// Not a dispatcher itself: it only supplies an object and a member function for the setButton
// overload that takes both.
class ClickCounter : public rt::Object {
public:
    int clicks = 0;
    void onClick(rt::MouseEvent&) { ++clicks; }
};

}  // namespace

TEST(ObjTest, GetLooksAtDirectChildrenOnlyAndChecksTheClass) {
    auto root = clip();
    auto inner = named<rt::MovieClip>(u"inner"_qs);
    auto deep = named<rt::Sprite>(u"deep"_qs);
    auto title = named<rt::Shape>(u"title"_qs);
    root->addChild(inner.get());
    root->addChild(title.get());
    inner->addChild(deep.get());

    // The untyped form returns the child whatever its class; the typed form below adds a class
    // check to the same lookup by name.
    EXPECT_EQ(Obj::get(u"inner"_qs, root.get()), inner.get());
    EXPECT_EQ(Obj::get(u"deep"_qs, root.get()), nullptr);
    EXPECT_EQ(Obj::get<rt::MovieClip>(u"inner"_qs, root.get()), inner.get());
    EXPECT_EQ(Obj::get<rt::MovieClip>(u"title"_qs, root.get()), nullptr) << "a child of that name but another class";
    EXPECT_EQ(Obj::get<rt::Shape>(u"title"_qs, root.get()), title.get());
    // A missing container raises an error, while a missing child gives null, so callers can tell
    // the two apart.
    EXPECT_EQ(nullReferenceId([] { Obj::get(u"x"_qs, nullptr); }), 1009);
}

TEST(ObjTest, FindThisClassEntersOnlyMovieClipsAndOnlyWhenDeep) {
    // root: [sprite{marker A}, clip{clip{marker B}}, marker C]
    auto root = clip();
    auto sprite = rt::make<rt::Sprite>();
    auto outer = clip();
    auto nested = clip();
    auto a = rt::make<Marker>(), b = rt::make<Marker>(), c = rt::make<Marker>();
    // The first marker in tree order sits inside a plain sprite, so a search that entered sprites
    // would return it instead of the later ones.
    sprite->addChild(a.get());
    nested->addChild(b.get());
    outer->addChild(nested.get());
    root->addChild(sprite.get());
    root->addChild(outer.get());
    root->addChild(c.get());

    EXPECT_EQ(Obj::findThisClass<Marker>(root.get()), c.get()) << "shallow: direct children only";
    // The sprite comes first but is not a movie clip, so marker A is passed over. The search then
    // goes through outer and nested to marker B before it looks at marker C.
    EXPECT_EQ(Obj::findThisClass<Marker>(root.get(), true), b.get()) << "deep: the clip's subtree before the next sibling";
    // A plain sprite is accepted as the starting container; the limit to movie clips applies to
    // the children being entered.
    EXPECT_EQ(Obj::findThisClass<Marker>(sprite.get()), a.get());
    EXPECT_EQ(Obj::findThisClass<rt::MovieClip>(root.get(), true), outer.get()) << "the container itself is not tested";
    EXPECT_EQ(Obj::findThisClass<MarkerClip>(root.get(), true), nullptr);
}

TEST(ObjTest, FindAllClassEntersEveryContainerInPreOrder) {
    // root: [m1{shape, m2{m3}}, sprite{m4}]
    auto root = rt::make<Marker>();
    auto m1 = rt::make<Marker>(), m2 = rt::make<Marker>(), m3 = rt::make<Marker>(), m4 = rt::make<Marker>();
    auto plain = rt::make<rt::Sprite>();
    // A shape has no children, so the walk must step over it and go on to m2.
    m1->addChild(rt::make<rt::Shape>().get());
    m2->addChild(m3.get());
    m1->addChild(m2.get());
    plain->addChild(m4.get());
    root->addChild(m1.get());
    root->addChild(plain.get());

    const auto found = Obj::findAllClass<Marker>(root.get());
    // The root is a Marker too, so four results instead of five show that the starting container
    // is left out.
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0].get(), m1.get());
    EXPECT_EQ(found[1].get(), m2.get());
    EXPECT_EQ(found[2].get(), m3.get());
    EXPECT_EQ(found[3].get(), m4.get()) << "a plain sprite is entered too";
}

TEST(ObjTest, GetAllChildsListsTheReverseOfAPreOrderWalk) {
    // container "x": [first{grandchild "x"}, child "x", shape "x"]
    auto container = named<rt::MovieClip>(u"x"_qs);
    auto first = clip();
    auto grandchild = named<rt::Sprite>(u"x"_qs);
    auto child = named<rt::MovieClip>(u"x"_qs);
    first->addChild(grandchild.get());
    container->addChild(first.get());
    container->addChild(child.get());
    container->addChild(named<rt::Shape>(u"x"_qs).get());

    // The pre-order walk is container, first, grandchild, child. Reversed, and with the unnamed
    // clip dropped, that leaves child, grandchild, container.
    const auto all = Obj::getAllChilds(u"x"_qs, container.get());
    ASSERT_EQ(all.size(), 3u) << "the shape is never tested";
    EXPECT_EQ(all[0].get(), child.get());
    EXPECT_EQ(all[1].get(), grandchild.get());
    EXPECT_EQ(all[2].get(), container.get());

    const auto none = Obj::getAllChilds(u"absent"_qs, container.get());
    // A search without a match returns a list holding one null, not an empty list, so callers must
    // test the first entry rather than the size.
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0], nullptr);

    // This refusal has its own message, which is why the error is caught here instead of going
    // through nullReferenceId.
    try {
        Obj::getAllChilds(u"x"_qs, nullptr);
        FAIL() << "a null container is refused";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.message(), u"whattt???"_qs);
    }
}

TEST(ObjTest, GetChildInFindsNamedMovieClipsThroughMovieClipsOnly) {
    auto root = clip();
    auto a = clip(u"row"_qs);
    auto b = clip(u"row"_qs);
    auto hidden = clip(u"row"_qs);
    auto sprite = rt::make<rt::Sprite>();
    a->addChild(b.get());
    // This clip has the right name and class and fails only because its parent is a sprite, which
    // the search does not enter.
    sprite->addChild(hidden.get());
    root->addChild(a.get());
    root->addChild(sprite.get());
    // The opposite case: a direct child with the right name that is no movie clip.
    root->addChild(named<rt::Sprite>(u"row"_qs).get());

    const auto rows = Obj::getChildIn(u"row"_qs, root.get());
    // Clip b lies inside clip a, so two rows show that a match is still searched after it has been
    // recorded, parent before child.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].get(), a.get());
    EXPECT_EQ(rows[1].get(), b.get());
}

TEST(ObjTest, RemoveStopsEveryClipInsideAndDetaches) {
    auto parent = clip();
    auto view = clip();
    auto inner = clip();
    view->setTimeline(5);
    inner->setTimeline(5);
    view->addChild(inner.get());
    parent->addChild(view.get());
    // Giving a clip a timeline leaves it playing. Without this check the later tests for stopped
    // clips could pass on clips that never ran.
    ASSERT_TRUE(inner->isPlaying());

    // The local references keep both clips alive after the detach, so their state can still be
    // read below.
    Obj::remove(view.get());
    EXPECT_EQ(view->parent(), nullptr);
    EXPECT_FALSE(view->isPlaying());
    EXPECT_FALSE(inner->isPlaying());

    auto loose = rt::make<rt::Sprite>();
    EXPECT_NO_THROW(Obj::remove(loose.get())) << "an object without a parent stays as it is";
}

TEST(ObjTest, SetButtonBindsTheClickOnceAndMakesClipsButtons) {
    auto stage = utilstest::makeStage();
    auto button = box<rt::MovieClip>(10, 10, 50, 50);
    stage->addChild(button.get());
    int taps = 0;
    // The same function object is bound twice below. If the second call added another listener,
    // one click would raise taps to 2.
    auto onTap = rt::Function::of([&](const rt::Args& args) {
        EXPECT_NE(args.at(0).as<rt::MouseEvent>(), nullptr) << "the function gets the click";
        ++taps;
        return rt::Value();
    });
    Obj::setButton(button.get(), onTap);
    Obj::setButton(button.get(), onTap);
    EXPECT_TRUE(button->buttonMode());
    EXPECT_FALSE(button->mouseChildren());

    // The button spans 10 to 60 on both axes, so press and release both land on it and make one
    // click.
    stage->sendMouseDown(20, 20);
    stage->sendMouseUp(20, 20);
    EXPECT_EQ(taps, 1);

    // A plain dispatcher takes the listener but has no button flags to set; member functions bind
    // once too.
    auto dispatcher = rt::make<rt::EventDispatcher>();
    auto counter = rt::make<ClickCounter>();
    Obj::setButton(dispatcher.get(), counter.get(), &ClickCounter::onClick);
    Obj::setButton(dispatcher.get(), counter.get(), &ClickCounter::onClick);
    // A plain dispatcher has no place on a stage, so the click is dispatched to it directly.
    dispatcher->dispatchEvent(rt::make<rt::MouseEvent>(rt::MouseEvent::CLICK));
    EXPECT_EQ(counter->clicks, 1);

    EXPECT_NO_THROW(Obj::setButton(nullptr, onTap));
    EXPECT_NO_THROW(Obj::setButton(rt::Object::create().get(), onTap)) << "not a dispatcher: ignored";
}

TEST(ObjTest, OnAddSomethingWalksTheClipTreeOnEveryAdditionUntilTheClipLeavesTheStage) {
    auto stage = utilstest::makeStage();
    auto page = clip(u"page"_qs);
    auto part = clip(u"part"_qs);
    // The part is attached before the registration, so it can be reported only by a walk of the
    // tree, not by an addition of its own.
    page->addChild(part.get());
    QStringList seen;
    Obj::onAddSomething(page.get(), [&](rt::MovieClip* c) { seen << c->name(); });

    stage->addChild(page.get());
    EXPECT_EQ(seen, (QStringList{u"page"_qs, u"part"_qs})) << "the clip itself being added";

    seen.clear();
    // One new clip leads to three calls: the walk restarts at the registered clip and reports the
    // whole tree again, so a callback must cope with seeing the same clip repeatedly.
    part->addChild(clip(u"row"_qs).get());
    EXPECT_EQ(seen, (QStringList{u"page"_qs, u"part"_qs, u"row"_qs})) << "an addition deep below, parents first";

    stage->removeChild(page.get());
    // Cleared after the removal, so only calls caused by the addition below could show up.
    seen.clear();
    part->addChild(clip(u"late"_qs).get());
    EXPECT_TRUE(seen.isEmpty()) << "forgotten once off the stage";

    // A new registration replaces the callback of the same clip.
    int first = 0, second = 0;
    // Leaving the stage ended the earlier registration, so the page has to be registered again
    // before it returns.
    Obj::onAddSomething(page.get(), [&](rt::MovieClip*) { ++first; });
    Obj::onAddSomething(page.get(), [&](rt::MovieClip*) { ++second; });
    stage->addChild(page.get());
    EXPECT_EQ(first, 0);
    // Only a lower bound is checked, because the tree has grown to page, part, row and late by now
    // and the exact number of calls is not the point.
    EXPECT_GT(second, 0);
    // Taking the page off the stage also drops the callback, which refers to local variables of
    // this test.
    stage->removeChild(page.get());
}

TEST(ObjTest, MoveToFrontSwapsWithTheTopmostChild) {
    auto parent = clip();
    auto a = clip(u"a"_qs), b = clip(u"b"_qs), c = clip(u"c"_qs);
    parent->addChild(a.get());
    parent->addChild(b.get());
    parent->addChild(c.get());
    // A swap exchanges two places and leaves the middle alone: a, b, c becomes c, b, a. Closing
    // the gap instead would give b, c, a.
    Obj::moveToFront(a.get());
    EXPECT_EQ(parent->getChildAt(0), c.get());
    EXPECT_EQ(parent->getChildAt(1), b.get());
    EXPECT_EQ(parent->getChildAt(2), a.get());

    // Starting from c, b, a, taking b out and putting it on top gives c, a, b.
    Obj::moveFront(b.get());
    EXPECT_EQ(parent->getChildAt(2), b.get()) << "moveFront keeps the others' order";
    EXPECT_EQ(parent->getChildAt(1), a.get());

    // A child of a plain sprite has a parent, yet the call fails with the same error ID as a null
    // reference.
    auto spriteParent = rt::make<rt::Sprite>();
    auto d = clip();
    spriteParent->addChild(d.get());
    EXPECT_EQ(nullReferenceId([&] { Obj::moveToFront(d.get()); }), 1009) << "the parent must be a clip";
}

TEST(ObjTest, StageVisibilityAndScaleFollowTheAncestors) {
    auto stage = utilstest::makeStage();
    auto outer = rt::make<rt::Sprite>();
    auto inner = rt::make<rt::Sprite>();
    outer->addChild(inner.get());
    outer->setScaleX(2);
    inner->setScaleX(1.5);
    // The odd vertical scale is there to be ignored: 2 times 1.5 gives 3, and any use of the 7
    // would show in the result.
    inner->setScaleY(7);
    // Having a parent is not enough: the outer sprite is itself not on a stage yet.
    EXPECT_FALSE(Obj::imInStage(inner.get()));
    stage->addChild(outer.get());
    EXPECT_TRUE(Obj::imInStage(inner.get()));
    EXPECT_TRUE(Obj::getImOnStage(inner.get()));
    EXPECT_DOUBLE_EQ(Obj::getScale(inner.get()), 3.0) << "horizontal scale only";

    EXPECT_TRUE(Obj::getVisible(inner.get()));
    outer->setVisible(false);
    EXPECT_FALSE(Obj::getVisible(inner.get()));
    // Hiding the ancestor leaves the object's own flag untouched, so getVisible has to look up the
    // chain to answer false.
    EXPECT_TRUE(inner->visible());

    Obj::setPosition(inner.get(), rt::Point(12, 34));
    EXPECT_EQ(inner->x(), 12);
    EXPECT_EQ(inner->y(), 34);
}

TEST(ObjTest, PlayAllStartsNestedClipsAndStopAllStopsThem) {
    auto root = clip();
    auto inner = clip();
    auto sprite = rt::make<rt::Sprite>();
    auto hidden = clip();
    // The clips start playing when they get a timeline, so they are stopped first to give playAll
    // something to change.
    for (auto* c : {root.get(), inner.get(), hidden.get()}) {
        c->setTimeline(4);
        c->stop();
    }
    root->addChild(inner.get());
    root->addChild(sprite.get());
    // The clip under the sprite must stay stopped, which shows that the walk does not pass through
    // a container that is no clip.
    sprite->addChild(hidden.get());

    Obj::playAll(root.get());
    EXPECT_TRUE(root->isPlaying());
    EXPECT_TRUE(inner->isPlaying());
    EXPECT_FALSE(hidden->isPlaying()) << "only clips inside clips are reached";

    Obj::stopAll(root.get());
    EXPECT_FALSE(root->isPlaying());
    EXPECT_FALSE(inner->isPlaying());
}

TEST(ObjTest, ClassesByName) {
    const rt::ClassInfo* sprite = Obj::generateClass(u"rt.display.Sprite"_qs);
    ASSERT_NE(sprite, nullptr);
    // The class creates its instance under a general object type, so the cast confirms what was
    // really made.
    auto made = sprite->create();
    EXPECT_NE(dynamic_cast<rt::Sprite*>(made.get()), nullptr);
    EXPECT_EQ(Obj::generateClass(u"no.such::Page"_qs), nullptr);
    EXPECT_EQ(Obj::generateClass(QString()), nullptr);
    // Compared by pointer: the class found through an instance must be the very same record as the
    // one found by name.
    EXPECT_EQ(Obj::getObjectClass(rt::Value(rt::make<rt::Sprite>())), sprite);
}

TEST(ObjTest, CreateReadAbleObjectCopiesDeepAndTurnsTopLevelVectorsIntoArrays) {
    auto numbers = rt::make<rt::Vector>(u"Number"_qs);
    for (double n : {1.5, 2.0, 3.0}) numbers->push(n);
    auto nestedVector = rt::make<rt::Vector>(u"int"_qs);
    // This vector sits one object deeper than the other, which is what decides whether it is
    // converted.
    nestedVector->push(7);
    auto nested = rt::Object::create();
    nested->set(u"ids"_qs, rt::Value(nestedVector));
    auto source = rt::Object::create();
    source->set(u"values"_qs, rt::Value(numbers));
    source->set(u"nested"_qs, rt::Value(nested));
    source->set(u"title"_qs, u"letter"_qs);

    const rt::Value copy = Obj::createReadAbleObject(rt::Value(source));
    rt::Object* o = copy.object();
    ASSERT_NE(o, nullptr);
    EXPECT_NE(o, source.get());
    auto* values = o->get(u"values"_qs).as<rt::Array>();
    ASSERT_NE(values, nullptr);
    // Makes sure the vector was really rebuilt and not just handed on under its array interface.
    EXPECT_EQ(dynamic_cast<rt::Vector*>(values), nullptr) << "a plain array now";
    ASSERT_EQ(values->length(), 3);
    EXPECT_EQ(values->at(0).toNumber(), 1.5);
    EXPECT_EQ(values->at(2).toNumber(), 3.0);
    EXPECT_NE(o->get(u"nested"_qs).object()->get(u"ids"_qs).as<rt::Vector>(), nullptr) << "deeper vectors stay";
    EXPECT_EQ(o->get(u"title"_qs).toString(), u"letter"_qs);

    // Writes to the copy and then looks at the source, since a shared nested object would show the
    // new property in both.
    o->get(u"nested"_qs).object()->set(u"extra"_qs, 1);
    EXPECT_FALSE(nested->hasOwnProperty(u"extra"_qs)) << "a deep copy";

    // Values that are no objects come back as they are: null stays null and 5 stays 5.
    EXPECT_TRUE(Obj::createReadAbleObject(rt::Value()).isNull());
    EXPECT_EQ(Obj::createReadAbleObject(rt::Value(5)).toNumber(), 5);
}

// Registered models, as the application's are: the copy must not come back as them.
class CopyItem : public rt::Object {
    RT_OBJECT("objtest::CopyItem")
public:
    QString name;
    // The fixed time and bytes make the expected text predictable: they appear below as @5 and as
    // bytes(6162), the hexadecimal codes of a and b.
    rt::Ref<rt::Date> when = rt::Date::fromTime(5);
    rt::Ref<rt::ByteArray> bytes = rt::ByteArray::fromBytes("ab");
    const rt::FieldTable* fieldTable() const override {
        // Built on the first call and shared by all instances, so the returned pointer stays valid
        // for the rest of the program.
        static const rt::FieldTable t = rt::Fields<CopyItem>(staticClassName())
                                            .field("name", &CopyItem::name)
                                            .field("when", &CopyItem::when)
                                            .field("bytes", &CopyItem::bytes);
        return &t;
    }
};
RT_REGISTER_CLASS(CopyItem, "objtest.CopyItem", "")

class CopyHolder : public rt::Object {
    RT_OBJECT("objtest::CopyHolder")
public:
    rt::Ref<CopyItem> inner = rt::make<CopyItem>();
    rt::Ref<rt::Vector> items = rt::make<rt::Vector>(CopyItem::staticClassName());
    rt::Ref<rt::Array> nested = rt::make<rt::Array>();
    rt::Ref<rt::Sprite> picture = rt::make<rt::Sprite>();
    // Computed from inner and listed as read-only, so it must be missing from the copy although it
    // can be read.
    QString title() const { return inner->name; }
    const rt::FieldTable* fieldTable() const override {
        static const rt::FieldTable t = rt::Fields<CopyHolder>(staticClassName())
                                            .field("inner", &CopyHolder::inner)
                                            .vector<CopyItem>("items", &CopyHolder::items)
                                            .field("nested", &CopyHolder::nested)
                                            .field("picture", &CopyHolder::picture)
                                            .readOnly("title", &CopyHolder::title);
        return &t;
    }
};
RT_REGISTER_CLASS(CopyHolder, "objtest.CopyHolder", "")

TEST(ObjTest, CreateReadAbleObjectMakesRegisteredModelsPlainAndCutsCycles) {
    auto holder = rt::make<CopyHolder>();
    holder->inner->name = u"inner"_qs;
    holder->items->push(rt::Value(rt::make<CopyItem>()));
    // Placed inside an array rather than directly in a field, so this vector lies below the level
    // where vectors become arrays.
    auto deeper = rt::make<rt::Vector>(CopyItem::staticClassName());
    deeper->push(rt::Value(rt::make<CopyItem>()));
    holder->nested->push(rt::Value(deeper));

    const rt::Value copy = Obj::createReadAbleObject(rt::Value(holder));
    // The text covers fields, order and values at once. The items never got a name, so theirs
    // stays null, and the read-only title does not appear.
    EXPECT_EQ(testenv::show(copy),
              uR"({inner:{name:"inner",when:@5,bytes:bytes(6162)},items:[{name:null,when:@5,bytes:bytes(6162)}],)"
              uR"(nested:[[{name:null,when:@5,bytes:bytes(6162)}]],picture:{}})"_qs)
        << "writable fields only; a picture is no data";
    // The text shows neither class names nor the difference between an array and a vector, so the
    // classes are checked one by one.
    EXPECT_EQ(copy.object()->className(), u"Object"_qs);
    EXPECT_EQ(copy[u"inner"_qs].object()->className(), u"Object"_qs);
    EXPECT_EQ(copy[u"items"_qs].object()->className(), u"Array"_qs);
    EXPECT_EQ(copy[u"items"_qs].as<rt::Array>()->at(0).object()->className(), u"Object"_qs);
    auto* deeperCopy = copy[u"nested"_qs].as<rt::Array>()->at(0).as<rt::Vector>();
    ASSERT_NE(deeperCopy, nullptr) << "deeper vectors stay vectors";
    EXPECT_EQ(deeperCopy->at(0).object()->className(), u"Object"_qs);
    // Dates and byte arrays must be new instances too, or a change made through the copy would
    // reach the model.
    EXPECT_NE(copy[u"inner"_qs][u"when"_qs].object(), holder->inner->when.get());
    EXPECT_NE(copy[u"inner"_qs][u"bytes"_qs].object(), holder->inner->bytes.get());

    // Builds a loop: outer holds the list and the list holds outer.
    auto outer = rt::Object::create();
    auto list = rt::make<rt::Array>();
    list->push(rt::Value(outer));
    outer->set(u"self"_qs, rt::Value(list));
    outer->set(u"name"_qs, u"a"_qs);
    // The reference back to the object still being copied becomes null inside the list, and the
    // fields after it are copied as usual.
    EXPECT_EQ(testenv::show(Obj::createReadAbleObject(rt::Value(outer))), uR"({self:[null],name:"a"})"_qs);
    outer->deleteProperty(u"self"_qs);  // counted references never free a cycle
}

// ---- pointer reach ------------------------------------------------------------------------------

class AccessTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage = utilstest::makeStage();
        page = box(0, 0, 400, 600);
        // The target spans 100 to 200 on both axes of the page, and the covers in the tests below
        // are placed against that square.
        target = box(100, 100, 100, 100);
        page->addChild(target.get());
        stage->addChild(page.get());
    }
    rt::Ref<rt::Stage> stage;
    rt::Ref<rt::Sprite> page;
    rt::Ref<rt::Sprite> target;
};

TEST_F(AccessTest, OffTheStageNothingIsAccessible) {
    auto loose = box(0, 0, 10, 10);
    EXPECT_FALSE(Obj::isAccesibleByMouse(loose.get()));
    EXPECT_TRUE(Obj::isAccesibleByMouse(target.get()));
}

TEST_F(AccessTest, OwnChildrenAndObjectsBehindDoNotCover) {
    // In page coordinates this child spans 110 to 190 and lies over most of the target, but the
    // target's own parts must not count against it.
    target->addChild(box(10, 10, 80, 80).get());
    auto behind = box(90, 90, 200, 200);
    // The box overlaps the whole target, so only its place at index 0, below the target, keeps it
    // from covering.
    page->addChildAt(behind.get(), 0);
    EXPECT_TRUE(Obj::isAccesibleByMouse(target.get()));
}

TEST_F(AccessTest, ASiblingInFrontCoversUnlessThePointerPassesThroughIt) {
    // The cover spans 120 to 180, which leaves a free border of 20 around it inside the target.
    // The point (105, 105) lies in that border.
    auto cover = box(120, 120, 60, 60);
    page->addChild(cover.get());
    EXPECT_FALSE(Obj::isAccesibleByMouse(target.get()));
    EXPECT_TRUE(Obj::isAccesibleByMouse(target.get(), true, rt::Point(105, 105))) << "a point beside the cover";

    cover->setMouseEnabled(false);
    EXPECT_TRUE(Obj::isAccesibleByMouse(target.get()));
}

TEST_F(AccessTest, AnObjectInFrontCountsByWhatStandsBesideTheTarget) {
    // A shape above the target in the same parent covers it while the parent hands the pointer
    // to its parts.
    auto shape = rt::make<rt::Shape>();
    shape->graphics()->beginFill(0);
    shape->graphics()->drawRect(100, 100, 100, 100);
    shape->graphics()->endFill();
    page->addChild(shape.get());
    EXPECT_FALSE(Obj::isAccesibleByMouse(target.get()));
    page->setMouseChildren(false);
    EXPECT_TRUE(Obj::isAccesibleByMouse(target.get()));
    page->setMouseChildren(true);
    // Undoes the first half, so that the layer added next is the only thing in front of the
    // target.
    page->removeChild(shape.get());

    // In another branch, the branch's own top object decides: a layer above the page covers the
    // target through its parts unless the layer itself lets the pointer through.
    auto layer = rt::make<rt::Sprite>();
    layer->addChild(box(100, 100, 100, 100).get());
    stage->addChild(layer.get());
    EXPECT_FALSE(Obj::isAccesibleByMouse(target.get()));
    // The box inside the layer keeps its own mouse flag, so the changed answer comes from the
    // layer's flag alone.
    layer->setMouseEnabled(false);
    EXPECT_TRUE(Obj::isAccesibleByMouse(target.get()));
}

TEST_F(AccessTest, TheWebViewStandInDoesNotCover) {
    auto web = rt::make<StageWebViewImpl>();
    web->graphics()->beginFill(0);
    // Covers the full page in front of the target, as an ordinary sprite drawn like this would, so
    // only the exception for this class lets the target be reached.
    web->graphics()->drawRect(0, 0, 400, 600);
    web->graphics()->endFill();
    stage->addChild(web.get());
    EXPECT_TRUE(Obj::isAccesibleByMouse(target.get()));
}

TEST(ObjTest, DisplayObjectInfoNamesTheObjectItsAreaAndItsChain) {
    auto stage = utilstest::makeStage();
    auto page = clip(u"page"_qs);
    auto button = box(10, 20, 30, 40, u"ok"_qs);
    page->addChild(button.get());
    // Off the stage there is no area line and the chain begins with the page. The type is written
    // with a double colon, unlike the dotted form passed to generateClass.
    EXPECT_EQ(Obj::displayObjectInfo(button.get()),
              u"\tName: ok\n\tType: rt.display::Sprite\n\tLocation: page.ok."_qs);
    stage->addChild(page.get());
    // On the stage the area line appears, and the chain gains a leading dot for the stage above
    // the page.
    EXPECT_EQ(Obj::displayObjectInfo(button.get()),
              u"\tName: ok\n\tType: rt.display::Sprite\n\tArea on : (x=10, y=20, w=30, h=40)\n\tLocation: .page.ok."_qs);
}
