/*
 * Runs the small window through static calls and fits it to its content. popUp first undoes the
 * shift and stretch of the last opening, then lets popUp2 place the content, and only then
 * measures the column. If the content is taller than the column's height0, the window moves up,
 * the picture holder moves down by the same amount, and the backing and the column grow.
 */
#include "PopMenu2.h"

#include <algorithm>

#include "PopMenu1.h"
#include "Tolvar/Obj.h"
#include "Tones.h"
#include "popForm/PopMenuContenDisplay.h"
#include "runtime/art/Symbol.h"
#include "runtime/lang/MathUtil.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"

rt::WeakRef<PopMenu2> PopMenu2::ME2;
rt::WeakRef<rt::MovieClip> PopMenu2::fadeAreaMC;
rt::WeakRef<rt::MovieClip> PopMenu2::fakeBack;

namespace {
rt::MovieClip* firstClipNamed(const QString& name, const rt::DisplayObjectContainer* container) {
    // Matches that are not movie clips, or are the container itself, are passed over.
    for (const auto& found : Obj::getAllChilds(name, container))
        if (auto* clip = dynamic_cast<rt::MovieClip*>(found.get()); clip && clip != container) return clip;
    return nullptr;
}
}  // namespace

PopMenu2::PopMenu2() : PopMenu2(rt::Symbol::of<PopMenu2>()) {}

PopMenu2::PopMenu2(const rt::Symbol* art) : PopMenu(art) {
    auto* back = firstClipNamed(QStringLiteral("popfakeBack_mc"), this);
    fakeBack = back;
    // Measured once, before any stretching, so each later stretch starts from the art's own
    // height. A height of 0 turns stretching off.
    if (back) fakeBackHeight_ = back->height();
    auto* holder = firstClipNamed(QStringLiteral("fadeItems_mc"), this);
    if (holder) holder->removeChildren();
    fadeAreaMC = holder;
    ME2 = this;
}

void PopMenu2::popUp(const QString& title, const rt::Ref<PopMenuTypes>& type, const rt::Ref<PopMenuContent>& content,
                     uint32_t autoCloseMs, OnButton onButton) {
    const rt::Ref<PopMenu2> window = ME2.lock();
    if (!window) {
        rt::Log::write(QStringLiteral("PopMenu2: the small window is not in the art"));
        return;
    }
    const rt::Ref<rt::MovieClip> holder = fadeAreaMC.lock();
    const rt::Ref<rt::MovieClip> back = fakeBack.lock();
    PopMenuContenDisplay* column = window->myContent.get();
    // These resets must come before the content is measured, and a short content gets no shift
    // later, so without them it would keep the last one's.
    window->setY(0);
    if (holder) holder->setY(0);
    if (column) column->localHeight(0);
    if (back) back->setScaleY(1);

    rt::trace(QStringLiteral("POP 2 MENU OPENED ") + rt::Value::numberToString(rt::Math::random()));
    const bool wasOpen = window->show;
    window->popUp2(title, type, content, autoCloseMs, std::move(onButton));
    // The state from before popUp2 is passed on, so a window that was already open keeps its
    // picture.
    PopMenu1::showBackground(holder.get(), wasOpen);

    // Takes the larger of the two heights, so neither measure alone can understate the content.
    const double laidOut = column ? std::max(column->height(), column->placedHeight()) : 0;
    if (column && laidOut > column->height0) {
        // With height0 = 600 and 800 laid out, d is 100: the window goes to -100, the holder to
        // 100, and the backing gains 200. With 1400 laid out, half the excess is 400, which is cut
        // to 265.
        const double d = std::clamp((laidOut - column->height0) / 2, 0.0, maxShift);
        window->setY(-d);
        if (holder) holder->setY(d);  // the picture of the screen stays where the screen is
        if (back && window->fakeBackHeight_ > 0) back->setHeight(window->fakeBackHeight_ + 2 * d);
        // The column shows all of the content that fits the screen, not only half of what the
        // content added: a form's buttons at its end no longer hide under the window's edge.
        window->growColumn(d);
    }
    Tones::pop2Tone();
}

void PopMenu2::close() {
    if (const rt::Ref<PopMenu2> window = ME2.lock()) window->PopMenu::close();
}

bool PopMenu2::isOpen() {
    const rt::Ref<PopMenu2> window = ME2.lock();
    return window && window->show;
}

PopMenuDispatcher* PopMenu2::popDispatcher() {
    const rt::Ref<PopMenu2> window = ME2.lock();
    return window ? window->PopMenu::popDispatcher.get() : nullptr;
}

RT_REGISTER_CLASS(PopMenu2, "PopMenu2", "popForm.PopMenu")
