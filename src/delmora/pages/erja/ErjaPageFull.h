#pragma once
// The full-screen referral page, the one used by default: one card per content group of the
// referral being prepared (newest first) and a bottom bar with send, move-and-send and add
// referral. It keeps nothing of its own: it reads and changes ErjaManager::refers and rebuilds
// its list from it. Receivers come from a searchable selector of the server's contacts.
//
// Art: "bottmoMenu_mc" (the bar) holding the PopButtons "send_mc", "send_move_mc" and "add_mc",
// and a DynamicLinks of ErjaDynamicItems.
#include "contents/displayPages/PageContentBaseClass.h"

namespace rt {
class Event;
class MouseEvent;
}  // namespace rt
class DynamicLinks;
class GetReferReceiverContactReq;
class LetterReceiverModel;
class PopButton;
class PopMenuEvent;
class RefferEvent;

class ErjaPageFull : public PageContentBaseClass {
    RT_OBJECT("delmora.pages.erja::ErjaPageFull")
public:
    ErjaPageFull();
    explicit ErjaPageFull(const rt::Symbol* art);
    ~ErjaPageFull() override;

    /// Grows at every page made and every referral added, so the list's record is always new.
    static unsigned erjaPageId;

    void setUp(const rt::Ref<PageData>& pageData) override;
    void updateLinks();
    rt::Ref<PageData> createPageData();
    void upatePagPosition();
    /// Ascending contentId; within one id a group header comes before its receivers.
    static double referSortByContentIdFunction(const LetterReceiverModel& a, const LetterReceiverModel& b);
    /// True when the referral holds a receiver, not only group headers.
    static bool controllReffers();

    void onSend();
    void onMoveSend();
    void onAddMoreErja();
    void onSearchForReceiver(const QString& text);
    void canselLoadingReceivers();
    void onReceverSelected(PopMenuEvent& event);
    void addCreatedReceiverToItsGroup(const rt::Ref<LetterReceiverModel>& receiver);
    void yesDeleteThisReffer();
    void leaveThisPage();

    rt::Ref<rt::MovieClip> buttonsMC;
    rt::Ref<PopButton> button_send;
    rt::Ref<PopButton> button_move_send;
    rt::Ref<PopButton> button_add;
    rt::Ref<DynamicLinks> listMC;
    rt::Ref<GetReferReceiverContactReq> service_GetReferReceiverContactReq;
    int selectedRefferCode = 0;
    /// The settings a receiver chosen now takes: those of a card whose only receiver was removed.
    rt::Ref<LetterReceiverModel> settingsForNewReceiver;
    rt::Ref<LetterReceiverModel> removeThisReffer;

private:
    void addNewReceiver(RefferEvent& event);
    void receiversLoaded();
    void noNetToLoadReceivers();
    void deleteThisReceiver(RefferEvent& event);
    void deleteThisRffer(RefferEvent& event);
    void catchPageChange(rt::Event& event);
    void unLoad();
    void send(bool move);

    /// The text the receiver list was last asked for.
    QString receiverSearch_;
};
