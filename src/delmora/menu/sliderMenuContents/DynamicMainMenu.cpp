/*
 * Builds the side menu from the home page and seven folder lists that load side by side. A change
 * of position or a request for an update restarts the lists; each one that ends reports to a
 * shared join, and the last lets the build go on. The build rewrites a copy of the home page,
 * stores it in Contents together with a page per folder, then makes the visible entries from the
 * stored page. Counting stops when a build starts and resumes when the entries exist.
 */
#include "DynamicMainMenu.h"

#include "Constants.h"
#include "DynamicMenuElement.h"
#include "LinksManager.h"
#include "Tolvar/ScrollQV.h"
#include "Tolvar/com/quorvapp/Syncer.h"
#include "appManager/event/AppEvent.h"
#include "contents/Contents.h"
#include "contents/ContentsEvent.h"
#include "contents/LinkData.h"
#include "contents/PageData.h"
#include "runtime/art/Symbol.h"
#include "runtime/core/Array.h"
#include "runtime/display/Stage.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/time/Timer.h"
#include "webService/types/Folder.h"
#include "webService/types/NotifyModel.h"
#include "webService/webCallers/GetAllArchiveListReq.h"
#include "webService/webCallers/GetDashboardReq.h"
#include "webService/webCallers/GetEmployeePositionFolderReq.h"
#include "webService/webCallers/GetInboxEmployeePositionFolderItemCountReq.h"
#include "webService/webCallers/GetInboxLetterReferItemCountReq.h"
#include "webService/webCallers/GetLetterReferTypeReq.h"
#include "webService/webCallers/GetPersonalArchiveReq.h"
#include "webServiceManager/WebManager.h"
#include "webServiceManager/WebManagerDispatcher.h"
#include "webServiceManager/WebManagerEvent.h"

DynamicMainMenu* DynamicMainMenu::ME = nullptr;

namespace {

/// Each folder list of a build and the handler that hears it.
struct FolderList {
    // Borrowed, not held: the table is made anew for each use and read within one loop.
    WebServiceCaller* caller;
    void (DynamicMainMenu::*handler)();
};

// The one table that pairs services with handlers; starting, finishing and unloading all walk it,
// so listeners are removed with the same pairs they were added with.
std::vector<FolderList> folderLists() {
    return {{WebManager::data_employeeFolders_kartabl().get(), &DynamicMainMenu::kartablLoaded},
            {WebManager::data_employeeFolders_draft().get(), &DynamicMainMenu::draftsLoaded},
            {WebManager::data_employeeFolders_sentBox().get(), &DynamicMainMenu::sentBoxLoaded},
            {WebManager::data_folders_kartabl().get(), &DynamicMainMenu::dynamicKartablLoaded},
            {WebManager::data_folders_sentBox().get(), &DynamicMainMenu::dynamicSentBoxLoaded},
            {WebManager::data_allArchive().get(), &DynamicMainMenu::allArchiveLoaded},
            {WebManager::data_personalArchive().get(), &DynamicMainMenu::personalArchiveLoaded}};
}

// Stands for a whole box rather than a folder in it, with Id 0. It serves only as input to
// generateUniceID.
rt::Ref<Folder> boxFolder(const QString& type, bool employee) {
    auto folder = rt::make<Folder>();
    folder->Type = type;
    folder->isEmployeeFolder = employee;
    folder->Id = 0;
    return folder;
}

/// The folder kind sent for a box entry; empty for any other entry.
QString boxKind(const QString& linkId) {
    // Compares against the ids of the shipped home page, so it must be asked before an entry's id
    // is rewritten.
    if (linkId == Constants::link_kartabl) return Constants::folder_Kartabl;
    if (linkId == Constants::link_ersalshodeHa) return Constants::folder_SentInbox;
    if (linkId == Constants::link_pishnevis) return Constants::folder_Draft;
    return {};
}

}  // namespace

DynamicMainMenu::DynamicMainMenu() : DynamicMainMenu(rt::Symbol::of<DynamicMainMenu>()) {}

DynamicMainMenu::DynamicMainMenu(const rt::Symbol* art) : rt::MovieClip(art) {
    refreshDelay = Constants::refresh_delay;
    setUpNotifications();
    // The menu made last is the one updateSize reaches.
    ME = this;
    // The flag is read only here; switching it on later does not affect a menu already made.
    if (debug_prevent_events) addEventListener(AppEvent::PAGE_CHANGES, this, &DynamicMainMenu::doNotLetEventsBuble);
    setUpCounters();
    // The size is taken from the art alone, before the container is added, since its entries would
    // otherwise count towards it.
    W = width();
    H = height();
    menuContainer = rt::make<rt::MovieClip>();
    addChild(menuContainer.get());
    resizeScroller(H);
    // The menu is made with the main timeline, before the timeline is on the stage; the contents
    // are announced on the stage once it is.
    addEventListener(rt::Event::ADDED_TO_STAGE, this, &DynamicMainMenu::onAddedToStage);
}

// Everything the menu listens to it listens to weakly, so a menu let go of is not heard from
// again; it may go as late as the program's end, when the services are gone already.
DynamicMainMenu::~DynamicMainMenu() {
    if (ME == this) ME = nullptr;
}

// May be called in the middle of a build: the folder lists still awaited are released along with
// the lasting listeners, so no late answer builds a menu that is no longer wanted.
void DynamicMainMenu::unLoad() {
    stopFromGettingCounts();
    WebManagerDispatcher& web = WebManager::webDispatcher();
    web.removeEventListener(WebManagerEvent::UPDATE_NEEDED, this, &DynamicMainMenu::reLoadHomeMenus);
    web.removeEventListener(WebManagerEvent::POSITION_CHANGED, this, &DynamicMainMenu::reLoadHomeMenus);
    web.removeEventListener(WebManagerEvent::LOGED_OUT, this, &DynamicMainMenu::stopFromGettingCounts);
    for (const FolderList& list : folderLists()) {
        list.caller->removeEventListener(rt::Event::COMPLETE, this, list.handler);
        list.caller->removeEventListener(rt::Event::UNLOAD, this, list.handler);
    }
    tearDownCounters();
    tearDownNotifications();
    if (links) links->unLoad();
    // A newer menu may have taken ME over already, and then it must stay.
    if (ME == this) ME = nullptr;
}

void DynamicMainMenu::onAddedToStage() {
    removeEventListener(rt::Event::ADDED_TO_STAGE, this, &DynamicMainMenu::onAddedToStage);
    // This waits for a single announcement; the handler removes the listener again.
    stage()->addEventListener(ContentsEvent::CONTENT_READY_EVENT, this, &DynamicMainMenu::getReadyToGenerateMenu, false, 0, true);
}

void DynamicMainMenu::doNotLetEventsBuble(rt::Event& event) { event.stopPropagation(); }

void DynamicMainMenu::updateSize(double h) {
    if (ME) ME->resizeScroller(h);
}

void DynamicMainMenu::resizeScroller(double h) {
    // The height given is that of the stage, so the menu's own offset comes off: 800 with the menu
    // at y = 120 leaves 680 to scroll in.
    const double visible = h - y();
    // The old scroller lets go of the container before a new one takes the same container over.
    if (scrollQV) scrollQV->reset();
    if (scrollQV) scrollQV->unLoad();
    scrollQV = rt::make<ScrollQV>(menuContainer.get(), rt::Rectangle(0, 0, W, visible), std::nullopt, true, false, false, false,
                                  false, 0);
}

void DynamicMainMenu::getReadyToGenerateMenu() {
    if (stage()) stage()->removeEventListener(ContentsEvent::CONTENT_READY_EVENT, this, &DynamicMainMenu::getReadyToGenerateMenu);
    // Taken before the build events are listened to, because the first build stores its rewritten
    // home page under the same id.
    shippedHome_ = Contents::getPage(Constants::link_home);
    WebManagerDispatcher& web = WebManager::webDispatcher();
    web.addEventListener(WebManagerEvent::UPDATE_NEEDED, this, &DynamicMainMenu::reLoadHomeMenus, false, 0, true);
    web.addEventListener(WebManagerEvent::POSITION_CHANGED, this, &DynamicMainMenu::reLoadHomeMenus, false, 0, true);
    web.addEventListener(WebManagerEvent::LOGED_OUT, this, &DynamicMainMenu::stopFromGettingCounts, false, 0, true);
}

// Clears away everything the previous build may still be waiting for, then starts again. The order
// matters: old requests and listeners go first, the join is armed next, then the listeners are
// attached, and only then are the lists loaded.
void DynamicMainMenu::reLoadHomeMenus() {
    WebManager::data_dashboardLoader()->load();
    WebManager::updateReminderNotification();
    for (const FolderList& list : folderLists()) {
        list.caller->cansel();
        list.caller->removeEventListener(rt::Event::COMPLETE, this, list.handler);
        list.caller->removeEventListener(rt::Event::UNLOAD, this, list.handler);
    }
    // Counts asked for under the old folders must not be matched against the new ones.
    WebManager::number_employeeFolders_Draft()->cansel();
    WebManager::number_employeeFolders_kartabl()->cansel();
    WebManager::number_employeeFolders_SentBox()->cansel();
    WebManager::number_folders_kartabl()->cansel();
    WebManager::number_folders_sentBox()->cansel();
    stopFromGettingCounts();
    // Another position, or another user, starts at the top of the menu.
    if (scrollQV) scrollQV->reset();
    // When logged out the work ends with the clearing; the entries already on show are left as
    // they are.
    if (!WebManager::isLogedIn()) return;
    // A build cut short leaves waits behind. With three left over, seven more would make ten, and
    // the seven answers of this build would never finish the join.
    Syncer::reset(mySyncID);
    Syncer::reset(mySyncIDMailCounts);
    // One wait for each row of folderLists; a row added there needs this number raised and a load
    // call below. All waits are set before the first load, so an answer that comes at once cannot
    // finish the join early.
    for (int i = 0; i < 7; ++i) Syncer::wait(mySyncID, 1);
    for (const FolderList& list : folderLists()) {
        list.caller->addEventListener(rt::Event::COMPLETE, this, list.handler, false, 0, true);
        // UNLOAD counts as an ending just like COMPLETE, so a list that ends that way does not
        // hold up the rest of the menu.
        list.caller->addEventListener(rt::Event::UNLOAD, this, list.handler, false, 0, true);
    }
    WebManager::data_employeeFolders_kartabl()->load(Constants::folder_Kartabl);
    WebManager::data_employeeFolders_draft()->load(Constants::folder_Draft);
    WebManager::data_employeeFolders_sentBox()->load(Constants::folder_SentInbox);
    WebManager::data_folders_kartabl()->load(Constants::folder_Kartabl);
    WebManager::data_folders_sentBox()->load(Constants::folder_SentInbox);
    WebManager::data_allArchive()->load();
    WebManager::data_personalArchive()->load();
}

// Uses the handler as the key to find its list, and drops both listeners before reporting to the
// join. Each list therefore counts once in a build, even if its service loads again or sends both
// events.
void DynamicMainMenu::folderListDone(void (DynamicMainMenu::*handler)()) {
    for (const FolderList& list : folderLists()) {
        if (list.handler != handler) continue;
        list.caller->removeEventListener(rt::Event::COMPLETE, this, handler);
        list.caller->removeEventListener(rt::Event::UNLOAD, this, handler);
    }
    controllAllDownloads();
}

// Each list needs a method of its own, since the method pointer is what tells the lists apart.
void DynamicMainMenu::kartablLoaded() { folderListDone(&DynamicMainMenu::kartablLoaded); }
void DynamicMainMenu::draftsLoaded() { folderListDone(&DynamicMainMenu::draftsLoaded); }
void DynamicMainMenu::sentBoxLoaded() { folderListDone(&DynamicMainMenu::sentBoxLoaded); }
void DynamicMainMenu::dynamicKartablLoaded() { folderListDone(&DynamicMainMenu::dynamicKartablLoaded); }
void DynamicMainMenu::dynamicSentBoxLoaded() { folderListDone(&DynamicMainMenu::dynamicSentBoxLoaded); }
void DynamicMainMenu::allArchiveLoaded() { folderListDone(&DynamicMainMenu::allArchiveLoaded); }
void DynamicMainMenu::personalArchiveLoaded() { folderListDone(&DynamicMainMenu::personalArchiveLoaded); }

// Runs once for each list that ends; the build goes ahead when the join has nothing left to wait
// for.
void DynamicMainMenu::controllAllDownloads() {
    if (Syncer::isFinished(mySyncID)) generateDownloadedMenus();
}

void DynamicMainMenu::generateDownloadedMenus() {
    // Every build starts from the shipped entries: the archive entries of the last build carry
    // ids of their own and would no longer be recognised.
    rt::Ref<PageData> home = shippedHome_ ? shippedHome_->clone() : Contents::getPage(Constants::link_home);
    // Without a home page nothing is stored and the old menu stays.
    if (!home) return;
    // Adds one sub-entry per folder and, through createLinkForThis, stores the folder's page as
    // well. A list that has no data adds nothing. The entry's name becomes the first part of each
    // page title.
    auto appendAll = [this](LinkData& link, rt::Vector* folders) {
        if (!folders) return;
        for (const rt::Value& v : folders->items())
            if (auto folder = v.ref<Folder>()) link.subLinks->push(rt::Value(createLinkForThis(*folder, link.name)));
    };
    if (home->links1) {
        for (const rt::Value& value : home->links1->items()) {
            auto link = value.ref<LinkData>();
            if (!link) continue;
            // Every entry starts with an empty list, so that only folders of the present answers
            // appear under it.
            link->subLinks = rt::make<rt::Vector>(LinkData::staticClassName());
            // The kind is worked out from the id while it is still the shipped one; the archive
            // branches below change it.
            const QString kind = boxKind(link->id);
            if (!kind.isEmpty()) {
                const QString title = link->name;
                // The page is stored under the entry's own id, so the entry itself opens the whole
                // box while its sub-entries open single folders.
                createPageFor(WebManager::generateUniceID(*boxFolder(kind, true)), link->id, &title);
                // The order of these calls is the order in the menu: for the inbox and the sent
                // letters, the data_folders list comes before the data_employeeFolders list.
                // Drafts have only the latter.
                if (link->id == Constants::link_kartabl) appendAll(*link, WebManager::data_folders_kartabl()->data.get());
                if (link->id == Constants::link_ersalshodeHa) appendAll(*link, WebManager::data_folders_sentBox()->data.get());
                if (link->id == Constants::link_kartabl) appendAll(*link, WebManager::data_employeeFolders_kartabl()->data.get());
                if (link->id == Constants::link_ersalshodeHa) appendAll(*link, WebManager::data_employeeFolders_sentBox()->data.get());
                if (link->id == Constants::link_pishnevis) appendAll(*link, WebManager::data_employeeFolders_draft()->data.get());
            } else if (link->id == Constants::link_Allbaygani) {
                // The folders go in before the id is changed, because the new id is taken from the
                // first sub-entry.
                appendAll(*link, WebManager::data_allArchive()->data.get());
                // With archives the entry opens the first one.
                if (link->subLinks->length() > 0) link->id = link->subLinks->at(0).ref<LinkData>()->id;
            } else if (link->id == Constants::link_Personalbaygani) {
                // The entry opens the letters of every personal archive at once.
                link->id = QString();
                appendAll(*link, WebManager::data_personalArchive()->data.get());
                if (link->subLinks->length() > 0) {
                    const QString title = link->name;
                    // The page gets the same id the entry was given above; the two must change
                    // together or the entry would lose its page. It is made only when there is at
                    // least one personal archive.
                    createPageFor(WebManager::generateUniceID(*boxFolder(Constants::link_Personalbaygani, false)), QString(), &title);
                }
            }
        }
    }
    // Stored whether or not the home page lists personal archives.
    Contents::addSinglePageData(home);
    // Must follow the storing of the page, since generateHomeMenu reads the home page back from
    // Contents.
    generateHomeMenu();
}

// Stores a copy of the letter-box page under pageId. The id is what links refer to, while the
// content says which folder to show. Without a title the copy keeps the one it was cloned with.
void DynamicMainMenu::createPageFor(const QString& content, const QString& pageId, const QString* title) {
    rt::Ref<PageData> mails = Contents::getPage(Constants::link_global_mails);
    // With no letter-box page to copy, nothing is stored, though the caller still makes its link.
    if (!mails) return;
    // Changes go to a clone, because every folder page starts from the same template.
    rt::Ref<PageData> page = mails->clone();
    page->id = pageId;
    page->content = content;
    if (title) page->title = *title;
    Contents::addSinglePageData(page);
}

// The folder's unique id serves as link target, page id and page content at once, which ties the
// entry to its page. For a folder "Reports" under "Inbox" the entry reads "Reports", while the
// page title is "Inbox", the divider and "Reports".
rt::Ref<LinkData> DynamicMainMenu::createLinkForThis(const Folder& folder, const QString& prefix) {
    const QString id = WebManager::generateUniceID(folder);
    auto link = rt::make<LinkData>();
    link->name = folder.Name;
    link->id = id;
    const QString title = prefix + Constants::adressDivider + folder.Name;
    createPageFor(id, id, &title);
    return link;
}

// Replaces all visible entries. Top-level entries are stacked by their heights; sub-entries are
// only handed to the LinksManager.
void DynamicMainMenu::generateHomeMenu() {
    rt::Ref<PageData> home = Contents::getPage(Constants::link_home);
    while (menuContainer->numChildren() > 0) menuContainer->removeChildAt(0);
    // The old manager is unloaded before it is replaced, as its entries have just left the
    // container.
    if (links) links->unLoad();
    links = rt::make<LinksManager>();
    double y = 0;
    if (home && home->links1) {
        for (const rt::Value& value : home->links1->items()) {
            auto link = value.ref<LinkData>();
            auto entry = rt::ClassRegistry::create(QStringLiteral("DynamicMenuElement_1")).cast<DynamicMenuElement>();
            // A skipped entry takes no room, as y has not moved yet.
            if (!link || !entry) continue;
            entry->setUp(link);
            links->addMenu(entry.get(), y);
            // Measured after setUp has filled the entry. Two entries 60 high stand at 0 and 60,
            // and a third would start at 120.
            const double h = entry->height();
            menuContainer->addChild(entry.get());
            y += h;
            if (!link->subLinks) continue;
            for (const rt::Value& subValue : link->subLinks->items()) {
                auto sub = rt::ClassRegistry::create(QStringLiteral("DynamicMenuElement_2")).cast<DynamicMenuElement>();
                if (!sub) continue;
                sub->setUp(subValue.ref<LinkData>());
                // No position is passed, and the call comes right after the addMenu of the entry
                // it belongs under, so this order must be kept.
                links->addSubMenu(sub.get());
            }
        }
    }
    links->startAnimation();
    // Counting was stopped when the build started and resumes only now that there are entries to
    // carry the numbers.
    startToGetCounts();
}

RT_REGISTER_CLASS(DynamicMainMenu, "delmora.menu.sliderMenuContents.DynamicMainMenu", "rt.display.MovieClip")
