#pragma once
// The hidden row of a letter list that draws one letter into a bitmap: icon, subject (bold while
// unread), sender (the receiver in the sent box), number, received date and time, and the strip
// of small icons (flag, note, deadline with its date, urgent, attachment, confidential), with a
// first-view line above the strip when the sent box asks for it. A list makes one renderer for
// its width and draws every row with it, so rows are plain bitmaps.
//
//   auto renderer = rt::make<SingleMailInterFace>(listWidth);
//   rt::Ref<rt::BitmapData> row = renderer->export_(letter);
//
// Dates and times are shown as the server writes them.
#include "runtime/display/MovieClip.h"

namespace rt {
class BitmapData;
class TextField;
}  // namespace rt
class InboxModel;

class SingleMailInterFace : public rt::MovieClip {
    RT_OBJECT("delmora.pages::SingleMailInterFace")
public:
    explicit SingleMailInterFace(double width = -1000);
    SingleMailInterFace(const rt::Symbol* art, double width);

    /// Fills every part of the row; nothing of the row drawn before survives.
    void setUp(const rt::Ref<InboxModel>& model, bool alternateBackground = false, bool unused = false);
    /// A new opaque picture of the row, filled from the model first when one is given. The caller
    /// owns it. (`export` is a word of the language.)
    rt::Ref<rt::BitmapData> export_(const rt::Ref<InboxModel>& model = nullptr, bool alternateBackground = false);

    /// The number shown for a letter: its number as given, or its id and the tracking label.
    static QString letterNumber(const InboxModel& model);
    /// Whether rows show their first-view line (the sent boxes).
    static inline bool showFirstViewDate = false;

    rt::Ref<rt::MovieClip> backMC, bottomIconsMC, firstViewMC, iconMC;
    rt::Ref<rt::TextField> firstViewTF, letterNumTF, dateTF, timeTF, nameTF, titleTF, titleUnReadTF, dateTF2;
    rt::Ref<rt::MovieClip> deadLineMC, noteMC, typeMC, flagMC, hasAttachMC, isUrjanMC, isSecretMC;
    double W = 0;
    double bottoIconY0 = 0;
};
