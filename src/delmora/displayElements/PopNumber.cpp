/*
 * Runs a number badge as a small state machine driven by frame ticks. setUp stores the number and
 * a random delay; anim counts the delay down, steps the clip back to frame 1, writes the number
 * there and then steps forward. Calling setUp midway clears forwarding, so the clip turns back
 * from wherever it is.
 */
#include "PopNumber.h"

#include "Tolvar/Obj.h"
#include "Tolvar/TextPutter.h"
#include "Tolvar/UnicodeStatic.h"
#include "Tones.h"
#include "runtime/art/Symbol.h"
#include "runtime/lang/MathUtil.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/text/TextField.h"

PopNumber::PopNumber() : PopNumber(rt::Symbol::of<PopNumber>()) {}

PopNumber::PopNumber(const rt::Symbol* art) : rt::MovieClip(art) {
    stop();
    title_txt = rt::Symbol::part<rt::MovieClip>(this, QStringLiteral("title_txt"));
    if (title_txt) myTxt = std::make_unique<TextPutter>(title_txt.get());
    addEventListener(rt::Event::ENTER_FRAME, this, &PopNumber::anim);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &PopNumber::unLoad);
}

PopNumber::~PopNumber() = default;

void PopNumber::setUp(unsigned number, bool silent, bool showZero) {
    forwarding = false;
    currentNum = number;
    imSilent = silent;
    show0 = showZero;
    randomSeed = unsigned(rt::Math::random() * maxRandomSeed);
}

void PopNumber::anim() {
    if (randomSeed > 0) {
        --randomSeed;
        return;
    }
    if (forwarding) {
        nextFrame();
        // Sounds on the frame before the last, 9 of 10 for example; the last frame would match on
        // every tick while the clip rests there.
        if (!imSilent && currentFrame() == totalFrames() - 1) Tones::popNumber();
        return;
    }
    prevFrame();
    // The old number stays readable until the clip is back at frame 1. An unwanted zero never sets
    // forwarding, so the badge rests there.
    if ((currentNum != 0 || show0) && currentFrame() == 1) {
        if (myTxt && myTxt->txt)
            TextPutter::OnButton(myTxt->txt.get(), UnicodeStatic::arabicNumber(QString::number(currentNum)), false, true, false, false, 0, false);
        forwarding = true;
    }
}

void PopNumber::unLoad() {
    removeEventListener(rt::Event::ENTER_FRAME, this, &PopNumber::anim);
    removeEventListener(rt::Event::REMOVED_FROM_STAGE, this, &PopNumber::unLoad);
}

RT_REGISTER_CLASS(PopNumber, "delmora.displayElements.PopNumber", "rt.display.MovieClip")
