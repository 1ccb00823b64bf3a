/*
 * Turns the clips of the art into a form field and keeps the value in the text field itself, with
 * no second copy. Whatever changes it, typing, update or a radio step, ends in a change event on
 * that inner field, which is repeated on the widget, so a form listens to the widget alone. setUp
 * must run first: until it has found the value field, reading gives "" and writing does nothing.
 */
#include "popForm/PopField.h"

#include "Tolvar/FarsiInputCorrection.h"
#include "Tolvar/Obj.h"
#include "Tolvar/PhoneNumberEditor.h"
#include "Tolvar/TextPutter.h"
#include "Tolvar/UnicodeStatic.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/events/Event.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"
#include "runtime/text/TextField.h"

namespace {
// Grows the background by the growth of the value field, keeping it centred on the field.
void growBack(rt::DisplayObject* back, double d) {
    // With d = 60 a background 50 high becomes 110 high and moves down by 30, half the growth,
    // because the field grows downwards from its top edge.
    if (!back) return;
    back->setHeight(back->height() + d);
    back->setY(back->y() + d / 2);
}
}  // namespace

PopField::PopField() : PopField(rt::Symbol::of<PopField>()) {}

PopField::PopField(const rt::Symbol* art) : PopFieldInterface(art) { stop(); }

void PopField::setUp(const QString& tagName, const QString& defaultText, const QString& keyboard, bool isPassword,
                     bool editable, bool isArabic, uint32_t numLines, uint32_t fieldColorFrame,
                     uint32_t frameForDirection, uint32_t maxChars, const QStringList& radioValues, bool clearInput,
                     bool activeRadio, const QString& returnLable, const rt::Ref<rt::Function>& onDone) {
    radioButtonArray = radioValues;
    // Zero lines means that the height follows the text, which is measured once in setUp. An
    // editable text changes later, so it gets one fixed line.
    if (editable && numLines == 0) {
        rt::trace(QStringLiteral("You cant have dynamic field size on editable texts"));
        numLines = 1;
    }
    activeRadioMode = activeRadio;
    // The direction frame comes first, since the clips looked up below belong to the frame shown.
    gotoAndStop(rt::Value(double(frameForDirection)));
    myTitle = tagName;
    backMC = Obj::get<rt::MovieClip>(QStringLiteral("back_mc"), this);
    changeColor(fieldColorFrame);
    if (auto* holder = Obj::get<rt::MovieClip>(QStringLiteral("tag_txt"), this))
        tagNameTXT = Obj::get<rt::TextField>(QStringLiteral("tag_txt"), holder);
    if (tagNameTXT) {
        tagNameTXT->setText(QString());
        TextPutter::OnButton(tagNameTXT.get(), tagName, true, false, true, false, 0, false);
    }
    myTXT = Obj::get<rt::TextField>(QStringLiteral("txt_txt"), this);
    if (!myTXT) {
        rt::Log::write(QStringLiteral("PopField: the art holds no value field \"txt_txt\""));
        return;
    }
    myTXT->addEventListener(rt::Event::CHANGE, this, &PopField::dispatchChangeForMeToo);
    myTXT->setMaxChars(int(maxChars));
    myTXT->setBorderColor(0xD92C5C);
    myTXT->setDisplayAsPassword(isPassword);
    myTXT->setSelectable(editable);
    myTXT->setMouseEnabled(editable);
    // The height for several lines is measured with sample text. For 3 lines the probe is
    // "a\na\na": the last newline is cut off, as it would open a fourth line. The background grows
    // by the same amount as the field, and the probe is cleared before the real text goes in.
    if (numLines >= 2) {
        const double h0 = myTXT->height();
        myTXT->setMultiline(true);
        myTXT->setWordWrap(true);
        QString probe;
        for (uint32_t i = 0; i < numLines; ++i) probe += QStringLiteral("a\n");
        probe.chop(1);
        myTXT->setText(probe);
        myTXT->setHeight(myTXT->textHeight() + 10);
        growBack(backMC.get(), myTXT->height() - h0);
        myTXT->setText(QString());
    } else {
        myTXT->setMultiline(false);
        myTXT->setWordWrap(false);
    }
    const QString text = defaultText.isNull() ? QStringLiteral("") : defaultText;
    myTXT->setText(text);
    if (editable) {
        // Set for editable fields only; activateKeyBoard relies on it being null otherwise.
        nativeKeyBoard = FarsiInputCorrection::setUp(myTXT.get(), keyboard, true, true, clearInput, false, true, true,
                                                     returnLable, onDone);
    } else {
        // A read-only field takes one of two looks: with zero lines it wraps and keeps its
        // background, with a fixed number of lines the background is hidden.
        if (numLines == 0) {
            myTXT->setMultiline(true);
            myTXT->setWordWrap(true);
        } else if (backMC) {
            backMC->setVisible(false);
        }
        if (isArabic) UnicodeStatic::fastUnicodeOnLines(*myTXT, text, false);
        else myTXT->setText(text);
        // Must follow the placing of the text, because textHeight measures what the field holds at
        // that moment.
        if (numLines == 0) {
            const double h0 = myTXT->height();
            myTXT->setHeight(myTXT->textHeight() + 10);
            growBack(backMC.get(), myTXT->height() - h0);
        }
    }
    // With its children closed to the mouse, a tap anywhere lands on the widget and steps the
    // value, instead of reaching the text field.
    if (activeRadio) {
        setMouseChildren(false);
        setMouseEnabled(true);
        setButtonMode(true);
        addEventListener(rt::MouseEvent::CLICK, this, &PopField::onRadioTap);
    }
}

void PopField::update(const rt::Value& value) {
    // Only null and undefined are ignored; an empty string is a value and clears the field.
    if (value.isNullish()) return;
    setText(value.toString());
}

rt::Value PopField::data() const {
    const QString raw = text();
    if (!phoneControl) return rt::Value(raw);
    const QString cleaned = PhoneNumberEditor::clearPhoneNumber(raw);
    // The cleaner reports a bad number with the text "false", not with a boolean. The raw text is
    // returned then, so the caller still sees what was typed.
    if (cleaned == QStringLiteral("false")) {
        rt::trace(QStringLiteral("This phone number is incorrect"));
        return rt::Value(raw);
    }
    return rt::Value(cleaned);
}

QString PopField::text() const { return myTXT ? myTXT->text() : QStringLiteral(""); }

void PopField::setText(const QString& text) {
    if (!myTXT) return;
    myTXT->setText(text);
    // Sent by hand so that listeners hear of a value set in code just as they hear of typing.
    myTXT->dispatchEvent(rt::make<rt::Event>(rt::Event::CHANGE));
}

void PopField::activateKeyBoard() {
    if (nativeKeyBoard && myTXT && myTXT->mouseEnabled() && !activeRadioMode) nativeKeyBoard->focuseOnStageText();
}

bool PopField::switchRadioButton(rt::Event*) {
    if (radioButtonArray.isEmpty()) {
        rt::trace(QStringLiteral("No radio button values receved"));
        return false;
    }
    // The current step is found from the shown text, not from a stored index. With A, B, C the
    // text C has index 2, and (2 + 1) % 3 = 0 leads back to A. The values must differ from one
    // another, because indexOf returns the first match and a repeated value would send the
    // stepping back. An unknown text is replaced by the first value.
    const int i = radioButtonArray.indexOf(text());
    if (i < 0) {
        rt::trace(QStringLiteral("Cannot find current value between enterd radio buttons : ") + text()
                  + QStringLiteral(" vs ") + radioButtonArray.join(u','));
        setText(radioButtonArray.first());
        return false;
    }
    setText(radioButtonArray.at((i + 1) % radioButtonArray.size()));
    return true;
}

void PopField::dispatchChangeForMeToo(rt::Event&) { dispatchEvent(rt::make<rt::Event>(rt::Event::CHANGE)); }

RT_REGISTER_CLASS(PopField, "popForm.PopField", "popForm.PopFieldInterface")
