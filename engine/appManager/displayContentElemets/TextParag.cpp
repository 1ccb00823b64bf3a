/*
 * Fills one text field through TextPutter, or through FarsiInputCorrection for native text, and
 * adds a ScrollQV when the result is long. The constructor measures the box and finds the field.
 * Each setUp then unloads the previous native text and scroller before it writes, and the size
 * setters change the box without laying the text out again, so they belong before setUp.
 */
#include "appManager/displayContentElemets/TextParag.h"

#include "Tolvar/FarsiInputCorrection.h"
#include "Tolvar/Obj.h"
#include "Tolvar/ScrollQV.h"
#include "Tolvar/TextPutter.h"
#include "Tolvar/UnicodeStatic.h"
#include "runtime/art/ArtLibrary.h"
#include "runtime/art/Symbol.h"
#include "runtime/events/Event.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"
#include "runtime/text/TextField.h"

TextParag::TextParag(double moreHight) : TextParag(rt::Symbol::of<TextParag>(), moreHight) {}

TextParag::TextParag(const rt::Symbol* art, double moreHight) : rt::MovieClip(art) {
    // The base class measures the art here, because the overridden height() and width() answer
    // from the field and from W.
    H = rt::MovieClip::height() + moreHight;
    W = rt::MovieClip::width();
    name_txt = Obj::get<rt::TextField>(QStringLiteral("name_txt"), this);
    test_text_txt = Obj::get<rt::TextField>(QStringLiteral("test_text_txt"), this);
    myTextTF = Obj::findThisClass<rt::TextField>(this);
    if (!myTextTF) {
        rt::Log::write(QStringLiteral("TextParag: the art of %1 holds no text field").arg(rt::ArtLibrary::classNameOf(this)));
        return;
    }
    myTextTF->setMultiline(true);
}

double TextParag::width() const { return W; }

void TextParag::setWidth(double width) {
    if (myTextTF) myTextTF->setWidth(width);
    W = width;
}

double TextParag::height() const {
    // scrollMC is never reset to null, so after one long text the box height is reported even for
    // a short one.
    if (scrollMC || !myTextTF) return H;
    return myTextTF->height();
}

void TextParag::setHeight(double height) {
    if (myTextTF) myTextTF->setHeight(height);
    H = height;
}

void TextParag::color(uint32_t colorNum) {
    if (myTextTF) myTextTF->setTextColor(colorNum);
}

void TextParag::setUp(const QString& text, bool shape, bool justify, bool, bool knownAsHTML, bool useNativeText,
                      bool addScroller, bool activateLinks, bool scrollEffect, bool userBitmap, bool VerticalAlign,
                      bool cache) {
    // Whatever runs for the paragraph's removal (a fade on it) ends before the new text.
    dispatchEvent(rt::make<rt::Event>(rt::Event::REMOVED_FROM_STAGE, false, false));

    if (nativeText) nativeText->unLoad();
    if (scrollMC) scrollMC->unLoad();
    if (!myTextTF) return;

    // The native route ends here: the text gets no TextPutter shaping, picture or scroller, and
    // the remaining options have no effect.
    if (useNativeText) {
        myTextTF->setText(UnicodeStatic::KaafYe(text));
        rt::trace(QStringLiteral("myTextTF.text : ") + myTextTF->text());
        nativeText = FarsiInputCorrection::setUp(myTextTF.get(), QString(), true, true, false, true, false, true,
                                                 QStringLiteral("default"), nullptr);
        rt::trace(QStringLiteral("Farsi input created for this text to make it native"));
        return;
    }

    // A height of H centres the text in the box, and 0 leaves it at the top.
    TextPutter::onTextArea(myTextTF.get(), text, shape, userBitmap && !knownAsHTML, cache, 0, justify, knownAsHTML, -1,
                           activateLinks, VerticalAlign ? H : 0);

    // lastInfo_numLines is shared by all users of TextPutter, so it must be read before another
    // text is laid out. Two lines get no scroller, three do.
    if (addScroller && TextPutter::lastInfo_numLines >= 3) {
        // The window is W x H at the clip's current position. The content height comes from the
        // base class, since the filled text may be taller than H.
        scrollMC = rt::make<ScrollQV>(this, rt::Rectangle(x(), y(), W, H),
                                      rt::Rectangle(0, 0, W, rt::MovieClip::height()), false, false, scrollEffect,
                                      false, false, 0);
    }
}

RT_REGISTER_CLASS(TextParag, "appManager.displayContentElemets.TextParag", "rt.display.MovieClip")
