// Pointer, touch, wheel and key input through the stage, and the window that feeds it.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "DisplayTestSupport.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/StageOverlay.h"
#include "runtime/display/StageWindow.h"
#include "runtime/display/TouchEvent.h"
#include "runtime/system/KeyboardEvent.h"
#include "runtime/system/NativeApplication.h"

using namespace displaytest;
using rt::make;
using rt::MouseEvent;
using rt::Ref;
using rt::TouchEvent;

namespace {

// Feeds pointer, touch, wheel and key input into a stage, directly through its send calls or as Qt
// events delivered to a StageWindow, and checks which events come out and in what order. Many
// tests attach record to several objects, which all append to one journal, so the list shows the
// order across objects. Delivery is complete when the sending call returns, so a test can compare
// at once. The journal has to be cleared between steps, or the earlier entries would be compared
// again.
struct Input : DisplayTest {
    Ref<rt::Stage> stage = makeStage();
    QStringList journal;

    // The name written is that of the object listened on, not of the event's target. One release
    // over a therefore writes "a:mouseUp" and then "stage:mouseUp" as the event bubbles. The
    // listeners are not registered for capture.
    void record(rt::DisplayObject* o, const QString& name, std::initializer_list<QString> types) {
        for (const QString& type : types)
            o->addEventListener(type, [this, name](rt::Event& e) {
                QString entry = name + u':' + e.type();
                // Touch entries carry their point, as in "pad:touchBegin#7", so that fingers can
                // be told apart; other entries have no suffix.
                if (auto* t = dynamic_cast<TouchEvent*>(&e)) entry += QStringLiteral("#%1").arg(t->touchPointID);
                journal << entry;
            });
    }
};

}  // namespace

TEST_F(Input, ClickNeedsThePressAndTheReleaseOnTheSameObject) {
    auto a = box(0, 0, 50, 50), b = box(100, 0, 50, 50);
    a->setName(u"a"_qs);
    b->setName(u"b"_qs);
    stage->addChild(a.get());
    stage->addChild(b.get());
    record(a.get(), u"a"_qs, {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK});
    record(b.get(), u"b"_qs, {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK});
    record(stage.get(), u"stage"_qs, {MouseEvent::MOUSE_UP, MouseEvent::CLICK});

    stage->sendMouseDown(10, 10);
    stage->sendMouseUp(20, 20);
    // The release finishes bubbling to the stage before the click starts. The stage was not set to
    // record the press, so no "stage:mouseDown" appears.
    EXPECT_EQ(journal, QStringList({"a:mouseDown", "a:mouseUp", "stage:mouseUp", "a:click", "stage:click"}));

    journal.clear();
    stage->sendMouseDown(10, 10);
    stage->sendMouseUp(110, 10);  // released over another object: no click anywhere
    EXPECT_EQ(journal, QStringList({"a:mouseDown", "b:mouseUp", "stage:mouseUp"}));
}

TEST_F(Input, MouseEventsTravelCaptureTargetBubbleWithLocalAndStageCoordinates) {
    auto parent = make<rt::Sprite>();
    parent->setX(20);
    parent->setY(10);
    parent->setName(u"parent"_qs);
    auto button = box(10, 10, 40, 40);
    // With the parent at (20, 10) and the button at (10, 10) inside it, the button covers stage x
    // 30 to 110. The stage point (70, 30) becomes local x (70 - 20 - 10) / 2 = 20 and local y 30 -
    // 10 - 10 = 10.
    button->setScaleX(2);
    parent->addChild(button.get());
    stage->addChild(parent.get());
    QStringList phases;
    // Every object listens both for capture and without it, so a phase delivered twice or to the
    // wrong listener would add or change an entry.
    for (rt::DisplayObject* o : std::initializer_list<rt::DisplayObject*>{stage.get(), parent.get(), button.get()})
        for (bool capture : {true, false})
            o->addEventListener(MouseEvent::MOUSE_DOWN, [&phases, o](rt::Event& e) {
                auto& m = static_cast<MouseEvent&>(e);
                // The stage is recognised by its empty name, and the button by being the target,
                // since the test gives it no name.
                phases << QStringLiteral("%1/%2 local %3,%4 stage %5,%6")
                              .arg(o->name().isEmpty() ? u"stage"_qs : o == e.target() ? u"button"_qs : o->name())
                              .arg(int(e.eventPhase()))
                              .arg(m.localX).arg(m.localY).arg(m.stageX).arg(m.stageY);
            }, capture);

    stage->sendMouseDown(70, 30);

    // The phases are 1 for capture, 2 for the target and 3 for bubbling. The local coordinates
    // stay those of the button even when the parent or the stage is listening.
    EXPECT_EQ(phases, QStringList({"stage/1 local 20,10 stage 70,30", "parent/1 local 20,10 stage 70,30",
                                   "button/2 local 20,10 stage 70,30", "parent/3 local 20,10 stage 70,30",
                                   "stage/3 local 20,10 stage 70,30"}));
}

TEST_F(Input, OverOutAndRollEventsFollowThePointer) {
    auto group = make<rt::Sprite>();
    auto a = box(0, 0, 50, 50), b = box(60, 0, 50, 50);
    group->addChild(a.get());
    group->addChild(b.get());
    stage->addChild(group.get());
    const std::initializer_list<QString> types = {MouseEvent::MOUSE_OVER, MouseEvent::MOUSE_OUT, MouseEvent::ROLL_OVER,
                                                  MouseEvent::ROLL_OUT};
    record(group.get(), u"group"_qs, types);
    record(a.get(), u"a"_qs, types);
    record(b.get(), u"b"_qs, types);

    stage->sendMouseMove(10, 10);
    // Roll events come first, from the container inwards. The group's mouseOver is the one from a,
    // bubbling.
    EXPECT_EQ(journal, QStringList({"group:rollOver", "a:rollOver", "a:mouseOver", "group:mouseOver"}));
    journal.clear();
    stage->sendMouseMove(20, 20);  // still over a: nothing
    EXPECT_TRUE(journal.isEmpty());
    stage->sendMouseMove(70, 10);
    // The pointer jumps from a to b without leaving the group's children, so the group gets no
    // roll event, yet it hears both mouseOut and mouseOver as they bubble up.
    EXPECT_EQ(journal, QStringList({"a:mouseOut", "group:mouseOut", "a:rollOut", "b:rollOver", "b:mouseOver",
                                    "group:mouseOver"}));
    journal.clear();
    stage->sendMouseMove(150, 120);
    // On the way out the roll events run from the inside outwards, the reverse of entering.
    EXPECT_EQ(journal, QStringList({"b:mouseOut", "group:mouseOut", "b:rollOut", "group:rollOut"}));
}

TEST_F(Input, WheelEventsCarryTheirDeltaToTheObjectUnderThePointer) {
    auto list = box(0, 0, 100, 100);
    stage->addChild(list.get());
    std::vector<int> deltas;
    // The listener is on the stage, so the event must bubble there while its target remains the
    // list.
    stage->addEventListener(MouseEvent::MOUSE_WHEEL, [&](rt::Event& e) {
        EXPECT_EQ(e.target(), list.get());
        deltas.push_back(static_cast<MouseEvent&>(e).delta);
    });
    // A delta of 0 is also delivered, not dropped as no movement.
    for (int d : {3, -3, 0}) stage->sendMouseWheel(50, 50, d);
    EXPECT_EQ(deltas, (std::vector<int>{3, -3, 0}));
}

TEST_F(Input, TouchPointsAreReportedOnlyInTouchPointModeAndThePrimaryOneDrivesTheMouse) {
    auto pad = box(0, 0, 200, 150);
    pad->setName(u"pad"_qs);
    stage->addChild(pad.get());
    record(pad.get(), u"pad"_qs, {TouchEvent::TOUCH_BEGIN, TouchEvent::TOUCH_MOVE, TouchEvent::TOUCH_END,
                                  TouchEvent::TOUCH_TAP, MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK});

    // In the mode the test starts with, a finger shows up purely as mouse events, without touch
    // entries.
    stage->sendTouchBegin(7, 10, 10);
    stage->sendTouchEnd(7, 10, 10);
    EXPECT_EQ(journal, QStringList({"pad:mouseDown", "pad:mouseUp", "pad:click"}));

    journal.clear();
    // The mode is set through a static call and so belongs to no particular stage.
    rt::Multitouch::setInputMode(rt::MultitouchInputMode::TOUCH_POINT);
    // Point 7 goes down first and becomes the primary one. Its press is followed by mouseDown,
    // while the later point 8 produces touch entries alone.
    stage->sendTouchBegin(7, 10, 10);
    stage->sendTouchBegin(8, 100, 100);
    stage->sendTouchMove(8, 120, 110);
    stage->sendTouchMove(9, 1, 1);  // not down: ignored
    // Point 8 has moved by (20, 10) since it went down and still yields a tap on the pad.
    stage->sendTouchEnd(8, 120, 110);
    // When the primary point lifts, its touchEnd and touchTap come before the mouseUp and click
    // derived from it.
    stage->sendTouchEnd(7, 12, 12);
    EXPECT_EQ(journal, QStringList({"pad:touchBegin#7", "pad:mouseDown", "pad:touchBegin#8", "pad:touchMove#8",
                                    "pad:touchEnd#8", "pad:touchTap#8", "pad:touchEnd#7", "pad:touchTap#7",
                                    "pad:mouseUp", "pad:click"}));
}

TEST_F(Input, TouchEventsTellThePrimaryPointAndItsPosition) {
    rt::Multitouch::setInputMode(rt::MultitouchInputMode::TOUCH_POINT);
    std::vector<std::tuple<int, bool, double, double>> seen;
    stage->addEventListener(TouchEvent::TOUCH_BEGIN, [&](rt::Event& e) {
        auto& t = static_cast<TouchEvent&>(e);
        seen.emplace_back(t.touchPointID, t.isPrimaryTouchPoint, t.stageX, t.stageY);
    });
    // A plain mouse press is itself reported as a touch, with point 0 as the primary one. It is
    // still held when finger 5 arrives, which is why that finger is not primary.
    stage->sendMouseDown(30, 40);
    stage->sendTouchBegin(5, 60, 70);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_tuple(0, true, 30.0, 40.0));
    EXPECT_EQ(seen[1], std::make_tuple(5, false, 60.0, 70.0));
}

TEST_F(Input, DraggingFollowsThePointerWithinItsBoundsUntilStopped) {
    auto holder = make<rt::Sprite>();
    // The strip's position is in the holder's coordinates, so a pointer movement on the stage
    // counts half.
    holder->setScaleX(2);
    holder->setScaleY(2);
    stage->addChild(holder.get());
    auto strip = box(0, 0, 100, 20);
    holder->addChild(strip.get());

    stage->sendMouseMove(20, 20);  // at (10, 10) in the holder
    // Horizontal only, x between -50 and 0.
    strip->startDrag(false, rt::Rectangle(0, 0, -50, 0));
    // The pointer moves by -20 on the stage, -10 in the holder. The 40 it moves down is cut off by
    // the bounds.
    stage->sendMouseMove(0, 60);
    EXPECT_DOUBLE_EQ(strip->x(), -10);
    EXPECT_DOUBLE_EQ(strip->y(), 0);
    // The free position would be (-400 - 20) / 2 = -210, so x stops at the lower bound of -50.
    stage->sendMouseMove(-400, 0);
    EXPECT_DOUBLE_EQ(strip->x(), -50);
    stage->sendMouseDown(-400, 0);
    // The release point counts as a movement too: (100 - 20) / 2 = 40, which the upper bound cuts
    // to 0.
    stage->sendMouseUp(100, 0);  // releasing does not end the drag
    EXPECT_DOUBLE_EQ(strip->x(), 0);
    strip->stopDrag();
    // Proves that the drag has ended and also leaves the pointer at (40, 40) for the next one.
    stage->sendMouseMove(40, 40);
    EXPECT_DOUBLE_EQ(strip->x(), 0);

    strip->startDrag(true);  // the origin jumps under the pointer
    // The jump happens in startDrag itself, before any movement: (40, 40) on the stage is (20, 20)
    // in the doubled holder. No bounds are given this time.
    EXPECT_DOUBLE_EQ(strip->x(), 20);
    EXPECT_DOUBLE_EQ(strip->y(), 20);
    strip->stopDrag();
}

TEST_F(Input, KeysReachTheApplicationAndTheFocusUnlessAnOverlayTakesThem) {
    // An overlay that paints nothing and claims a key or lets it pass, depending on the flag.
    struct Editor : rt::StageOverlay {
        bool taking = false;
        void paintOverlay(QPainter&) override {}
        bool overlayKey(unsigned, unsigned, const QString&, bool) override { return taking; }
    } editor;
    auto field = box(0, 0, 10, 10);
    stage->addChild(field.get());
    stage->setFocus(field.get());
    auto* app = rt::NativeApplication::nativeApplication();
    auto appListener = app->addEventListener(rt::KeyboardEvent::KEY_DOWN, [&](rt::Event& e) {
        journal << QStringLiteral("app:%1").arg(static_cast<rt::KeyboardEvent&>(e).keyCode);
        // Cancelling the default here is what the false result of sendKeyDown below reports.
        e.preventDefault();
    });
    // The stage hears the key by bubbling, and the last part of the entry is 1 when the focused
    // field is the target.
    stage->addEventListener(rt::KeyboardEvent::KEY_DOWN, [&](rt::Event& e) {
        journal << QStringLiteral("stage:%1:%2").arg(static_cast<rt::KeyboardEvent&>(e).keyCode).arg(e.target() == field.get());
    });
    stage->addOverlay(&editor);

    EXPECT_FALSE(stage->sendKeyDown(rt::Keyboard::BACK));
    // The application hears the key before the display list does.
    EXPECT_EQ(journal, QStringList({"app:16777238", "stage:16777238:1"}));

    journal.clear();
    editor.taking = true;
    stage->sendKeyDown(rt::Keyboard::BACKSPACE);
    // A key claimed by the overlay reaches neither the application nor the focused object.
    EXPECT_TRUE(journal.isEmpty());

    editor.taking = false;
    stage->removeChild(field.get());  // the focus goes with it
    EXPECT_EQ(stage->focus(), nullptr);
    stage->removeOverlay(&editor);
    // The application is reached through a global accessor, and this listener refers to the
    // fixture's journal, so it is taken off by hand. The overlay is a local object and is removed
    // for the same reason.
    app->removeEventListener(rt::KeyboardEvent::KEY_DOWN, appListener);
}

TEST_F(Input, TheWindowMapsDesktopKeysToDeviceKeys) {
    // Letters and digits keep their character codes, such as 65 for A and 55 for 7, while keys
    // with no such code need a translation. The desktop's Escape stands in for the device's back
    // key.
    const std::pair<int, unsigned> keys[] = {
        {Qt::Key_Escape, rt::Keyboard::BACK}, {Qt::Key_Home, rt::Keyboard::HOME},
        {Qt::Key_PageUp, rt::Keyboard::PAGE_UP}, {Qt::Key_Backspace, rt::Keyboard::BACKSPACE},
        {Qt::Key_Return, rt::Keyboard::ENTER}, {Qt::Key_A, 65u}, {Qt::Key_7, 55u}, {Qt::Key_F2, 113u},
    };
    for (auto [qtKey, device] : keys) EXPECT_EQ(rt::StageWindow::keyCodeFor(qtKey), device) << qtKey;
}

TEST_F(Input, TheWindowTurnsItsEventsIntoStageInput) {
    auto stageOfPhone = makeStage(750, 1334);
    stageOfPhone->setDesignSize(375, 667);  // shown at twice its size on the device
    rt::StageWindow window(stageOfPhone.get());
    // Two scalings cancel out: the window point (100, 200) is device pixel (200, 400), and the
    // design size halves that to (100, 200) on the stage. Leaving out either one would double or
    // halve the result.
    window.resize(375, 667);  // the device's picture, halved to fit the desktop
    std::vector<std::pair<double, double>> presses;
    stageOfPhone->addEventListener(MouseEvent::MOUSE_DOWN, [&](rt::Event& e) {
        auto& m = static_cast<MouseEvent&>(e);
        presses.emplace_back(m.stageX, m.stageY);
    });
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(100, 200), QPointF(100, 200), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // sendEvent delivers synchronously, so the listener has already run when the next line looks
    // at its result.
    QCoreApplication::sendEvent(&window, &press);
    ASSERT_EQ(presses.size(), 1u);
    // The position passes through scaling in floating point, hence a tolerance instead of
    // equality.
    EXPECT_NEAR(presses[0].first, 100, 1e-9);
    EXPECT_NEAR(presses[0].second, 200, 1e-9);

    auto* app = rt::NativeApplication::nativeApplication();
    QStringList seen;
    auto keyListener = app->addEventListener(rt::KeyboardEvent::KEY_DOWN, [&](rt::Event& e) {
        seen << QString::number(static_cast<rt::KeyboardEvent&>(e).keyCode);
    });
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &escape);
    EXPECT_EQ(seen, QStringList({QString::number(rt::Keyboard::BACK)}));
    // The listener refers to the local list above, so it must not outlive the test.
    app->removeEventListener(rt::KeyboardEvent::KEY_DOWN, keyListener);
}

TEST_F(Input, TheWindowsFocusActivatesAndDeactivatesTheApplication) {
    rt::StageWindow window(stage.get());
    auto* app = rt::NativeApplication::nativeApplication();
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(&window, &out);
    EXPECT_FALSE(app->isActive());
    // Getting the focus back has to undo the deactivation, and it leaves the application active at
    // the end.
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(&window, &in);
    EXPECT_TRUE(app->isActive());
}

TEST_F(Input, AListenersErrorDoesNotEscapeTheWindow) {
    auto a = box(0, 0, 50, 50);
    stage->addChild(a.get());
    auto stranger = make<rt::Sprite>();
    int clicks = 0;
    // The sprite was never added to the stage, so removing it raises the error this test needs, in
    // the middle of handling the press.
    a->addEventListener(MouseEvent::MOUSE_DOWN, [&](rt::Event&) { stage->removeChild(stranger.get()); });
    a->addEventListener(MouseEvent::CLICK, [&](rt::Event&) { ++clicks; });
    rt::StageWindow window(stage.get());
    window.resize(200, 150);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // Qt's buttons argument is the state after the event: left held for the press, none for
        // the release.
        QMouseEvent e(type, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        // If the error escaped the window's handler, it would leave this call and the release
        // would never be sent.
        QCoreApplication::sendEvent(&window, &e);
    }
    EXPECT_EQ(clicks, 1);  // the press's listener failed; the release still clicks
}
