/*
 * Turns a strip of buttons into a flat picture: draw writes the translated labels into the art and
 * renders it, and picture wraps a drawing in a smoothed bitmap.
 */
#include "delmora/pages/SwipeStripArt.h"

#include <cmath>

#include "Lang.h"
#include "Obj.h"
#include "TextPutter.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/MovieClip.h"
#include "runtime/text/TextField.h"

rt::Ref<rt::BitmapData> SwipeStripArt::draw(rt::MovieClip* strip, std::initializer_list<std::pair<const char*, const char*>> labels) {
    for (const auto& [clipName, key] : labels) {
        auto* label = Obj::get<rt::MovieClip>(QString::fromLatin1(clipName), strip);
        // The text field sits inside a clip of the same name; if a link of this chain is missing,
        // that label is skipped.
        auto* holder = label ? Obj::get<rt::MovieClip>(QStringLiteral("label_txt"), label) : nullptr;
        if (auto* field = holder ? Obj::get<rt::TextField>(QStringLiteral("label_txt"), holder) : nullptr)
            TextPutter::OnButton(field, Lang::t(QString::fromLatin1(key)), true);
    }
    // Measured after the labels are written, in case they change the size.
    auto drawing = rt::make<rt::BitmapData>(std::floor(strip->width()), std::floor(strip->height()), false, 0xFFFFFF);
    drawing->draw(strip);
    return drawing;
}

rt::Ref<rt::Bitmap> SwipeStripArt::picture(rt::BitmapData* drawing) {
    auto bitmap = rt::make<rt::Bitmap>(drawing);
    bitmap->setSmoothing(true);
    return bitmap;
}
