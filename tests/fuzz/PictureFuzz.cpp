// Pictures as a Loader decodes them (JPEG, PNG, GIF), then drawn into a second bitmap.
#include "FuzzTarget.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Loader.h"
#include "runtime/display/LoaderInfo.h"
#include "runtime/time/Clock.h"

DELMORA_FUZZ_TARGET(picture) {
    auto loader = rt::make<rt::Loader>();
    loader->loadBytes(input);
    rt::Clock::advance(1);
    if (auto* bitmap = dynamic_cast<rt::Bitmap*>(loader->contentLoaderInfo()->content())) {
        rt::BitmapData* pixels = bitmap->bitmapData();
        if (pixels && pixels->width() <= 256 && pixels->height() <= 256) {
            auto copy = rt::make<rt::BitmapData>(pixels->width(), pixels->height(), true, 0);
            copy->draw(bitmap);
        }
    }
    loader->unload();
}
