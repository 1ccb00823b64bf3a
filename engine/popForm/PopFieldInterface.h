#pragma once
// What every field widget of a pop-up form offers the content layout: its title (the key of its
// value in the result), its current value, and a way to show a new value.
#include <QHash>

#include "runtime/core/Value.h"
#include "runtime/display/MovieClip.h"
#include "runtime/text/TextField.h"

class FarsiInputCorrection;
namespace rt {
class Event;
}

class PopFieldInterface : public rt::MovieClip {
    RT_OBJECT("popForm::PopFieldInterface")
public:
    PopFieldInterface() = default;
    explicit PopFieldInterface(const rt::Symbol* art) : rt::MovieClip(art) {}

    virtual void update(const rt::Value& value) {}
    virtual QString title() const { return QStringLiteral(""); }
    virtual rt::Value data() const { return rt::Value::null(); }

    /// The background goes to and stops at that frame (one frame per colour).
    void changeColor(uint32_t frame);

    /// The background "back_mc", one frame per colour.
    rt::Ref<rt::MovieClip> backMC;
    /// The caption: the field "tag_txt" inside the clip "tag_txt".
    rt::Ref<rt::TextField> tagTF;

protected:
    /// Shows the layout of the writing direction, the background in its colour and the caption,
    /// shaped for Persian, as a picture when asked.
    void layOutFrame(uint32_t frameForDirection, uint32_t fieldColorFrame, const QString& tagName, bool isArabic,
                     bool snapshot);
    /// Makes a box of a date or a time typable: the number keyboard, digits written back as plain
    /// decimal text (what the value is read from). A placeholder shows greyed while the box is
    /// empty. A Persian box shows its number in Persian digits, as its readers expect.
    void numberBox(rt::TextField* box, bool isArabic, bool placeholder);

private:
    void showPersianDigits(rt::Event& event);
    void showPersianDigitsOf(const rt::TextField* box);

    /// The input corrector of each Persian number box, whose display copy shows the digits.
    QHash<const rt::TextField*, rt::WeakRef<FarsiInputCorrection>> numberBoxes_;
};
