/*
 * Runs the referral of a letter from picking receivers to sending, and shares its state through
 * static members, so one referral is worked on at a time. erja sets the letter, the receiver list
 * and the finish callback, then shows the picker, the pop-up form or a page set by changeErjaPage.
 * The buttons of the pop-up form lead to sendRefer, whose answer comes back in referSent or
 * sendFaild. A reply first loads its receivers and then takes the same path. Fast referrals and
 * the two picker helpers without a form of their own keep separate requests, pages and callbacks,
 * and reset clears everything.
 */
#include "delmora/pages/erja/ErjaManager.h"

#include "Hints.h"
#include "Lang.h"
#include "PopMenu1.h"
#include "delmora/pages/erja/AddErjaPage.h"
#include "delmora/pages/erja/ErjaPage.h"
#include "popForm/PopButtonData.h"
#include "popForm/PopMenuContent.h"
#include "popForm/PopMenuEvent.h"
#include "runtime/events/Parts.h"
#include "runtime/lang/Date.h"
#include "webService/ServerTime.h"
#include "webService/WebEvent.h"
#include "webService/types/FastCommandModel.h"
#include "webService/types/InboxModel.h"
#include "webService/types/LetterReceiverModel.h"
#include "webService/webCallers/GeLetterReferReplyReceiver.h"
#include "webService/webCallers/GetEmployeePositionFastRefers.h"
#include "webService/webCallers/GetLetterReferSendTypeReq.h"
#include "webService/webCallers/SendEmployeePositionFastRefers.h"
#include "webService/webCallers/SendLetterReferReq.h"
#include "webServiceManager/WebManager.h"

// Starts as an empty list rather than null, because the add functions push into it without a
// check.
rt::Ref<rt::Vector> ErjaManager::refers = ErjaManager::newList();
rt::Ref<InboxModel> ErjaManager::currentMail;
std::function<void()> ErjaManager::onDone;
std::function<void()> ErjaManager::erjaPageLoaderFunction;
rt::Ref<ErjaPage> ErjaManager::page_erja_main;
rt::Ref<AddErjaPage> ErjaManager::page_add_erja;
rt::Ref<InboxModel> ErjaManager::currentErjaForFastActions;
rt::Ref<GetEmployeePositionFastRefers> ErjaManager::service_GetEmployeePositionFastRefers;
rt::Ref<SendEmployeePositionFastRefers> ErjaManager::service_SendEmployeePositionFastRefers;
rt::Ref<AddErjaPage> ErjaManager::addPersonWithoutInterface;
std::function<void(const rt::Ref<rt::Vector>&)> ErjaManager::getOneRecever;
rt::Ref<ErjaPage> ErjaManager::erjaPageWithoutInterface;
rt::Ref<rt::Vector> ErjaManager::cashedReceivers;
std::function<void(const rt::Ref<rt::Vector>&)> ErjaManager::changeAllReceviersWithoutinterface;

namespace {

// Holds the one send request, empty until sendLetter fills it. reset looks here instead of calling
// sendLetter, so clearing up does not create a request just to cancel it.
rt::Ref<SendLetterReferReq>& sendCaller() {
    static rt::Ref<SendLetterReferReq> caller;
    return caller;
}
rt::Ref<GeLetterReferReplyReceiver>& replyCaller() {
    static rt::Ref<GeLetterReferReplyReceiver> caller;
    return caller;
}

LetterReceiverModel* receiverAt(const rt::Vector& list, int i) { return list.at(i).as<LetterReceiverModel>(); }

// Makes a new list holding the same items, so adding to or removing from the copy leaves the
// source list alone. A null list gives an empty one.
rt::Ref<rt::Vector> copyOf(const rt::Ref<rt::Vector>& list) {
    auto out = ErjaManager::newList();
    if (list)
        for (const rt::Value& v : list->items()) out->push(v);
    return out;
}

}  // namespace

rt::Ref<rt::Vector> ErjaManager::newList() { return rt::make<rt::Vector>(LetterReceiverModel::staticClassName()); }

SendLetterReferReq& ErjaManager::sendLetter() {
    auto& caller = sendCaller();
    if (!caller) {
        // The listeners are attached only here, when the caller is created. Attaching them on each
        // send would make referSent run several times for one answer.
        caller = rt::makeLasting<SendLetterReferReq>(false, false);
        caller->addEventListener(rt::Event::COMPLETE, [](rt::Event&) { referSent(); });
        caller->addEventListener(rt::Event::UNLOAD, [](rt::Event&) { sendFaild(); });
    }
    return *caller;
}

GeLetterReferReplyReceiver& ErjaManager::replierLoader() {
    auto& caller = replyCaller();
    if (!caller) {
        caller = rt::makeLasting<GeLetterReferReplyReceiver>(true, false);
        caller->addEventListener(rt::Event::COMPLETE, [](rt::Event&) { replyerLoads(); });
        caller->addEventListener(rt::Event::UNLOAD, [](rt::Event&) { replyerFailed(); });
    }
    return *caller;
}

QString ErjaManager::letterCodeOf(const InboxModel& letter) { return letter.letterGlobalCode(); }

// Starts a referral of the letter. A loader set through changeErjaPage wins over addFirst; without
// one, addFirst opens the picker and otherwise the form opens at once with the given receivers.
void ErjaManager::erja(const rt::Ref<InboxModel>& letter, const rt::Ref<rt::Vector>& receivers, bool addFirst,
                       std::function<void()> done) {
    if (!WebManager::data_foriatCatcher()->data) WebManager::data_foriatCatcher()->load();
    // An empty callback is replaced by one that does nothing, which also drops the callback of an
    // earlier referral.
    onDone = done ? std::move(done) : [] {};
    sendLetter();
    currentMail = letter;
    if (erjaPageLoaderFunction) {
        // The list must be filled before the loader runs, since the loader gets no arguments and
        // can find the receivers only in refers.
        refers = copyOf(receivers);
        erjaPageLoaderFunction();
    } else if (addFirst) {
        // refers starts empty because the given receivers go to the picker instead.
        // add_page_add_erjas later appends what the picker holds, so filling refers here as well
        // could list a receiver twice.
        refers = newList();
        onAddButton(nullptr, receivers, Lang::t(QStringLiteral("refer_send")));
    } else {
        refers = copyOf(receivers);
        openMyErja();
    }
}

// Besides choosing the page that erja opens, a set loader makes sendRefer convert the answer
// dates. An empty function brings back the pop-up form.
void ErjaManager::changeErjaPage(std::function<void()> loader) { erjaPageLoaderFunction = std::move(loader); }

// Copies the settings of each group header onto the receivers with the same contentId, changing
// those objects in place. With headers 0 and 1 and receivers A(0), B(0) and C(1), A and B take the
// settings of header 0 and C those of header 1. Position in the list does not matter, and a
// receiver whose contentId has no header keeps its own settings.
void ErjaManager::mergeGroups(rt::Vector& list) {
    for (int c = 0; c < list.length(); ++c) {
        const LetterReceiverModel* header = receiverAt(list, c);
        if (!header || !header->isFake()) continue;
        for (int l = 0; l < list.length(); ++l) {
            LetterReceiverModel* receiver = receiverAt(list, l);
            if (l == c || !receiver || receiver->isFake() || receiver->contentId != header->contentId) continue;
            // The options the group's rows set travel with the group as well.
            receiver->takeReferSettingsOf(*header);
        }
    }
}

void ErjaManager::sendRefer(bool move, std::function<void()> done) {
    if (done) onDone = std::move(done);
    // A second press while the first referral is on its way would refer the letter twice.
    if (sending_) return;
    if (!refers || refers->length() == 0) {
        Hints::show(Lang::t(QStringLiteral("no_receiver_added")), true, -1);
        return;
    }
    // This must come before the copies are made below, so that they carry the group's settings,
    // including an answer date set on the header.
    mergeGroups(*refers);
    // The full page keeps answer dates as the user picked them, so what goes out is a copy whose
    // dates read as the server expects them. The picker of the pop-up form hands over receivers
    // whose dates are written so already.
    auto outgoing = newList();
    for (const rt::Value& v : refers->items()) {
        auto* receiver = v.as<LetterReceiverModel>();
        // Headers, receivers without an answer date and everything from the pop-up form go out as
        // they are. Only a real receiver with a date from the full page is copied.
        if (!erjaPageLoaderFunction || !receiver || receiver->isFake() || !receiver->AnswerDate) {
            outgoing->push(v);
            continue;
        }
        auto copy = rt::make<LetterReceiverModel>(false);
        // Only fields that can be both read and written are carried over. The date is then
        // replaced on the copy alone, so refers keeps the picked date and a second send after a
        // failure converts it once, not twice.
        for (const rt::Field& field : receiver->fieldTable()->fields())
            if (field.get && field.set) field.set(*copy, field.get(*receiver));
        // The server takes an answer date as its own wall clock written in UTC fields.
        copy->AnswerDate = ServerTime::wallClockAsUTC(receiver->AnswerDate.get());
        outgoing->push(rt::Value(copy));
    }
    auto codes = rt::make<rt::Vector>(QStringLiteral("String"));
    codes->push(rt::Value(currentMail ? letterCodeOf(*currentMail) : QString()));
    Hints::pleaseWait();
    // Set before the load starts, so an answer handler that clears the flag cannot be overruled by
    // a later assignment. Both referSent and sendFaild clear it, as does reset.
    sending_ = true;
    sendLetter().load(codes, outgoing, !move, false);
}

void ErjaManager::onSendButton(rt::MouseEvent*) { sendRefer(false); }
void ErjaManager::onMoveAndSendButton(rt::MouseEvent*) { sendRefer(true); }
void ErjaManager::onCanselButton(rt::MouseEvent*) { PopMenu1::close(); }

// An empty text stands for a connection problem and shows the no-internet hint; other text is
// shown as it came.
void ErjaManager::showFailure(const QString& serverText) {
    if (serverText.isEmpty()) Hints::noInternet();
    else Hints::show(serverText, true, -1);
}

void ErjaManager::referSent() {
    sending_ = false;
    Hints::show(Lang::t(QStringLiteral("refer_success")), true, -1);
    PopMenu1::close();
    // The callback is copied first because it may call reset or erja, which replace onDone while
    // it is still running.
    if (auto done = onDone) done();
}

void ErjaManager::sendFaild() {
    sending_ = false;
    const auto& error = sendLetter().connectinError;
    // A pure connection problem passes an empty text, so showFailure picks the no-internet hint.
    // Any other error passes on its own hint.
    showFailure(error && error->connectionProblemCode != WebEvent::error_connection_problem ? error->problemHint : QString());
}

// Opens the picker in the pop-up. It is kept in page_add_erja because add_page_add_erjas reads the
// picked receivers from there once the picker is confirmed.
void ErjaManager::onAddButton(rt::MouseEvent*, const rt::Ref<rt::Vector>& receivers, const QString& confirmTitle) {
    page_add_erja = rt::make<AddErjaPage>(currentMail, [] { add_page_add_erjas(); }, nullptr, 1, QString(), -1, receivers,
                                          confirmTitle);
    PopMenu1::popUp(Lang::t(QStringLiteral("refer")), nullptr,
                    rt::make<PopMenuContent>(QString(), nullptr, std::nullopt, page_add_erja));
}

// Appends the picked receivers to those already in refers and builds the form anew, so it shows
// the joined list. With nothing picked the form opens with refers unchanged.
void ErjaManager::add_page_add_erjas() {
    if (page_add_erja && page_add_erja->receivers && page_add_erja->receivers->length() > 0)
        for (const rt::Value& v : page_add_erja->receivers->items()) refers->push(v);
    openMyErja();
}

void ErjaManager::openMyErja() {
    page_erja_main = rt::make<ErjaPage>(currentMail, [] { onSendButton(); }, [] { onMoveAndSendButton(); },
                                        [] { onCanselButton(); }, [] { onAddButton(); }, refers);
    PopMenu1::popUp(Lang::t(QStringLiteral("refer")), nullptr,
                    rt::make<PopMenuContent>(QString(), nullptr, std::nullopt, page_erja_main));
}

void ErjaManager::reply(const rt::Ref<InboxModel>& letter, bool all) {
    Hints::pleaseWait();
    // Stored before the request starts, because replyerLoads takes the letter from here when the
    // receivers arrive.
    currentMail = letter;
    replierLoader().load(letter ? letter->letterGlobalCode() : QString(), all);
}

void ErjaManager::replyerLoads() {
    Hints::hide();
    // Asks for the picker first, so the user sees the loaded receivers there before the form,
    // unless a page loader is set, which takes precedence.
    erja(currentMail, replierLoader().data, true);
}

void ErjaManager::replyerFailed() {
    // Nothing stored of this reply either: say so rather than leave the wait box to time out.
    const auto& error = replierLoader().connectinError;
    showFailure(error && error->connectionProblemCode != WebEvent::error_connection_problem ? error->problemHint : QString());
}

// Appends a header that opens a new group. Its contentId is one above that of the last item: after
// an item of group 2 it is 3, and in an empty list -1 + 1 gives 0. The id stays unique only while
// groups stand in rising order, and mergeGroups matches receivers by it.
void ErjaManager::addNewErjaContentGroup() {
    auto header = rt::make<LetterReceiverModel>(true);
    const LetterReceiverModel* last = refers && refers->length() ? receiverAt(*refers, refers->length() - 1) : nullptr;
    header->contentId = (last ? last->contentId : -1) + 1;
    refers->push(rt::Value(header));
}

void ErjaManager::fastErja(const rt::Ref<InboxModel>& letter) {
    currentErjaForFastActions = letter;
    // The handlers read the static member, not the request that sent the event, so an older
    // request has to be cancelled before it is replaced. Otherwise its answer would be handled
    // with the new request's data.
    if (service_GetEmployeePositionFastRefers) service_GetEmployeePositionFastRefers->cansel();
    Hints::pleaseWait([](PopMenuEvent&) { canselLoadingFastErja(); });
    service_GetEmployeePositionFastRefers = rt::makeLasting<GetEmployeePositionFastRefers>(true, false);
    service_GetEmployeePositionFastRefers->addEventListener(rt::Event::COMPLETE, [](rt::Event&) { fastErjaListLoaded(); });
    service_GetEmployeePositionFastRefers->addEventListener(rt::Event::UNLOAD, [](rt::Event&) { cantLoadFastErjaList(); });
    service_GetEmployeePositionFastRefers->load();
}

void ErjaManager::fastErjaListLoaded() {
    std::vector<rt::Value> buttons;
    if (auto list = service_GetEmployeePositionFastRefers->data)
        for (const rt::Value& v : list->items())
            if (auto* command = v.as<FastCommandModel>())
                buttons.push_back(rt::Value(rt::make<PopButtonData>(command->Title, 23, rt::Value(command->Id), true, false, true)));
    // Covers a missing list as well as an empty one, since neither adds a button.
    if (buttons.empty()) {
        Hints::show(Lang::t(QStringLiteral("no_fast_refer")), true, -1);
        return;
    }
    Hints::selector(Lang::t(QStringLiteral("fast_refer")), QString(), buttons, [](PopMenuEvent& e) { onFastErjaSelected(e); },
                    nullptr, true);
}

void ErjaManager::cantLoadFastErjaList() {
    const auto& error = service_GetEmployeePositionFastRefers->connectinError;
    showFailure(error && error->connectionProblemCode != WebEvent::error_connection_problem ? error->problemHint : QString());
}

void ErjaManager::canselLoadingFastErja() {
    if (service_GetEmployeePositionFastRefers) service_GetEmployeePositionFastRefers->cansel();
}

void ErjaManager::onFastErjaSelected(PopMenuEvent& event) {
    if (service_SendEmployeePositionFastRefers) service_SendEmployeePositionFastRefers->cansel();
    Hints::pleaseWait([](PopMenuEvent&) { canselSendRefer(); });
    service_SendEmployeePositionFastRefers = rt::makeLasting<SendEmployeePositionFastRefers>();
    service_SendEmployeePositionFastRefers->addEventListener(rt::Event::COMPLETE, [](rt::Event&) { fastReferSent(); });
    service_SendEmployeePositionFastRefers->addEventListener(rt::Event::UNLOAD, [](rt::Event&) { retrySendReffer(); });
    auto codes = rt::make<rt::Array>();
    codes->push(rt::Value(currentErjaForFastActions ? currentErjaForFastActions->LetterCode : QString()));
    service_SendEmployeePositionFastRefers->load(int(event.buttonID.toNumber()), codes);
}

void ErjaManager::fastReferSent() { Hints::show(Lang::t(QStringLiteral("refer_success")), true, -1); }

// A failed fast referral shows no message but loads the same request again, and does so after each
// failure. canselSendRefer, handed to the wait box, is the user's way to stop it.
void ErjaManager::retrySendReffer() { service_SendEmployeePositionFastRefers->reLoad(4000); }

void ErjaManager::canselSendRefer() {
    if (service_SendEmployeePositionFastRefers) service_SendEmployeePositionFastRefers->cansel();
}

// Lets the user pick receivers without opening the referral form and hands them to onGet. The
// listener is attached before addMoreReceivers starts the picking, so no selection is missed.
void ErjaManager::addReceverForSendMail(std::function<void(const rt::Ref<rt::Vector>&)> onGet, const QString& copyType,
                                        const rt::Ref<InboxModel>& letter, int inputAreaType) {
    getOneRecever = std::move(onGet);
    addPersonWithoutInterface = rt::make<AddErjaPage>(letter, [] {}, nullptr, 1, copyType, inputAreaType, nullptr, QString());
    pickerHandle_ = addPersonWithoutInterface->addEventListener(rt::Event::COMPLETE, &ErjaManager::someReceverSelectsFromAddErjaPage);
    addPersonWithoutInterface->addMoreReceivers();
}

void ErjaManager::someReceverSelectsFromAddErjaPage(rt::Event& event) {
    // Holding a reference keeps the picker alive to the end of this handler, even if the callback
    // starts another pick and replaces addPersonWithoutInterface.
    rt::Ref<AddErjaPage> picker(event.currentTargetAs<AddErjaPage>());
    if (!picker) return;
    // Removed before saveAndClose, so a further COMPLETE from this picker cannot deliver the
    // receivers twice.
    picker->removeEventListener(rt::Event::COMPLETE, pickerHandle_);
    picker->saveAndClose();
    if (getOneRecever) getOneRecever(picker->receivers);
}

// Splits the receivers by copy type, hands the matching ones to a page for removal and sets the
// rest aside in cashedReceivers. Items that are not receivers are set aside too, so they are not
// lost. When nothing matches, no page is made and onChange is not called.
void ErjaManager::removeSomeErja(std::function<void(const rt::Ref<rt::Vector>&)> onChange, const QString& copyType,
                                 const rt::Ref<InboxModel>& letter, const rt::Ref<rt::Vector>& receivers) {
    changeAllReceviersWithoutinterface = std::move(onChange);
    cashedReceivers = newList();
    auto matching = newList();
    if (receivers)
        for (const rt::Value& v : receivers->items()) {
            auto* receiver = v.as<LetterReceiverModel>();
            (receiver && receiver->CopyTypeKind == copyType ? matching : cashedReceivers)->push(v);
        }
    if (matching->length() == 0) return;
    erjaPageWithoutInterface = rt::make<ErjaPage>(letter, [] {}, [] {}, [] {}, [] {}, matching);
    erjaPageWithoutInterface->addEventListener(rt::Event::CHANGE, [](rt::Event&) { receviersChangedToCurrent(); });
    erjaPageWithoutInterface->removeAnOtherRecievr();
}

void ErjaManager::receviersChangedToCurrent() {
    // Works on a copy so that cashedReceivers stays as it was split. A second CHANGE would
    // otherwise add the page's receivers on top of those from the first. The result lists the
    // other copy types first, so the original order is not kept.
    auto all = copyOf(cashedReceivers);
    if (erjaPageWithoutInterface && erjaPageWithoutInterface->receivers)
        for (const rt::Value& v : erjaPageWithoutInterface->receivers->items()) all->push(v);
    if (changeAllReceviersWithoutinterface) changeAllReceviersWithoutinterface(all);
}

// Drops all state of the current work, cancelling requests before letting go of them. The send and
// reply callers are cancelled but kept, together with their listeners, for the next use.
void ErjaManager::reset() {
    refers = newList();
    currentMail = nullptr;
    onDone = nullptr;
    erjaPageLoaderFunction = nullptr;
    page_erja_main = nullptr;
    page_add_erja = nullptr;
    currentErjaForFastActions = nullptr;
    if (service_GetEmployeePositionFastRefers) service_GetEmployeePositionFastRefers->cansel();
    if (service_SendEmployeePositionFastRefers) service_SendEmployeePositionFastRefers->cansel();
    service_GetEmployeePositionFastRefers = nullptr;
    service_SendEmployeePositionFastRefers = nullptr;
    addPersonWithoutInterface = nullptr;
    getOneRecever = nullptr;
    erjaPageWithoutInterface = nullptr;
    cashedReceivers = nullptr;
    changeAllReceviersWithoutinterface = nullptr;
    if (sendCaller()) sendCaller()->cansel();
    if (replyCaller()) replyCaller()->cansel();
    // Cleared by hand so that sendRefer is not blocked if the cancelled request reports neither
    // success nor failure.
    sending_ = false;
}
