#pragma once
// The hidden card every note of a letter is drawn with: date, writer and text side by side on a
// white card as tall as its tallest field. Notes are drawn into bitmaps one after another with the
// one card, never shown as live clips.
#include "runtime/display/MovieClip.h"

namespace rt {
class BitmapData;
class TextField;
}  // namespace rt

class YaddashtText : public rt::MovieClip {
    RT_OBJECT("delmora.pages::YaddashtText")
public:
    YaddashtText();
    explicit YaddashtText(const rt::Symbol* art);

    /// Widens the card to a page width; each field takes a third of the extra width.
    void setUp0(double width);
    /// The note record (CreateDateTime, CreaterName, Text) drawn on a white card.
    rt::Ref<rt::BitmapData> setUp(const rt::Value& note);
    /// A note's date as the card writes it: Solar Hijri year/month/day hours:minutes in Persian
    /// digits, numbers without leading zeros; the empty text without a date.
    static QString dateText(const rt::Value& date);

    rt::Ref<rt::TextField> dateTF;
    rt::Ref<rt::TextField> senderTF;
    rt::Ref<rt::TextField> contentTF;
    rt::Ref<rt::MovieClip> backMC;
    rt::Ref<rt::MovieClip> back2MC;
    double deltaW = 0;
};
