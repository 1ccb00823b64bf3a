// The unread counts of the side menu: every refreshDelay ms the five count lists are asked anew,
// put in the order of the folder lists and shown on the entries; referral types without letters
// are hidden. Counts that do not fit the folders mean the folders changed: the menu is rebuilt,
// at most once per refreshDelay, and meanwhile the counts that do fit are shown.
#include <algorithm>

#include "Constants.h"
#include "DynamicMainMenu.h"
#include "DynamicMenuElement.h"
#include "LinksManager.h"
#include "Tolvar/com/quorvapp/Syncer.h"
#include "contents/Contents.h"
#include "contents/LinkData.h"
#include "contents/PageData.h"
#include "runtime/core/Array.h"
#include "runtime/media/CoreMobile.h"
#include "runtime/time/Clock.h"
#include "runtime/time/Timer.h"
#include "webService/types/Folder.h"
#include "webService/types/FolderCount.h"
#include "webService/webCallers/GetDashboardReq.h"
#include "webService/webCallers/GetEmployeePositionFolderReq.h"
#include "webService/webCallers/GetInboxEmployeePositionFolderItemCountReq.h"
#include "webService/webCallers/GetInboxLetterReferItemCountReq.h"
#include "webService/webCallers/GetLetterReferTypeReq.h"
#include "webServiceManager/WebManager.h"

void DynamicMainMenu::setUpCounters() {
    WebManager::number_employeeFolders_Draft()->addEventListener(rt::Event::COMPLETE, this, &DynamicMainMenu::DraftNumLoaded, false, 0, true);
    WebManager::number_employeeFolders_kartabl()->addEventListener(rt::Event::COMPLETE, this, &DynamicMainMenu::KartablNumLoaded, false, 0,
                                                                   true);
    WebManager::number_employeeFolders_SentBox()->addEventListener(rt::Event::COMPLETE, this, &DynamicMainMenu::SentBoxNumLoaded, false, 0,
                                                                   true);
    WebManager::number_folders_kartabl()->addEventListener(rt::Event::COMPLETE, this, &DynamicMainMenu::staticKartabNumLoaded, false, 0, true);
    WebManager::number_folders_sentBox()->addEventListener(rt::Event::COMPLETE, this, &DynamicMainMenu::staticSentBoxNumLoaded, false, 0, true);
}

void DynamicMainMenu::tearDownCounters() {
    WebManager::number_employeeFolders_Draft()->removeEventListener(rt::Event::COMPLETE, this, &DynamicMainMenu::DraftNumLoaded);
    WebManager::number_employeeFolders_kartabl()->removeEventListener(rt::Event::COMPLETE, this, &DynamicMainMenu::KartablNumLoaded);
    WebManager::number_employeeFolders_SentBox()->removeEventListener(rt::Event::COMPLETE, this, &DynamicMainMenu::SentBoxNumLoaded);
    WebManager::number_folders_kartabl()->removeEventListener(rt::Event::COMPLETE, this, &DynamicMainMenu::staticKartabNumLoaded);
    WebManager::number_folders_sentBox()->removeEventListener(rt::Event::COMPLETE, this, &DynamicMainMenu::staticSentBoxNumLoaded);
}

void DynamicMainMenu::startToGetCounts() {
    getCounts();
    if (numRefresher) numRefresher->stop();
    numRefresher = rt::make<rt::Timer>(refreshDelay, 0);
    numRefresher->addEventListener(rt::TimerEvent::TIMER, this, &DynamicMainMenu::getCounts, false, 0, true);
    numRefresher->start();
}

void DynamicMainMenu::stopFromGettingCounts() {
    if (rt::CoreMobile* mobile = rt::CoreMobile::mobile()) mobile->cancelAllLocalNotifications();
    reminderIds_.clear();
    if (numRefresher) numRefresher->stop();
}

void DynamicMainMenu::getCounts() {
    Syncer::reset(mySyncIDMailCounts);
    WebManager::data_dashboardLoader()->load();
    WebManager::updateReminderNotification();
    Syncer::wait(mySyncIDMailCounts, 1);
    WebManager::number_employeeFolders_Draft()->load(Constants::folder_Draft);
    Syncer::wait(mySyncIDMailCounts, 1);
    WebManager::number_employeeFolders_kartabl()->load(Constants::folder_Kartabl);
    Syncer::wait(mySyncIDMailCounts, 1);
    WebManager::number_employeeFolders_SentBox()->load(Constants::folder_SentInbox);
    Syncer::wait(mySyncIDMailCounts, 1);
    WebManager::number_folders_kartabl()->load(Constants::folder_Kartabl);
    Syncer::wait(mySyncIDMailCounts, 1);
    WebManager::number_folders_sentBox()->load(Constants::folder_SentInbox);
}

void DynamicMainMenu::DraftNumLoaded() {
    matchFoldersAndCounts(WebManager::number_employeeFolders_Draft()->data.get(), WebManager::data_employeeFolders_draft()->data.get());
}
void DynamicMainMenu::KartablNumLoaded() {
    matchFoldersAndCounts(WebManager::number_employeeFolders_kartabl()->data.get(), WebManager::data_employeeFolders_kartabl()->data.get());
}
void DynamicMainMenu::SentBoxNumLoaded() {
    matchFoldersAndCounts(WebManager::number_employeeFolders_SentBox()->data.get(), WebManager::data_employeeFolders_sentBox()->data.get());
}
void DynamicMainMenu::staticKartabNumLoaded() {
    matchFoldersAndCounts(WebManager::number_folders_kartabl()->data.get(), WebManager::data_folders_kartabl()->data.get());
}
void DynamicMainMenu::staticSentBoxNumLoaded() {
    matchFoldersAndCounts(WebManager::number_folders_sentBox()->data.get(), WebManager::data_folders_sentBox()->data.get());
}

bool DynamicMainMenu::matchFoldersAndCounts(rt::Vector* counts, rt::Vector* folders) {
    if (!counts || !folders || Constants::debug_do_not_reload_inboxes) return true;
    std::vector<rt::Value> left = counts->items();
    std::vector<rt::Value> sorted;
    bool disagree = false;
    for (const rt::Value& f : folders->items()) {
        auto* folder = f.as<Folder>();
        auto found = std::find_if(left.begin(), left.end(), [folder](const rt::Value& c) {
            auto* count = c.as<FolderCount>();
            return folder && count && count->Id == double(folder->Id);
        });
        if (found == left.end()) {
            disagree = true;
            sorted.push_back(rt::Value::null());  // shown as it was, while a rebuild is held back
            continue;
        }
        sorted.push_back(*found);
        left.erase(found);
    }
    auto isBoxCount = [](const rt::Value& c) {
        auto* count = c.as<FolderCount>();
        return count && count->Id == 0;
    };
    const bool rebuild = disagree || left.size() > 1 || (left.size() == 1 && !isBoxCount(left.front()));
    if (rebuild) {
        const double now = rt::getTimer();
        if (lastCountRebuild_ < 0 || now - lastCountRebuild_ >= refreshDelay) {
            lastCountRebuild_ = now;
            reLoadHomeMenus();
            return false;
        }
        // A rebuild started within the last refreshDelay: only a count of the whole box is kept
        // beside the folders' own.
        std::vector<rt::Value> box;
        auto first = std::find_if(left.begin(), left.end(), isBoxCount);
        if (first != left.end()) box.push_back(*first);
        left = box;
    }
    counts->items() = left;
    counts->items().insert(counts->items().end(), sorted.begin(), sorted.end());
    if (Syncer::isFinished(mySyncIDMailCounts)) ControllNumberOfAllLinks();
    return true;
}

void DynamicMainMenu::ControllNumberOfAllLinks() {
    rt::Ref<PageData> home = Contents::getPage(Constants::link_home);
    if (!home || !home->links1 || !links) return;
    const int n = home->links1->length();
    for (int i = 0; i < n; ++i) {
        auto link = home->links1->at(i).ref<LinkData>();
        if (!link) continue;
        rt::Vector* employee = nullptr;
        rt::Vector* referTypes = nullptr;
        bool inbox = false;
        if (link->id == Constants::link_kartabl) {
            employee = WebManager::number_employeeFolders_kartabl()->data.get();
            referTypes = WebManager::number_folders_kartabl()->data.get();
            inbox = true;
        } else if (link->id == Constants::link_ersalshodeHa) {
            employee = WebManager::number_employeeFolders_SentBox()->data.get();
            referTypes = WebManager::number_folders_sentBox()->data.get();
        } else if (link->id == Constants::link_pishnevis) {
            employee = WebManager::number_employeeFolders_Draft()->data.get();
        } else {
            continue;
        }
        unsigned j = 0;
        if (referTypes) {
            for (const rt::Value& c : referTypes->items()) {
                const unsigned k = j++;
                auto count = c.ref<FolderCount>();
                if (!count) continue;
                if (DynamicMenuElement* entry = links->getLink(unsigned(i), k)) entry->setUp2(count, inbox);
                if (count->Count == 0 && !Constants::debug_dont_hide_empty_menus) links->hide(unsigned(i), k);
                else links->show(unsigned(i), k);
            }
        }
        if (!employee || employee->length() == 0) continue;
        size_t from = 0;
        auto first = employee->at(0).ref<FolderCount>();
        if (first && first->Id == 0) {
            if (DynamicMenuElement* box = links->getMainMenu(unsigned(i))) box->setUp2(first, inbox);
            from = 1;
        }
        for (size_t e = from; e < employee->items().size(); ++e, ++j) {
            auto count = employee->items()[e].ref<FolderCount>();
            DynamicMenuElement* entry = links->getLink(unsigned(i), j);
            if (count && entry) entry->setUp2(count, inbox);
        }
    }
}
