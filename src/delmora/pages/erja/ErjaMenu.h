#pragma once
// The strip of referral options inside the receiver picker: copy type, confidentiality, send
// type, referral type, answer date with its time, and whether the referral is drawn with the pen
// or typed. The picker reads the values when it confirms. The input type is remembered on the
// device under "last_input_interface" ("1" pen, "2" typed), so the next picker starts with it;
// CHANGE on the strip says it was set.
//
// Art: "date_txt" and "clock_mc" (each a clip holding a field of its name), the buttons
// "date_back_mc" and "clock_back_mc", the two-frame toggles "pen_text_mc" (1 typed, 2 pen) and
// "mahramane_mc" (1 off, 2 on), the labels "letter_type", "foriat_type", "refet_type" (each a clip
// holding a field of its name) and the buttons "letter_type_button", "foriat_type_button",
// "erja_type_button".
#include "runtime/core/Value.h"
#include "runtime/display/MovieClip.h"

namespace rt {
class Date;
class Event;
class MouseEvent;
class TextField;
}  // namespace rt
class PopMenuEvent;

class ErjaMenu : public rt::MovieClip {
    RT_OBJECT("delmora.pages.erja::ErjaMenu")
public:
    ErjaMenu();
    explicit ErjaMenu(const rt::Symbol* art);
    ~ErjaMenu() override;

    QString val_letterType;
    bool val_mahramane = false;
    int val_LetterReferSendTypeId = 0;
    /// The chosen referral type's id; null or undefined for none.
    rt::Value val_referType;
    rt::Ref<rt::Date> val_due_date;
    unsigned val_input_area_type = 1;
    QString lastDrawInterfaceID;

    /// 1 hides the confidentiality toggle.
    void setType(unsigned type);
    void setInterFace();
    void manageDateClockButtons();
    /// The chosen send type's name; empty while none is known.
    QString sendTypeName() const;
    /// The chosen referral type's name; empty for none.
    QString referTypeName() const;

    // The choosers, public so the rows' taps can be followed in tests.
    /// The toggle's press: pen becomes typed, typed (or none) the pen.
    void changeInputType();
    void mahramaneChanged();
    void leterTypeChange();
    void foriatChange();
    void referChange();
    void changeDate();
    void changeClock();

    rt::Ref<rt::TextField> dateTF;
    rt::Ref<rt::MovieClip> dateButton;
    rt::Ref<rt::TextField> clockTF;
    rt::Ref<rt::MovieClip> clockButton;
    rt::Ref<rt::MovieClip> button_pen_text;
    rt::Ref<rt::MovieClip> mahramaneMC;
    rt::Ref<rt::TextField> letterTypeNameTF;
    rt::Ref<rt::TextField> foriatTF;
    rt::Ref<rt::TextField> refetTypeTF;
    rt::Ref<rt::MovieClip> button_letterType;
    rt::Ref<rt::MovieClip> button_foriatType;
    rt::Ref<rt::MovieClip> button_referType;

private:
    void findParts();
    /// Shows the input type, remembers it and says so with CHANGE.
    void applyInputType();
    void leterTypeSelects(PopMenuEvent& event);
    void foriatsLoaded();
    void noInternet();
    void onForiatSelects(PopMenuEvent& event);
    void onReferSelects(PopMenuEvent& event);
    void onDateSelects(const rt::Ref<rt::Date>& date);
    void onTimeSelects(const rt::Ref<rt::Date>& date);
    void stopListeningForSendTypes();
    void unLoad();
};
