/*
 * Runs the actions on a letter as chains of popups and server requests: delete, archive, fast
 * archive and fast signature, and prepares the page that opens a letter. An entry method stores
 * the letter in static fields, and the popup and request handlers that follow read it from there.
 * Delete, archive and fast archive share the single onDone slot, so starting one of them replaces
 * the callback of the one before. The archive chain runs from the kind of archive to its list, the
 * chosen folder, the way of sending and then the request, with two flags carrying the choices
 * along.
 */
#include "delmora/pages/MailManager.h"

#include "Hints.h"
#include "Lang.h"
#include "PopMenu1.h"
#include "PopMenu2.h"
#include "com/quorvapp/StringFunctions.h"
#include "contents/Contents.h"
#include "contents/LinkData.h"
#include "contents/PageData.h"
#include "popForm/PopButtonData.h"
#include "popForm/PopMenuContent.h"
#include "popForm/PopMenuEvent.h"
#include "runtime/core/Array.h"
#include "runtime/core/LiveObjects.h"
#include "webService/WebEvent.h"
#include "webService/types/ArchiveModel.h"
#include "webService/types/FastCommandModel.h"
#include "webService/types/FastSignatureModel.h"
#include "webService/types/Folder.h"
#include "webService/types/InboxModel.h"
#include "webService/webCallers/ArchiveLetterReferReq.h"
#include "webService/webCallers/DeleteLetterReferReq.h"
#include "webService/webCallers/EmployeePositionFastArchive.h"
#include "webService/webCallers/EmployeePositionFastSignatures.h"
#include "webService/webCallers/GetArchiveListReq.h"
#include "webService/webCallers/GetEmployeePositionFastArchive.h"
#include "webService/webCallers/GetEmployeePositionFastSignature.h"
#include "webService/webCallers/GetPersonalArchive.h"
#include "webService/webCallers/PersonalArchiveLetterRefer.h"
#include "webServiceManager/WebManager.h"

// Set by both deleteMail and Archive, so the later of the two decides which letter the open popups
// act on.
rt::Ref<InboxModel> MailManager::myMail;
rt::Ref<Folder> MailManager::myFolder;
rt::Ref<DeleteLetterReferReq> MailManager::mailDeleter;
rt::Ref<ArchiveModel> MailManager::selectedArchive;
rt::Ref<InboxModel> MailManager::currentMailForFastArchive;
rt::Ref<GetEmployeePositionFastArchive> MailManager::service_GetEmployeePositionFastArchive;
rt::Ref<EmployeePositionFastArchive> MailManager::service_EmployeePositionFastArchive;
rt::Ref<InboxModel> MailManager::currentMailForFastSign;
rt::Ref<GetEmployeePositionFastSignature> MailManager::srvice_GetEmployeePositionFastSignature;
rt::Ref<EmployeePositionFastSignatures> MailManager::service_EmployeePositionFastSignatures;
// Kept for the letter's page, which gets only a letter code through its page data;
// getLastSelectedMail turns that code back into the letter.
rt::Ref<InboxModel> MailManager::lastSelectedMail;

namespace {

QString t(const char* key) { return Lang::t(QString::fromLatin1(key)); }

/// A caller kept for the whole run, its completion and failure heard once.
template <class C>
C& lastingCaller(void (*complete)(), void (*failed)()) {
    // There is one static caller per type C, and the handlers of the first call stay attached for
    // good; those passed later are ignored. This works because each of the four types is requested
    // by a single accessor. The leaked reference keeps the caller alive for the run.
    static C* caller = [&] {
        auto made = rt::make<C>(true, false);
        rt::LiveObjects::lasting(made.get());
        made->addEventListener(rt::Event::COMPLETE, [complete](rt::Event&) { complete(); });
        made->addEventListener(rt::Event::UNLOAD, [failed](rt::Event&) { failed(); });
        return made.leak();
    }();
    return *caller;
}

// The id given here is what the popup handlers read back as event.buttonID, so it has to identify
// the record behind the button.
rt::Value choice(const QString& title, uint32_t frame, const rt::Value& id, bool singleLine) {
    return rt::Value(rt::make<PopButtonData>(title, frame, id, true, singleLine, true, QString()));
}

}  // namespace

GetArchiveListReq& MailManager::arlist_all() { return lastingCaller<GetArchiveListReq>(&archiveLoaded, &noNet); }
GetPersonalArchive& MailManager::arlist_personal() { return lastingCaller<GetPersonalArchive>(&archiveLoaded, &noNet); }
ArchiveLetterReferReq& MailManager::arch_all() { return lastingCaller<ArchiveLetterReferReq>(&archSent, &noNet); }
PersonalArchiveLetterRefer& MailManager::arch_personal() { return lastingCaller<PersonalArchiveLetterRefer>(&archSent, &noNet); }

// ---- delete ---------------------------------------------------------------------------------

void MailManager::deleteMail(const rt::Ref<Folder>& folder, const rt::Ref<InboxModel>& mail, Done done) {
    // The popup answers later through a plain function without captures, so folder, letter and
    // callback wait in static fields.
    myFolder = folder;
    myMail = mail;
    onDone = std::move(done);
    const QString text = t("are_you_sure_to_delete1") + QLatin1Char(' ') + (mail ? mail->Subject : QString()) + QLatin1Char(' ') +
                         t("are_you_sure_to_delete2");
    auto content = rt::make<PopMenuContent>(text, nullptr,
                                            std::vector<rt::Value>{choice(t("yes"), 1, rt::Value::null(), true),
                                                                   choice(t("no"), 1, rt::Value::null(), true)});
    PopMenu2::popUp(t("del"), nullptr, content, 0, &MailManager::deleteOrNot);
}

void MailManager::deleteOrNot(PopMenuEvent& event) {
    // The answer is recognised by its translated label, so this must look up the same key that
    // built the button. Any other answer leaves the letter alone, as does a null letter.
    if (event.buttonTitle != t("yes") || !myMail) return;
    WebManager::okToRepeateErrors();
    mailDeleter = rt::make<DeleteLetterReferReq>(false, false);
    // The callback travels with its own request: a second delete confirmed before this one is
    // answered must not take this answer for its own.
    Done done = onDone;
    mailDeleter->addEventListener(rt::Event::COMPLETE, [done](rt::Event&) {
        if (done) done();
    });
    // The default code is written into the folder object itself, so other holders of that folder
    // see "0" too. A missing folder also sends "0", while an empty but non-null code is sent
    // unchanged.
    if (myFolder && myFolder->Code.isNull()) myFolder->Code = QStringLiteral("0");
    mailDeleter->load(myFolder ? rt::Value(myFolder->Code) : rt::Value(QStringLiteral("0")), myMail->LetterCode);
}

// ---- archive --------------------------------------------------------------------------------

void MailManager::Archive(const rt::Ref<InboxModel>& mail, Done done) {
    myMail = mail;
    myFolder = nullptr;
    onDone = std::move(done);
    // These calls create the four lasting callers with their listeners the first time; afterwards
    // they merely return the existing ones.
    arlist_personal();
    arlist_all();
    arch_personal();
    arch_all();
    auto content = rt::make<PopMenuContent>(
        t("select_archive_type"), nullptr,
        std::vector<rt::Value>{rt::Value(t("back")), rt::Value(QStringLiteral("")), rt::Value(t("archive_shakhsi")), rt::Value(t("archive_sazmani"))});
    PopMenu1::popUp(t("archive_title"), nullptr, content, 0, &MailManager::onArchiveTypeSelects);
}

// The flag has to be set before the load, because archiveLoaded reads it to find the list. It
// stays in force for the rest of the chain, where it also picks the request that sends the letter.
void MailManager::onArchiveTypeSelects(PopMenuEvent& event) {
    Hints::pleaseWait();
    if (event.buttonTitle == t("archive_shakhsi")) {
        archIsPersonal = true;
        arlist_personal().load();
    } else if (event.buttonTitle == t("archive_sazmani")) {
        archIsPersonal = false;
        arlist_all().load(true);
    } else {
        // The wait hint went up before the choice was known, so going back has to take it down
        // again.
        Hints::hide();
    }
}

// Both list requests end here, and the flag tells which caller's data to show. Without a list the
// menu still opens, holding just the back button and the empty entry.
void MailManager::archiveLoaded() {
    Hints::hide();
    const rt::Ref<rt::Vector> list = archIsPersonal ? arlist_personal().data : arlist_all().data;
    std::vector<rt::Value> buttons{rt::Value(t("back")), rt::Value(QStringLiteral(""))};
    if (list)
        for (const rt::Value& v : list->items())
            if (auto* a = v.as<ArchiveModel>()) buttons.push_back(choice(a->Name, 1, rt::Value(a->Code), false));
    PopMenu1::popUp(t("archive_title"), nullptr, rt::make<PopMenuContent>(t("select_archive_folder"), nullptr, buttons), 0,
                    &MailManager::onArchiveSelects);
}

// The list is read again from the caller, so it must still be the one the menu was built from.
// Codes are compared as text, so a code of 12 matches a button id of "12". They are expected to be
// distinct within a list, since every match goes on to archiveSelects.
void MailManager::onArchiveSelects(PopMenuEvent& event) {
    if (event.buttonTitle == t("back")) return;
    const rt::Ref<rt::Vector> list = archIsPersonal ? arlist_personal().data : arlist_all().data;
    if (!list) return;
    for (const rt::Value& v : list->items())
        if (auto a = v.ref<ArchiveModel>(); a && rt::Value(a->Code).toString() == event.buttonID.toString()) archiveSelects(a);
}

// The archive is kept because the next popup offers only the way of sending, and its answer no
// longer carries the folder.
void MailManager::archiveSelects(const rt::Ref<ArchiveModel>& archive) {
    selectedArchive = archive;
    auto content = rt::make<PopMenuContent>(QString(), nullptr,
                                            std::vector<rt::Value>{rt::Value(t("archive_and_move")), rt::Value(t("archive_title"))});
    PopMenu1::popUp(t("archive_title"), nullptr, content, 0, &MailManager::onArchiveSendTypeSelects);
}

void MailManager::onArchiveSendTypeSelects(PopMenuEvent& event) {
    // Only the archive-and-move label sets the flag; another answer counts as archiving without a
    // move.
    moveFlag = event.buttonTitle == t("archive_and_move");
    sendCurrentErja();
}

void MailManager::sendCurrentErja() {
    Hints::pleaseWait();
    if (!myMail || !selectedArchive) return;
    const QString code = myMail->letterGlobalCode();
    // An archive record has a separate id for each kind, and the flag that chose the list also
    // chooses the id and the request. Mixing them would send an id of the wrong kind.
    if (archIsPersonal) arch_personal().load(selectedArchive->PersonalArchiveId, code, moveFlag);
    else arch_all().load(selectedArchive->ArchiveId, code, moveFlag);
}

void MailManager::archSent() {
    Hints::show(t("letter_archived"));
    // The callback runs only after archive-and-move; archiving without a move just shows the
    // message.
    if (moveFlag && onDone) onDone();
}

void MailManager::noNet() { Hints::noInternet(); }

// ---- fast archive ---------------------------------------------------------------------------

void MailManager::fastArchive(const rt::Ref<InboxModel>& mail, Done done) {
    currentMailForFastArchive = mail;
    onDone = std::move(done);
    // An earlier list request is cancelled before its field is reused, since its completion would
    // open a selector of its own.
    if (service_GetEmployeePositionFastArchive) service_GetEmployeePositionFastArchive->cansel();
    // The lambda captures nothing and reads the static field when it runs, so it reaches the
    // request created below although the hint is shown first.
    Hints::pleaseWait([](PopMenuEvent&) {
        if (service_GetEmployeePositionFastArchive) service_GetEmployeePositionFastArchive->cansel();
    });
    service_GetEmployeePositionFastArchive = rt::make<GetEmployeePositionFastArchive>(true, true);
    service_GetEmployeePositionFastArchive->addEventListener(rt::Event::COMPLETE, [](rt::Event&) { fastArchiveServicesLoaded(); });
    service_GetEmployeePositionFastArchive->addEventListener(rt::Event::UNLOAD, [](rt::Event&) { Hints::noInternet(); });
    service_GetEmployeePositionFastArchive->load(QStringLiteral("None"), true, true);
}

void MailManager::fastArchiveServicesLoaded() {
    std::vector<rt::Value> buttons;
    // Null data and entries of another type add no button, so they end in the same message as an
    // empty list. The command's Id travels as the button id and becomes the number sent to the
    // server.
    if (const auto& data = service_GetEmployeePositionFastArchive->data)
        for (const rt::Value& v : data->items())
            if (auto* c = v.as<FastCommandModel>()) buttons.push_back(choice(c->Title, 23, rt::Value(c->Id), false));
    if (buttons.empty()) {
        Hints::show(t("no_fast_archive"));
        return;
    }
    Hints::selector(t("fast_archive"), QString(), buttons, &MailManager::onFastArchiveModeSelected, nullptr, true);
}

// Applies the chosen command to the letter that fastArchive stored before the selector was opened.
void MailManager::onFastArchiveModeSelected(PopMenuEvent& event) {
    if (service_EmployeePositionFastArchive) service_EmployeePositionFastArchive->cansel();
    Hints::pleaseWait([](PopMenuEvent&) {
        if (service_EmployeePositionFastArchive) service_EmployeePositionFastArchive->cansel();
    });
    service_EmployeePositionFastArchive = rt::make<EmployeePositionFastArchive>();
    service_EmployeePositionFastArchive->addEventListener(rt::Event::COMPLETE, [](rt::Event&) { mailArchived(); });
    service_EmployeePositionFastArchive->addEventListener(rt::Event::UNLOAD, [](rt::Event&) { retryArchiveMail(); });
    // The request takes an array of letter codes, here with a single element. It sends LetterCode,
    // whereas the ordinary archive sends letterGlobalCode, so the two are not interchangeable.
    service_EmployeePositionFastArchive->load(int(event.buttonID.toNumber()),
                                              rt::Array::of({rt::Value(currentMailForFastArchive->LetterCode)}));
}

void MailManager::mailArchived() {
    Hints::show(t("letter_archived"));
    // Unlike archSent, this runs the callback after each success, as a fast archive has no move
    // flag.
    if (onDone) onDone();
}

// It is the list request that is loaded again, not the failed archive request. Its COMPLETE
// listener is still attached, so the answer leads back through fastArchiveServicesLoaded to the
// selector.
void MailManager::retryArchiveMail() {
    // The list comes back after a while and the user chooses again.
    if (service_GetEmployeePositionFastArchive) service_GetEmployeePositionFastArchive->reLoad(4000);
}

// ---- fast signature -------------------------------------------------------------------------

void MailManager::fastSign(const rt::Ref<InboxModel>& mail) {
    currentMailForFastSign = mail;
    if (srvice_GetEmployeePositionFastSignature) srvice_GetEmployeePositionFastSignature->cansel();
    Hints::pleaseWait([](PopMenuEvent&) {
        if (srvice_GetEmployeePositionFastSignature) srvice_GetEmployeePositionFastSignature->cansel();
    });
    srvice_GetEmployeePositionFastSignature = rt::make<GetEmployeePositionFastSignature>(true, true);
    srvice_GetEmployeePositionFastSignature->addEventListener(rt::Event::COMPLETE, [](rt::Event&) { fastSignListLoaded(); });
    srvice_GetEmployeePositionFastSignature->addEventListener(rt::Event::UNLOAD, [](rt::Event&) { Hints::noInternet(); });
    srvice_GetEmployeePositionFastSignature->load();
}

void MailManager::fastSignListLoaded() {
    std::vector<rt::Value> buttons;
    // Works as in the fast archive list: an unusable or empty answer shows a message in place of a
    // selector without buttons.
    if (const auto& data = srvice_GetEmployeePositionFastSignature->data)
        for (const rt::Value& v : data->items())
            if (auto* s = v.as<FastSignatureModel>()) buttons.push_back(choice(s->Title, 23, rt::Value(s->EmployeePositionFastSignatureId), false));
    if (buttons.empty()) {
        Hints::show(t("no_fast_sign"));
        return;
    }
    Hints::selector(t("fast_sign"), QString(), buttons, &MailManager::onFastSifnSelected, nullptr, true);
}

// Two kinds of failure are told apart here: NO_CONNECTTION ends the attempt and shows the event's
// hint, while UNLOAD repeats the request.
void MailManager::onFastSifnSelected(PopMenuEvent& event) {
    if (service_EmployeePositionFastSignatures) service_EmployeePositionFastSignatures->cansel();
    Hints::pleaseWait([](PopMenuEvent&) {
        if (service_EmployeePositionFastSignatures) service_EmployeePositionFastSignatures->cansel();
    });
    auto apply = rt::make<EmployeePositionFastSignatures>();
    service_EmployeePositionFastSignatures = apply;
    apply->addEventListener(rt::Event::COMPLETE, [](rt::Event&) { mailSigned(); });
    apply->addEventListener(WebEvent::NO_CONNECTTION, [](rt::Event& e) {
        // Listeners receive the base event type, so the hint needs a cast; an event of another
        // type yields an empty hint.
        auto* w = dynamic_cast<WebEvent*>(&e);
        cantSign(w ? w->problemHint : QString());
    });
    apply->addEventListener(rt::Event::UNLOAD, [](rt::Event&) { cantSignMail(); });
    apply->load(int(event.buttonID.toNumber()), rt::Array::of({rt::Value(currentMailForFastSign->LetterCode)}));
}

void MailManager::mailSigned() { Hints::show(t("sign_done")); }

void MailManager::cantSign(const QString& hint) {
    if (service_EmployeePositionFastSignatures) service_EmployeePositionFastSignatures->cansel();
    // Once the field is null, a following UNLOAD finds nothing in cantSignMail to load again, so
    // the ended attempt is not restarted.
    service_EmployeePositionFastSignatures = nullptr;
    Hints::show(hint);
}

// Repeats the signature request itself with the same choice and letter, unlike retryArchiveMail,
// which goes back to the list.
void MailManager::cantSignMail() {
    if (service_EmployeePositionFastSignatures) service_EmployeePositionFastSignatures->reLoad(4000);
}

// ---- the letter's page ----------------------------------------------------------------------

rt::Ref<LinkData> MailManager::getMailPage(const rt::Ref<InboxModel>& mail) {
    if (!mail || mail->LetterCode.isEmpty()) return nullptr;
    rt::Ref<PageData> page = Contents::getPage(QStringLiteral("single_mails"), false);
    if (!page || page->id != QStringLiteral("single_mails")) return nullptr;
    // Stored only after the page checks, so a failed call keeps the letter remembered before. The
    // content set next must be the same letter's code, because getLastSelectedMail compares the
    // two.
    lastSelectedMail = mail;
    page->content = mail->LetterCode;
    page->title = StringFunctions::shorten(mail->Subject, 50, QString());
    Contents::addSinglePageData(page);
    auto link = rt::make<LinkData>();
    link->id = page->id;
    return link;
}

// Only one letter is remembered. If it has the code "A12", asking for "A12" or for an empty code
// returns it, while "B7" returns null.
rt::Ref<InboxModel> MailManager::getLastSelectedMail(const QString& letterCode) {
    if (letterCode.isEmpty()) return lastSelectedMail;
    return lastSelectedMail && lastSelectedMail->LetterCode == letterCode ? lastSelectedMail : nullptr;
}

// Forgets letters, callback and per-action requests. A delete popup still open then does nothing,
// because deleteOrNot stops at the null letter. The four lasting callers stay, and the two archive
// flags need no clearing, as the next archive chain sets each before using it.
void MailManager::reset() {
    onDone = nullptr;
    myMail = nullptr;
    myFolder = nullptr;
    mailDeleter = nullptr;
    selectedArchive = nullptr;
    currentMailForFastArchive = nullptr;
    currentMailForFastSign = nullptr;
    lastSelectedMail = nullptr;
    service_GetEmployeePositionFastArchive = nullptr;
    service_EmployeePositionFastArchive = nullptr;
    srvice_GetEmployeePositionFastSignature = nullptr;
    service_EmployeePositionFastSignatures = nullptr;
}
