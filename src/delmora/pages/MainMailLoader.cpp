/*
 * Loads the letters of one folder page by page into a MailsList and carries out what the user
 * picks for a letter. setUp finds the folder, or waits for the folder lists that may hold it;
 * startToLoad chooses the request by folder type; addMails hands the answer to the list with a
 * function that leads back to startToLoad. Choices arrive through singleMailSelects from the rows
 * and onMoreButtonSelects from the menu, and whatTodo carries out the menu's actions. The current
 * page, folder and letter are static, so these actions work on the page constructed last.
 */
#include "delmora/pages/MainMailLoader.h"

#include "Constants.h"
#include "Lang.h"
#include "Obj.h"
#include "PopMenu1.h"
#include "PopMenu2.h"
#include "TextPutter.h"
#include "appManager/event/AppEventContent.h"
#include "appManager/mains/App.h"
#include "appManager/pageManager/History.h"
#include "contents/Contents.h"
#include "contents/LinkData.h"
#include "contents/PageData.h"
#include "delmora/displayElements/PreLoaderDM.h"
#include "delmora/pages/LetterHooks.h"
#include "delmora/pages/MailEvent.h"
#include "delmora/pages/MailManager.h"
#include "delmora/pages/MailsList.h"
#include "delmora/pages/OpenedMail.h"
#include "delmora/pages/ServerRefusal.h"
#include "delmora/pages/SingleMail.h"
#include "delmora/pages/SingleMailInterFace.h"
#include "popForm/PopButtonData.h"
#include "popForm/PopMenuContent.h"
#include "popForm/PopMenuEvent.h"
#include "popForm/PopMenuTypes.h"
#include "runtime/art/Symbol.h"
#include "runtime/events/Parts.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"
#include "runtime/text/TextField.h"
#include "webService/types/Folder.h"
#include "webService/types/InboxModel.h"
#include "webService/webCallers/GetArchiveInboxByFolderReq.h"
#include "webService/webCallers/GetDraftInboxByFolderReq.h"
#include "webService/webCallers/GetInboxByFolderReq.h"
#include "webService/webCallers/GetInboxByReferTypeReq.h"
#include "webService/webCallers/GetPersonalArchiveInboxByFolderReq.h"
#include "webService/webCallers/GetSentInboxByFolderReq.h"
#include "webService/webCallers/GetSentInboxByReferTypeReq.h"
#include "webService/webCallers/SetLetterReferFlag.h"
#include "webService/webCallers/WebServiceCaller.h"
#include "webServiceManager/WebManager.h"

// The page and its letter view are held weakly, so these statics do not keep a closed page alive.
// Code that uses them must lock them and be ready for null.
rt::WeakRef<MainMailLoader> MainMailLoader::ME;
rt::WeakRef<OpenedMail> MainMailLoader::mailBoxMC;
rt::Ref<Folder> MainMailLoader::cashedFolder;
rt::Ref<InboxModel> MainMailLoader::currentEmail;
rt::Ref<PageData> MainMailLoader::morePageData;

namespace {

// Makes one list request and wires its two outcomes: COMPLETE goes to addMails, UNLOAD to the
// given failure method. The handler holds the page and the request weakly, because the request
// stores the handler and a strong reference back would keep them all alive.
template <class C>
rt::Ref<C> listRequest(MainMailLoader* page, void (MainMailLoader::*failed)(rt::Event&)) {
    auto caller = rt::makePart<C>(page, true, false);
    rt::WeakRef<MainMailLoader> self(page);
    rt::WeakRef<C> weak(caller);
    caller->addEventListener(rt::Event::COMPLETE, [self, weak](rt::Event&) {
        auto p = self.lock();
        auto c = weak.lock();
        if (p && c) p->addMails(c->data, c->itemCount);
    });
    caller->addEventListener(rt::Event::UNLOAD, page, failed);
    return caller;
}

QString t(const char* key) { return Lang::t(QString::fromLatin1(key)); }

}  // namespace

MainMailLoader::MainMailLoader() : MainMailLoader(rt::Symbol::of<MainMailLoader>()) {}

MainMailLoader::MainMailLoader(const rt::Symbol* art) : rt::MovieClip(art) {
    mailPerDownload = Constants::mails_per_request;
    ME = this;
    // The statics may still hold the folder, letter and delete function of an earlier box. They
    // are cleared so that no action on this page reaches those.
    cashedFolder = nullptr;
    currentEmail = nullptr;
    morePageData = nullptr;
    customOnDeleteFunction = nullptr;

    hint_txt = Obj::get<rt::MovieClip>(QStringLiteral("hint_txt"), this);
    hintMC = hint_txt;
    // With mouse input off, the hint cannot catch a press meant for what lies beneath it.
    hintMC->setMouseEnabled(false);
    hintMC->setMouseChildren(false);
    hintMC->setVisible(false);
    hintMC->setX((Constants::pagesSize().width - hintMC->width()) * 0.5);
    hintTextTF = Obj::get<rt::TextField>(QStringLiteral("hint_txt"), hintMC.get());
    hintTextTF->setText(QString());

    // All seven requests are made up front and share the same handlers. startToLoad later uses the
    // one that fits the folder.
    InboxMailLoader = listRequest<GetInboxByFolderReq>(this, &MainMailLoader::noInternetConnection);
    DraftMailLoader = listRequest<GetDraftInboxByFolderReq>(this, &MainMailLoader::noInternetConnection);
    SentMailLoader = listRequest<GetSentInboxByFolderReq>(this, &MainMailLoader::noInternetConnection);
    InboxReferLoader = listRequest<GetInboxByReferTypeReq>(this, &MainMailLoader::noInternetConnection);
    SentReferLoader = listRequest<GetSentInboxByReferTypeReq>(this, &MainMailLoader::noInternetConnection);
    AllArchiveLoader = listRequest<GetArchiveInboxByFolderReq>(this, &MainMailLoader::noInternetConnection);
    PersonalArchiveLoader = listRequest<GetPersonalArchiveInboxByFolderReq>(this, &MainMailLoader::noInternetConnection);

    myPreLoader = rt::make<PreLoaderDM>();
    myPreLoader->setX(Constants::pagesSize().width * 0.5);
    myPreLoader->setY(Constants::pagesSize().height * 0.5);
    addChild(myPreLoader.get());

    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &MainMailLoader::unLoad);
    addEventListener(MailEvent::MAIL_SELECTED, this, &MainMailLoader::singleMailSelects);

    myMailLoader = Obj::findThisClass<MailsList>(this);
    list_area_mc = myMailLoader;
    if (Constants::config_fullScreenMailList) {
        // The list took its width from its own art when it was constructed, so it is rebuilt here
        // for the full page width.
        myMailLoader->reset(Constants::pagesSize().width, Constants::pagesSize().height);
        myMailLoader->setX(0);
    } else {
        // The list stands against the right edge and the letter view gets the rest: on a page 1024
        // wide, a list of 400 starts at x 624 and leaves an area 624 wide.
        myMailLoader->setX(Constants::pagesSize().width - myMailLoader->width());
    }
    myMailLoader->addEventListener(MailEvent::REFRESH_NEEDED, this, &MainMailLoader::refreshTheMailList);

    // A box beside its rows shows the letter picked in a view of its own, hidden until then. The
    // full-screen box opens letters on their own page and has no such view.
    if (!Constants::config_fullScreenMailList) {
        openedMail = rt::make<OpenedMail>();
        addChildAt(openedMail.get(), getChildIndex(myMailLoader.get()) + 1);
        rt::Rectangle area = Constants::pagesSize();
        area.width -= myMailLoader->width();
        openedMail->setUp(area);
    }
    // In full-screen mode openedMail was not made above, so this stays empty and openOnTab goes by
    // way of the letter's own page.
    mailBoxMC = openedMail;
}

// Also the way back in after the user chooses retry. mailIndex moves on only when a page arrives,
// so a retry asks for the page that failed.
void MainMailLoader::setUp(const rt::Ref<PageData>& pageData) {
    myPageData = pageData;
    if (auto folder = WebManager::getFolderFromUnicID(pageData->content)) {
        startToLoad(folder);
        return;
    }
    waitForFolders();
}

void MainMailLoader::waitForFolders() {
    // A retry can come while lists are still awaited. Letting go of them first keeps this page
    // from listening twice to the same list.
    stopWaitingForFolders();
    awaitedFolders_ = WebManager::missingFolderListsOf(myPageData->content);
    if (awaitedFolders_.empty()) {
        rt::trace(QStringLiteral("The box names no folder:"), myPageData->content);
        return;
    }
    for (const rt::Ref<WebServiceCaller>& list : awaitedFolders_) {
        list->addEventListener(rt::Event::COMPLETE, this, &MainMailLoader::folderListArrived);
        list->addEventListener(rt::Event::UNLOAD, this, &MainMailLoader::folderListFailed);
        // One on its way is waited for; any other is asked for now.
        if (!list->myToken) list->reLoad(0);
    }
}

void MainMailLoader::folderListArrived() {
    const rt::Ref<Folder> folder = WebManager::getFolderFromUnicID(myPageData->content);
    if (!folder) return;  // another list is still to come
    // One list was enough to find the folder. The others are dropped before loading starts, so a
    // late answer from them cannot start the loading again.
    stopWaitingForFolders();
    closeFailure();
    startToLoad(folder);
}

void MainMailLoader::folderListFailed(rt::Event& event) {
    auto* list = dynamic_cast<WebServiceCaller*>(event.target());
    showFailure(list);
    // The list is asked again while the error window is still open. If that attempt brings the
    // folder, folderListArrived closes the window; if the user presses retry first, waitForFolders
    // cancels the pending repetition.
    if (list) list->reLoad(20000);
}

void MainMailLoader::stopWaitingForFolders() {
    for (const rt::Ref<WebServiceCaller>& list : awaitedFolders_) {
        list->removeEventListener(rt::Event::COMPLETE, this, &MainMailLoader::folderListArrived);
        list->removeEventListener(rt::Event::UNLOAD, this, &MainMailLoader::folderListFailed);
        // A repetition this page asked for is no longer wanted; a request on its way is left to
        // whoever else waits for it.
        if (list->timerId) list->cansel();
    }
    awaitedFolders_.clear();
}

// A null folder means the next page of the folder already in cashedFolder, which is how the list's
// function calls it. Both display flags go back to false first, and the branches for drafts and
// sent letters raise what they need, so nothing carries over from the previous folder.
void MainMailLoader::startToLoad(const rt::Ref<Folder>& folder) {
    SingleMailInterFace::showFirstViewDate = false;
    dontSendReadFlag = false;
    if (folder) cashedFolder = folder;
    if (!cashedFolder) return;
    const Folder& f = *cashedFolder;
    // An Id of 0 is sent as null rather than as the number.
    const rt::Value id = f.Id == 0 ? rt::Value::null() : rt::Value(f.Id);
    // Stored data may serve page 0 alone, and only while useOldDatas is true. From mailIndex 1 on
    // the value is false whatever the flag says.
    const bool offline = mailIndex == 0 ? useOldDatas : false;
    const rt::Value page(mailIndex), size(mailPerDownload);
    // The requests are of different classes, so the parameter is auto and one lambda serves them
    // all.
    auto load = [&](auto& caller) {
        caller->setJustLoadOffline(offline);
        caller->load(id, page, size);
    };
    // The same Type is read in two ways: employee folders are matched against the folder
    // constants, all others against the two refer names and the two archive links.
    if (f.isEmployeeFolder) {
        if (f.Type == Constants::folder_Kartabl) {
            load(InboxMailLoader);
        } else if (f.Type == Constants::folder_Draft) {
            dontSendReadFlag = true;
            load(DraftMailLoader);
        } else if (f.Type == Constants::folder_SentInbox) {
            dontSendReadFlag = true;
            SingleMailInterFace::showFirstViewDate = true;
            load(SentMailLoader);
        } else {
            wrongFolder();
        }
    } else if (f.Type == QLatin1String("Inbox")) {
        load(InboxReferLoader);
    } else if (f.Type == QLatin1String("SentItem")) {
        dontSendReadFlag = true;
        SingleMailInterFace::showFirstViewDate = true;
        load(SentReferLoader);
    } else if (f.Type == Constants::link_Allbaygani) {
        load(AllArchiveLoader);
    } else if (f.Type == Constants::link_Personalbaygani) {
        load(PersonalArchiveLoader);
    } else {
        wrongFolder();
    }
    // A false flag counts for one load. After it, page 0 may come from stored data again until
    // some action clears the flag.
    useOldDatas = true;
}

void MainMailLoader::addMails(const rt::Ref<rt::Vector>& list, unsigned total) {
    // Counted before the list receives its function, so that the function asks for the following
    // page: once page 0 has arrived, mailIndex is 1.
    ++mailIndex;
    closeFailure();
    myPreLoader->setVisible(false);
    // The list keeps this function and the page keeps the list, so a strong reference to the page
    // would tie them together for good.
    rt::WeakRef<MainMailLoader> self(this);
    myMailLoader->addMailList(list, total, [self] {
        if (auto page = self.lock()) page->startToLoad();
    });
}

void MainMailLoader::noInternetConnection(rt::Event& event) {
    // Once letters are shown, a later page that fails leaves them be; before, the user would
    // otherwise be left with the busy indicator alone.
    if (mailIndex > 0 && !Constants::show_no_connection_error_on_kartablList) return;
    showFailure(dynamic_cast<WebServiceCaller*>(event.target()));
}

// The server's own refusal text is preferred. With no caller, or a caller that yields no text, the
// general no_internet message is shown.
void MainMailLoader::showFailure(const WebServiceCaller* caller) {
    QString text = caller ? ServerRefusal::textOf(*caller) : QString();
    if (text.isEmpty()) text = t("no_internet");
    // The content is remembered because closeFailure recognises this page's window by it.
    failureShown_ = rt::make<PopMenuContent>(text, nullptr, std::vector<rt::Value>{rt::Value(t("back")), rt::Value(t("retry"))});
    rt::WeakRef<MainMailLoader> self(this);
    PopMenu2::popUp(t("error"), PopMenuTypes::CAUTION(), failureShown_, 0, [self](PopMenuEvent& e) {
        if (auto page = self.lock()) page->onErrorActSelected(e);
    });
}

void MainMailLoader::closeFailure() {
    if (!failureShown_) return;
    const rt::Ref<PopMenu2> window = PopMenu2::ME2.lock();
    // The window is shared with other messages. It is closed only if it still shows the content
    // made in showFailure, so a message opened since then stays.
    if (window && PopMenu2::isOpen() && window->cashedContents == failureShown_) PopMenu2::close();
    failureShown_ = nullptr;
}

void MainMailLoader::onErrorActSelected(PopMenuEvent& event) {
    // The user has answered this window, so it is forgotten first. The setUp below may open
    // another one and store it here.
    failureShown_ = nullptr;
    if (event.buttonTitle == t("retry")) setUp(myPageData);
    else dispatchEvent(History::lastPage());
}

void MainMailLoader::wrongFolder() { rt::trace(QStringLiteral("No list request serves this folder"), cashedFolder ? cashedFolder->Type : QString()); }

void MainMailLoader::singleMailSelects(MailEvent& event) {
    // whatTodo reads currentEmail and not the event, so it must be set before the switch.
    if (event.mail) currentEmail = event.mail;
    // MailsList sends an event without a letter when it has nothing to show. The hint takes the
    // place of the rows, and currentEmail keeps its value.
    if (!event.mail) {
        hintMC->setVisible(true);
        TextPutter::OnButton(hintTextTF.get(), t("no_mail_is_here"), true);
        return;
    }
    switch (event.action) {
    case MailEvent::action_just_show_mail:
        if (Constants::config_fullScreenMailList) {
            if (auto link = MailManager::getMailPage(event.mail)) dispatchEvent(rt::make<AppEventContent>(link, false, false));
        } else {
            hintMC->setVisible(false);
            openedMail->setUp2(event.mail, dontSendReadFlag);
        }
        // Once a letter has been opened, the next load of page 0 does not use stored data.
        useOldDatas = false;
        break;
    case MailEvent::action_erja_this_mail:
        if (LetterHooks::erja) {
            rt::WeakRef<MainMailLoader> self(this);
            // The hook keeps the callback for as long as it likes, so the page is held weakly and
            // a page closed in the meantime is not refreshed.
            LetterHooks::erja(event.mail, [self] {
                if (auto page = self.lock()) page->RefreshMailPage();
            });
        }
        break;
    case MailEvent::action_fast_archive:
        whatTodo(Constants::action_fast_archive);
        break;
    case MailEvent::action_fast_refers:
        whatTodo(Constants::action_fast_refers);
        break;
    case MailEvent::action_fast_signature:
        whatTodo(Constants::action_fast_signature);
        break;
    case MailEvent::action_select_what_to_do:
        // With a null delete function, whatTodo falls back to currentMailIsDeleted.
        selectWhatToDoWithThisEmail(event.mail, nullptr);
        break;
    default:
        break;
    }
}

void MainMailLoader::refreshTheMailList() {
    useOldDatas = false;
    // Taking the listener off means this page answers one pull and no more. The flag is cleared
    // before the event so that the reload it causes finds it already false.
    myMailLoader->removeEventListener(MailEvent::REFRESH_NEEDED, this, &MainMailLoader::refreshTheMailList);
    dispatchEvent(AppEvent::refreshEvent());
}

void MainMailLoader::RefreshMailPage() { dispatchEvent(AppEvent::refreshEvent()); }

// Nothing records which request is running, so all seven are cancelled along with the wait for
// folder lists.
void MainMailLoader::unLoad() {
    stopWaitingForFolders();
    InboxMailLoader->cansel();
    SentMailLoader->cansel();
    DraftMailLoader->cansel();
    SentReferLoader->cansel();
    InboxReferLoader->cansel();
    AllArchiveLoader->cansel();
    PersonalArchiveLoader->cansel();
}

// ---- the more-actions menu ------------------------------------------------------------------

void MainMailLoader::selectWhatToDoWithThisEmail(const rt::Ref<InboxModel>& mail, std::function<void()> onDelete) {
    morePageData = Contents::getPage(Constants::link_more_on_mail);
    // QString() is a null title, which whatTodoPopMenuContent replaces with the letter's subject.
    PopMenu1::popUp(morePageData->title, nullptr, whatTodoPopMenuContent(mail, std::move(onDelete), QString(), 1, 5), 0,
                    &MainMailLoader::onMoreButtonSelects);
}

rt::Ref<PopMenuContent> MainMailLoader::whatTodoPopMenuContent(const rt::Ref<InboxModel>& mail, std::function<void()> onDelete,
                                                               const QString& title, unsigned backButtonFrame, unsigned buttonFrame) {
    // Building the menu also stores its letter and delete function in the statics, because the
    // menu's answer carries just a button. Building content for another letter before that answer
    // comes would redirect the action to it.
    currentEmail = mail;
    customOnDeleteFunction = std::move(onDelete);
    // The gap after back is an empty title, not a null one (that would read "null").
    std::vector<rt::Value> buttons{rt::Value(rt::make<PopButtonData>(t("back"), backButtonFrame)), rt::Value(QStringLiteral(""))};
    const rt::Ref<PageData> page = Contents::getPage(Constants::link_more_on_mail);
    if (page->links1)
        for (const rt::Value& v : page->links1->items()) {
            auto* link = v.as<LinkData>();
            // Entries that are not a LinkData are skipped, and delete is not offered for a letter
            // that came from a search. The link's id becomes the button's id, which whatTodo later
            // compares with the action constants.
            if (!link || (link->id == Constants::action_delete && mail && mail->isLoadedBySearch)) continue;
            buttons.push_back(rt::Value(rt::make<PopButtonData>(link->name, buttonFrame, rt::Value(link->id))));
        }
    // The test is for null, not for empty: a caller that passes "" gets a menu without a title,
    // while a null title shows the subject.
    return rt::make<PopMenuContent>(title.isNull() && mail ? mail->Subject : title, nullptr, buttons);
}

void MainMailLoader::onMoreButtonSelects(PopMenuEvent& event) {
    if (event.buttonTitle == t("back")) return;
    whatTodo(event.buttonID.toString());
}

// Works on currentEmail, so the caller must have set it. A hook that is not set makes its action
// do nothing, and so does an action that matches no constant.
void MainMailLoader::whatTodo(const QString& action) {
    const rt::Ref<InboxModel> mail = currentEmail;
    if (action == Constants::action_delete) {
        // The function is copied into done before the static is cleared, so deleteMail has its own
        // copy and a later delete does not run this one again.
        std::function<void()> done = customOnDeleteFunction ? customOnDeleteFunction : std::function<void()>(&currentMailIsDeleted);
        MailManager::deleteMail(cashedFolder, mail, done);
        customOnDeleteFunction = nullptr;
    } else if (action == Constants::action_replay) {
        if (LetterHooks::reply) LetterHooks::reply(mail, false);
    } else if (action == Constants::action_attachList) {
        openOnTab(6);
    } else if (action == Constants::action_yaddashts) {
        openOnTab(2);
    } else if (action == Constants::action_reply_all) {
        if (LetterHooks::reply) LetterHooks::reply(mail, true);
    } else if (action == Constants::action_archive) {
        MailManager::Archive(mail, &refreshNeeded);
    } else if (action == Constants::action_remind) {
        if (LetterHooks::remindEmail) LetterHooks::remindEmail(mail);
    } else if (action == Constants::action_follow) {
        toggleFlag();
    } else if (action == Constants::action_fax) {
        if (LetterHooks::fax) LetterHooks::fax(mail);
    } else if (action == Constants::action_fast_archive) {
        MailManager::fastArchive(mail, &RefreshThePage);
    } else if (action == Constants::action_fast_refers) {
        if (LetterHooks::fastErja) LetterHooks::fastErja(mail);
    } else if (action == Constants::action_fast_signature) {
        MailManager::fastSign(mail);
    }
}

// Mode 2 shows the yaddashts and any other mode the attaches. The side view is used if it exists
// and is either visible or part of a box that is not full screen.
void MainMailLoader::openOnTab(unsigned mode) {
    auto view = mailBoxMC.lock();
    if (view && (view->visible() || !Constants::config_fullScreenMailList)) {
        if (mode == 2) view->func_showYaddashts();
        else view->func_showAttaches();
        return;
    }
    // The full-screen box never shows its side view: the letter opens on its own page instead.
    auto page = ME.lock();
    auto link = page ? MailManager::getMailPage(currentEmail) : nullptr;
    if (!link) return;
    // The link is made from the letter alone and does not carry the mode, so the mode is left in
    // SingleMail before the event goes out.
    SingleMail::lastMode = mode;
    useOldDatas = false;
    page->dispatchEvent(rt::make<AppEventContent>(link, false, false));
}

void MainMailLoader::toggleFlag() {
    const rt::Ref<InboxModel> mail = currentEmail;
    if (!mail) return;
    auto flag = rt::make<SetLetterReferFlag>();
    // The new value is fixed at the moment of the press: with IsFlagged false, true is sent, and
    // the letter changes only when COMPLETE arrives.
    const bool sent = !mail->IsFlagged;
    flag->addEventListener(rt::Event::UNLOAD, [](rt::Event& e) {
        // A failed attempt is simply repeated, with no message to the user. The request is taken
        // from the event, since capturing it in its own listener would make it hold itself.
        if (auto* caller = dynamic_cast<WebServiceCaller*>(e.target())) caller->reLoad();
    });
    // The letter keeps the value the server took, so the next press sends the other one.
    flag->addEventListener(rt::Event::COMPLETE, [mail, sent](rt::Event&) { mail->IsFlagged = sent; });
    // The reminder is offered when the flag is being set, not when it is taken off, and does not
    // wait for the server's answer.
    if (sent && LetterHooks::remindEmail) LetterHooks::remindEmail(mail);
    flag->load(mail->letterGlobalCode(), sent);
}

// Used after a delete when the menu was given no function of its own. It is static and finds the
// page through ME, so it does nothing if the page has gone by the time the server answers.
void MainMailLoader::currentMailIsDeleted() {
    auto page = ME.lock();
    if (!page) return;
    // The box must not come back from the cache with the deleted letter in it.
    useOldDatas = false;
    if (Constants::config_fullScreenMailList) page->dispatchEvent(AppEvent::refreshEvent());
    else page->dispatchEvent(AppEventContent::lastPage());
}

// Runs when MailManager::Archive reports back. The event goes out from the page itself, so without
// a page nothing happens and the flag keeps its value.
void MainMailLoader::refreshNeeded() {
    auto page = ME.lock();
    if (!page) return;
    useOldDatas = false;
    page->dispatchEvent(rt::make<AppEvent>(AppEvent::refresh, AppEvent::PAGE_CHANGES, AppEvent::id_not_set, false));
}

// Unlike refreshNeeded, this goes through App and needs no living page, so the flag is cleared in
// every case.
void MainMailLoader::RefreshThePage() {
    useOldDatas = false;
    App::refresh();
}

RT_REGISTER_CLASS(MainMailLoader, "delmora.pages.MainMailLoader", "rt.display.MovieClip", {DisplayPageInterface::interfaceName})
