#pragma once
// A dial of equal circle sectors, one of them highlighted orange: the hour (12) and minute (60)
// dials of the time picker. Sector 0 starts straight up and the sectors run clockwise. A sector is
// taken by a press on it, and by the pressed pointer (a finger on the glass) moving onto it; a
// desktop mouse passing over it without a press takes nothing. While pressed, a scrolling
// content around the dial holds still.
//
//   auto hours = rt::make<ClockDivider>(12, 120, [this](uint32_t i) { hourChanged(i); });
//   hours->select(3);
#include <cstdint>
#include <functional>
#include <vector>

#include "runtime/display/ColorTransform.h"
#include "runtime/display/Sprite.h"

namespace rt {
class MouseEvent;
}

class ClockDivider : public rt::Sprite {
    RT_OBJECT("delmora.pages.erja::ClockDivider")
public:
    /// The full turn the sectors share: 6.28, so the last sector ends 0.0032 rad short of the
    /// first and leaves a sliver straight up.
    static constexpr double PI2 = 6.28;

    explicit ClockDivider(uint32_t numParts = 12, double radius = 100, std::function<void(uint32_t)> onSelect = {});

    uint32_t numParts = 0;
    std::vector<rt::Ref<rt::Sprite>> partsList;
    rt::ColorTransform blankColor;
    rt::ColorTransform orangeColor;
    std::function<void(uint32_t)> onSelect;

    /// Highlights sector `index` (below numParts) and reports it.
    void select(uint32_t index);

private:
    void pressed(rt::MouseEvent& e);
    void imSelected(rt::MouseEvent& e);
    void itemSelects(rt::Sprite* part);
};
