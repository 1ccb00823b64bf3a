#pragma once
// The page of one letter box: the page record's content names a folder (an employee folder, a
// referral type or an archive); the page picks the one list request of that kind, loads the
// letters ten at a time into its letter list and answers the letter events of the rows and of
// the opened letter: open, refer, fast archive, fast referral, fast signature, more actions.
// Its static half is the letter-action dispatcher that the single-letter page uses too.
//
// The first page of a box may come from the reply cache (useOldDatas) until the user opens a
// letter, pulls the list to refresh, or an action changes the box; then the next box asks the
// server first.
//
// A box whose folder list has not arrived (it failed, or is still on its way) asks for that list
// again and loads once it comes; a list that fails again is asked for every 20 seconds while the
// box waits. Until the box shows its first letters, every failure is told (the server's words,
// or that it was not reached) with back and retry, so the user never waits on a spinner alone.
#include <functional>
#include <vector>

#include "contents/interFace/DisplayPageInterface.h"
#include "runtime/display/MovieClip.h"

namespace rt {
class Event;
class TextField;
class Vector;
}  // namespace rt
class Folder;
class GetArchiveInboxByFolderReq;
class GetDraftInboxByFolderReq;
class GetInboxByFolderReq;
class GetInboxByReferTypeReq;
class GetPersonalArchiveInboxByFolderReq;
class GetSentInboxByFolderReq;
class GetSentInboxByReferTypeReq;
class InboxModel;
class MailEvent;
class MailsList;
class OpenedMail;
class PageData;
class PopMenuContent;
class PopMenuEvent;
class PreLoaderDM;
class WebServiceCaller;

class MainMailLoader : public rt::MovieClip, public DisplayPageInterface {
    RT_OBJECT("delmora.pages::MainMailLoader")
public:
    MainMailLoader();
    explicit MainMailLoader(const rt::Symbol* art);

    void setUp(const rt::Ref<PageData>& pageData) override;
    /// Asks for the next page of the folder (the folder of the last request without one).
    void startToLoad(const rt::Ref<Folder>& folder = nullptr);
    void addMails(const rt::Ref<rt::Vector>& list, unsigned total);
    void refreshTheMailList();
    void RefreshMailPage();
    void reloadMail() { mailIndex = 0; }

    /// The more-actions menu of a letter in the large pop-up.
    static void selectWhatToDoWithThisEmail(const rt::Ref<InboxModel>& mail, std::function<void()> onDelete = nullptr);
    /// The more-actions menu's content: back, a gap, then one button per action of the page
    /// "more_on_mail" (no delete for a letter found by search).
    static rt::Ref<PopMenuContent> whatTodoPopMenuContent(const rt::Ref<InboxModel>& mail, std::function<void()> onDelete = nullptr,
                                                         const QString& title = QString(), unsigned backButtonFrame = 1,
                                                         unsigned buttonFrame = 5);
    static void onMoreButtonSelects(PopMenuEvent& event);
    /// Runs one letter action on currentEmail.
    static void whatTodo(const QString& action);
    static void currentMailIsDeleted();
    static void refreshNeeded();
    static void RefreshThePage();

    static rt::WeakRef<MainMailLoader> ME;
    static rt::WeakRef<OpenedMail> mailBoxMC;
    static rt::Ref<Folder> cashedFolder;
    static rt::Ref<InboxModel> currentEmail;
    static rt::Ref<PageData> morePageData;
    static inline std::function<void()> customOnDeleteFunction;
    static inline bool useOldDatas = true;

    rt::Ref<rt::MovieClip> hint_txt;
    rt::Ref<MailsList> list_area_mc;
    rt::Ref<PreLoaderDM> myPreLoader;
    bool dontSendReadFlag = false;
    rt::Ref<GetInboxByFolderReq> InboxMailLoader;
    rt::Ref<GetSentInboxByFolderReq> SentMailLoader;
    rt::Ref<GetDraftInboxByFolderReq> DraftMailLoader;
    rt::Ref<GetSentInboxByReferTypeReq> SentReferLoader;
    rt::Ref<GetInboxByReferTypeReq> InboxReferLoader;
    rt::Ref<GetArchiveInboxByFolderReq> AllArchiveLoader;
    rt::Ref<GetPersonalArchiveInboxByFolderReq> PersonalArchiveLoader;
    rt::Ref<PageData> myPageData;
    unsigned mailPerDownload = 10;
    unsigned mailIndex = 0;
    rt::Ref<MailsList> myMailLoader;
    rt::Ref<rt::MovieClip> hintMC;
    rt::Ref<rt::TextField> hintTextTF;
    rt::Ref<OpenedMail> openedMail;

private:
    void singleMailSelects(MailEvent& event);
    void noInternetConnection(rt::Event& event);
    /// The failure of the caller, told with back and retry.
    void showFailure(const WebServiceCaller* caller);
    /// Closes the failure's window when it is still the one shown.
    void closeFailure();
    void waitForFolders();
    void folderListArrived();
    void folderListFailed(rt::Event& event);
    void stopWaitingForFolders();
    void onErrorActSelected(PopMenuEvent& event);
    void wrongFolder();
    void unLoad();
    /// A flag request that failed goes again after 20 seconds, until the flag is set.
    static void toggleFlag();
    /// The letter's own page on a tab, for the tabs a full-screen box cannot show.
    static void openOnTab(unsigned mode);

    /// The folder lists the box waits for.
    std::vector<rt::Ref<WebServiceCaller>> awaitedFolders_;
    /// The content of the failure's window while this page shows one.
    rt::Ref<PopMenuContent> failureShown_;
};
