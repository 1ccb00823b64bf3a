/*
 * Lets the user pick one entry from a fetched list and writes it into a letter's header. A select
 * method hands open a set of functions, open stores them in the statics, and startSearch calls the
 * stored request function. The loader's COMPLETE leads to listLoaded, which turns the loader's
 * data into buttons; a press reaches someEmzaSelects, which passes the button's id to the stored
 * add function. That function finds the id in the same loader's data, writes the letter and calls
 * onDone. A loader's list must therefore stay in place until the choice is made.
 */
#include "NewMailManager.h"

#include "Constants.h"
#include "Hints.h"
#include "Lang.h"
#include "popForm/PopButtonData.h"
#include "popForm/PopMenuEvent.h"
#include "runtime/events/Parts.h"
#include "webService/types/EmployeePositionSignatureModel.h"
#include "webService/types/GetConfidentialTypeList.h"
#include "webService/types/LetterDetailModel.h"
#include "webService/types/LetterFolderModel.h"
#include "webService/types/LetterPersonModel.h"
#include "webService/types/LetterTemplateModel.h"
#include "webService/types/SecretariatToSecretariatFormatModel.h"
#include "webService/webCallers/GetAllSecretariatToSecretariatFormatReq.h"
#include "webService/webCallers/GetConfidentialTypeListReq.h"
#include "webService/webCallers/GetEmployeePositionSignatureReq.h"
#include "webService/webCallers/GetLetterFolderReq.h"
#include "webService/webCallers/GetLetterSenderContactReq.h"
#include "webService/webCallers/GetLetterTemplateReq.h"

// Shared with the form that opened the picker: the add functions write straight into the object
// the form shows, so the form only has to redraw in its callback.
rt::Ref<LetterDetailModel> NewMailManager::letter;
NewMailManager::Callback NewMailManager::onDone;
std::function<std::vector<rt::Value>()> NewMailManager::buttonGenerator;
QString NewMailManager::select_from_list_hint;
std::function<void(const rt::Value&)> NewMailManager::addFunction;
bool NewMailManager::getSearch = false;
std::function<void(const QString&)> NewMailManager::currentWebCallerFunction;
QString NewMailManager::searchedText;
bool NewMailManager::backButtonEnabled = true;

namespace {

/// A list row of the pickers: frame 20, selectable, on a line of its own.
rt::Value listButton(const QString& title, const rt::Value& id, const QString& image = QString()) {
    return rt::Value(rt::make<PopButtonData>(title, 20, id, true, false, true, image));
}

/// A request kept for the whole run that reports to the picker: its list, or the failure.
template <class Req>
Req& lastingLoader(rt::Ref<Req>& slot) {
    // The listeners are attached only while the slot is empty. A loader used again for a second
    // search therefore still reports each reply once, not once per search.
    if (!slot) {
        slot = rt::makeLasting<Req>(true, std::is_same_v<Req, GetLetterTemplateReq> ? false : true);
        slot->addEventListener(rt::Event::COMPLETE, [](rt::Event&) { NewMailManager::listLoaded(); });
        slot->addEventListener(rt::Event::UNLOAD, [](rt::Event&) { NewMailManager::noInternetConnection(); });
    }
    return *slot;
}

rt::Ref<GetEmployeePositionSignatureReq> emzaLoader;
rt::Ref<GetAllSecretariatToSecretariatFormatReq> dabirkhaneLoader;
rt::Ref<GetLetterFolderReq> parvandeLoader;
rt::Ref<GetLetterSenderContactReq> senderLoader;
rt::Ref<GetLetterTemplateReq> thempLoader;
rt::Ref<GetConfidentialTypeListReq> mahramanegiLoader;

/// The entries of a list request, typed; none before its first reply.
template <class Model>
std::vector<Model*> entries(const rt::Ref<rt::Vector>& list) {
    // The pointers are borrowed from the list and live only as long as its entries do, so they
    // must be used before the loader's data is replaced. Items of another type are skipped, and a
    // null list gives an empty result.
    std::vector<Model*> out;
    if (list)
        for (const rt::Value& v : list->items())
            if (auto* m = v.as<Model>()) out.push_back(m);
    return out;
}

/// The first entry whose id equals `id` as untyped values do, or null.
template <class Model, class Id>
Model* entryWithId(const rt::Ref<rt::Vector>& list, const rt::Value& id, Id Model::*field) {
    // The comparison is loose because the id has travelled through a button as an untyped value. A
    // signature id, for example, goes out wrapped as a double, while here the field is wrapped in
    // its own type.
    for (Model* m : entries<Model>(list))
        if (rt::Value(m->*field).looseEquals(id)) return m;
    return nullptr;
}

void done() {
    // The callback is copied before it runs: it may open another picker, which replaces onDone,
    // and the function being executed must outlive that.
    if (auto callback = NewMailManager::onDone) callback();
}

}  // namespace

// Each accessor makes its loader on first use. Code that only wants to stop a request reads the
// slots above instead, so that stopping does not create a loader.
GetEmployeePositionSignatureReq& NewMailManager::loader_emza() { return lastingLoader(emzaLoader); }
GetAllSecretariatToSecretariatFormatReq& NewMailManager::loader_dabirkhane() { return lastingLoader(dabirkhaneLoader); }
GetLetterFolderReq& NewMailManager::loader_parvande() { return lastingLoader(parvandeLoader); }
GetLetterSenderContactReq& NewMailManager::loader_sender() { return lastingLoader(senderLoader); }
GetLetterTemplateReq& NewMailManager::loader_themp() { return lastingLoader(thempLoader); }
GetConfidentialTypeListReq& NewMailManager::loader_mahramanegi() { return lastingLoader(mahramanegiLoader); }

// ---- opening ------------------------------------------------------------------------------------

void NewMailManager::open(const rt::Ref<LetterDetailModel>& letter, Callback onDone, const Picker& picker) {
    // The class name is needed here because the parameters hide the statics of the same name.
    NewMailManager::letter = letter;
    NewMailManager::onDone = std::move(onDone);
    select_from_list_hint = Lang::t(QString::fromLatin1(picker.hint));
    buttonGenerator = picker.buttons;
    addFunction = picker.add;
    currentWebCallerFunction = picker.call;
    getSearch = picker.search;
    backButtonEnabled = picker.back;
    // Comes last, because the request function and the handling of its reply read the settings
    // stored above.
    startSearch(QString());
}

// The braces fill Picker in field order: hint key, button builder, writer, request, search field,
// back button. The closing "true, true" of selectParvande gives both a search field and a back
// button, while the "true, false" of selectDoodleThemplete gives the search field alone.
void NewMailManager::selectSender(const rt::Ref<LetterDetailModel>& l, Callback cb) {
    open(l, std::move(cb), {"select_sender", getSenderList, addThisSender, callSenders, false, true});
}
void NewMailManager::selectEmza(const rt::Ref<LetterDetailModel>& l, Callback cb) {
    open(l, std::move(cb), {"search_or_select_emza", getEmzaList, addThisEmza, callEmza, false, true});
}
void NewMailManager::selectDabirkhane(const rt::Ref<LetterDetailModel>& l, Callback cb) {
    open(l, std::move(cb), {"select_dabirkhane", getDabirkhaneList, addThisDabirkhane, callDabirkhane, false, true});
}
void NewMailManager::selectParvande(const rt::Ref<LetterDetailModel>& l, Callback cb) {
    open(l, std::move(cb), {"select_parvande", getParvandeList, addThisParvande, callParvande, true, true});
}
void NewMailManager::selectDoodleThemplete(const rt::Ref<LetterDetailModel>& l, Callback cb) {
    open(l, std::move(cb), {"select_letter_themp", getThempList, addThisThemp, callThemps, true, false});
}
void NewMailManager::selectMahramanegi(const rt::Ref<LetterDetailModel>& l, Callback cb) {
    open(l, std::move(cb), {"select_confidential", getMahramaneList, addThisMahramane, callMahramanegi, false, true});
}

// ---- requesting and showing ---------------------------------------------------------------------

void NewMailManager::startSearch(const QString& text) {
    // Kept so that listLoaded can hand the text to the selector together with the list it
    // produced.
    searchedText = text;
    // The wait box goes up before the request, so that a reply arriving at once puts its list over
    // the box and not under it.
    Hints::pleaseWait(&NewMailManager::onSearchCanseled);
    if (currentWebCallerFunction) currentWebCallerFunction(text);
}

void NewMailManager::request(WebServiceCaller& caller, const std::function<void()>& send) {
    // Stops the loader's earlier load first, so that one loader does not work on two searches at
    // once. The listeners were attached when the loader was made, and this only starts it again.
    caller.cansel();
    send();
}

void NewMailManager::callSenders(const QString& text) { request(loader_sender(), [&] { loader_sender().load(text); }); }
void NewMailManager::callEmza(const QString& text) { request(loader_emza(), [&] { loader_emza().load(text); }); }
void NewMailManager::callDabirkhane(const QString& text) {
    request(loader_dabirkhane(), [&] { loader_dabirkhane().load(text); });
}
void NewMailManager::callParvande(const QString& text) { request(loader_parvande(), [&] { loader_parvande().load(text); }); }
void NewMailManager::callThemps(const QString& text) { request(loader_themp(), [&] { loader_themp().load(text); }); }
// The typed text is dropped: this request takes none, and its picker is opened without a search
// field.
void NewMailManager::callMahramanegi(const QString&) { request(loader_mahramanegi(), [] { loader_mahramanegi().load(); }); }

// Runs for the first list and again for each search, rebuilding the whole pop-up from the current
// settings. Without a button builder it shows an empty list.
void NewMailManager::listLoaded() {
    const std::vector<rt::Value> buttons = buttonGenerator ? buttonGenerator() : std::vector<rt::Value>();
    QString text = select_from_list_hint;
    // A list with a search field says itself that nothing was found.
    if (buttons.empty() && !getSearch) text = Lang::t(QStringLiteral("no_matches_found")) + QStringLiteral("\n") + text;
    // Stays empty for a picker without search, so the selector receives no search handler.
    std::function<void(const QString&)> onSearch;
    if (getSearch) onSearch = [](const QString& typed) { startSearch(typed); };
    Hints::selector(text, QString(), buttons, &NewMailManager::someEmzaSelects, onSearch, backButtonEnabled, searchedText);
}

// Special buttons are told apart by their translated titles, before the id is looked at. Back ends
// here with the letter untouched and without onDone; search starts a new request and keeps the
// picker's settings.
void NewMailManager::someEmzaSelects(PopMenuEvent& event) {
    if (event.buttonTitle == Lang::t(QStringLiteral("back"))) return;
    if (event.buttonTitle == Lang::t(QStringLiteral("search"))) {
        // The field's value is stored under the same translated label as the button. An event
        // without fields searches for the empty text, as open does.
        startSearch(event.field ? event.field->get(Lang::t(QStringLiteral("search"))).toString() : QString());
        return;
    }
    // The id is the one the list builder put on the button; the stored add function knows which
    // loader it belongs to.
    if (addFunction) addFunction(event.buttonID);
}

// ---- the lists ----------------------------------------------------------------------------------

std::vector<rt::Value> NewMailManager::getSenderList() {
    // The Code becomes the button's id and returns through addThisSender. These are also the rows
    // that carry a picture.
    std::vector<rt::Value> out;
    for (LetterPersonModel* p : entries<LetterPersonModel>(loader_sender().data))
        out.push_back(listButton(p->ContactName, rt::Value(p->Code), p->getSenderImage()));
    return out;
}
// The numeric id is widened to a double for the button, and addThisEmza finds the entry again by
// loose comparison.
std::vector<rt::Value> NewMailManager::getEmzaList() {
    std::vector<rt::Value> out;
    for (auto* s : entries<EmployeePositionSignatureModel>(loader_emza().data))
        out.push_back(listButton(s->EmployeePositionIdOwnerName, rt::Value(double(s->EmployeePositionSignatureId))));
    return out;
}
std::vector<rt::Value> NewMailManager::getDabirkhaneList() {
    std::vector<rt::Value> out;
    for (auto* f : entries<SecretariatToSecretariatFormatModel>(loader_dabirkhane().data))
        out.push_back(listButton(f->Name, rt::Value(f->SecretariatToSecretariatFormatId)));
    return out;
}
std::vector<rt::Value> NewMailManager::getParvandeList() {
    std::vector<rt::Value> out;
    for (auto* f : entries<LetterFolderModel>(loader_parvande().data)) out.push_back(listButton(f->Name, rt::Value(double(f->LetterFolderId))));
    return out;
}
std::vector<rt::Value> NewMailManager::getThempList() {
    std::vector<rt::Value> out;
    for (auto* t : entries<LetterTemplateModel>(loader_themp().data)) out.push_back(listButton(t->Name, rt::Value(t->LetterTemplateId)));
    return out;
}
std::vector<rt::Value> NewMailManager::getMahramaneList() {
    return {listButton(Constants::confidential_no, rt::Value(Constants::confidential_no_id)),
            listButton(Constants::confidential_yes, rt::Value(Constants::confidential_yes_id))};
}

// ---- writing the choice -------------------------------------------------------------------------

void NewMailManager::addThisSender(const rt::Value& id) {
    auto* p = entryWithId(loader_sender().data, id, &LetterPersonModel::Code);
    if (!p || !letter) return;
    letter->Letter->LetterSenderCode = p->Code;
    letter->Letter->ContactNameSender = p->ContactName;
    done();
}
// The header holds this id as an untyped value, so it is wrapped as a double, unlike the
// secretariat format's id, which is stored as a plain unsigned number.
void NewMailManager::addThisEmza(const rt::Value& id) {
    auto* s = entryWithId(loader_emza().data, id, &EmployeePositionSignatureModel::EmployeePositionSignatureId);
    if (!s || !letter) return;
    letter->Letter->EmployeePositionSignatureId = rt::Value(double(s->EmployeePositionSignatureId));
    letter->Letter->EmployeePositionSignerName = s->EmployeePositionIdOwnerName;
    done();
}
void NewMailManager::addThisDabirkhane(const rt::Value& id) {
    auto* f = entryWithId(loader_dabirkhane().data, id, &SecretariatToSecretariatFormatModel::SecretariatToSecretariatFormatId);
    if (!f || !letter) return;
    letter->Letter->SecretariatToSecretariatFormatId = unsigned(f->SecretariatToSecretariatFormatId);
    letter->Letter->SecretariatToSecretariatFormatName = f->Name;
    done();
}
void NewMailManager::addThisParvande(const rt::Value& id) {
    auto* f = entryWithId(loader_parvande().data, id, &LetterFolderModel::LetterFolderId);
    if (!f || !letter) return;
    letter->Letter->LetterFolderId = rt::Value(double(f->LetterFolderId));
    letter->Letter->LetterFolderName = f->Name;
    done();
}
// Writes the id alone; no template name is stored in the header.
void NewMailManager::addThisThemp(const rt::Value& id) {
    auto* t = entryWithId(loader_themp().data, id, &LetterTemplateModel::LetterTemplateId);
    if (!t || !letter) return;
    letter->Letter->LetterTemplateId = rt::Value(t->LetterTemplateId);
    done();
}
// The two buttons are fixed, but the id and name written come from the server's entry. A constant
// id that the loaded list does not contain therefore changes nothing and gives no callback.
void NewMailManager::addThisMahramane(const rt::Value& id) {
    auto* c = entryWithId(loader_mahramanegi().data, id, &GetConfidentialTypeList::ConfidentialTypeId);
    if (!c || !letter) return;
    letter->Letter->ConfidentialTypeId = c->ConfidentialTypeId;
    letter->Letter->ConfidentialTypeName = c->Name;
    done();
}

// ---- cancelling and failing ---------------------------------------------------------------------

void NewMailManager::onSearchCanseled(PopMenuEvent&) {
    // The wait box's back stops the signature, secretariat and case-folder lists; the others run
    // on and show their list when it comes.
    if (emzaLoader) emzaLoader->cansel();
    if (dabirkhaneLoader) dabirkhaneLoader->cansel();
    if (parvandeLoader) parvandeLoader->cansel();
}

void NewMailManager::noInternetConnection() { Hints::noInternet(); }

// Stops the requests before the settings are cleared, so that no reply is on its way to a picker
// without functions or letter. Slots of pickers not yet used are null and passed over. The loaders
// themselves stay, with their listeners, for the next picker.
void NewMailManager::reset() {
    for (WebServiceCaller* caller : std::initializer_list<WebServiceCaller*>{
             emzaLoader.get(), dabirkhaneLoader.get(), parvandeLoader.get(), senderLoader.get(), thempLoader.get(),
             mahramanegiLoader.get()})
        if (caller) caller->cansel();
    letter = nullptr;
    onDone = nullptr;
    buttonGenerator = nullptr;
    addFunction = nullptr;
    currentWebCallerFunction = nullptr;
    select_from_list_hint.clear();
    searchedText.clear();
    getSearch = false;
    backButtonEnabled = true;
}
