#include "delmora/pages/erja/ReceiverList.h"

#include "Constants.h"
#include "Lang.h"
#include "Obj.h"
#include "ScrollQV.h"
#include "TextPutter.h"
#include "runtime/art/Symbol.h"
#include "runtime/core/Array.h"
#include "runtime/events/Parts.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/text/HtmlText.h"
#include "runtime/text/TextField.h"
#include "webService/types/LetterReceiverModel.h"

ReceiverList::ReceiverList() : ReceiverList(rt::Symbol::of<ReceiverList>()) {}

ReceiverList::ReceiverList(const rt::Symbol* art) : rt::MovieClip(art) {
    myScrollArea = Obj::get<rt::MovieClip>(QStringLiteral("erja_txt"), this);
    if (!myScrollArea) return;
    myText = Obj::get<rt::TextField>(QStringLiteral("text_txt"), myScrollArea.get());
    if (!myText) return;
    const rt::Rectangle window = myScrollArea->getBounds(myScrollArea.get());
    auto holder = rt::make<rt::MovieClip>();
    holder->addChild(myText.get());
    myScrollArea->addChild(holder.get());
    scrollQV = rt::makePart<ScrollQV>(this, holder.get(), window, std::nullopt, true, false, true, false, false, 0);
}

ReceiverList::~ReceiverList() = default;

QString ReceiverList::colorHTML(QString text, const QString& color) {
    text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    return QStringLiteral("[[FONT COLOR=\"#") + color + QStringLiteral("\"]]") + text + QStringLiteral("[[/FONT]]");
}

namespace {

// A name or a referral text as the field is to show it: its "<", ">" and "&" as entities and
// its square brackets as character references, so that none of them reads as mark-up, ours or
// the field's.
QString asText(const QString& text) {
    return rt::HtmlText::escape(text).replace(QLatin1Char('['), QStringLiteral("&#91;")).replace(QLatin1Char(']'), QStringLiteral("&#93;"));
}

}  // namespace

QString ReceiverList::textOf(const rt::Vector* receivers) {
    const QString green = QString::number(Constants::color_burned_green, 16).toUpper();
    const QString blue = QString::number(Constants::color_burned_blue, 16).toUpper();
    QString out;
    if (receivers)
        for (const rt::Value& v : receivers->items()) {
            auto* r = v.as<LetterReceiverModel>();
            if (!r) continue;
            out += QStringLiteral("• ") + asText(r->ContactName) + QStringLiteral(": ");
            const bool typed = r->PenTypeKind == Constants::pen_none;
            if (!typed || !r->ReferText.isNull())
                out += QStringLiteral("\n   ") + colorHTML(Lang::t(QStringLiteral("refer_text")), green) +
                       colorHTML(typed ? asText(r->ReferText) : Lang::t(QStringLiteral("refer_image")), blue);
            out += QStringLiteral("\n\n");
        }
    return out.isEmpty() ? Lang::t(QStringLiteral("refer_no_refer_yet")) : out;
}

void ReceiverList::setUp(const rt::Ref<rt::Vector>& receivers) {
    if (!myText) return;
    // The colour mark-up goes in with angle brackets: the filler keeps the colours only of
    // mark-up it can read as such, and otherwise paints the whole text in the field's colour.
    QString text = textOf(receivers.get());
    text.replace(QStringLiteral("[["), QStringLiteral("<")).replace(QStringLiteral("]]"), QStringLiteral(">"));
    TextPutter::onTextArea(myText.get(), text, true, true, false, 0, false, false, -1, false, 0);
}

RT_REGISTER_CLASS(ReceiverList, "delmora.pages.erja.ReceiverList", "rt.display.MovieClip")
