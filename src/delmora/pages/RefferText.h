#pragma once
// The hidden clip the older referral panel draws each referral with: row number, date and time
// on two lines, the two names and the text, or a pen icon for a referral drawn with the pen.
#include "runtime/display/MovieClip.h"

namespace rt {
class BitmapData;
class TextField;
}  // namespace rt
class LetterReferDetailModel;

class RefferText : public rt::MovieClip {
    RT_OBJECT("delmora.pages::RefferText")
public:
    RefferText();
    explicit RefferText(const rt::Symbol* art);

    /// The referral drawn on white. The clip is stretched to `rowWidth` on the first call only.
    rt::Ref<rt::BitmapData> setUp(const LetterReferDetailModel& referral, double rowWidth);
    static bool hasImage(const LetterReferDetailModel& referral);
    /// The drawing's address on the server the user signed in to.
    static QString getImage(const LetterReferDetailModel& referral);

    rt::Ref<rt::MovieClip> penIconMC;
    rt::Ref<rt::MovieClip> dateContainerMC;
    rt::Ref<rt::TextField> dateTF;
    rt::Ref<rt::TextField> senderTF;
    rt::Ref<rt::TextField> receiverTF;
    rt::Ref<rt::TextField> rowTF;
    rt::Ref<rt::TextField> contentTF;
    rt::Ref<rt::MovieClip> back1MC;
    double minHeight = 0;
    double defaultWidth = 0;
    bool resized = false;
};
