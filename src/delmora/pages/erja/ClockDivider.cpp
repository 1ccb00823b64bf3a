/*
 * Builds the dial as filled wedge sprites around one centre and keeps them in index order in
 * partsList. A press, a drag with the button held and the public select() all end in itemSelects,
 * which repaints the wedges and then reports the index through onSelect.
 */
#include "delmora/pages/erja/ClockDivider.h"

#include <algorithm>
#include <cmath>

#include "Constants.h"
#include "Tolvar/ScrollQV.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"

ClockDivider::ClockDivider(uint32_t parts, double radius, std::function<void(uint32_t)> select)
    : numParts(parts), onSelect(select ? std::move(select) : [](uint32_t) {}) {
    orangeColor.setColor(Constants::color_orange);
    if (numParts == 0) return;
    // With 12 parts a sector spans 6.28 / 12 = 0.523 rad and gets 11 edge points, from 0 to 0.50
    // past its start; with 60 parts it spans 0.105 rad and gets 3.
    const double angle = PI2 / numParts;
    for (uint32_t i = 0; i < numParts; ++i) {
        auto part = rt::make<rt::Sprite>();
        rt::Graphics* g = part->graphics();
        g->beginFill(0x999999, 1);
        g->moveTo(0, 0);
        // The outline runs in 0.05 rad steps and stops at the last step before the far edge.
        for (double a = i * angle; a < (i + 1) * angle; a += 0.05) g->lineTo(std::sin(a) * radius, -std::cos(a) * radius);
        g->endFill();
        addChild(part.get());
        partsList.push_back(part);
        part->setMouseChildren(false);
        part->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &ClockDivider::pressed);
        part->addEventListener(rt::MouseEvent::MOUSE_OVER, this, &ClockDivider::imSelected);
    }
}

// Runs the same path as a touch, so the callback fires too; an index past the last sector is
// logged and changes nothing.
void ClockDivider::select(uint32_t index) {
    if (index >= partsList.size()) {
        rt::Log::write(QStringLiteral("ClockDivider: no sector %1 of %2").arg(index).arg(partsList.size()));
        return;
    }
    itemSelects(partsList[index].get());
}

void ClockDivider::pressed(rt::MouseEvent& e) {
    // The finger belongs to the dial until it is lifted: a scrolling content around it (the
    // pop-up's column) must not slide away under it.
    dispatchEvent(rt::make<rt::Event>(ScrollQV::LOCK_SCROLL_TILL_MOUSE_UP, true));
    itemSelects(e.currentTargetAs<rt::Sprite>());
}

void ClockDivider::imSelected(rt::MouseEvent& e) {
    if (e.buttonDown) itemSelects(e.currentTargetAs<rt::Sprite>());
}

void ClockDivider::itemSelects(rt::Sprite* part) {
    const auto found = std::find_if(partsList.begin(), partsList.end(), [part](const auto& p) { return p.get() == part; });
    if (found == partsList.end()) return;
    // Blanking all sectors first leaves one orange, whichever was taken before. Taking the orange
    // one again still reports it.
    for (const auto& p : partsList) p->setColorTransform(blankColor);
    part->setColorTransform(orangeColor);
    onSelect(uint32_t(found - partsList.begin()));
}

RT_REGISTER_CLASS(ClockDivider, "delmora.pages.erja.ClockDivider", "rt.display.Sprite")
