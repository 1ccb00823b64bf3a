#pragma once
// The form in which the user writes a reminder, shown inside the large pop-up: the letter it is
// about (when there is one), its receivers (positions found on the server; the first one offered
// is filled in at once), a multi-line text typed in the native editor, and its date and time,
// picked in the small pop-up. The date button turns orange once a date is set, and only then
// does the time button take taps. Submit asks for what is still missing: receivers first, then
// the date; with both it hands over to the manager, which reads the reminder with export_().
//
// Art: "date_txt" and "clock_mc" (each holding a label field of the same name), the buttons
// "date_back_mc" and "clock_back_mc", "remindTitle_txt" (the caption of the letter's title),
// "mail_title_txt" (holding a field of that name), the receivers field "receivers_txt", the text
// field "input_txt", the buttons "add_more_mc" and "remove_mc", and the PopButtons "cansel_mc"
// (back) and "add_mc" (submit).
#include <functional>

#include "delmora/pages/remind/RemindObject.h"
#include "runtime/display/MovieClip.h"
#include "runtime/lang/Date.h"

namespace rt {
class TextField;
class Vector;
}  // namespace rt
class DateSelector;
class InboxModel;
class NotifyReceiverModel;
class PopButton;
class PopMenuEvent;
class ReminderEmployeePosition;

class RemindGenerator : public rt::MovieClip {
    RT_OBJECT("delmora.pages.remind::RemindGenerator")
public:
    RemindGenerator(const rt::Ref<InboxModel>& mail, std::function<void()> onBack, std::function<void()> onSend,
                    const QString& text);
    RemindGenerator(const rt::Symbol* art, const rt::Ref<InboxModel>& mail, std::function<void()> onBack,
                    std::function<void()> onSend, const QString& text);
    ~RemindGenerator() override;

    /// The reminder to send. The chosen local date and time go into the UTC fields of the date
    /// sent, the day included, because the server reads them as its own wall-clock time.
    RemindObject export_() const;

    /// Starts a receiver search for the text (all positions for an empty one).
    void loadForThisPerson(const QString& text);
    /// Adds the receiver unless one with its code is chosen already.
    void addThisReceiver(const rt::Ref<NotifyReceiverModel>& receiver);

    rt::Ref<InboxModel> mailData;
    std::function<void()> onBack;
    std::function<void()> onSend;
    /// Vector of NotifyReceiverModel, in the order chosen.
    rt::Ref<rt::Vector> receivers;
    /// The chosen fire date and time; null until one is set.
    rt::Ref<rt::Date> val_due_date;
    rt::Ref<ReminderEmployeePosition> service_receverList;
    rt::Ref<ReminderEmployeePosition> service_autoFirstReceiver;
    unsigned timeOutId = 0;
    rt::Ref<DateSelector> dateSelector;

    rt::Ref<rt::TextField> dateTF;
    rt::Ref<rt::MovieClip> dateButton;
    rt::Ref<rt::TextField> clockTF;
    rt::Ref<rt::MovieClip> clockButton;
    rt::Ref<rt::TextField> pageNameTF;
    rt::Ref<rt::TextField> titleTF;
    rt::Ref<rt::TextField> receversTF;
    rt::Ref<rt::TextField> inputTF;
    rt::Ref<PopButton> button_cansel;
    rt::Ref<rt::MovieClip> button_add_mc;
    rt::Ref<rt::MovieClip> button_remove_mc;
    rt::Ref<PopButton> button_ok;

private:
    void sendMe();
    void canseled();
    void addMoreReceivers();
    void removeAnOtherRecievr();
    void changeDate();
    void changeClock();
    void searchComplete();
    void somePersonSelects(PopMenuEvent& event);
    void onSearchCanseled();
    void noInternetConnection();
    void removeThisReceiverFromList(PopMenuEvent& event);
    void showRcievers();
    void onDateSelects(const rt::Ref<rt::Date>& date);
    void onTimeSelects(const rt::Ref<rt::Date>& date);
    void manageDateClockButtons();
    void loadFirstReceiver();
    void firstReceiverLoaded();
    void noNetToGetFirstReceiver();
    void unLoad();
    /// A reminder about no letter has no title lines: the rest of the form closes up to the top.
    void closeUpTitleLines();

    /// The text the receiver list was last asked for.
    QString receiverSearch_;
};
