/*
 * Keeps one shared drawing editor behind static calls, which look the instance up and do nothing,
 * or return an empty result, when there is none. setUp works out the area left for the paper, edit
 * puts a fresh pad there and holds the screen's orientation, and a tap on either button hides the
 * editor and runs the caller's callback. The pad outlives that tap, so the callback can still
 * export from it; the next edit or hide drops it.
 */
#include "FullScreenDrawPad.h"

#include "Lang.h"
#include "Tolvar/Obj.h"
#include "drawPad/DrawPad.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/BitmapData.h"
#include "runtime/core/Error.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Stage.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"

rt::WeakRef<FullScreenDrawPad> FullScreenDrawPad::ME;

FullScreenDrawPad::FullScreenDrawPad() : FullScreenDrawPad(rt::Symbol::of<FullScreenDrawPad>()) {}

FullScreenDrawPad::FullScreenDrawPad(const rt::Symbol* art) : rt::MovieClip(art) {
    // The instance made last answers the static calls; the weak reference does not keep the clip
    // alive.
    ME.reset(this);
    if (stage()) autoOriented = stage()->autoOrients();
    backMC = Obj::get<rt::MovieClip>(QStringLiteral("back_mc"), this);
    minMC = Obj::get<rt::MovieClip>(QStringLiteral("minimizel_screen_mc"), this);
    bindDoneButton();
    if (minMC) Obj::setButton(minMC.get(), this, &FullScreenDrawPad::itsReadyToExport);
    if (doneMC) Obj::setButton(doneMC.get(), this, &FullScreenDrawPad::itsReadyToExport);
    setVisible(false);
}

void FullScreenDrawPad::bindDoneButton() { doneMC = Obj::findThisClass<PopButton>(this); }

void FullScreenDrawPad::setDoneCaption(const QString& caption) {
    if (doneMC) doneMC->setUp(caption, rt::Value(0), 1, rt::Value::null());
}

void FullScreenDrawPad::setUp(const rt::Rectangle& area) {
    rt::Ref<FullScreenDrawPad> me = ME.lock();
    if (!me) return;
    // The constructor may have run before the clip had a stage, so the setting is read again here.
    if (me->stage()) me->autoOriented = me->stage()->autoOrients();
    me->setDoneCaption(Lang::t(QStringLiteral("use_it")));
    me->setX(area.x);
    me->setY(area.y);
    // Starts at 0,0 because the pad is a child of this clip, which has itself just been moved to
    // the area's corner.
    me->rect = rt::Rectangle(0, 0, area.width, area.height);
    if (me->backMC) {
        me->backMC->setWidth(area.width);
        me->backMC->setHeight(area.height);
    }
    const double doneHeight = me->doneMC ? me->doneMC->height() : 0;
    if (me->doneMC) {
        me->doneMC->setX(area.width / 2);
        // Treats the button's y as its middle and the minimise button's as its top. With an area
        // 1000 high, a done button of 100 and a minimise button of 60, they get y 950 and 920, and
        // the paper keeps a height of 900.
        me->doneMC->setY(area.height - doneHeight / 2);
    }
    // The minimise button keeps to the left of the done button's strip.
    if (me->minMC) me->minMC->setY(area.height - doneHeight / 2 - me->minMC->height() / 2);
    me->rect.height -= doneHeight;
    rt::trace(QStringLiteral("Draw pad y is : "), me->y());
}

void FullScreenDrawPad::edit(uint32_t paperColor, const rt::Value& background, const rt::Value& lastDrawing,
                             std::function<void()> onDone) {
    rt::Ref<FullScreenDrawPad> me = ME.lock();
    if (!me) return;
    try {
        me->onDone = onDone ? std::move(onDone) : [] {};
        // Must come before the orientation is held below, since hide turns automatic orientation
        // back on.
        hide();
        me->setVisible(true);
        me->myDrawPad = rt::make<DrawPad>(paperColor, me->rect, background, lastDrawing, true);
        me->myDrawPad->setEnableFullScreenButton(false);
        me->addChild(me->myDrawPad.get());
        // The new pad was added last and would cover the buttons; adding them again puts them
        // above it.
        if (me->doneMC) me->addChild(me->doneMC.get());
        if (me->minMC) me->addChild(me->minMC.get());
        if (me->autoOriented && me->stage()) {
            rt::Stage* stage = me->stage();
            const QString orientation = stage->orientation();
            stage->setAutoOrients(false);
            stage->setOrientation(orientation);
        }
    } catch (const rt::Error& e) {
        rt::trace(QStringLiteral("Full screen draw pad could not open :"), e.message());
    }
}

void FullScreenDrawPad::itsReadyToExport(rt::MouseEvent&) {
    // Hiding and releasing the orientation come before the callback: if it opens the editor again,
    // doing them afterwards would undo what edit has just set.
    setVisible(false);
    resetOriented();
    // The callback may open the editor again: it runs with its own copy.
    std::function<void()> done = onDone;
    if (done) done();
}

rt::Ref<rt::BitmapData> FullScreenDrawPad::export_(bool crop, bool withBackground) {
    rt::Ref<FullScreenDrawPad> me = ME.lock();
    if (!me || !me->myDrawPad) return nullptr;
    return me->myDrawPad->export_(crop, withBackground);
}

rt::Point FullScreenDrawPad::exportPlace() {
    rt::Ref<FullScreenDrawPad> me = ME.lock();
    return me && me->myDrawPad ? me->myDrawPad->exportPlace() : rt::Point();
}

// Unlike a tap on a button, this does not run onDone.
void FullScreenDrawPad::hide() {
    rt::Ref<FullScreenDrawPad> me = ME.lock();
    if (!me) return;
    me->setVisible(false);
    if (me->myDrawPad) {
        Obj::remove(me->myDrawPad.get());
        me->myDrawPad = nullptr;
    }
    me->resetOriented();
}

void FullScreenDrawPad::resetOriented() {
    rt::trace(QStringLiteral("AutoOriented : "), autoOriented);
    if (!autoOriented || !stage()) return;
    rt::trace(QStringLiteral("Make auto oriented again"));
    stage()->setAutoOrients(true);
}

RT_REGISTER_CLASS(FullScreenDrawPad, "FullScreenDrawPad", "rt.display.MovieClip")
