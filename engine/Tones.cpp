/*
 * Registers the entries of the page "sounds" once, under ids counted from baseId, and plays them
 * by that id.
 */
#include "Tones.h"

#include "Tolvar/soundPlayer/SoundPlayer.h"
#include "contents/Contents.h"
#include "contents/ImageData.h"
#include "contents/PageData.h"
#include "runtime/core/Array.h"

rt::Ref<PageData> Tones::toneData;

void Tones::setUp() {
    // A page that was not found leaves toneData null, so the next call tries again.
    if (toneData) return;
    toneData = Contents::getPage(QStringLiteral("sounds"));
    if (!toneData || !toneData->images) return;
    totalTones = uint32_t(toneData->images->length());
    // Entry 2 gets id 1002 with the starting baseId; a skipped entry still uses up its number.
    for (uint32_t i = 0; i < totalTones; ++i)
        if (const auto* image = toneData->images->at(int(i)).as<ImageData>())
            SoundPlayer::addSound(image->targURL, baseId + i, false, 1, INFINITY, true);
}

void Tones::playTone(uint32_t index) {
    setUp();
    SoundPlayer::play(baseId + index, true, true, 0, false, 0);
}
