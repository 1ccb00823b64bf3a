#include "popForm/PopFieldInterface.h"

#include "Tolvar/Obj.h"
#include "Tolvar/TextPutter.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/text/TextField.h"

void PopFieldInterface::changeColor(uint32_t frame) {
    if (backMC) backMC->gotoAndStop(rt::Value(double(frame)));
}

void PopFieldInterface::layOutFrame(uint32_t frameForDirection, uint32_t fieldColorFrame, const QString& tagName,
                                    bool isArabic, bool snapshot) {
    gotoAndStop(rt::Value(double(frameForDirection)));
    backMC = Obj::get<rt::MovieClip>(QStringLiteral("back_mc"), this);
    if (backMC) backMC->stop();
    changeColor(fieldColorFrame);
    tagTF = nullptr;
    if (auto* holder = Obj::get<rt::MovieClip>(QStringLiteral("tag_txt"), this))
        tagTF = Obj::get<rt::TextField>(QStringLiteral("tag_txt"), holder);
    if (tagTF) TextPutter::OnButton(tagTF.get(), tagName, isArabic, snapshot, false, false, 0, false);
}

RT_REGISTER_CLASS(PopFieldInterface, "popForm.PopFieldInterface", "rt.display.MovieClip")
