/*
 * Gives form fields their shared art layout and keeps Persian number boxes showing Persian digits.
 * A field calls layOutFrame first, then numberBox for a numeric box once its text is set. After
 * that the box's events lead to a rewrite of the corrector's display copy alone, so the box itself
 * keeps the text its value is read from.
 */
#include "popForm/PopFieldInterface.h"

#include "Tolvar/FarsiInputCorrection.h"
#include "Tolvar/Obj.h"
#include "Tolvar/TextPutter.h"
#include "Tolvar/UnicodeStatic.h"
#include "runtime/events/Event.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/text/TextField.h"

void PopFieldInterface::changeColor(uint32_t frame) {
    if (backMC) backMC->gotoAndStop(rt::Value(double(frame)));
}

void PopFieldInterface::layOutFrame(uint32_t frameForDirection, uint32_t fieldColorFrame, const QString& tagName,
                                    bool isArabic, bool snapshot) {
    // The jump comes before the lookups, because they must find the children of the frame that
    // stays on show.
    gotoAndStop(rt::Value(double(frameForDirection)));
    backMC = Obj::get<rt::MovieClip>(QStringLiteral("back_mc"), this);
    if (backMC) backMC->stop();
    changeColor(fieldColorFrame);
    tagTF = nullptr;
    if (auto* holder = Obj::get<rt::MovieClip>(QStringLiteral("tag_txt"), this))
        tagTF = Obj::get<rt::TextField>(QStringLiteral("tag_txt"), holder);
    if (tagTF) TextPutter::OnButton(tagTF.get(), tagName, isArabic, snapshot, false, false, 0, false);
}

void PopFieldInterface::numberBox(rt::TextField* box, bool isArabic, bool placeholder) {
    if (!box) return;
    const auto corrector = FarsiInputCorrection::setUp(box, QStringLiteral("number"), isArabic, true, placeholder, false,
                                                       true, true, QStringLiteral("default"));
    if (!isArabic) return;
    // The map holds correctors weakly, so it does not keep one alive; once a corrector is gone,
    // the digit rewriting simply stops.
    numberBoxes_.insert(box, corrector);
    // After the corrector has made its display copy (on the stage) and written the box's text into it.
    box->addEventListener(rt::Event::ADDED_TO_STAGE, this, &PopFieldInterface::showPersianDigits, false, -1);
    box->addEventListener(rt::Event::CHANGE, this, &PopFieldInterface::showPersianDigits, false, -1);
    // Covers a box whose display copy exists already; otherwise nothing happens until one of the
    // two events.
    showPersianDigitsOf(box);
}

void PopFieldInterface::showPersianDigits(rt::Event& event) {
    showPersianDigitsOf(event.targetAs<rt::TextField>());
}

void PopFieldInterface::showPersianDigitsOf(const rt::TextField* box) {
    const rt::Ref<FarsiInputCorrection> corrector = numberBoxes_.value(box).lock();
    rt::TextField* copy = corrector ? corrector->displayField() : nullptr;
    if (copy) copy->setText(UnicodeStatic::arabicNumber(copy->text()));
}

RT_REGISTER_CLASS(PopFieldInterface, "popForm.PopFieldInterface", "rt.display.MovieClip")
