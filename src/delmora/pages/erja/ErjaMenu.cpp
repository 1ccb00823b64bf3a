/*
 * Keeps the referral options the user picks and shows each one on the strip's labels, toggles and
 * buttons. A press on a chooser opens a pop-up, whose answer comes back to a handler that stores
 * the value and then redraws through setInterFace or manageDateClockButtons. Send types are loaded
 * from the server through a caller shared by the whole application, so the strip listens to it
 * only while it waits for an answer. Pop-up callbacks hold the strip weakly, because it may be
 * gone by the time the user answers. The fields must have their starting values before findParts
 * runs, since that already draws them.
 */
#include "delmora/pages/erja/ErjaMenu.h"

#include <cmath>

#include "Constants.h"
#include "Hints.h"
#include "Lang.h"
#include "Obj.h"
#include "PopMenu2.h"
#include "TextPutter.h"
#include "UnicodeStatic.h"
#include "dataManager/SavedDatas2.h"
#include "delmora/pages/erja/ClockSelector.h"
#include "delmora/pages/erja/DateSelector.h"
#include "diagrams/calender/MyShamsi.h"
#include "popForm/PopButtonData.h"
#include "popForm/PopMenuContent.h"
#include "popForm/PopMenuEvent.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/ColorTransform.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/lang/Date.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/text/TextField.h"
#include "webService/types/Folder.h"
#include "webService/types/GetLetterReferSendType.h"
#include "webService/webCallers/GetLetterReferSendTypeReq.h"
#include "webService/webCallers/GetLetterReferTypeReq.h"
#include "webServiceManager/WebManager.h"

namespace {

/// The field of that name inside the clip of that name.
rt::Ref<rt::TextField> innerField(const QString& name, rt::MovieClip* in) {
    // A missing clip gives an empty reference, and callers go on without that label. Mouse input
    // is switched off on the clip and its children so that a press on the text goes to whatever
    // lies beneath it instead of stopping at the label.
    auto* holder = Obj::get<rt::MovieClip>(name, in);
    if (!holder) return {};
    holder->setMouseEnabled(false);
    holder->setMouseChildren(false);
    return rt::Ref<rt::TextField>(Obj::get<rt::TextField>(name, holder));
}

// Pairs each copy type's id with its label. The order here is the order of the rows in the
// chooser, and the same table turns a picked label back into its id, so the labels must differ
// from each other.
const std::pair<QString, QString> kCopyTypes[] = {{Constants::copy_type_orginal_id, Constants::copy_type_orginal},
                                                  {Constants::copy_type_copy_id, Constants::copy_type_copy},
                                                  {Constants::copy_type_BlindCarbonCopy_id, Constants::copy_type_BlindCarbonCopy}};

// Takes a null field because any label may be absent from the art.
void putLabel(rt::TextField* field, const QString& text, bool shape = true) {
    if (field) TextPutter::OnButton(field, text, shape);
}

}  // namespace

ErjaMenu::ErjaMenu() : ErjaMenu(rt::Symbol::of<ErjaMenu>()) {}

// The copy type and the storage key are set before findParts, which shows the first and loads with
// the second. Setting them later would leave the copy type label blank and read the input type
// under an empty key.
ErjaMenu::ErjaMenu(const rt::Symbol* art) : rt::MovieClip(art) {
    val_letterType = Constants::copy_type_orginal_id;
    val_referType = rt::Value();
    lastDrawInterfaceID = QStringLiteral("last_input_interface");
    findParts();
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &ErjaMenu::unLoad);
}

ErjaMenu::~ErjaMenu() = default;

// Finds the parts, attaches the presses and draws the starting state. Each part is checked on its
// own, so art that lacks one still works with the rest. The two drawing calls stand last because
// they need all the labels and buttons to be found.
void ErjaMenu::findParts() {
    dateTF = innerField(QStringLiteral("date_txt"), this);
    dateButton = Obj::get<rt::MovieClip>(QStringLiteral("date_back_mc"), this);
    clockTF = innerField(QStringLiteral("clock_mc"), this);
    clockButton = Obj::get<rt::MovieClip>(QStringLiteral("clock_back_mc"), this);
    if (dateButton) {
        dateButton->setButtonMode(true);
        dateButton->addEventListener(rt::MouseEvent::CLICK, this, &ErjaMenu::changeDate);
    }
    if (clockButton) {
        clockButton->setButtonMode(true);
        clockButton->addEventListener(rt::MouseEvent::CLICK, this, &ErjaMenu::changeClock);
    }
    button_pen_text = Obj::get<rt::MovieClip>(QStringLiteral("pen_text_mc"), this);
    if (button_pen_text) button_pen_text->stop();

    // A value that is no number, or none at all, counts as the pen.
    const double stored = SavedDatas2::load(lastDrawInterfaceID).toNumber();
    // A fraction is cut down: "2" gives 2, "1.9" gives 1, while "0.5" or unreadable text falls
    // back to 1.
    val_input_area_type = std::isnan(stored) || stored < 1 ? 1u : unsigned(stored);
    // This also writes the value back to the device, so a fallback is stored at once. The CHANGE
    // it sends goes out during construction, before a creator can have added a listener; the
    // creator has to read val_input_area_type for the starting value.
    applyInputType();
    if (button_pen_text) button_pen_text->addEventListener(rt::MouseEvent::CLICK, this, &ErjaMenu::changeInputType);

    mahramaneMC = Obj::get<rt::MovieClip>(QStringLiteral("mahramane_mc"), this);
    if (mahramaneMC) {
        mahramaneMC->stop();
        mahramaneMC->addEventListener(rt::MouseEvent::CLICK, this, &ErjaMenu::mahramaneChanged);
    }
    letterTypeNameTF = innerField(QStringLiteral("letter_type"), this);
    foriatTF = innerField(QStringLiteral("foriat_type"), this);
    refetTypeTF = innerField(QStringLiteral("refet_type"), this);
    // Clears the three labels, because setInterFace leaves a label alone when it finds no name for
    // the value.
    for (auto* field : {letterTypeNameTF.get(), foriatTF.get(), refetTypeTF.get()})
        if (field) field->setText(QString());
    button_letterType = Obj::get<rt::MovieClip>(QStringLiteral("letter_type_button"), this);
    button_foriatType = Obj::get<rt::MovieClip>(QStringLiteral("foriat_type_button"), this);
    button_referType = Obj::get<rt::MovieClip>(QStringLiteral("erja_type_button"), this);
    if (button_letterType) button_letterType->addEventListener(rt::MouseEvent::CLICK, this, &ErjaMenu::leterTypeChange);
    if (button_foriatType) button_foriatType->addEventListener(rt::MouseEvent::CLICK, this, &ErjaMenu::foriatChange);
    if (button_referType) button_referType->addEventListener(rt::MouseEvent::CLICK, this, &ErjaMenu::referChange);
    setInterFace();
    manageDateClockButtons();
}

// Other types change nothing, and a toggle once hidden is not shown again by a later call.
void ErjaMenu::setType(unsigned type) {
    if (type == 1 && mahramaneMC) mahramaneMC->setVisible(false);
}

void ErjaMenu::changeInputType() {
    // 0 and 2 become 1, anything else becomes 2, so repeated presses go 1, 2, 1.
    val_input_area_type = (val_input_area_type == 0 || val_input_area_type == 2) ? 1 : 2;
    applyInputType();
}

void ErjaMenu::applyInputType() {
    // Frame numbers run opposite to the values: value 1 stands on frame 2 and value 2 on frame 1.
    if (button_pen_text) button_pen_text->gotoAndStop(val_input_area_type == 1 ? 2 : 1);
    SavedDatas2::save(lastDrawInterfaceID, rt::Value(QString::number(val_input_area_type)));
    dispatchEvent(rt::make<rt::Event>(rt::Event::CHANGE));
}

// Looks the id up in the shared caller's last loaded list, so the answer depends on that list and
// not on the strip alone. Before the first load, or for an id the list lacks, the name is empty.
QString ErjaMenu::sendTypeName() const {
    auto list = WebManager::data_foriatCatcher()->data;
    if (!list) return QString();
    for (const rt::Value& v : list->items())
        if (auto* type = v.as<GetLetterReferSendType>(); type && int(type->LetterReferSendTypeId) == val_LetterReferSendTypeId)
            return type->Name;
    return QString();
}

// The id is compared as a number with each folder of the shared folder list. The early return
// keeps a missing id from being compared at all.
QString ErjaMenu::referTypeName() const {
    if (val_referType.isNullish()) return QString();
    auto list = WebManager::data_folders_kartabl()->data;
    if (!list) return QString();
    for (const rt::Value& v : list->items())
        if (auto* folder = v.as<Folder>(); folder && double(folder->Id) == val_referType.toNumber()) return folder->Name;
    return QString();
}

// Redraws everything but the date, the clock and the input type, which have their own methods.
// Call it after changing the confidentiality, copy type, send type or referral type.
void ErjaMenu::setInterFace() {
    if (mahramaneMC) mahramaneMC->gotoAndStop(val_mahramane ? 2 : 1);
    for (const auto& [id, label] : kCopyTypes)
        if (id == val_letterType) putLabel(letterTypeNameTF.get(), label);
    const QString sendType = sendTypeName();
    // An unknown name keeps the text already shown; it does not blank the label. The referral type
    // below follows the same rule, except that having none has a text of its own.
    if (!sendType.isEmpty()) putLabel(foriatTF.get(), sendType);
    if (val_referType.isNullish()) putLabel(refetTypeTF.get(), Lang::t(QStringLiteral("no_refer_type")));
    else if (const QString refer = referTypeName(); !refer.isEmpty()) putLabel(refetTypeTF.get(), refer);
}

// Everything here follows from whether val_due_date is set. The time is part of that date, so
// without a date the clock button is dimmed and takes no presses.
void ErjaMenu::manageDateClockButtons() {
    rt::ColorTransform plain;
    rt::ColorTransform orange;
    orange.setColor(Constants::color_orange);
    if (val_due_date) {
        if (clockButton) {
            clockButton->setMouseEnabled(true);
            clockButton->setAlpha(1);
            clockButton->setColorTransform(orange);
        }
        if (dateButton) dateButton->setColorTransform(orange);
        // The stored date stays Gregorian; only the text is converted to the Shamsi calendar.
        auto day = MyShamsi::miladiToShamsi(*val_due_date);
        putLabel(dateTF.get(), day->shownText(), false);
        putLabel(clockTF.get(), MyShamsi::clockText(val_due_date->hours(), val_due_date->minutes()), false);
    } else {
        if (clockButton) {
            clockButton->setMouseEnabled(false);
            clockButton->setAlpha(0.5);
            clockButton->setColorTransform(plain);
        }
        if (dateButton) dateButton->setColorTransform(plain);
        putLabel(dateTF.get(), Lang::t(QStringLiteral("due_date")));
        putLabel(clockTF.get(), Lang::t(QStringLiteral("clock")));
    }
}

void ErjaMenu::mahramaneChanged() {
    val_mahramane = !val_mahramane;
    setInterFace();
}

// These rows carry just a title and no id, so leterTypeSelects has to recognise the choice by its
// label.
void ErjaMenu::leterTypeChange() {
    std::vector<rt::Value> buttons{rt::Value(Lang::t(QStringLiteral("back"))), rt::Value(QStringLiteral(""))};
    for (const auto& [id, label] : kCopyTypes) buttons.push_back(rt::Value(label));
    rt::WeakRef<ErjaMenu> self(this);
    PopMenu2::popUp(Lang::t(QStringLiteral("select_letter_type")), nullptr,
                    rt::make<PopMenuContent>(QString(), nullptr, buttons, nullptr, std::vector<uint32_t>{16, 2}), 0,
                    [self](PopMenuEvent& e) { if (auto me = self.lock()) me->leterTypeSelects(e); });
}

void ErjaMenu::leterTypeSelects(PopMenuEvent& event) {
    // A title outside the table, such as the back row, matches nothing and leaves the type as it
    // was.
    for (const auto& [id, label] : kCopyTypes)
        if (event.buttonTitle == label) val_letterType = id;
    setInterFace();
}

// Opens the waiting pop-up, then loads the send types. The outcome arrives in foriatsLoaded or
// noInternet, and foriatsLoaded opens the actual chooser.
void ErjaMenu::foriatChange() {
    rt::WeakRef<ErjaMenu> self(this);
    PopMenu2::popUp(Lang::t(QStringLiteral("please_wait")), nullptr, rt::make<PopMenuContent>(), 0, [self](PopMenuEvent&) {
        if (auto me = self.lock()) me->stopListeningForSendTypes();
        // Runs even if the strip is gone, because the request belongs to the shared caller and
        // would otherwise carry on after the user gave up.
        WebManager::data_foriatCatcher()->cansel();
    });
    auto& caller = WebManager::data_foriatCatcher();
    // Both listeners are added before load so that an answer given during the call itself is not
    // missed.
    caller->addEventListener(rt::Event::COMPLETE, this, &ErjaMenu::foriatsLoaded);
    caller->addEventListener(rt::Event::UNLOAD, this, &ErjaMenu::noInternet);
    caller->load();
}

// Every way out of the wait passes here: loaded, failed, cancelled, or the strip leaving the
// stage. A listener left on the shared caller would open this strip's chooser when someone else's
// load completes.
void ErjaMenu::stopListeningForSendTypes() {
    auto& caller = WebManager::data_foriatCatcher();
    caller->removeEventListener(rt::Event::COMPLETE, this, &ErjaMenu::foriatsLoaded);
    caller->removeEventListener(rt::Event::UNLOAD, this, &ErjaMenu::noInternet);
}

void ErjaMenu::noInternet() {
    stopListeningForSendTypes();
    Hints::noInternet();
}

// Builds one row per send type with its id as the button id, so two types with the same name can
// still be told apart by onForiatSelects.
void ErjaMenu::foriatsLoaded() {
    stopListeningForSendTypes();
    std::vector<rt::Value> buttons{rt::Value(Lang::t(QStringLiteral("back"))), rt::Value(QStringLiteral(""))};
    if (auto list = WebManager::data_foriatCatcher()->data)
        for (const rt::Value& v : list->items())
            if (auto* type = v.as<GetLetterReferSendType>())
                buttons.push_back(rt::Value(rt::make<PopButtonData>(type->Name, 2, rt::Value(type->LetterReferSendTypeId), true, false, true)));
    rt::WeakRef<ErjaMenu> self(this);
    PopMenu2::popUp(Lang::t(QStringLiteral("select_foriat")), nullptr,
                    rt::make<PopMenuContent>(QString(), nullptr, buttons, nullptr, std::vector<uint32_t>{16, 2}), 0,
                    [self](PopMenuEvent& e) { if (auto me = self.lock()) me->onForiatSelects(e); });
}

// The pressed row is looked up again in the caller's current list. If that list was replaced
// meanwhile and no longer has the id, the earlier choice stays.
void ErjaMenu::onForiatSelects(PopMenuEvent& event) {
    if (event.buttonTitle == Lang::t(QStringLiteral("back"))) return;
    if (auto list = WebManager::data_foriatCatcher()->data)
        for (const rt::Value& v : list->items())
            if (auto* type = v.as<GetLetterReferSendType>(); type && type->LetterReferSendTypeId == event.buttonID.toNumber()) {
                val_LetterReferSendTypeId = int(type->LetterReferSendTypeId);
                break;
            }
    setInterFace();
}

// Starts no load: the rows come from whatever folder list is already there. Without one, the user
// is offered just the back row and the row for no referral type, which has the id -1.
void ErjaMenu::referChange() {
    std::vector<rt::Value> buttons{rt::Value(Lang::t(QStringLiteral("back"))), rt::Value(QStringLiteral("")),
                                   rt::Value(rt::make<PopButtonData>(Lang::t(QStringLiteral("no_refer_type")), 2, rt::Value(-1), true, false, true))};
    if (auto list = WebManager::data_folders_kartabl()->data)
        for (const rt::Value& v : list->items())
            if (auto* folder = v.as<Folder>())
                buttons.push_back(rt::Value(rt::make<PopButtonData>(folder->Name, 2, rt::Value(folder->Id), true, false, true)));
    rt::WeakRef<ErjaMenu> self(this);
    PopMenu2::popUp(Lang::t(QStringLiteral("select_refer_type")), nullptr,
                    rt::make<PopMenuContent>(QString(), nullptr, buttons, nullptr, std::vector<uint32_t>{16, 2}), 0,
                    [self](PopMenuEvent& e) { if (auto me = self.lock()) me->onReferSelects(e); });
}

void ErjaMenu::onReferSelects(PopMenuEvent& event) {
    if (event.buttonTitle == Lang::t(QStringLiteral("back"))) return;
    // -1 is the row for no referral type and is stored as null. For a folder with Id 7 the button
    // id is 7, the loop finds that folder and val_referType becomes 7; an id that is not found
    // changes nothing.
    if (event.buttonID.toNumber() == -1) {
        val_referType = rt::Value::null();
    } else if (auto list = WebManager::data_folders_kartabl()->data) {
        for (const rt::Value& v : list->items())
            if (auto* folder = v.as<Folder>(); folder && double(folder->Id) == event.buttonID.toNumber()) {
                val_referType = rt::Value(folder->Id);
                break;
            }
    }
    setInterFace();
}

// The first press sets a new Date before the picker opens, which gives the picker a starting value
// and enables the clock button straight away. Closing the picker without a choice keeps that date.
void ErjaMenu::changeDate() {
    if (!val_due_date) {
        val_due_date = rt::make<rt::Date>();
        manageDateClockButtons();
    }
    rt::WeakRef<ErjaMenu> self(this);
    auto picker = rt::make<DateSelector>([self](const rt::Ref<rt::Date>& day) { if (auto me = self.lock()) me->onDateSelects(day); },
                                         [] { Hints::noInternet(); }, [] { PopMenu2::close(); }, val_due_date, true);
    PopMenu2::popUp(Lang::t(QStringLiteral("due_date")), nullptr, rt::make<PopMenuContent>(QString(), nullptr, std::nullopt, picker));
}

// The picker's date replaces the whole value, time included.
void ErjaMenu::onDateSelects(const rt::Ref<rt::Date>& date) {
    val_due_date = date;
    PopMenu2::close();
    manageDateClockButtons();
}

void ErjaMenu::changeClock() {
    // The button is disabled without a date, but the method is public and can be called directly.
    if (!val_due_date) return;
    rt::WeakRef<ErjaMenu> self(this);
    // The picker starts from the full date and hands back a full date, which onTimeSelects stores
    // in place of the old one.
    auto picker = rt::make<ClockSelector>([self](const rt::Ref<rt::Date>& at) { if (auto me = self.lock()) me->onTimeSelects(at); },
                                          [] { PopMenu2::close(); }, val_due_date);
    PopMenu2::popUp(Lang::t(QStringLiteral("set_time")), nullptr, rt::make<PopMenuContent>(QString(), nullptr, std::nullopt, picker));
}

void ErjaMenu::onTimeSelects(const rt::Ref<rt::Date>& date) {
    val_due_date = date;
    manageDateClockButtons();
    PopMenu2::close();
}

// Leaves the request running and just stops listening, since another user of the shared caller may
// be waiting for it.
void ErjaMenu::unLoad() { stopListeningForSendTypes(); }

RT_REGISTER_CLASS(ErjaMenu, "delmora.pages.erja.ErjaMenu", "rt.display.MovieClip")
