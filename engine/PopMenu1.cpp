/*
 * Opens, closes and queries one shared window through static calls that reach it by weak
 * reference. The constructor registers the window and its picture holder, so it must run before
 * popUp can show anything; without a window popUp logs and returns, and the other calls do nothing
 * or report closed. An opening resets the column height, hands the content to popUp2, grows the
 * column and then sets the screen picture.
 */
#include "PopMenu1.h"

#include "Capture.h"
#include "Tolvar/Obj.h"
#include "Tolvar/stageManager/StageManager.h"
#include "Tones.h"
#include "popForm/PopMenuContenDisplay.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/lang/MathUtil.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"

rt::WeakRef<PopMenu1> PopMenu1::ME1;
rt::WeakRef<rt::MovieClip> PopMenu1::fadeAreaMC;

PopMenu1::PopMenu1() : PopMenu1(rt::Symbol::of<PopMenu1>()) {}

PopMenu1::PopMenu1(const rt::Symbol* art) : PopMenu(art) {
    auto* holder = Obj::get<rt::MovieClip>(QStringLiteral("fadeItems_mc"), this);
    // Emptied so that the single child showBackground looks for is the bitmap it added itself.
    if (holder) holder->removeChildren();
    fadeAreaMC = holder;
    ME1 = this;
}

void PopMenu1::popUp(const QString& title, const rt::Ref<PopMenuTypes>& type, const rt::Ref<PopMenuContent>& content,
                     uint32_t autoCloseMs, OnButton onButton) {
    rt::trace(QStringLiteral("POP 1 MENU OPENED ") + rt::Value::numberToString(rt::Math::random()));
    const rt::Ref<PopMenu1> window = ME1.lock();
    if (!window) {
        rt::Log::write(QStringLiteral("PopMenu1: the large window is not in the art"));
        return;
    }
    if (window->myContent) window->myContent->localHeight(0);
    // Read before popUp2, while it still tells a fresh opening from a change of content.
    const bool wasOpen = window->show;
    window->popUp2(title, type, content, autoCloseMs, std::move(onButton));
    window->growColumn();
    showBackground(fadeAreaMC.lock().get(), wasOpen);
    Tones::pop1Tone();
}

void PopMenu1::showBackground(rt::MovieClip* holder, bool wasOpen) {
    if (!holder) return;
    rt::Ref<rt::Bitmap> picture(holder->numChildren() == 1 ? dynamic_cast<rt::Bitmap*>(holder->getChildAt(0)) : nullptr);
    if (wasOpen && picture) return;
    // The picture of the last opening is drawn over when the screen kept its size.
    rt::BitmapData* last = picture ? picture->bitmapData() : nullptr;
    const rt::Ref<rt::BitmapData> screen = Capture::fadeStage(last);
    // Getting the same pixels back means they were redrawn in place and the bitmap in the holder
    // already shows them; other pixels need a new bitmap.
    if (!screen || screen.get() != last) {
        holder->removeChildren();
        if (!screen) return;  // nothing to show before the stage was measured
        picture = rt::make<rt::Bitmap>(screen.get(), QStringLiteral("auto"), false);
        holder->addChild(picture.get());
    }
    // Centres the picture on the holder's origin, so one 800 wide starts at x = -400.
    picture->setX(-picture->width() / 2);
    picture->setY(-StageManager::stageDelta().height / 2);
}

void PopMenu1::close() {
    // The base class must be named, because the static close hides its close.
    if (const rt::Ref<PopMenu1> window = ME1.lock()) window->PopMenu::close();
}

bool PopMenu1::isOpen() {
    const rt::Ref<PopMenu1> window = ME1.lock();
    return window && window->show;
}

PopMenuDispatcher* PopMenu1::popDispatcher() {
    const rt::Ref<PopMenu1> window = ME1.lock();
    // The raw pointer does not keep the dispatcher alive, and it is null without a window.
    return window ? window->PopMenu::popDispatcher.get() : nullptr;
}

RT_REGISTER_CLASS(PopMenu1, "PopMenu1", "popForm.PopMenu")
