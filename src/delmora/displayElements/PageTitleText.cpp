#include "PageTitleText.h"

#include "Tolvar/com/quorvapp/StringFunctions.h"
#include "runtime/art/Symbol.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/text/TextField.h"

PageTitleText::PageTitleText() : PageTitleText(rt::Symbol::of<PageTitleText>()) {}

PageTitleText::PageTitleText(const rt::Symbol* art) : TitleText(art) {}

void PageTitleText::setUp(const QString& text, bool arabicText, bool, uint32_t, bool) {
    TitleText::setUp(StringFunctions::shorten(text, maxTitleLength, QString()), arabicText);
}

RT_REGISTER_CLASS(PageTitleText, "PageTitleText", "appManager.displayContentElemets.TitleText")
