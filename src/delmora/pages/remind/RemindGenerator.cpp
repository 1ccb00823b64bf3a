/*
 * Runs the reminder form: the constructor binds the parts of the art, wires the buttons, draws the
 * empty state and asks the server for a first receiver. Two separate requests feed the one
 * receivers vector, the automatic one made at opening and the search, whose answer becomes a
 * pop-up list to choose from. The date and clock pickers both write val_due_date, and
 * manageDateClockButtons() then redraws the two buttons from it. The callbacks given to pop-ups
 * reach the form through a weak reference, so a pop-up does not keep it alive. Submit passes
 * through sendMe(), which calls onSend only when nothing is missing.
 */
#include "RemindGenerator.h"

#include "Constants.h"
#include "FarsiInputCorrection.h"
#include "Hints.h"
#include "Lang.h"
#include "Obj.h"
#include "PopMenu2.h"
#include "TextPutter.h"
#include "Tolvar/ScrollQV.h"
#include "Tolvar/UnicodeStatic.h"
#include "delmora/pages/erja/ClockSelector.h"
#include "delmora/pages/erja/DateSelector.h"
#include "diagrams/calender/MyShamsi.h"
#include "popForm/PopButton.h"
#include "popForm/PopButtonData.h"
#include "popForm/PopMenuContent.h"
#include "popForm/PopMenuEvent.h"
#include "popForm/PopMenuFields.h"
#include "runtime/art/Symbol.h"
#include "runtime/core/Array.h"
#include "runtime/display/ColorTransform.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/text/TextField.h"
#include "runtime/time/Clock.h"
#include "webService/ServerTime.h"
#include "webService/WebEvent.h"
#include "webService/types/InboxModel.h"
#include "webService/types/NotifyReceiverModel.h"
#include "webService/webCallers/ReminderEmployeePosition.h"

namespace {

/// The text field inside the clip of the same name.
rt::TextField* fieldIn(const QString& name, rt::DisplayObjectContainer* form) {
    auto* holder = Obj::get<rt::MovieClip>(name, form);
    // Null when either the clip or the field in it is missing.
    return holder ? Obj::get<rt::TextField>(name, holder) : nullptr;
}

/// A holder whose label only shows: taps go to the button under it.
void labelOnly(const QString& name, rt::DisplayObjectContainer* form) {
    if (auto* holder = Obj::get<rt::MovieClip>(name, form)) {
        // Both switches are needed: the first keeps the field inside from taking the tap, the
        // second the holder itself.
        holder->setMouseChildren(false);
        holder->setMouseEnabled(false);
    }
}

void asButton(rt::MovieClip* button) {
    if (button) button->setButtonMode(true);
}

// The search and removal pop-ups recognise a pressed button by comparing its title with this text,
// so the same key has to be used where the button is made and where its tap is handled.
QString t(const char* key) { return Lang::t(QLatin1String(key)); }

}  // namespace

RemindGenerator::RemindGenerator(const rt::Ref<InboxModel>& mail, std::function<void()> back, std::function<void()> send,
                                 const QString& text)
    : RemindGenerator(rt::Symbol::of<RemindGenerator>(), mail, std::move(back), std::move(send), text) {}

// A null mail is replaced by an empty InboxModel, so the form reads mailData without testing the
// pointer. Whether the reminder is about a letter is decided from LetterCode instead.
RemindGenerator::RemindGenerator(const rt::Symbol* art, const rt::Ref<InboxModel>& mail, std::function<void()> back,
                                 std::function<void()> send, const QString& text)
    : rt::MovieClip(art), mailData(mail ? mail : rt::make<InboxModel>()), onBack(std::move(back)), onSend(std::move(send)),
      receivers(rt::make<rt::Vector>()) {
    dateTF = fieldIn(QStringLiteral("date_txt"), this);
    labelOnly(QStringLiteral("date_txt"), this);
    dateButton = Obj::get<rt::MovieClip>(QStringLiteral("date_back_mc"), this);
    clockTF = fieldIn(QStringLiteral("clock_mc"), this);
    labelOnly(QStringLiteral("clock_mc"), this);
    clockButton = Obj::get<rt::MovieClip>(QStringLiteral("clock_back_mc"), this);
    pageNameTF = Obj::get<rt::TextField>(QStringLiteral("remindTitle_txt"), this);
    titleTF = fieldIn(QStringLiteral("mail_title_txt"), this);
    receversTF = Obj::get<rt::TextField>(QStringLiteral("receivers_txt"), this);
    inputTF = Obj::get<rt::TextField>(QStringLiteral("input_txt"), this);
    button_cansel = Obj::get<PopButton>(QStringLiteral("cansel_mc"), this);
    button_add_mc = Obj::get<rt::MovieClip>(QStringLiteral("add_more_mc"), this);
    button_remove_mc = Obj::get<rt::MovieClip>(QStringLiteral("remove_mc"), this);
    button_ok = Obj::get<PopButton>(QStringLiteral("add_mc"), this);

    asButton(dateButton.get());
    asButton(clockButton.get());
    asButton(button_add_mc.get());
    asButton(button_remove_mc.get());
    dateButton->addEventListener(rt::MouseEvent::CLICK, this, &RemindGenerator::changeDate);
    clockButton->addEventListener(rt::MouseEvent::CLICK, this, &RemindGenerator::changeClock);

    // export_() makes the same test, so the form shows title lines exactly when a letter code will
    // be sent.
    const bool aboutALetter = !mailData->LetterCode.isNull();
    if (pageNameTF) {
        pageNameTF->setVisible(aboutALetter);
        if (aboutALetter) TextPutter::OnButton(pageNameTF.get(), t("remind_letter_title"), true);
    }
    if (titleTF) TextPutter::OnButton(titleTF.get(), aboutALetter ? mailData->letterTitle() : QStringLiteral(""), true, false, false, true);
    // Has to come before the receivers' scroll area is measured below, because the area is taken
    // from where the field stands at that moment.
    if (!aboutALetter) closeUpTitleLines();

    if (receversTF) {
        const rt::Rectangle area = receversTF->getBounds(this);
        rt::make<ScrollQV>(receversTF.get(), area, std::nullopt, true, false, true, false, false, 0);
    }
    inputTF->setText(text);
    FarsiInputCorrection::setUp(inputTF.get(), QString(), true, true, false, false, true, true, QStringLiteral("default"), nullptr);

    button_cansel->setUp(t("back"), rt::Value(0), 3);
    button_ok->setUp(t("submit"), rt::Value(0), 1);
    button_cansel->addEventListener(rt::MouseEvent::CLICK, this, &RemindGenerator::canseled);
    button_ok->addEventListener(rt::MouseEvent::CLICK, this, &RemindGenerator::sendMe);
    button_add_mc->addEventListener(rt::MouseEvent::CLICK, this, &RemindGenerator::addMoreReceivers);
    button_remove_mc->addEventListener(rt::MouseEvent::CLICK, this, &RemindGenerator::removeAnOtherRecievr);

    // The empty state is drawn before the first receiver is asked for; when that one arrives,
    // addThisReceiver() draws the names again.
    showRcievers();
    manageDateClockButtons();
    loadFirstReceiver();
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &RemindGenerator::unLoad);
}

void RemindGenerator::closeUpTitleLines() {
    // The title field sits inside a clip, and it is that clip, not the field, that the loop below
    // meets among the form's children.
    rt::DisplayObject* titleHolder = titleTF ? titleTF->parent() : nullptr;
    rt::DisplayObject* firstBelow = getChildByName(QStringLiteral("receivers_back"));
    if (!pageNameTF || !firstBelow) return;
    const double gap = 24;  // what stays between the window's top and the receivers
    // Measured once before anything moves, so the parts shift by one equal amount and keep their
    // distances. With the caption at y 40 and receivers_back at y 200, lines is 200 - 40 - 24 =
    // 136, and receivers_back ends at 64, which is 24 below the caption's y.
    const double lines = firstBelow->y() - pageNameTF->y() - gap;
    for (int i = 0; i < numChildren(); ++i) {
        rt::DisplayObject* part = getChildAt(i);
        if (part != pageNameTF.get() && part != titleHolder) part->setY(part->y() - lines);
    }
}

RemindGenerator::~RemindGenerator() {
    // unLoad() clears the retry timer too, but it runs only when the form leaves the stage; this
    // covers a form destroyed without ever having been on it.
    if (timeOutId) rt::clearTimeout(timeOutId);
}

RemindObject RemindGenerator::export_() const {
    RemindObject remind;
    // LetterCode only decides whether there is a letter; the code sent is the one from
    // letterGlobalCode().
    remind.letterCode = mailData->LetterCode.isNull() ? QString() : mailData->letterGlobalCode();
    remind.text = inputTF->text();
    for (const rt::Value& v : receivers->items())
        if (auto* receiver = v.as<NotifyReceiverModel>()) remind.reciversIds << receiver->Code;
    // With no date chosen remind.date stays unset. With 14:30 chosen on a device at UTC+3:30, the
    // date sent reads 14:30 in UTC, not 11:00.
    if (val_due_date) {
        // The server takes a fire time as its own wall clock written in UTC fields; the form
        // sets whole minutes.
        remind.date = ServerTime::wallClockAsUTC(val_due_date.get());
        // The UTC setter is the fitting one here, since the chosen time now stands in the UTC
        // fields. It clears seconds and milliseconds: 14:30:45.200 becomes 14:30:00.000.
        remind.date->setUTCSeconds(0, 0);
    }
    return remind;
}

// ---- submit and back ----------------------------------------------------------------------------

void RemindGenerator::sendMe() {
    // onSend may drop the last reference to the form; this one keeps the object alive until the
    // method returns. canseled() does the same around onBack.
    rt::Ref<RemindGenerator> keep(this);
    // A missing part opens its pop-up and ends the call, so the user presses submit again
    // afterwards. Receivers are tested first, so with both missing the search opens and the date
    // is asked for on a later press.
    if (receivers->length() == 0) addMoreReceivers();
    else if (!val_due_date) changeDate();
    else if (onSend) onSend();
}

void RemindGenerator::canseled() {
    rt::Ref<RemindGenerator> keep(this);
    if (onBack) onBack();
}

// ---- receivers ----------------------------------------------------------------------------------

void RemindGenerator::loadFirstReceiver() {
    // A recent stored answer serves without asking the server.
    service_autoFirstReceiver = rt::make<ReminderEmployeePosition>(true, true);
    // The last argument makes the listener weak, so a request still under way does not by itself
    // hold the form.
    service_autoFirstReceiver->addEventListener(rt::Event::COMPLETE, this, &RemindGenerator::firstReceiverLoaded, false, 0, true);
    // A caller that may answer from stored replies reports a failure with nothing stored as UNLOAD.
    service_autoFirstReceiver->addEventListener(rt::Event::UNLOAD, this, &RemindGenerator::noNetToGetFirstReceiver, false, 0, true);
    service_autoFirstReceiver->load(rt::Value(QStringLiteral("")));
}

void RemindGenerator::firstReceiverLoaded() {
    // An empty or missing list leaves the receivers as they are. The user may have chosen someone
    // while this was loading; the offered position is then added after that choice, or dropped
    // when it is the same one.
    auto list = service_autoFirstReceiver->data;
    if (list && list->length() > 0) addThisReceiver(list->at(0).ref<NotifyReceiverModel>());
}

void RemindGenerator::noNetToGetFirstReceiver() {
    rt::WeakRef<RemindGenerator> self(this);
    // Tries again five seconds after each failure, until an answer comes or unLoad() stops it. The
    // id is zeroed before the new load because this timer has already run, and a further failure
    // stores a new id there.
    timeOutId = rt::setTimeout([self] {
        if (auto me = self.lock()) {
            me->timeOutId = 0;
            me->loadFirstReceiver();
        }
    }, 5000);
}

void RemindGenerator::addMoreReceivers() { loadForThisPerson(QStringLiteral("")); }

void RemindGenerator::loadForThisPerson(const QString& text) {
    // Kept so that the result pop-up can show the searched text in its field again.
    receiverSearch_ = text;
    rt::WeakRef<RemindGenerator> self(this);
    // Opened before load() is called: if the reply came at once, the wait message would otherwise
    // open after the result list.
    PopMenu2::popUp(QStringLiteral(""), nullptr,
                    rt::make<PopMenuContent>(t("please_wait"), nullptr, std::vector<rt::Value>{rt::Value(t("cansel_search_for_person"))}),
                    0, [self](PopMenuEvent&) { if (auto me = self.lock()) me->onSearchCanseled(); });
    // searchComplete() reads its data from service_receverList, whichever request reported. The
    // earlier search is therefore given up before the pointer moves to the new one.
    if (service_receverList) service_receverList->cansel();
    service_receverList = rt::make<ReminderEmployeePosition>(true, false);
    service_receverList->addEventListener(rt::Event::COMPLETE, this, &RemindGenerator::searchComplete, false, 0, true);
    service_receverList->addEventListener(rt::Event::UNLOAD, this, &RemindGenerator::noInternetConnection, false, 0, true);
    service_receverList->load(rt::Value(text));
}

// The event is not looked at: the wait pop-up offers a single button, so an answer from it means
// the search was given up.
void RemindGenerator::onSearchCanseled() {
    if (service_receverList) service_receverList->cansel();
}

void RemindGenerator::searchComplete() {
    // These three fixed entries come before the people found, and the size test further down
    // counts on there being three of them.
    std::vector<rt::Value> buttons{rt::Value(t("search")), rt::Value(t("back")), rt::Value(QStringLiteral(""))};
    if (auto list = service_receverList->data)
        for (const rt::Value& v : list->items())
            if (auto* receiver = v.as<NotifyReceiverModel>()) {
                // An entry without a code is a heading: listed, never chosen.
                const bool choosable = !receiver->Code.isEmpty();
                // The code travels as the button's id, and somePersonSelects() finds the receiver
                // by it; the name alone could not tell apart two holders who share it.
                buttons.push_back(rt::Value(rt::make<PopButtonData>(receiver->ContactName, choosable ? 2 : 4,
                                                                    choosable ? rt::Value(receiver->Code) : rt::Value::null(),
                                                                    choosable, false, true)));
            }
    QString text = t("enter_receiver_name");
    // Three entries are the fixed ones, so fewer than four means that nobody was listed. Two
    // people found make five, and the plain prompt stays.
    if (buttons.size() < 4) text = t("no_recevier_found") + QStringLiteral("\n") + text;
    auto fields = rt::make<PopMenuFields>();
    // The field's title is also the key under which somePersonSelects() reads the typed text.
    fields->addField(t("receiver_name"), receiverSearch_, QStringLiteral("default"), false, true, true, 1);
    rt::WeakRef<RemindGenerator> self(this);
    PopMenu2::popUp(t("select_receiver"), nullptr,
                    rt::make<PopMenuContent>(text, fields, buttons, nullptr, std::vector<uint32_t>{1, 1, 2}), 0,
                    [self](PopMenuEvent& e) { if (auto me = self.lock()) me->somePersonSelects(e); });
}

void RemindGenerator::somePersonSelects(PopMenuEvent& event) {
    if (event.buttonTitle == t("back")) return;
    if (event.buttonTitle == t("search")) {
        // The typed text starts a new search, which ends in this same pop-up, so the user can
        // refine the name as often as needed. A missing value counts as empty text and lists all
        // positions.
        const rt::Value typed = event.field ? event.field->get(t("receiver_name")) : rt::Value();
        loadForThisPerson(typed.isNullish() ? QStringLiteral("") : typed.toString());
        return;
    }
    const QString code = event.buttonID.isNullish() ? QString() : event.buttonID.toString();
    // A heading and the entry with the empty title carry no id, so choosing one ends here.
    if (code.isEmpty() || !service_receverList || !service_receverList->data) return;
    const auto& list = *service_receverList->data;
    // Walking from the end picks the later of two entries with one code: for codes 7, 9, 7 it
    // takes index 2.
    for (int i = list.length() - 1; i >= 0; --i)
        if (auto* receiver = list.at(i).as<NotifyReceiverModel>(); receiver && receiver->Code == code) {
            addThisReceiver(rt::Ref<NotifyReceiverModel>(receiver));
            return;
        }
}

void RemindGenerator::noInternetConnection() {
    // Takes away the wait message. Unlike the automatic load, a failed search is not repeated; the
    // user has to start it again.
    PopMenu2::close();
    Hints::noInternet();
}

void RemindGenerator::addThisReceiver(const rt::Ref<NotifyReceiverModel>& receiver) {
    if (!receiver) return;
    // Compared by code and not by object, because the automatic load and the search are separate
    // requests and can bring the same position as two objects.
    for (const rt::Value& v : receivers->items())
        if (auto* chosen = v.as<NotifyReceiverModel>(); chosen && chosen->Code == receiver->Code) return;
    receivers->push(rt::Value(receiver));
    showRcievers();
}

void RemindGenerator::removeAnOtherRecievr() {
    std::vector<rt::Value> buttons{rt::Value(t("back")), rt::Value(QStringLiteral(""))};
    // The buttons are bare names without an id, so removeThisReceiverFromList() matches on the
    // title.
    for (const rt::Value& v : receivers->items())
        if (auto* receiver = v.as<NotifyReceiverModel>()) buttons.push_back(rt::Value(receiver->ContactName));
    rt::WeakRef<RemindGenerator> self(this);
    PopMenu2::popUp(QStringLiteral(""), nullptr,
                    rt::make<PopMenuContent>(t("select_receiver_to_remove"), nullptr, buttons, nullptr, std::vector<uint32_t>{1, 1, 2}),
                    0, [self](PopMenuEvent& e) { if (auto me = self.lock()) me->removeThisReceiverFromList(e); });
}

void RemindGenerator::removeThisReceiverFromList(PopMenuEvent& event) {
    if (event.buttonTitle == t("back")) return;
    for (int i = 0; i < receivers->length(); ++i)
        if (auto* receiver = receivers->at(i).as<NotifyReceiverModel>(); receiver && receiver->ContactName == event.buttonTitle) {
            // The splice moves the later entries down by one, so the loop stops right after it;
            // one tap takes away one receiver.
            receivers->splice(i, 1);
            break;
        }
    showRcievers();
}

void RemindGenerator::showRcievers() {
    if (!receversTF) return;
    receversTF->setText(QStringLiteral(""));
    QString names;
    for (const rt::Value& v : receivers->items())
        if (auto* receiver = v.as<NotifyReceiverModel>()) names += receiver->ContactName + Constants::namesSeparator;
    // The last name is followed by a separator too, and two characters are cut from the end for
    // it. With no receivers the text is empty and nothing is cut.
    if (names.length() > 2) names.chop(2);
    UnicodeStatic::fastUnicodeOnLines(*receversTF, names, false);
}

// ---- date and time ------------------------------------------------------------------------------

void RemindGenerator::manageDateClockButtons() {
    // A plain transform takes an earlier tint off again. The look of both buttons comes from
    // val_due_date alone, so this method has to run after each change of it.
    rt::ColorTransform plain;
    rt::ColorTransform orange;
    orange.setColor(Constants::color_orange);
    const bool set = val_due_date != nullptr;
    clockButton->setMouseEnabled(set);
    clockButton->setAlpha(set ? 1 : 0.5);
    clockButton->setColorTransform(set ? orange : plain);
    dateButton->setColorTransform(set ? orange : plain);
    if (set) {
        TextPutter::OnButton(dateTF.get(), MyShamsi::miladiToShamsi(*val_due_date)->shownText(), false);
        TextPutter::OnButton(clockTF.get(), MyShamsi::clockText(val_due_date->hours(), val_due_date->minutes()), false);
    } else {
        TextPutter::OnButton(dateTF.get(), t("reminder_time"), true);
        TextPutter::OnButton(clockTF.get(), t("clock"), true);
    }
}

void RemindGenerator::changeDate() {
    if (!val_due_date) {
        // The first press starts from seven in the morning of today.
        val_due_date = rt::make<rt::Date>();
        // The four arguments clear minutes, seconds and milliseconds as well: opened at 16:45, the
        // form starts from 07:00:00.000 of the same day.
        val_due_date->setHours(7, 0, 0, 0);
        // The starting date counts as chosen even if the picker is closed without a pick: the
        // clock button takes taps from now on, and sendMe() no longer asks for a date.
        manageDateClockButtons();
    }
    rt::WeakRef<RemindGenerator> self(this);
    // The form holds the selector and the selector is given this callback, so a strong reference
    // in it could close a circle that keeps both alive.
    dateSelector = rt::make<DateSelector>([self](const rt::Ref<rt::Date>& day) { if (auto me = self.lock()) me->onDateSelects(day); },
                                          [] { Hints::noInternet(); }, [] { PopMenu2::close(); }, val_due_date, true);
    PopMenu2::popUp(t("reminder_time"), nullptr, rt::make<PopMenuContent>(QStringLiteral(""), nullptr, std::nullopt, dateSelector));
}

// Reached by a tap on the clock button, which takes none until val_due_date is set, so the picker
// gets a date to start from.
void RemindGenerator::changeClock() {
    rt::WeakRef<RemindGenerator> self(this);
    auto picker = rt::make<ClockSelector>([self](const rt::Ref<rt::Date>& at) { if (auto me = self.lock()) me->onTimeSelects(at); },
                                          [] { PopMenu2::close(); }, val_due_date);
    PopMenu2::popUp(t("set_time"), nullptr, rt::make<PopMenuContent>(QStringLiteral(""), nullptr, std::nullopt, picker));
}

void RemindGenerator::onDateSelects(const rt::Ref<rt::Date>& date) {
    // The picker's date replaces the stored one whole. A null would return the form to its state
    // without a date, since the other methods test this pointer.
    val_due_date = date;
    PopMenu2::close();
    manageDateClockButtons();
}

void RemindGenerator::onTimeSelects(const rt::Ref<rt::Date>& date) {
    val_due_date = date;
    manageDateClockButtons();
    PopMenu2::close();
}

void RemindGenerator::unLoad() {
    // The request is given up before the timer is cleared, so that its failure does not start
    // another retry. Without this a form off the stage but still referenced would go on asking
    // every five seconds.
    if (service_autoFirstReceiver) service_autoFirstReceiver->cansel();
    if (timeOutId) rt::clearTimeout(timeOutId);
    timeOutId = 0;
}

RT_REGISTER_CLASS(RemindGenerator, "delmora.pages.remind.RemindGenerator", "rt.display.MovieClip")
