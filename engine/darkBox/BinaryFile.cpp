/*
 * Shows a translated hint, centred in the viewer's area, saying that the file cannot be shown. Art
 * without a `hint_txt` clip gets only the set-up of DefaultImage.
 */
#include "darkBox/BinaryFile.h"

#include "Lang.h"
#include "Tolvar/Obj.h"
#include "Tolvar/UnicodeStatic.h"
#include "runtime/art/Symbol.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/text/TextField.h"

BinaryFile::BinaryFile() : BinaryFile(rt::Symbol::of<BinaryFile>()) {}

BinaryFile::BinaryFile(const rt::Symbol* art) : DefaultImage(art) {
    hintMC = Obj::get<rt::MovieClip>(QStringLiteral("hint_txt"), this);
}

void BinaryFile::setUp(const rt::Rectangle& area) {
    DefaultImage::setUp(area);
    if (!hintMC) return;
    // Filled here, not when made: the viewer is made with the main timeline, before the texts load.
    if (auto* line = Obj::get<rt::TextField>(QStringLiteral("text_txt"), hintMC.get()))
        line->setText(UnicodeStatic::convert(Lang::t(QStringLiteral("file_cannot_be_shown"))));
    // Centred last, once the text that may change the hint's size is in: in a rect 800 wide, a
    // hint 200 wide gets x 300.
    hintMC->setX((rect.width - hintMC->width()) / 2);
    hintMC->setY((rect.height - hintMC->height()) / 2);
}

RT_REGISTER_CLASS(BinaryFile, "darkBox.BinaryFile", "darkBox.DefaultImage")
