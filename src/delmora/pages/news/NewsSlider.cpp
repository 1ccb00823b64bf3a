/*
 * Lays out the dots and runs the rotation as a loop through its own event. select dispatches
 * ITEM_SELECTED, the row's listener newsChanged restarts the timer, and the timer's turn calls
 * nextNews, which selects again. setUp needs no separate start, since its select(0) sets the loop
 * going.
 */
#include "NewsSlider.h"

#include <algorithm>
#include <memory>

#include "NewsSliderElement.h"
#include "NewsSliderEvent.h"
#include "Tolvar/AnimData.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/BitmapData.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"
#include "runtime/time/Clock.h"

namespace {
// Held weakly, so this shared reference does not keep a removed row alive.
rt::WeakRef<NewsSlider>& lastMade() {
    static rt::WeakRef<NewsSlider> me;
    return me;
}
}  // namespace

rt::Ref<NewsSlider> NewsSlider::ME() { return lastMade().lock(); }

NewsSlider::NewsSlider() : NewsSlider(rt::Symbol::of<NewsSlider>()) {}

NewsSlider::NewsSlider(const rt::Symbol* art) : rt::MovieClip(art) {
    lastMade().reset(this);
    // The row is drawn onto a single white pixel to sample its colour. This and the size must be
    // read before removeChildren, while the art is still in place.
    auto pixel = rt::make<rt::BitmapData>(1, 1, false, 0xFFFFFFFF);
    pixel->draw(this);
    color = pixel->getPixel(0, 0);
    W = width();
    H = height();
    removeChildren();
    setAlpha(0);
    addEventListener(NewsSliderEvent::ITEM_SELECTED, this, &NewsSlider::newsChanged);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &NewsSlider::unLoad);
}

void NewsSlider::setUp(unsigned count) {
    // Set even for zero, so that a turn still running from an earlier setUp finds total 0 in
    // nextNews and stops there instead of dividing by it.
    total = count;
    if (count == 0) {
        rt::trace(QStringLiteral("Not enaugh news"));
        return;
    }
    // The dots about to be made follow this row, even when another was made after it.
    lastMade().reset(this);
    AnimData::fadeIn(this);
    // With W 300 and 4 dots the step is min(75, 50) = 50 and the first dot stands at (300 - 150) /
    // 2 = 75, the last at 225. With 10 dots the step shrinks to 30 and they run from 15 to 285.
    itemsDeltaX = std::min(W / count, maxDelta);
    removeChildren();
    items.clear();
    const double first = (W - itemsDeltaX * (count - 1)) * 0.5;
    for (unsigned i = 0; i < count; ++i) {
        auto dot = rt::make<NewsSliderElement>(i, color, H, 0.5);
        dot->setX(first + i * itemsDeltaX);
        dot->setY(H * 0.5);
        addChild(dot.get());
        items.push_back(dot);
    }
    // Comes after the loop, so the dots are already listening and the first one grows.
    select(0);
}

void NewsSlider::select(unsigned index) {
    selectedItem = index;
    dispatchEvent(rt::make<NewsSliderEvent>(NewsSliderEvent::ITEM_SELECTED, index));
}

void NewsSlider::newsChanged(NewsSliderEvent&) {
    rt::trace(QStringLiteral("news selected"));
    startNextItem();
}

void NewsSlider::startNextItem() {
    canselNextNews();
    // A row gone without leaving the stage ends its interval at the next turn.
    rt::WeakRef<NewsSlider> weak(this);
    // The callback is made before setInterval returns its number, so it shares this cell, which is
    // filled straight afterwards.
    auto id = std::make_shared<unsigned>(0);
    *id = rt::setInterval(
        [weak, id] {
            if (auto self = weak.lock()) self->nextNews();
            else rt::clearInterval(*id);
        },
        changeIntervalTime);
    changeTimeIntervalId = *id;
}

void NewsSlider::nextNews() {
    if (total == 0) return;
    // Wraps round: with 3 announcements, 2 is followed by 0. A single one selects itself again.
    select((selectedItem + 1) % total);
}

void NewsSlider::canselNextNews() {
    // Zero means that no interval is running, so calling this twice does no harm.
    if (changeTimeIntervalId) rt::clearInterval(changeTimeIntervalId);
    changeTimeIntervalId = 0;
}

void NewsSlider::unLoad() { canselNextNews(); }

RT_REGISTER_CLASS(NewsSlider, "delmora.pages.news.NewsSlider", "rt.display.MovieClip")
