#pragma once
// A one-line label of the page art: titles, names, dates, counters. It owns no text logic: it
// finds its field and hands the caller's options to TextPutter, which shapes Persian text,
// shrinks or shortens what does not fit and by default replaces the field by a sharp picture.
//
//   title->setUp(page->title);                 // shaped, shrunk to fit, shown as a picture
//   title->setUp(name, true, true);            // cut with "..." instead of shrunk
//
// The art holds one text field at the clip's origin, named "text_txt" (or the first field).
// Variants of the art library (TitleText12, newsDate, ...) only change the field's look.
#include "runtime/display/MovieClip.h"

namespace rt {
class TextField;
}

class TitleText : public rt::MovieClip {
    RT_OBJECT("appManager.displayContentElemets::TitleText")
public:
    TitleText();
    explicit TitleText(const rt::Symbol* art);

    /// Sets the width of the field, not the clip's scale; the next setUp fits the text to it.
    void setWidth(double width) override;

    /// Fills the label in one line; a text too wide is shrunk, or cut when splitIfToLong.
    virtual void setUp(const QString& text, bool arabicText = true, bool splitIfToLong = false, uint32_t resolution = 0,
               bool replaceByBitmap = true);
    /// Fills the label as a wrapped area (labels of more than one line), always as a picture.
    void setUpMultiline(const QString& text, bool shape = true, uint32_t resolution = 0);

    /// What the field shows: for Persian the shaped, visual form.
    QString text() const;
    void setText(const QString& text);
    /// The field's text colour (0xRRGGBB); a picture already taken keeps its colours.
    void color(uint32_t colorNum);

    rt::Ref<rt::TextField> test_text_txt;
    rt::Ref<rt::TextField> text_txt;
    rt::Ref<rt::TextField> title_mc;
    rt::Ref<rt::TextField> total_mc;
    /// The field the label fills.
    rt::Ref<rt::TextField> myText;
};
