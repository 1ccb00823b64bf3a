/*
 * Collects the receivers of a letter together with the options, handwriting or typed text that go
 * with them. Receivers come from the constructor and from a search whose answer opens a selector,
 * which can start the next search. Confirming copies the menu's choices and the pad's content onto
 * every receiver and then calls onClose; going back swaps in a new list first. onClose carries no
 * arguments, so the outcome is whatever `receivers` holds at that moment. Art parts are looked up
 * by name and may be absent, which is why their uses are guarded.
 */
#include "delmora/pages/erja/AddErjaPage.h"

#include "Constants.h"
#include "Hints.h"
#include "Lang.h"
#include "Obj.h"
#include "PopMenu2.h"
#include "ScrollQV.h"
#include "TextPutter.h"
#include "UnicodeStatic.h"
#include "delmora/pages/erja/ErjaManager.h"
#include "delmora/pages/erja/ErjaMenu.h"
#include "drawPad/DrawPad.h"
#include "popForm/PopButton.h"
#include "popForm/PopButtonData.h"
#include "popForm/PopMenuContent.h"
#include "popForm/PopMenuEvent.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/events/Parts.h"
#include "runtime/lang/Date.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/text/TextField.h"
#include "textPad/TextPad.h"
#include "textPad/TextPadTopMenu.h"
#include "webService/types/Folder.h"
#include "webService/types/InboxModel.h"
#include "webService/types/LetterPersonModel.h"
#include "webService/ServerTime.h"
#include "webService/types/LetterReceiverModel.h"
#include "webService/types/ReservedReferTextModel.h"
#include "webService/webCallers/GetEmployeePositionReservedReferTextReq.h"
#include "webService/webCallers/GetLetterReceiverContactReq.h"
#include "webService/webCallers/GetReferReceiverContactReq.h"

namespace {

// Null when the entry is of another class, so callers test the result. The index must lie within
// the list.
LetterReceiverModel* receiverAt(const rt::Vector& list, int i) { return list.at(i).as<LetterReceiverModel>(); }

}  // namespace

AddErjaPage::AddErjaPage(rt::Ref<InboxModel> letter, std::function<void()> onClose_, rt::Ref<LetterReceiverModel> receiver,
                         unsigned type, const QString& copyType, int inputAreaType, const rt::Ref<rt::Vector>& startList,
                         const QString& confirmTitle)
    : rt::MovieClip(rt::Symbol::of<AddErjaPage>()) {
    getReferReceiverContact = rt::makePart<GetReferReceiverContactReq>(this, false, false);
    getLetterReceiverContactReq = rt::makePart<GetLetterReceiverContactReq>(this, true, true);
    popularTexts = rt::makePart<GetEmployeePositionReservedReferTextReq>(this, true, false);
    const QString okTitle = confirmTitle.isEmpty() ? Lang::t(QStringLiteral("refer_add")) : confirmTitle;
    interfaceType = type;
    areaMC = Obj::get<rt::MovieClip>(QStringLiteral("area_mc"), this);
    // Only marks where the input pad goes: it stays hidden, and showInputArea reads its bounds.
    if (areaMC) areaMC->setVisible(false);
    // Type 0 searches the positions a letter may be referred to, any other the letter receivers.
    currentListReq = type != 0 ? rt::Ref<GetReceiverContactReq>(getLetterReceiverContactReq)
                               : rt::Ref<GetReceiverContactReq>(getReferReceiverContact);
    myMail = std::move(letter);

    receversTF = Obj::get<rt::TextField>(QStringLiteral("receivers_txt"), this);
    if (receversTF) {
        receiversListScroller = rt::makePart<ScrollQV>(this, receversTF.get(), receversTF->getBounds(this), std::nullopt, true,
                                                       false, true, false, false, 0);
    }
    if (auto* titleHolder = Obj::get<rt::MovieClip>(QStringLiteral("mail_title_txt"), this)) {
        titleTF = Obj::get<rt::TextField>(QStringLiteral("mail_title_txt"), titleHolder);
        if (titleTF && myMail) TextPutter::OnButton(titleTF.get(), myMail->letterTitle(), false, false, false, true);
    }

    // Starting receivers are pushed onto the page's list, so adding or removing here leaves
    // startList itself as it was. They are not checked for duplicates, unlike those chosen from
    // the search.
    receivers = ErjaManager::newList();
    if (startList)
        for (const rt::Value& v : startList->items()) receivers->push(v);
    if (receiver) receivers->push(rt::Value(receiver));

    onClose = std::move(onClose_);
    erjaOptions = Obj::get<ErjaMenu>(QStringLiteral("erja_menu_mc"), this);
    if (erjaOptions) {
        // The type is set before the two overrides below, so a given copy type or input area has
        // the last word. An empty copyType and an inputAreaType of -1 keep the menu's own values.
        // The pad for the resulting value is made by the showInputArea call at the end of the
        // constructor.
        erjaOptions->setType(interfaceType);
        erjaOptions->addEventListener(rt::Event::CHANGE, this, &AddErjaPage::showInputArea);
        if (!copyType.isEmpty()) erjaOptions->val_letterType = copyType;
        if (inputAreaType != -1) erjaOptions->val_input_area_type = unsigned(inputAreaType);
    }

    button_add_mc = Obj::get<rt::MovieClip>(QStringLiteral("add_more_mc"), this);
    if (button_add_mc) {
        button_add_mc->setButtonMode(true);
        button_add_mc->addEventListener(rt::MouseEvent::CLICK, this, &AddErjaPage::addMoreReceivers);
    }
    button_remove_mc = Obj::get<rt::MovieClip>(QStringLiteral("remove_mc"), this);
    if (button_remove_mc) {
        button_remove_mc->setButtonMode(true);
        button_remove_mc->addEventListener(rt::MouseEvent::CLICK, this, &AddErjaPage::removeAnOtherRecievr);
    }
    button_cansel = Obj::get<PopButton>(QStringLiteral("cansel_mc"), this);
    if (button_cansel) {
        button_cansel->setUp(Lang::t(QStringLiteral("back")), rt::Value(0), button_cansel->currentFrame());
        button_cansel->addEventListener(rt::MouseEvent::CLICK, this, &AddErjaPage::canseled);
    }
    button_ok = Obj::get<PopButton>(QStringLiteral("add_mc"), this);
    if (button_ok) {
        button_ok->setUp(okTitle, rt::Value(0), button_ok->currentFrame());
        button_ok->addEventListener(rt::MouseEvent::CLICK, this, &AddErjaPage::addThis);
    }
    backMC = Obj::get<rt::MovieClip>(QStringLiteral("back_mc"), this);

    showRcievers();
    showInputArea();
    addEventListener(rt::Event::ENTER_FRAME, this, &AddErjaPage::controllTextPad);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &AddErjaPage::unLoad);
}

AddErjaPage::~AddErjaPage() = default;

// The background sets the height, so pads and other children that reach past it do not change the
// page's reported size.
double AddErjaPage::height() const { return backMC ? backMC->height() : rt::MovieClip::height(); }

// An empty search text opens the selector with whatever the server lists for it; typing there
// narrows it through loadForThisPerson.
void AddErjaPage::addMoreReceivers() { loadForThisPerson(QString()); }

// Runs for the add button and again for each text typed in the selector. The text is kept so that
// searchComplete can put it back into the selector's field.
void AddErjaPage::loadForThisPerson(const QString& text) {
    receiverSearch_ = text;
    // Pop-up callbacks can outlive the page, so each takes a weak reference and does nothing once
    // the page is gone. The same pattern serves the other pop-ups here.
    rt::WeakRef<AddErjaPage> self(this);
    Hints::pleaseWait([self](PopMenuEvent&) { if (auto me = self.lock()) me->onSearchCanseled(); });
    // Drops a search still under way, so an answer to an earlier text cannot open the selector for
    // this one.
    currentListReq->cansel();
    currentListReq->addEventListener(rt::Event::COMPLETE, this, &AddErjaPage::searchComplete);
    currentListReq->addEventListener(rt::Event::UNLOAD, this, &AddErjaPage::noInternetConnection);
    currentListReq->load(text);
}

void AddErjaPage::onSearchCanseled() {
    currentListReq->cansel();
    getReferReceiverContact->cansel();
}

// Serves both the receiver search and the popular texts. The pop-up is closed first, as no answer
// will come to replace it, and nothing is retried: the user has to ask again.
void AddErjaPage::noInternetConnection() {
    PopMenu2::close();
    Hints::noInternet();
}

// Turns the answer into selector rows. An entry with a null Code is a heading: its dashes are
// removed ("-Sales-" becomes "Sales") and its row gets a null id. The test is isNull, so an entry
// with an empty but non-null Code counts as a person.
void AddErjaPage::searchComplete() {
    std::vector<rt::Value> rows;
    bool anyPerson = false;
    for (const rt::Value& v : currentListReq->data->items()) {
        auto* person = v.as<LetterPersonModel>();
        if (!person) continue;
        const bool heading = person->Code.isNull();
        anyPerson = anyPerson || !heading;
        const QString title = heading ? QString(person->ContactName).remove(QLatin1Char('-')) : person->ContactName;
        rows.push_back(rt::Value(rt::make<PopButtonData>(title, heading ? 21 : 20, heading ? rt::Value::null() : rt::Value(person->Code),
                                                         !heading, false, true, person->getSenderImage())));
    }
    QString title = Lang::t(QStringLiteral("enter_receiver_name"));
    // Headings alone: nobody of that name (an empty list says so by itself).
    if (!anyPerson && !rows.empty()) title = Lang::t(QStringLiteral("no_recevier_found")) + QLatin1Char('\n') + title;
    rt::WeakRef<AddErjaPage> self(this);
    Hints::selector(title, QString(), rows, [self](PopMenuEvent& e) { if (auto me = self.lock()) me->somePersonSelects(e); },
                    [self](const QString& typed) { if (auto me = self.lock()) me->loadForThisPerson(typed); }, true,
                    receiverSearch_);
}

// Looks the choice up by code in the last answer, because the event carries only the row's id and
// title while addThisReceiver needs the whole person. Headings are skipped, so a heading row can
// never become a receiver.
void AddErjaPage::somePersonSelects(PopMenuEvent& event) {
    if (event.buttonTitle == Lang::t(QStringLiteral("back"))) return;
    for (const rt::Value& v : currentListReq->data->items())
        if (auto* person = v.as<LetterPersonModel>(); person && !person->Code.isNull() && person->Code == event.buttonID.toString()) {
            addThisReceiver(*person);
            return;
        }
}

// Adds a person once: a Code already in the list returns early, without an event or a redraw.
void AddErjaPage::addThisReceiver(const LetterPersonModel& person) {
    for (const rt::Value& v : receivers->items())
        if (auto* r = v.as<LetterReceiverModel>(); r && r->Code == person.Code) return;
    auto receiver = rt::make<LetterReceiverModel>(false);
    receiver->Code = person.Code;
    receiver->ContactName = person.ContactName;
    receiver->ContactPositionId = rt::Value(person.ContactPositionId);
    receiver->EmployeePositionId = person.EmployeePositionId;
    receiver->EmployeePositionRecieverGroupId = person.EmployeePositionRecieverGroupId;
    // Starting values only. When the page has an options menu, saveAndClose overwrites the copy
    // type, the confidential flag and the send type, and it sets the pen kind in either case.
    receiver->CopyTypeKind = Constants::copy_type_orginal_id;
    receiver->IsConfidential = false;
    receiver->LetterReferSendTypeId = 0;
    receiver->PenTypeKind = Constants::pen_none;
    receiver->setImage(person.getSenderImage());
    receivers->push(rt::Value(receiver));
    // Sent after the push, so a listener already finds the new receiver in the list.
    dispatchEvent(rt::make<rt::Event>(rt::Event::COMPLETE));
    showRcievers();
}

QString AddErjaPage::receiverNames() const {
    QString joined;
    for (const rt::Value& v : receivers->items())
        if (auto* r = v.as<LetterReceiverModel>()) joined += r->ContactName + Constants::namesSeparator;
    // Drops the separator after the last name, which relies on namesSeparator being two characters
    // long. With ", " the names A and B join to "A, B, " and end as "A, B". An empty list gives an
    // empty text.
    if (joined.size() > 2) joined.chop(2);
    return joined;
}

void AddErjaPage::showRcievers() {
    if (!receversTF) return;
    receversTF->setText(QString());
    UnicodeStatic::fastUnicodeOnLines(*receversTF, receiverNames(), true);
}

// Offers the receivers by name next to the back button; the choice comes back to
// removeThisReceiverFromList as the button's title.
void AddErjaPage::removeAnOtherRecievr() {
    std::vector<rt::Value> buttons{rt::Value(Lang::t(QStringLiteral("back"))), rt::Value(QStringLiteral(""))};
    for (const rt::Value& v : receivers->items())
        if (auto* r = v.as<LetterReceiverModel>()) buttons.push_back(rt::Value(r->ContactName));
    rt::WeakRef<AddErjaPage> self(this);
    PopMenu2::popUp(QString(), nullptr,
                    rt::make<PopMenuContent>(Lang::t(QStringLiteral("select_receiver_to_remove")), nullptr, buttons, nullptr,
                                             std::vector<uint32_t>{16, 16, 2}),
                    0, [self](PopMenuEvent& e) { if (auto me = self.lock()) me->removeThisReceiverFromList(e); });
}

void AddErjaPage::removeThisReceiverFromList(PopMenuEvent& event) {
    if (event.buttonTitle == Lang::t(QStringLiteral("back"))) return;
    for (int i = 0; i < receivers->length(); ++i)
        if (auto* r = receiverAt(*receivers, i); r && r->ContactName == event.buttonTitle) {
            // The loop stops right after the splice, as the later entries have moved down by one
            // and the length has changed. One choice therefore removes one entry at most.
            receivers->splice(i, 1);
            break;
        }
    showRcievers();
}

// Replaces the input pad with the one the menu asks for: 1 gives a drawing pad, 2 a text pad, any
// other value none. It runs on each CHANGE of the menu, and the new pad starts afresh, without
// what was drawn or typed in the old one.
void AddErjaPage::showInputArea() {
    if (drawPadMC) Obj::remove(drawPadMC.get());
    if (textPadMC) Obj::remove(textPadMC.get());
    // Cleared before the early return, because saveAndClose and controllTextPad take a non-null
    // pointer to mean that the pad is on the page.
    drawPadMC = nullptr;
    textPadMC = nullptr;
    if (!erjaOptions || !areaMC) return;
    const rt::Rectangle area = areaMC->getBounds(this);
    if (erjaOptions->val_input_area_type == 1) {
        drawPadMC = rt::make<DrawPad>(0xFFFFFF, area);
        addChild(drawPadMC.get());
    } else if (erjaOptions->val_input_area_type == 2) {
        textPadMC = rt::make<TextPad>(area, Lang::t(QStringLiteral("popular_texts")));
        textPadMC->addEventListener(TextPadTopMenu::EVENT_USER_OPTION, this, &AddErjaPage::loadPopUlarTexts);
        textPadMC->setX(area.x);
        textPadMC->setY(area.y);
        addChild(textPadMC.get());
    }
}

void AddErjaPage::loadPopUlarTexts() {
    rt::WeakRef<AddErjaPage> self(this);
    // Cancelling the wait box ends only this request; the receiver search has its own request and
    // its own cancel.
    Hints::pleaseWait([self](PopMenuEvent&) { if (auto me = self.lock()) me->popularTexts->cansel(); });
    popularTexts->addEventListener(rt::Event::COMPLETE, this, &AddErjaPage::poularTextsLoaded);
    popularTexts->addEventListener(rt::Event::UNLOAD, this, &AddErjaPage::noInternetConnection);
    popularTexts->load();
}

// With no data the pop-up still opens, with just the back button to leave it. Each text serves as
// its own button title, which is how the chosen one reaches onPopularTextSelects.
void AddErjaPage::poularTextsLoaded() {
    std::vector<rt::Value> buttons{rt::Value(Lang::t(QStringLiteral("back"))), rt::Value(QStringLiteral(""))};
    if (popularTexts->data)
        for (const rt::Value& v : popularTexts->data->items())
            if (auto* text = v.as<ReservedReferTextModel>()) buttons.push_back(rt::Value(text->Text));
    rt::WeakRef<AddErjaPage> self(this);
    PopMenu2::popUp(Lang::t(QStringLiteral("popular_texts")), nullptr,
                    rt::make<PopMenuContent>(QString(), nullptr, buttons, nullptr, std::vector<uint32_t>{16, 16, 2}), 0,
                    [self](PopMenuEvent& e) { if (auto me = self.lock()) me->onPopularTextSelects(e); });
}

void AddErjaPage::onPopularTextSelects(PopMenuEvent& event) {
    if (event.buttonTitle == Lang::t(QStringLiteral("back"))) return;
    // Replaces everything typed so far instead of adding to it. The choice is dropped if the text
    // pad has since been removed.
    if (textPadMC) textPadMC->setText(event.buttonTitle);
}

// An empty list is not saved straight away: the user first confirms leaving without receivers.
// Otherwise the page saves and closes at once.
void AddErjaPage::addThis() {
    if (receivers->length() == 0) sureForEmptyList();
    else saveAndClose();
}

void AddErjaPage::sureForEmptyList() {
    std::vector<rt::Value> buttons{rt::Value(Lang::t(QStringLiteral("back"))), rt::Value(Lang::t(QStringLiteral("delete_and_return")))};
    rt::WeakRef<AddErjaPage> self(this);
    PopMenu2::popUp(Lang::t(QStringLiteral("caution")), nullptr,
                    rt::make<PopMenuContent>(Lang::t(QStringLiteral("no_receiver_selects")), nullptr, buttons), 0,
                    [self](PopMenuEvent& e) {
                        // The locked reference keeps the page alive to the end of this callback,
                        // even if onClose releases the page. The pop-up is closed before onClose
                        // runs, and saveAndClose is skipped because there is no receiver to write
                        // to.
                        auto me = self.lock();
                        if (!me || e.buttonTitle != Lang::t(QStringLiteral("delete_and_return"))) return;
                        PopMenu2::close();
                        if (me->onClose) me->onClose();
                    });
}

// Gathers the pad's content once, then writes it with the menu's options onto each receiver.
// Without a pad the receivers get empty pen bytes, pen_none and an empty text, replacing what they
// held before.
void AddErjaPage::saveAndClose() {
    auto pen = rt::make<rt::ByteArray>();
    QString penKind = Constants::pen_none;
    QString text;
    // Both the menu's value and the matching pad are required below, so without a menu neither
    // drawing nor text is taken.
    const unsigned inputType = erjaOptions ? erjaOptions->val_input_area_type : 0;
    if (inputType == 1 && drawPadMC) {
        penKind = Constants::pen_slpen;
        if (auto drawing = drawPadMC->export_()) {
            // JPEG has no transparency, so the drawing is laid on an opaque white bitmap first.
            // Encoding it directly would leave the colour of its clear pixels to the encoder.
            rt::BitmapData white(drawing->width(), drawing->height(), false, 0xFFFFFFFF);
            white.draw(drawing.get());
            pen = rt::ByteArray::fromBytes(white.encode(white.rect(), rt::JPEGEncoderOptions(80)));
            // Rewound so that a reader starts at the first byte.
            pen->setPosition(0);
        }
    } else if (inputType == 2 && textPadMC) {
        text = textPadMC->text();
    }
    // The server reads the date and time as its wall clock: the picked ones go in the UTC fields.
    rt::Ref<rt::Date> answer = erjaOptions ? ServerTime::wallClockAsUTC(erjaOptions->val_due_date.get()) : nullptr;
    // All receivers share the same date and pen objects, so changing either later through one
    // receiver would change it for the others too.
    for (const rt::Value& v : receivers->items()) {
        auto* r = v.as<LetterReceiverModel>();
        if (!r) continue;
        if (erjaOptions) {
            r->CopyTypeKind = erjaOptions->val_letterType;
            r->IsConfidential = erjaOptions->val_mahramane;
            r->LetterReferSendTypeId = unsigned(erjaOptions->val_LetterReferSendTypeId);
            // An empty name keeps the one the receiver already has, while the refer type's name
            // below is overwritten even when empty.
            if (const QString name = erjaOptions->sendTypeName(); !name.isEmpty()) r->LetterReferSendTypeName = name;
            // An undefined choice is stored as a plain null, so a receiver holds either a real id
            // or null.
            r->LetterReferTypeId = erjaOptions->val_referType.isNullish() ? rt::Value::null() : erjaOptions->val_referType;
            r->LetterReferTypeName = erjaOptions->referTypeName();
        }
        r->AnswerDate = answer;
        r->PenReferContent = pen;
        r->PenTypeKind = penKind;
        r->ReferText = text;
    }
    // Comes last: whoever reads `receivers` from onClose must find the options already written.
    if (onClose) onClose();
}

// A new list replaces the old one before onClose runs, so neither the receivers added here nor
// those given at the start are handed on. The old vector itself is not emptied.
void AddErjaPage::canseled() {
    receivers = ErjaManager::newList();
    if (onClose) onClose();
}

// Checked on every frame, so the text pad also hides for pop-ups that other code opens and comes
// back when they close. The drawing pad is not affected.
void AddErjaPage::controllTextPad() {
    if (textPadMC) textPadMC->setVisible(!PopMenu2::isOpen());
}

// Ends the per-frame check and the popular texts request once the page leaves the stage. It also
// removes its own listener, so it runs once, and nothing here starts the check again.
void AddErjaPage::unLoad() {
    removeEventListener(rt::Event::ENTER_FRAME, this, &AddErjaPage::controllTextPad);
    removeEventListener(rt::Event::REMOVED_FROM_STAGE, this, &AddErjaPage::unLoad);
    popularTexts->cansel();
}

RT_REGISTER_CLASS(AddErjaPage, "delmora.pages.erja.AddErjaPage", "rt.display.MovieClip")
