/*
 * Draws one dot, reports a pressed pointer moving over it, and eases its size towards its current
 * state. Reporting does not mark the dot as chosen: imSelected changes only on an ITEM_SELECTED
 * heard on the row, so the dots follow one source. The row is taken from NewsSlider::ME() on
 * construction and must be the current one by then.
 */
#include "NewsSliderElement.h"

#include "NewsSlider.h"
#include "NewsSliderEvent.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/system/ClassRegistry.h"

NewsSliderElement::NewsSliderElement(unsigned index, uint32_t color, double W, double deselectScale)
    : index(index), W(W), deselectScale(deselectScale) {
    graphics()->beginFill(color, 1);
    graphics()->drawCircle(0, 0, W / 2);
    graphics()->endFill();
    // An invisible square twice the circle's width makes the dot easier to hit. For W 20 at scale
    // 0.5 the circle shows 10 across and the square 20.
    graphics()->beginFill(0, 0);
    graphics()->drawRect(-W, -W, W * 2, W * 2);
    graphics()->endFill();
    setScaleX(deselectScale);
    setScaleY(deselectScale);
    addEventListener(rt::MouseEvent::MOUSE_MOVE, this, &NewsSliderElement::imSelectedFunction);
    // Kept weakly, because the row owns its dots and a strong reference back would keep both
    // alive.
    row_ = NewsSlider::ME();
    if (auto row = row_.lock())
        row->addEventListener(NewsSliderEvent::ITEM_SELECTED, this, &NewsSliderElement::somthingSelected, false, 0, true);
    addEventListener(rt::Event::ENTER_FRAME, this, &NewsSliderElement::anim);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &NewsSliderElement::unLoad);
}

void NewsSliderElement::imSelectedFunction(rt::MouseEvent& e) {
    // Plain hovering is ignored; a finger sliding along the row chooses each dot it moves over.
    if (!e.buttonDown) return;
    dispatchEvent(rt::make<NewsSliderEvent>(NewsSliderEvent::ITEM_SELECTED, index));
}

void NewsSliderElement::somthingSelected(NewsSliderEvent& e) { imSelected = e.itemIndex == index; }

void NewsSliderElement::anim() {
    const double target = imSelected ? 1 : deselectScale;
    // Each frame covers a fifth of the remaining distance: from 0.5 towards 1 it goes 0.6, then
    // 0.68, slowing down without overshooting.
    setScaleX(scaleX() + (target - scaleX()) / 5);
    setScaleY(scaleX());
}

void NewsSliderElement::unLoad() {
    removeEventListener(rt::MouseEvent::MOUSE_MOVE, this, &NewsSliderElement::imSelectedFunction);
    removeEventListener(rt::Event::ENTER_FRAME, this, &NewsSliderElement::anim);
    removeEventListener(rt::Event::REMOVED_FROM_STAGE, this, &NewsSliderElement::unLoad);
    // This listener sits on the row, which outlives its dots when setUp builds new ones, so it has
    // to be taken off there.
    if (auto row = row_.lock()) row->removeEventListener(NewsSliderEvent::ITEM_SELECTED, this, &NewsSliderElement::somthingSelected);
}

RT_REGISTER_CLASS(NewsSliderElement, "delmora.pages.news.NewsSliderElement", "rt.display.Sprite")
