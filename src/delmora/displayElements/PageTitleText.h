#pragma once
// The page title in the top bar: a label that cuts every title to about 50 characters at a word
// boundary before showing it. The shape flag is passed on; the label's own defaults apply to the
// rest.
#include "appManager/displayContentElemets/TitleText.h"

class PageTitleText : public TitleText {
    RT_OBJECT("PageTitleText")
public:
    static constexpr uint32_t maxTitleLength = 50;

    PageTitleText();
    explicit PageTitleText(const rt::Symbol* art);

    void setUp(const QString& text, bool arabicText = true, bool splitIfToLong = false, uint32_t resolution = 0,
               bool replaceByBitmap = true) override;
};
