/*
 * Fits a page title between the buttons of the bar it sits in. setUp keeps the whole text and
 * calls fit, which asks room() for the free width, cuts the text first by length and then by drawn
 * width, and hands the result to the base label. When the menu comes or goes, menuChanged fits
 * again from the kept text, so a title cut earlier can grow back, but only if the room has
 * changed.
 */
#include "PageTitleText.h"

#include <algorithm>

#include "Tolvar/UnicodeStatic.h"
#include "Tolvar/com/quorvapp/StringFunctions.h"
#include "appManager/event/MenuEvent.h"
#include "appManager/mains/App.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/Sprite.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/text/TextField.h"

namespace {

const QString kEllipsis = QStringLiteral("...");

// Widens [left, right] no further than the buttons around `middle` allow: every shown button
// under `node`, in the bar's coordinates.
void narrowByButtons(rt::DisplayObject* node, rt::DisplayObjectContainer* bar, const rt::DisplayObject* title,
                     double middle, double& left, double& right) {
    // Hidden branches and the title itself take no room, and a button is measured whole without
    // looking at its children. With middle 300, a button from 40 to 90 raises left to 90 and one
    // from 520 to 560 lowers right to 520; a button lying across the middle changes neither.
    if (!node->visible() || node == title) return;
    if (auto* sprite = dynamic_cast<rt::Sprite*>(node); sprite && sprite->buttonMode()) {
        const rt::Rectangle r = node->getBounds(bar);
        if (r.width <= 0) return;
        if (r.x + r.width <= middle) left = std::max(left, r.x + r.width);
        else if (r.x >= middle) right = std::min(right, r.x);
        return;
    }
    if (auto* container = dynamic_cast<rt::DisplayObjectContainer*>(node))
        for (int i = 0; i < container->numChildren(); ++i)
            narrowByButtons(container->getChildAt(i), bar, title, middle, left, right);
}

}  // namespace

PageTitleText::PageTitleText() : PageTitleText(rt::Symbol::of<PageTitleText>()) {}

PageTitleText::PageTitleText(const rt::Symbol* art) : TitleText(art) {
    if (myText) fullWidth_ = myText->width();
}

void PageTitleText::setUp(const QString& text, bool arabicText, bool, uint32_t, bool) {
    given_ = text;
    arabic_ = arabicText;
    // The bar's menu arrives with or after its page's title: the room is looked at again then.
    if (!listening_ && App::ME) {
        App::ME->addEventListener(MenuEvent::MENU_READY, this, &PageTitleText::menuChanged, false, 0, true);
        App::ME->addEventListener(MenuEvent::MENU_DELETED, this, &PageTitleText::menuChanged, false, 0, true);
        listening_ = true;
    }
    fit();
}

void PageTitleText::menuChanged() {
    if (room() != fittedRoom_) fit();
}

// The nearer side decides, since the title stays centred. With start 100 and full width 400 the
// middle is 300; buttons ending at 180 and starting at 480 leave 120 and 180, so the room is 2 *
// (120 - 8) = 224.
double PageTitleText::room() const {
    rt::DisplayObjectContainer* bar = parent() ? parent()->parent() : nullptr;
    if (!bar || !myText) return fullWidth_;
    const double start = bar->globalToLocal(localToGlobal(rt::Point(0, 0))).x;
    const double middle = start + fullWidth_ / 2;
    double left = start, right = start + fullWidth_;
    for (int i = 0; i < bar->numChildren(); ++i) narrowByButtons(bar->getChildAt(i), bar, this, middle, left, right);
    return std::max(0.0, 2 * (std::min(middle - left, right - middle) - buttonGap));
}

void PageTitleText::fit() {
    fittedRoom_ = room();
    const QString cut = StringFunctions::shorten(given_, maxTitleLength, QString());
    TitleText::setUp(cutTo(cut, fittedRoom_), arabic_);
}

QString PageTitleText::cutTo(const QString& text, double width) const {
    if (!myText || text.isEmpty()) return text;
    // Measured on the field itself at its full width, as the title is drawn.
    rt::TextField& field = *myText;
    // Measuring overwrites the field's text, scale and width. Only the width is put back at the
    // end; fit writes the final text right after.
    const double fieldWidth = field.width();
    field.setScaleX(1);
    field.setWidth(fullWidth_);
    auto widthOf = [&](const QString& candidate) {
        field.setText(arabic_ ? UnicodeStatic::convert(candidate, true, false) : candidate);
        return field.textWidth();
    };
    QString result = text;
    if (widthOf(text) > width) {
        // The longest start that fits with the ellipsis; the widths grow with the length.
        qsizetype low = 0, high = text.size() - 1;
        // mid rounds up so that low = mid always advances; rounded down, low 3 and high 4 would
        // loop forever. If not even one character fits, low stays 0 and the result is the ellipsis
        // alone.
        while (low < high) {
            const qsizetype mid = (low + high + 1) / 2;
            if (widthOf(text.left(mid).trimmed() + kEllipsis) <= width) low = mid;
            else high = mid - 1;
        }
        result = text.left(low).trimmed() + kEllipsis;
    }
    field.setWidth(fieldWidth);
    return result;
}

RT_REGISTER_CLASS(PageTitleText, "PageTitleText", "appManager.displayContentElemets.TitleText")
