#pragma once
// A paragraph of the page art. It finds its multi-line field and hands the caller's options to
// TextPutter::onTextArea: shaped Persian, optionally server HTML with links, optionally centred
// in its box, by default as a sharp picture. A text of three lines or more gets a kinetic
// scroller over the box W × H measured from the art; or the text can be shown by the platform's
// native text view instead.
//
//   paragraph->setUp(letter->Summary);                           // shaped picture, scrolls if long
//   paragraph->setUp(html, true, true, false, true);              // server HTML, a live field
//
// Variants of the art library (TextParag1, newsTextParag, ...) only change the field's look.
#include "runtime/display/MovieClip.h"

namespace rt {
class TextField;
}
class FarsiInputCorrection;
class ScrollQV;

class TextParag : public rt::MovieClip {
    RT_OBJECT("appManager.displayContentElemets::TextParag")
public:
    /// The box is the art's displayed size, `moreHight` taller.
    explicit TextParag(double moreHight = 0);
    explicit TextParag(const rt::Symbol* art, double moreHight = 0);

    /// The box width W.
    double width() const override;
    /// Sets the field's width and W.
    void setWidth(double width) override;
    /// H once the paragraph was ever given a scroller, otherwise the field's height.
    double height() const override;
    /// Sets the field's height and H.
    void setHeight(double height) override;

    void color(uint32_t colorNum);

    /// Fills the paragraph; see the header comment. The fourth flag is not read. With
    /// `knownAsHTML` no picture is taken (unless the text is centred); `cache` keeps the shaped
    /// text in the persistent cache.
    void setUp(const QString& text, bool shape = true, bool justify = true, bool unused = false,
               bool knownAsHTML = false, bool useNativeText = false, bool addScroller = true,
               bool activateLinks = false, bool scrollEffect = true, bool userBitmap = true,
               bool VerticalAlign = false, bool cache = false);

    rt::Ref<rt::TextField> name_txt;
    rt::Ref<rt::TextField> test_text_txt;
    /// The paragraph field.
    rt::Ref<rt::TextField> myTextTF;
    /// Height and width of the paragraph box.
    double H = 0;
    double W = 0;
    rt::Ref<ScrollQV> scrollMC;
    rt::Ref<FarsiInputCorrection> nativeText;
};
