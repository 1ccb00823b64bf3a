/*
 * Fills a live text field in one of several ways and can then hide it behind a bitmap drawn from
 * its parent. A fill refuses a field without a parent, removes the earlier picture, makes the
 * field visible, sets the text, fits the size and records the measurements; the picture comes
 * last, because it must show the finished layout. The lastInfo_ members are static and shared by
 * every field, so a caller must read them before the next fill. Single pictures are found again by
 * name, while multi-line areas leave theirs to CaptueBitmap.
 */
#include "Tolvar/TextPutter.h"

#include <algorithm>
#include <cmath>

#include "Tolvar/CaptueBitmap.h"
#include "Tolvar/Obj.h"
#include "Tolvar/Unicode.h"
#include "Tolvar/UnicodeStatic.h"
#include "Tolvar/com/quorvapp/StringFunctions.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Matrix.h"
#include "runtime/display/MovieClip.h"
#include "runtime/events/Event.h"
#include "runtime/system/Log.h"
#include "runtime/text/TextField.h"
#include "runtime/text/TextFormat.h"

using rt::Bitmap;
using rt::BitmapData;
using rt::make;
using rt::Ref;
using rt::TextField;

uint32_t TextPutter::lastInfo_numLines = 0;
double TextPutter::lastInfo_textWidth = 0;
double TextPutter::lastInfo_textHeidth = 0;
double TextPutter::lastInfo_realTextHeight = 0;
double TextPutter::defaultResolution = 2;
QString TextPutter::mustRemove = QStringLiteral("removeThis");

namespace {

// NaN fails the comparison too and so gets the default.
double resolutionOf(double r) { return r > 0 ? r : TextPutter::defaultResolution; }

// Fractions are cut off, so 2.9 gives 2; anything below 1, a negative size or NaN gives 1, which
// keeps such values out of the unsigned conversion.
uint32_t pixels(double v) { return v >= 1 ? uint32_t(v) : 1; }

// The listener captures nothing and finds the bitmap through the event, so it holds no reference
// to it.
void freeWhenOffStage(Bitmap& bitmap) {
    bitmap.addEventListener(rt::Event::REMOVED_FROM_STAGE, [](rt::Event& e) { TextPutter::disposeThisBitmap(e); });
}

}  // namespace

TextPutter::TextPutter(rt::MovieClip* clip) : target(clip) {
    if (clip) txt = Obj::findThisClass<TextField>(clip, false);
}

// A null field is refused like one without a parent. Fillers must return on false, since
// removeSnapshot and takeSnapshot use the parent unchecked.
bool TextPutter::hasParent(const TextField* field, const char* filler) {
    if (field && field->parent()) return true;
    rt::Log::write(QStringLiteral("TextPutter.%1: the field has no parent").arg(QLatin1String(filler)));
    return false;
}

// Call it once the text is set. It leaves lastInfo_realTextHeight alone, so after other fills that
// member still holds the value of the last onTextArea.
void TextPutter::record(const TextField* field) {
    lastInfo_numLines = uint32_t(field->numLines());
    lastInfo_textWidth = field->textWidth();
    lastInfo_textHeidth = field->textHeight();
}

// The search goes by parent and name, not by field, so fields under one parent share a single
// picture.
void TextPutter::removeSnapshot(TextField* field) {
    if (rt::DisplayObject* old = field->parent()->getChildByName(mustRemove)) Obj::remove(old);
}

// With r = 2, a field at x 10 and 100 wide gives 220 pixels, shown at scale 0.5 as 110 units from
// the parent's origin, so the picture lies exactly over what it was drawn from. Siblings within
// that area are drawn too.
void TextPutter::takeSnapshot(TextField* field, double resolution) {
    const double r = resolutionOf(resolution);
    rt::DisplayObjectContainer* parent = field->parent();
    // Everything in the parent from its origin to the field's lower right corner.
    auto data = make<BitmapData>(pixels(r * (field->x() + field->width())), pixels(r * (field->y() + field->height())),
                                 true, 0);
    rt::Matrix m;
    m.scale(r, r);
    data->draw(parent, m, std::nullopt, QString(), std::nullopt, true);
    auto bitmap = make<Bitmap>(data.get(), QStringLiteral("auto"), true);
    // Hidden only after the draw, or the text would be absent from the picture.
    field->setVisible(false);
    bitmap->setScaleX(1 / r);
    bitmap->setScaleY(1 / r);
    bitmap->setName(mustRemove);
    parent->addChild(bitmap.get());
    freeWhenOffStage(*bitmap);
}

void TextPutter::disposeThisBitmap(rt::Event& e) {
    if (auto* bitmap = dynamic_cast<Bitmap*>(e.currentTarget()))
        if (BitmapData* data = bitmap->bitmapData()) data->dispose();
}

void TextPutter::OnButton(TextField* field, const QString& text, bool shape, bool snapshot, bool useCache,
                          bool persianDigits, double resolution, bool shorten) {
    if (!hasParent(field, "OnButton")) return;
    const QString given = text.isNull() ? QStringLiteral("") : text;
    field->setWordWrap(false);
    field->setMultiline(false);
    // Read before the scale is reset: a label that an earlier fill widened to 200 and scaled by
    // 0.5 measures 100 here, and that becomes its unscaled width again.
    const double visualWidth = field->width();
    field->setScaleX(1);
    field->setScaleY(1);
    field->setWidth(visualWidth);
    field->setX(0);
    field->setY(0);
    field->setVisible(true);
    removeSnapshot(field);

    // Works from unshaped text each time, so the shortened text is shaped afresh instead of being
    // cut out of shaped output.
    auto show = [&](const QString& t) {
        if (shape) field->setText(UnicodeStatic::convert(t, useCache, persianDigits));
        else field->setText(persianDigits ? UnicodeStatic::arabicNumber(t) : t);
    };
    show(given);

    if (field->textWidth() > field->width() - 5) {
        // A field narrower than 5 gets here even with empty text, hence the test before dividing.
        if (shorten && field->textWidth() > 0) {
            // An estimate from the average character width: 20 characters measuring 250 in a field
            // of 100 give 8. The result may still not fit, so the scaling below runs regardless.
            const auto n = uint32_t(std::max(0.0, field->width() / field->textWidth() * double(given.size())));
            show(StringFunctions::shorten(given, n, QStringLiteral("")));
        }
        const double oldWidth = field->width();
        const double oldHeight = field->height();
        // A field of 100 by 30 with text 190 wide becomes 200 wide at scale 0.5; its height drops
        // to 15, and y becomes 7.5 to centre it.
        field->setWidth(field->textWidth() + 10);
        const double scale = oldWidth / field->width();
        field->setScaleX(scale);
        field->setScaleY(scale);
        field->setY((oldHeight - field->height()) * 0.5);
        field->setX(0);
    }
    record(field);
    if (snapshot) takeSnapshot(field, resolution);
}

double TextPutter::onTextArea(TextField* field, const QString& text, bool shape, bool snapshot, bool useCache,
                              double resolution, bool justify, bool correctHTML, int linkColor, bool makeLinks,
                              double verticalHeight) {
    // Reset before the parent check, so that a refused call leaves no height from an earlier fill.
    lastInfo_realTextHeight = 0;
    if (!hasParent(field, "onTextArea")) return 0;
    QString t = text.isNull() ? QStringLiteral("") : text;
    if (correctHTML) {
        const rt::Value size = field->defaultTextFormat()->size;
        // Without a snapshot, closing paragraph tags become line breaks; with one, paragraph tags
        // are dropped. The size is the base for relative sizes: at 14, strong text gets 19.
        t = Unicode::htmlCorrect(t, linkColor, !snapshot, size.isNullish() ? 0 : size.toNumber());
    }
    if (makeLinks) t = StringFunctions::generateLinks(t, linkColor);
    CaptueBitmap::deleteCapturedBigText(field);
    field->setVisible(true);

    if (shape) {
        const uint32_t color = field->textColor();
        UnicodeStatic::htmlText(*field, t, useCache, true, justify);
        // Resetting the colour would override colours in the markup, so it is skipped when the
        // text has both angle brackets and "color" in either case, wherever they stand.
        const bool setsColour = t.contains(QChar(u'<')) && t.contains(QChar(u'>')) &&
                                t.toLower().contains(QStringLiteral("color"));
        if (!setsColour) field->setTextColor(color);
    } else {
        field->setText(t);
    }

    const rt::TextLineMetrics first = field->getLineMetrics(0);
    const QString shown = field->text();
    int trailingBreaks = 0;
    for (qsizetype i = shown.size() - 1; i >= 0 && shown[i] == QChar(u'\r'); --i) ++trailingBreaks;
    // Takes every line to be as high as the first: 5 lines of 18 with 2 trailing breaks give 54.
    lastInfo_realTextHeight = first.height * double(field->numLines() - trailingBreaks);
    record(field);
    field->setHeight(field->textHeight() + 20);

    // A verticalHeight forces the capture even without snapshot, because the centring moves the
    // captured bitmap and not the field.
    if (!snapshot && verticalHeight == 0) return field->textWidth();
    Ref<Bitmap> last = CaptueBitmap::captureBigTextFields(field, resolutionOf(resolution));
    if (last) freeWhenOffStage(*last);
    if (verticalHeight != 0) {
        rt::trace(QStringLiteral("• lastInfo_realTextHeight : ") + QString::number(lastInfo_realTextHeight));
        rt::trace(QStringLiteral("• VerticalAlign_verticalHeight : ") + QString::number(verticalHeight));
        // For a box of 200, text of 54 and a descent of 4, y is 69; text taller than the box gives
        // a negative y.
        if (last) last->setY((verticalHeight - lastInfo_realTextHeight) * 0.5 - first.descent);
    }
    return field->textWidth();
}

void TextPutter::onStaticArea(TextField* field, const QString& text, bool shape, bool snapshot, bool useCache,
                              double resolution, bool justify) {
    if (!hasParent(field, "onStaticArea")) return;
    // Saved before the text is set and put back afterwards, whatever setting it did to the height.
    const double height = field->height();
    removeSnapshot(field);
    field->setVisible(true);
    if (shape) UnicodeStatic::htmlText(*field, text, useCache, true, justify);
    else field->setText(text);
    field->setHeight(height);
    record(field);
    if (snapshot) takeSnapshot(field, resolution);
}

void TextPutter::OnBigField(TextField* field, const QString& text, bool shape, bool snapshot, double resolution) {
    if (!hasParent(field, "OnBigField")) return;
    // Wrapping is switched on before the text goes in, because the height taken from textHeight
    // below depends on it.
    field->setMultiline(true);
    field->setWordWrap(true);
    field->setVisible(true);
    removeSnapshot(field);
    if (shape) UnicodeStatic::htmlText(*field, text, false, true, false);
    else field->setText(text);
    field->setHeight(field->textHeight() + 20);
    record(field);
    if (snapshot) takeSnapshot(field, resolution);
}
