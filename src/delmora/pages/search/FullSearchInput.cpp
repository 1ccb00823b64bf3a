/*
 * Runs the advanced letter search form: three typed rows, and six rows whose value is picked from
 * a list or a date selector. Picks go straight into searchModel, while typed text is copied there
 * when searchWithCurrentParameters sends the query. A press on a filled picked row empties it, and
 * a press on an empty one opens its choices. Contact and secretariat lists come from the server
 * through startListLoad, and each answer opens a selector whose search text starts the same load
 * again. Outcomes of the search are handed on through searchAnswered and searchFailed.
 */
#include "FullSearchInput.h"

#include "Constants.h"
#include "Hints.h"
#include "Lang.h"
#include "Obj.h"
#include "PopMenu2.h"
#include "delmora/pages/erja/DateSelector.h"
#include "delmora/pages/newMail/NewMailField.h"
#include "diagrams/calender/MyShamsi.h"
#include "popForm/PopButtonData.h"
#include "popForm/PopMenuContent.h"
#include "popForm/PopMenuEvent.h"
#include "runtime/art/Symbol.h"
#include "runtime/core/Array.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/system/ClassRegistry.h"
#include "webService/types/LetterPersonModel.h"
#include "webService/types/SecretariatToSecretariatFormatModel.h"
#include "webService/webCallers/AdvancedSearchInbox.h"
#include "webService/webCallers/GetAllSecretariatToSecretariatFormatReq.h"
#include "webService/webCallers/GetLetterSenderContactReq.h"
#include "webService/webCallers/GetReferReceiverContactReq.h"

namespace {

QString t(const char* key) { return Lang::t(QLatin1String(key)); }

/// The typed text as the server's integer: 0 when it is empty or not a number.
int trackingNumber(const QString& text) { return rt::Value::toInt32(rt::Value(text).toNumber()); }

}  // namespace

FullSearchInput::FullSearchInput() : FullSearchInput(rt::Symbol::of<FullSearchInput>()) {}

FullSearchInput::FullSearchInput(const rt::Symbol* art) : SearchForm(art) {
    service_search = rt::make<AdvancedSearchInbox>();
    service_sender = rt::make<GetLetterSenderContactReq>(true, true);
    service_receiver = rt::make<GetReferReceiverContactReq>(true, false);
    service_secretariate = rt::make<GetAllSecretariatToSecretariatFormatReq>(true, true);
    // Each caller has its own completion handler, but the four share `failed`, which finds out
    // from the event which one it was.
    service_search->addEventListener(rt::Event::COMPLETE, this, &FullSearchInput::searchComplete, false, 0, true);
    service_sender->addEventListener(rt::Event::COMPLETE, this, &FullSearchInput::senderLoaded, false, 0, true);
    service_receiver->addEventListener(rt::Event::COMPLETE, this, &FullSearchInput::receiverLoaded, false, 0, true);
    service_secretariate->addEventListener(rt::Event::COMPLETE, this, &FullSearchInput::secreteriateLoaded, false, 0, true);
    for (WebServiceCaller* caller : std::initializer_list<WebServiceCaller*>{
             service_search.get(), service_sender.get(), service_receiver.get(), service_secretariate.get()})
        caller->addEventListener(rt::Event::UNLOAD, this, &FullSearchInput::failed, false, 0, true);
    // Holds the query for the life of the form. In the sender, receiver, secretariat and letter
    // type fields null means nothing is picked, and the press handlers decide by that and not by
    // the text shown.
    searchModel = rt::make<AdvancedSearchModel>();

    f_subject = Obj::get<NewMailField>(QStringLiteral("f_subject_mc"), this);
    f_sender = Obj::get<NewMailField>(QStringLiteral("sender_mc"), this);
    f_receiver = Obj::get<NewMailField>(QStringLiteral("receiver_mc"), this);
    f_letterNumber = Obj::get<NewMailField>(QStringLiteral("letterNumber_mc"), this);
    f_letterId = Obj::get<NewMailField>(QStringLiteral("letter_mc"), this);
    f_dateTo = Obj::get<NewMailField>(QStringLiteral("DateTo_mc"), this);
    f_dateFrom = Obj::get<NewMailField>(QStringLiteral("dateFrom_mc"), this);
    f_letterType = Obj::get<NewMailField>(QStringLiteral("letter_type_mc"), this);
    f_secretary = Obj::get<NewMailField>(QStringLiteral("dabirkhane_mc"), this);
    f_sender->addEventListener(rt::MouseEvent::CLICK, this, &FullSearchInput::changeSender);
    f_receiver->addEventListener(rt::MouseEvent::CLICK, this, &FullSearchInput::changeReceiver);
    f_dateTo->addEventListener(rt::MouseEvent::CLICK, this, &FullSearchInput::changeDateTo);
    f_dateFrom->addEventListener(rt::MouseEvent::CLICK, this, &FullSearchInput::changeDateFrom);
    f_letterType->addEventListener(rt::MouseEvent::CLICK, this, &FullSearchInput::changeLetterType);
    f_secretary->addEventListener(rt::MouseEvent::CLICK, this, &FullSearchInput::changeSecretary);
    // The six rows with a click handler above; the subject, letter number and tracking rows take
    // typing and are left out.
    for (NewMailField* row : {f_sender.get(), f_receiver.get(), f_dateTo.get(), f_dateFrom.get(), f_letterType.get(), f_secretary.get()})
        row->setButtonMode(true);
}

FullSearchInput::~FullSearchInput() = default;

// ---- layout -------------------------------------------------------------------------------------

void FullSearchInput::layOut(const rt::Rectangle& area) {
    // The arrows are told apart by order alone: the first found goes to the sender, then receiver,
    // letter type and secretariat. Reordering them in the art moves them to other rows.
    std::vector<rt::Ref<rt::DisplayObject>> arrows;
    for (const auto& arrow : Obj::getAllChilds(QStringLiteral("drop_mc"), this))
        if (arrow) arrows.emplace_back(arrow.get());
    // Makes indexes 0 to 3 valid whatever the art holds. With two arrows found, places 2 and 3 are
    // null and those rows get no button; a fifth would be dropped.
    arrows.resize(4);
    auto arrow = [&](int i) { return arrows[i] ? InsertText::Buttons{arrows[i]} : InsertText::Buttons{}; };

    // Rows stand in two columns. In an area 600 wide the subject takes 600, and the others take
    // 300 each at x 0 or 300.
    const double half = area.width / 2;
    const AdvancedSearchModel& q = *searchModel;
    struct Row {
        NewMailField* row;
        const char* title;
        QString text;
        bool wide;
        bool input;
        InsertText::Buttons arrow;
        double x;
    };
    // Names come from the model, so a pick shows again after a new layout. The tracking number,
    // date and letter type rows start blank.
    const Row rows[] = {
        {f_subject.get(), "subject", q.Subject, true, true, {}, 0},
        {f_sender.get(), "ferestande", q.letterSenderCashedName, false, false, arrow(0), half},
        {f_receiver.get(), "girande", q.LetterFirstReceiverCashedName, false, false, arrow(1), 0},
        {f_letterNumber.get(), "letter_number_field", q.LetterNumber, false, true, {}, half},
        {f_letterId.get(), "rahgiri_field", QString(), false, true, {}, 0},
        {f_dateTo.get(), "date_to_fiedl", QString(), false, false, {}, 0},
        {f_dateFrom.get(), "date_from_field", QString(), false, false, {}, half},
        {f_letterType.get(), "search_letter_type", QString(), false, false, arrow(2), half},
        {f_secretary.get(), "search_secretariate", q.SecretariatToSecretariatFormatCashedName, false, false, arrow(3), 0},
    };
    for (const Row& r : rows) {
        const double width = r.wide ? area.width : half;
        // The row's tap area ends where its neighbour's begins.
        if (rt::DisplayObject* back = r.row->getChildByName(QStringLiteral("row_back"))) back->setWidth(width);
        r.row->deltaW = labelRoom;
        // Has to run before the arrow is placed, because the label's position and height are read
        // next. A label at y 10 and 30 high puts an arrow 12 high at 10 + (30 - 12) / 2 = 19.
        r.row->setUp(Lang::t(QString::fromLatin1(r.title)), r.text, width, r.input, {}, true, false, r.arrow);
        // The arrow stands level with the label it opens the list for.
        for (const auto& a : r.arrow) a->setY(r.row->titleMC->y() + (r.row->titleMC->height() - a->height()) / 2);
        r.row->setX(r.x);
    }
    // Comes after the loop, which has just set both date rows to empty text.
    manageDateButtons();
}

// ---- picked rows --------------------------------------------------------------------------------

void FullSearchInput::changeSender() {
    // The test is for null, not for empty text, so clearing must store a null QString. With ""
    // stored, the row would look empty but the next press would clear it again instead of opening
    // the list.
    if (searchModel->LetterSender.isNull()) {
        loadSender(QStringLiteral(""));
        return;
    }
    searchModel->LetterSender = QString();
    f_sender->setText(QStringLiteral(""));
}

void FullSearchInput::changeReceiver() {
    if (searchModel->LetterFirstReceiver.isNull()) {
        loadReceiver(QStringLiteral(""));
        return;
    }
    searchModel->LetterFirstReceiver = QString();
    f_receiver->setText(QStringLiteral(""));
}

void FullSearchInput::changeSecretary() {
    // The id is an rt::Value, so undefined counts as unpicked just as null does.
    if (searchModel->SecretariatToSecretariatFormatId.isNullish()) {
        loadSecretariate(QStringLiteral(""));
        return;
    }
    searchModel->SecretariatToSecretariatFormatId = rt::Value::null();
    f_secretary->setText(QStringLiteral(""));
}

void FullSearchInput::changeLetterType() {
    // A new query holds "None": the first press empties it, the next opens the list.
    if (!searchModel->LetterType.isNull()) {
        // Null and "None" differ here: choosing the "None" button stores that text, so the row
        // counts as filled and the following press clears it.
        searchModel->LetterType = QString();
        f_letterType->setText(QStringLiteral(""));
        return;
    }
    // The second text of each pair is what ends up in the query, whatever the language; the first
    // is merely the key of the translated title.
    std::vector<rt::Value> buttons;
    for (const auto& [key, id] : {std::pair{"lettertype_none", "None"}, std::pair{"lettertype_external", "External"},
                                  std::pair{"lettertype_indoor", "Indoor"}, std::pair{"lettertype_internal", "Internal"}})
        buttons.emplace_back(rt::make<PopButtonData>(t(key), 2, rt::Value(QString::fromLatin1(id)), true));
    rt::WeakRef<FullSearchInput> self(this);
    // The choices are fixed, so no callback for typed search text is given, unlike the lists
    // loaded from the server.
    Hints::selector(t("search_title"), t("search_letter_type"), buttons,
                    [self](PopMenuEvent& e) { if (auto me = self.lock()) me->onLetterTypeSelected(e); }, nullptr, true);
}

void FullSearchInput::changeDateFrom() {
    // Set before the branch because openDateSelector and onDateSelects read it to know which end
    // of the range is meant.
    dateIsDateFrom = true;
    if (searchModel->StartLetterDate) {
        searchModel->StartLetterDate = nullptr;
        manageDateButtons();
    } else {
        openDateSelector();
    }
}

// The mirror of changeDateFrom; both share one selector, told apart by dateIsDateFrom.
void FullSearchInput::changeDateTo() {
    dateIsDateFrom = false;
    if (searchModel->EndLetterDate) {
        searchModel->EndLetterDate = nullptr;
        manageDateButtons();
    } else {
        openDateSelector();
    }
}

// ---- lists --------------------------------------------------------------------------------------

void FullSearchInput::startListLoad(const std::function<void()>& load) {
    // Drops whatever is still running, the search included, so an earlier list does not open its
    // selector over the one now wanted. It must come before load, or it would cancel the new
    // request too.
    cansel();
    rt::WeakRef<FullSearchInput> self(this);
    // The wait box can be answered after the form is gone, hence the weak reference.
    Hints::pleaseWait([self](PopMenuEvent&) { if (auto me = self.lock()) me->cansel(); });
    load();
}

// Capturing plain `this` is enough here, because startListLoad runs the function before it
// returns. The text is the filter: empty on the first opening, later what was typed in the
// selector.
void FullSearchInput::loadSender(const QString& text) { startListLoad([this, text] { service_sender->load(text); }); }
void FullSearchInput::loadReceiver(const QString& text) { startListLoad([this, text] { service_receiver->load(text); }); }
void FullSearchInput::loadSecretariate(const QString& text) {
    startListLoad([this, text] { service_secretariate->load(text); });
}

namespace {

/// One button per contact; one without a code is a heading when `headings` holds.
std::vector<rt::Value> contactButtons(const rt::Ref<rt::Vector>& contacts, bool headings) {
    // A null list gives no buttons, and values of another type are skipped.
    std::vector<rt::Value> buttons;
    if (contacts)
        for (const rt::Value& v : contacts->items())
            if (auto* c = v.as<LetterPersonModel>()) {
                // With `headings` false, a contact without a code still becomes an ordinary
                // button. A heading differs in its button kind and in the `!heading` flag, which
                // is then false.
                const bool heading = headings && c->Code.isNull();
                buttons.emplace_back(rt::make<PopButtonData>(c->ContactName, heading ? 4 : 2, rt::Value(c->Code), !heading, false, true));
            }
    return buttons;
}

}  // namespace

void FullSearchInput::senderLoaded() {
    // The wait box is hidden before the selector opens, since both are shown through Hints and a
    // later hide could hit the selector.
    Hints::hide();
    rt::WeakRef<FullSearchInput> self(this);
    // An answer without contacts still opens the selector, so the user can type another text and
    // load again.
    Hints::selector(t("search_title"), t("ferestande"), contactButtons(service_sender->data, false),
                    [self](PopMenuEvent& e) { if (auto me = self.lock()) me->senderSelected(e); },
                    [self](const QString& text) { if (auto me = self.lock()) me->loadSender(text); }, true);
}

void FullSearchInput::receiverLoaded() {
    Hints::hide();
    rt::WeakRef<FullSearchInput> self(this);
    // Receivers are the one contact list that asks for headings, so entries without a code group
    // the others here.
    Hints::selector(t("search_title"), t("girande"), contactButtons(service_receiver->data, true),
                    [self](PopMenuEvent& e) { if (auto me = self.lock()) me->receiverSelected(e); },
                    [self](const QString& text) { if (auto me = self.lock()) me->loadReceiver(text); }, true);
}

void FullSearchInput::secreteriateLoaded() {
    Hints::hide();
    // The id goes into the button as an rt::Value and comes back unchanged in
    // secretariateSelected.
    std::vector<rt::Value> buttons;
    if (service_secretariate->data)
        for (const rt::Value& v : service_secretariate->data->items())
            if (auto* s = v.as<SecretariatToSecretariatFormatModel>())
                buttons.emplace_back(rt::make<PopButtonData>(s->Name, 2, rt::Value(s->SecretariatToSecretariatFormatId), true));
    rt::WeakRef<FullSearchInput> self(this);
    Hints::selector(t("search_title"), t("search_secretariate"), buttons,
                    [self](PopMenuEvent& e) { if (auto me = self.lock()) me->secretariateSelected(e); },
                    [self](const QString& text) { if (auto me = self.lock()) me->loadSecretariate(text); }, true);
}

void FullSearchInput::senderSelected(PopMenuEvent& event) {
    // One pick is stored three ways: the name for the next layOut, the code for the query, and the
    // text for the row on screen. Leaving one out lets the row and the query disagree.
    searchModel->letterSenderCashedName = event.buttonTitle;
    searchModel->LetterSender = event.buttonID.toString();
    f_sender->setText(event.buttonTitle);
}

void FullSearchInput::receiverSelected(PopMenuEvent& event) {
    searchModel->LetterFirstReceiverCashedName = event.buttonTitle;
    searchModel->LetterFirstReceiver = event.buttonID.toString();
    f_receiver->setText(event.buttonTitle);
}

void FullSearchInput::secretariateSelected(PopMenuEvent& event) {
    // Unlike the contact codes, the id is kept as it is and not made into text, matching the null
    // test in changeSecretary.
    searchModel->SecretariatToSecretariatFormatCashedName = event.buttonTitle;
    searchModel->SecretariatToSecretariatFormatId = event.buttonID;
    f_secretary->setText(event.buttonTitle);
}

void FullSearchInput::onLetterTypeSelected(PopMenuEvent& event) {
    // No title is cached for the letter type; the row alone shows it.
    searchModel->LetterType = event.buttonID.toString();
    f_letterType->setText(event.buttonTitle);
}

// ---- dates --------------------------------------------------------------------------------------

void FullSearchInput::openDateSelector() {
    // A new Date is the present moment, so the selector opens on today. The two ends start at
    // different times of day, hour 0 and minute 0 against 23:59:59, so a range within one day is
    // not empty from the start.
    auto start = rt::make<rt::Date>();
    if (dateIsDateFrom) start->setHours(0, 0);
    else start->setHours(23, 59, 59);
    rt::WeakRef<FullSearchInput> self(this);
    // The selector keeps these callbacks, so they hold the form weakly; after the form is gone
    // they do nothing.
    dateSelector = rt::make<DateSelector>([self](const rt::Ref<rt::Date>& day) { if (auto me = self.lock()) me->onDateSelects(day); },
                                          [self] { if (self.lock()) Hints::noInternet(); },
                                          [self] { if (auto me = self.lock()) me->closeDateSelector(); }, start, true);
    PopMenu2::popUp(t(dateIsDateFrom ? "date_from_field" : "date_to_fiedl"), nullptr,
                    rt::make<PopMenuContent>(QStringLiteral(""), nullptr, std::nullopt, dateSelector));
}

// Closes the selector even when no date came; the model then keeps what it had.
void FullSearchInput::onDateSelects(const rt::Ref<rt::Date>& date) {
    closeDateSelector();
    if (!date) return;
    // The query gets its own Date, so later changes to the selector's object cannot alter it.
    auto copy = rt::make<rt::Date>(date->time());
    if (dateIsDateFrom) searchModel->StartLetterDate = copy;
    else searchModel->EndLetterDate = copy;
    manageDateButtons();
}

void FullSearchInput::closeDateSelector() { PopMenu2::close(); }

// Both rows are rebuilt from the model, so this serves picking, clearing and layout alike. The
// conversion is for display; the model keeps the unconverted Date that the query sends.
void FullSearchInput::manageDateButtons() {
    f_dateFrom->setText(QStringLiteral(""));
    f_dateTo->setText(QStringLiteral(""));
    if (searchModel->StartLetterDate) f_dateFrom->setText(MyShamsi::miladiToShamsi(*searchModel->StartLetterDate)->shownText());
    if (searchModel->EndLetterDate) f_dateTo->setText(MyShamsi::miladiToShamsi(*searchModel->EndLetterDate)->shownText());
}

// ---- search -------------------------------------------------------------------------------------

void FullSearchInput::searchWithCurrentParameters() {
    // Typed rows have no change handler here, so this is where their text enters the model. Picked
    // values are already there.
    searchModel->Subject = f_subject->text();
    searchModel->LetterNumber = f_letterNumber->text();
    // "4521" is sent as 4521, while an empty row or "12a" is sent as 0.
    searchModel->LetterId = trackingNumber(f_letterId->text());
    service_search->load(pageIndex, pageSize, searchModel);
}

void FullSearchInput::searchComplete() { searchAnswered(service_search->data, service_search->itemCount); }

// The cast gives null for a target that is no web caller, and the event is then ignored. List
// failures and search failures both end in searchFailed.
void FullSearchInput::failed(rt::Event& event) {
    if (auto* caller = event.targetAs<WebServiceCaller>()) searchFailed(*caller);
}

// Serves as the common stop for the form: startListLoad calls it before a new list, and the wait
// box when it is answered. The base class follows last, once the four callers are stopped.
void FullSearchInput::cansel() {
    for (WebServiceCaller* caller : std::initializer_list<WebServiceCaller*>{
             service_search.get(), service_sender.get(), service_receiver.get(), service_secretariate.get()})
        caller->cansel();
    SearchForm::cansel();
}

RT_REGISTER_CLASS(FullSearchInput, "delmora.pages.search.FullSearchInput", "rt.display.MovieClip")
