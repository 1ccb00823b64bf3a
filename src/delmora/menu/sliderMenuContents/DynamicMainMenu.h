#pragma once
// The content of the side menu: the home page's links as top-level entries, with the selected
// position's folders under the inbox, sent letters, drafts and the two archives. Every folder
// becomes a page of the page table (a copy of the letter-box page "mails" whose content is the
// folder's unique id) and its entry links to it. The menu is rebuilt whenever the position
// changes, the login manager asks for it, or the unread counts show that the folders changed.
//
// The same class keeps the unread counts of the boxes and folders current (every refreshDelay ms
// while a position is selected) and owns the application's local notifications: new letters when
// the application goes to the background, one per open reminder, and the reminder pop-up.
//
// Every build starts from the home page as shipped, so a later build recognises the archive
// entries that an earlier one rewrote.
#include <QList>
#include <functional>

#include "runtime/display/MovieClip.h"

namespace rt {
class CMLocalNotificationEvent;
class Timer;
class Vector;
}  // namespace rt
class Folder;
class LinkData;
class LinksManager;
class NotifyModel;
class PageData;
class PopMenuEvent;
class ScrollQV;

class DynamicMainMenu : public rt::MovieClip {
    RT_OBJECT("delmora.menu.sliderMenuContents::DynamicMainMenu")
public:
    DynamicMainMenu();
    explicit DynamicMainMenu(const rt::Symbol* art);
    ~DynamicMainMenu() override;

    /// The menu of the main timeline; null until it is made.
    static DynamicMainMenu* ME;
    /// Join-counter ids of one build (seven folder lists) and of one counter cycle (five counts).
    static constexpr uint32_t mySyncID = 4325411;
    static constexpr uint32_t mySyncIDMailCounts = 548927;
    /// Notification ids: new letters, and the base of reminders (plus the reminder's id).
    static constexpr unsigned id_newMessages = 10000;
    static constexpr unsigned id_reminder = 20000;
    /// Reminder pop-ups switched off until a reminder is added or the application starts again.
    static inline bool dontRemindMeAgaing = false;
    /// When on, navigation events that start inside the menu go no further.
    static inline bool debug_prevent_events = false;

    /// Stops counting and listening, for a main timeline that is being let go of.
    void unLoad();

    /// Sizes the menu's scrolling area to a stage of height h; nothing before the menu exists.
    static void updateSize(double h);
    static void preventNotificationsPopUp() { dontRemindMeAgaing = true; }
    static void activateNotificationPopUp() { dontRemindMeAgaing = false; }

    rt::Ref<LinksManager> links;
    rt::Ref<ScrollQV> scrollQV;
    rt::Ref<rt::MovieClip> menuContainer;
    double W = 0;
    double H = 0;
    double refreshDelay = 0;
    rt::Ref<rt::Timer> numRefresher;
    rt::Ref<NotifyModel> LastDispatchedNotifocation;

    // ---- the build ------------------------------------------------------------------------------
    void getReadyToGenerateMenu();
    /// Starts a build: the seven folder lists of the selected position, asked anew.
    void reLoadHomeMenus();
    void kartablLoaded();
    void draftsLoaded();
    void sentBoxLoaded();
    void dynamicKartablLoaded();
    void dynamicSentBoxLoaded();
    void allArchiveLoaded();
    void personalArchiveLoaded();
    void controllAllDownloads();
    void generateDownloadedMenus();
    void createPageFor(const QString& content, const QString& pageId, const QString* title = nullptr);
    rt::Ref<LinkData> createLinkForThis(const Folder& folder, const QString& prefix = QString());
    void generateHomeMenu();

    // ---- the unread counts ----------------------------------------------------------------------
    void startToGetCounts();
    void stopFromGettingCounts();
    void getCounts();
    void DraftNumLoaded();
    void KartablNumLoaded();
    void SentBoxNumLoaded();
    void staticKartabNumLoaded();
    void staticSentBoxNumLoaded();
    /// Puts the counts in the folders' order; false when the lists disagree and a rebuild started.
    bool matchFoldersAndCounts(rt::Vector* counts, rt::Vector* folders);
    void ControllNumberOfAllLinks();

    // ---- notifications --------------------------------------------------------------------------
    /// The application went to the background: new letters are announced five seconds later.
    void dispatchNotofies();
    /// The application came back: the new-letters notification is withdrawn.
    void clearNotofies();
    /// The open reminders arrived: their notifications are scheduled anew; overdue ones pop up.
    void notDoneTasksLoaded();
    void notificationBetweenTheApp(rt::CMLocalNotificationEvent* event, NotifyModel* reminder = nullptr);
    void onNotifiSelected(PopMenuEvent& event);

private:
    void onAddedToStage();
    void onNotification(rt::CMLocalNotificationEvent& event) { notificationBetweenTheApp(&event); }
    void doNotLetEventsBuble(rt::Event& event);
    void folderListDone(void (DynamicMainMenu::*handler)());
    void setUpNotifications();
    void tearDownNotifications();
    void setUpCounters();
    void tearDownCounters();
    void resizeScroller(double h);
    void cancelReminderNotifications();

    /// The home page as the page table shipped it, taken when the contents are ready.
    rt::Ref<PageData> shippedHome_;
    /// Reminder notifications scheduled from the last reminder list.
    QList<int> reminderIds_;
    /// When the counts last started a rebuild (getTimer), or a negative number before any.
    double lastCountRebuild_ = -1;
};
