#pragma once
// A one-line entry box of a form (user name, password, server address): the box's text field
// takes Persian or left-to-right typing through the native editor, and the box can show a wrong-
// input look. Frame 1 of the art is the normal box, the frames after it lead to the wrong look;
// the box steps one frame per frame tick towards the look its owner asks for.
//
//   box->setUp(true);                  // a password box
//   box->setText(hint);                // a hint in an empty box ...
//   box->clearAfterClick();            // ... shown greyed until the user types
//   box->setWrong(true);               // the owner found it empty
//
// A password box masks what is typed from the first keystroke on and never shows the password in
// clear; only its hint reads plainly. The box reports CHANGE when an edit ends, not per keystroke.
#include <QString>

#include "runtime/display/MovieClip.h"

namespace rt {
class TextField;
}
class FarsiInputCorrection;

class InputTexts : public rt::MovieClip {
    RT_OBJECT("delmora.displayElements::InputTexts")
public:
    InputTexts();
    explicit InputTexts(const rt::Symbol* art);

    /// Attaches the native editor with these options; the field masks its text when isPassword.
    /// A null keyboard type is the default keyboard.
    void setUp(bool isPassword = false, const QString& keyBoardType = QStringLiteral("default"), bool isArabic = true);
    /// Attaches the editor again so that it empties the field and shows the former text greyed
    /// as a hint; the next edit starts from an empty box.
    void clearAfterClick();

    QString text() const;
    /// Writes the field's text and lets its editor take it up; the box reports nothing.
    void setText(const QString& text);

    bool wrong() const { return isWrong; }
    /// Asks for the wrong-input look (true) or the normal look; the change plays frame by frame.
    void setWrong(bool wrong) { isWrong = wrong; }

    /// The editor attached last, while it is attached.
    rt::Ref<FarsiInputCorrection> editor() const;
    /// Whether the box is empty and shows its greyed hint.
    bool showsHint() const { return showingHint; }
    /// Whether the editor attached last empties the box as editing starts (clearAfterClick).
    bool clearsWhenEdited() const { return clearing; }

    rt::Ref<rt::TextField> tf;
    bool isWrong = false;
    QString keyBoardTypeCashed = QStringLiteral("default");
    bool isArabicCash = true;
    /// Whether the box takes a password, as its last setUp said.
    bool isPassword = false;

protected:
    void imChanged();
    void anim();
    void unLoad();

private:
    void attach(bool clearInput);
    void fieldChanged();
    void maskDisplayCopy();

    rt::WeakRef<FarsiInputCorrection> editor_;
    /// The display copy shows the greyed hint, not typed text.
    bool showingHint = false;
    bool clearing = false;
};
