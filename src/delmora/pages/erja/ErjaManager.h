#pragma once
// The referral being prepared and everything that sends a letter on: it keeps the letter and its
// referral receivers, opens the referral form (the full-screen page once the shell registered it,
// else the form in the large pop-up), merges each content group's shared settings into the
// group's receivers and sends them in one request. It also fetches reply and reply-all receivers,
// runs the position's fast referrals, and lends the composer its receiver picker and a remover
// filtered by copy type.
//
// A content group is the set of `refers` sharing one contentId. A group made on the full page has
// a header, a receiver made with the fake flag, that carries the group's settings and is never
// sent; receivers that come from the server keep contentId -1 and stand alone.
//
//   ErjaManager::changeErjaPage([main] { main->openErjaPage(); });   // at start-up
//   ErjaManager::erja(letter);                                       // the letter's refer action
//   ErjaManager::reply(letter, true);                                // reply to all
#include <QString>
#include <functional>

#include "runtime/core/Array.h"

namespace rt {
class Date;
class Event;
class MouseEvent;
}  // namespace rt
class AddErjaPage;
class ErjaPage;
class GeLetterReferReplyReceiver;
class GetEmployeePositionFastRefers;
class InboxModel;
class LetterReceiverModel;
class PopMenuEvent;
class SendEmployeePositionFastRefers;
class SendLetterReferReq;

class ErjaManager {
public:
    /// The referral being prepared: group headers and receivers.
    static rt::Ref<rt::Vector> refers;
    static rt::Ref<InboxModel> currentMail;
    static std::function<void()> onDone;
    /// Opens the full-screen referral page; empty means the pop-up form is used.
    static std::function<void()> erjaPageLoaderFunction;
    static rt::Ref<ErjaPage> page_erja_main;
    static rt::Ref<AddErjaPage> page_add_erja;
    static rt::Ref<InboxModel> currentErjaForFastActions;
    static rt::Ref<GetEmployeePositionFastRefers> service_GetEmployeePositionFastRefers;
    static rt::Ref<SendEmployeePositionFastRefers> service_SendEmployeePositionFastRefers;
    static rt::Ref<AddErjaPage> addPersonWithoutInterface;
    static std::function<void(const rt::Ref<rt::Vector>&)> getOneRecever;
    static rt::Ref<ErjaPage> erjaPageWithoutInterface;
    static rt::Ref<rt::Vector> cashedReceivers;
    static std::function<void(const rt::Ref<rt::Vector>&)> changeAllReceviersWithoutinterface;

    /// The one caller of the send operation and of the reply receivers, made on first use.
    static SendLetterReferReq& sendLetter();
    static GeLetterReferReplyReceiver& replierLoader();

    /// Starts a referral of the letter with these receivers (copied; none: empty).
    static void erja(const rt::Ref<InboxModel>& letter, const rt::Ref<rt::Vector>& receivers = nullptr,
                     bool addFirst = false, std::function<void()> onDone = nullptr);
    static void changeErjaPage(std::function<void()> loader);
    /// Merges the groups and sends. Nothing happens while a send is in flight.
    static void sendRefer(bool move, std::function<void()> onDone = nullptr);
    static void onSendButton(rt::MouseEvent* event = nullptr);
    static void onMoveAndSendButton(rt::MouseEvent* event = nullptr);
    static void onCanselButton(rt::MouseEvent* event = nullptr);
    /// Opens the receiver picker in the large pop-up, pre-filled with `receivers`.
    static void onAddButton(rt::MouseEvent* event = nullptr, const rt::Ref<rt::Vector>& receivers = nullptr,
                            const QString& confirmTitle = QString());
    static void add_page_add_erjas();
    static void openMyErja();
    static void reply(const rt::Ref<InboxModel>& letter, bool all = false);
    static void addNewErjaContentGroup();
    static void fastErja(const rt::Ref<InboxModel>& letter);
    static void canselLoadingFastErja();
    static void onFastErjaSelected(PopMenuEvent& event);
    static void canselSendRefer();
    static void addReceverForSendMail(std::function<void(const rt::Ref<rt::Vector>&)> onGet, const QString& copyType,
                                      const rt::Ref<InboxModel>& letter, int inputAreaType = -1);
    static void removeSomeErja(std::function<void(const rt::Ref<rt::Vector>&)> onChange, const QString& copyType,
                               const rt::Ref<InboxModel>& letter, const rt::Ref<rt::Vector>& receivers);

    /// Copies a group header's shared settings into every other receiver of its contentId.
    static void mergeGroups(rt::Vector& list);
    /// The letter code a referral of the letter goes out under: the parent code for a letter of
    /// the sent box, else its own code.
    static QString letterCodeOf(const InboxModel& letter);
    /// A new empty vector of referral receivers.
    static rt::Ref<rt::Vector> newList();
    /// True while a referral is on its way to the server.
    static bool sending() { return sending_; }
    /// Forgets the referral, the callbacks and the requests (the application's reset and tests).
    static void reset();

private:
    static void referSent();
    static void sendFaild();
    static void replyerLoads();
    static void replyerFailed();
    static void fastErjaListLoaded();
    static void cantLoadFastErjaList();
    static void fastReferSent();
    static void retrySendReffer();
    static void someReceverSelectsFromAddErjaPage(rt::Event& event);
    static void receviersChangedToCurrent();
    /// A failure the server explained shows its text; a connection failure the no-connection hint.
    static void showFailure(const QString& serverText);

    static inline bool sending_ = false;
    static inline quint64 pickerHandle_ = 0;
};
