/*
 * Works out a part's properties at a frame from its sorted keys. It finds the keys on either side,
 * turns the frame's position between them into an eased fraction, and mixes each number by that
 * fraction. Nothing is kept between calls.
 */
#include "runtime/art/Tween.h"

#include <algorithm>

namespace rt {

// Keep this list in step with ease(), which treats a name it does not know as linear.
bool Tween::knownEase(const QString& name) {
    return name == QLatin1String("linear") || name == QLatin1String("in") || name == QLatin1String("out") ||
           name == QLatin1String("in-out") || name == QLatin1String("step");
}

double Tween::ease(const QString& name, double t) {
    t = std::clamp(t, 0.0, 1.0);
    if (name == QLatin1String("in")) return t * t;
    if (name == QLatin1String("out")) return 1 - (1 - t) * (1 - t);
    // Two half curves that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    if (name == QLatin1String("in-out")) return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    if (name == QLatin1String("step")) return t >= 1 ? 1 : 0;
    return t;
}

namespace {

double mix(double a, double b, double e) { return a + (b - a) * e; }

uint32_t mixColor(uint32_t a, uint32_t b, double e) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        // Each channel is mixed by itself so that none spills into the next. Adding 0.5 rounds:
        // halfway from 0 to 255 gives 128.
        const double c = mix(double((a >> shift) & 0xFF), double((b >> shift) & 0xFF), e);
        out |= uint32_t(std::clamp(int(c + 0.5), 0, 255)) << shift;
    }
    return out;
}

}  // namespace

ArtProps Tween::at(const std::vector<ArtKey>& keys, int frame) {
    if (keys.empty()) return {};
    // The last key at or before the frame, and the one after it.
    auto next = std::upper_bound(keys.begin(), keys.end(), frame, [](int f, const ArtKey& k) { return f < k.frame; });
    if (next == keys.begin()) return keys.front().props;
    const ArtKey& from = *(next - 1);
    if (next == keys.end()) return from.props;
    const ArtKey& to = *next;
    // The ease belongs to the key being approached. With keys at 1 and 11, frame 6 is 0.5, which
    // "in" turns into 0.25. The divisor is above zero even with two keys on one frame, because
    // `to` lies after the frame and `from` does not.
    const double e = ease(to.ease, double(frame - from.frame) / double(to.frame - from.frame));
    const ArtProps& a = from.props;
    const ArtProps& b = to.props;
    ArtProps p;
    p.x = mix(a.x, b.x, e);
    p.y = mix(a.y, b.y, e);
    p.scaleX = mix(a.scaleX, b.scaleX, e);
    p.scaleY = mix(a.scaleY, b.scaleY, e);
    p.rotation = mix(a.rotation, b.rotation, e);
    p.alpha = mix(a.alpha, b.alpha, e);
    p.visible = e >= 1 ? b.visible : a.visible;
    // A tint fades in or out in its own colour rather than through black.
    const uint32_t fromTint = a.tintAmount > 0 ? a.tint : b.tint;
    const uint32_t toTint = b.tintAmount > 0 ? b.tint : a.tint;
    p.tint = mixColor(fromTint, toTint, e);
    p.tintAmount = mix(a.tintAmount, b.tintAmount, e);
    return p;
}

}  // namespace rt
