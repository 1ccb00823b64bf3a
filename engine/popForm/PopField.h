#pragma once
// The text widget of a pop-up form: a caption over a value box. It serves four kinds of field:
// a typed text (through the Persian input over the native editor), a clickable field, a phone
// number (cleaned when read) and a selector that steps through fixed values on each tap.
//
// Art: frames by writing direction; "back_mc" (one frame per colour), the clip "tag_txt" holding
// the caption field "tag_txt", and the value field "txt_txt".
#include <QStringList>

#include "popForm/PopFieldInterface.h"

class FarsiInputCorrection;
namespace rt {
class Event;
class Function;
class TextField;
}  // namespace rt

class PopField : public PopFieldInterface {
    RT_OBJECT("popForm::PopField")
public:
    PopField();
    explicit PopField(const rt::Symbol* art);

    /// Note: the colour frame comes before the direction frame here.
    void setUp(const QString& tagName, const QString& defaultText = QStringLiteral(""),
               const QString& keyboard = QStringLiteral("default"), bool isPassword = false, bool editable = true,
               bool isArabic = true, uint32_t numLines = 1, uint32_t fieldColorFrame = 1, uint32_t frameForDirection = 1,
               uint32_t maxChars = 0, const QStringList& radioValues = {}, bool clearInput = false,
               bool activeRadio = false, const QString& returnLable = QStringLiteral("default"),
               const rt::Ref<rt::Function>& onDone = nullptr);

    /// A text shows it (and dispatches a change); null or undefined changes nothing.
    void update(const rt::Value& value) override;
    QString title() const override { return myTitle; }
    /// The value field's text; for a phone field the cleaned number, or the raw text when it is
    /// no phone number.
    rt::Value data() const override;
    rt::TextField* textField() const { return myTXT.get(); }
    QString text() const;
    /// Sets the value field's text and dispatches a change on it.
    void setText(const QString& text);
    void colorChange(uint32_t frame) { changeColor(frame); }
    /// Brings up the soft keyboard on an editable field.
    void activateKeyBoard();
    /// Steps to the next radio value; false when the values are missing or the text was none of them.
    bool switchRadioButton(rt::Event* event = nullptr);

    bool phoneControl = false;
    bool activeRadioMode = false;
    rt::Ref<rt::TextField> myTXT;
    rt::Ref<rt::TextField> tagNameTXT;
    QString myTitle;
    QStringList radioButtonArray;
    rt::Ref<FarsiInputCorrection> nativeKeyBoard;

private:
    void dispatchChangeForMeToo(rt::Event& event);
    void onRadioTap(rt::Event& event) { switchRadioButton(&event); }
};
