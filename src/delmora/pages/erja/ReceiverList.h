#pragma once
// The receivers of the pop-up referral form as one scrolling text: a bullet and the name of each,
// under it its referral text (or a word saying it is drawn), a blank line between receivers.
//
// Art: "erja_txt", a clip holding the multi-line field "text_txt"; the text scrolls inside the
// clip's bounds.
#include "runtime/display/MovieClip.h"

namespace rt {
class TextField;
class Vector;
}  // namespace rt
class ScrollQV;

class ReceiverList : public rt::MovieClip {
    RT_OBJECT("delmora.pages.erja::ReceiverList")
public:
    ReceiverList();
    explicit ReceiverList(const rt::Symbol* art);
    ~ReceiverList() override;

    void setUp(const rt::Ref<rt::Vector>& receivers);
    /// The text as the field takes it, colour mark-up included.
    static QString textOf(const rt::Vector* receivers);
    /// The text in colour mark-up, its line breaks turned into spaces; the colour is hexadecimal
    /// digits without leading zeros.
    static QString colorHTML(QString text, const QString& color = QStringLiteral("F46E31"));

    rt::Ref<rt::MovieClip> myScrollArea;
    rt::Ref<rt::TextField> myText;
    rt::Ref<ScrollQV> scrollQV;
};
