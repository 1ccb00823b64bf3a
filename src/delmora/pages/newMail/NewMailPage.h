#pragma once
// The form in which a letter is written or a draft is edited: a column of titled rows (subject,
// receivers, copies, blind copies, sender, signature, secretariat, case folder), a row of option
// buttons (follow-up, urgent, attachments, notes, confidentiality) and the body editor under them.
// Every edit writes straight into the letter, which is the `data` of the form's letter loader.
//
//   form->setUp(Constants::pagesSize());   // once
//   form->setUp2(draft);                   // a draft to edit; null: a new letter
//   form->setVisible(true);                // starts the work: loads the draft or fills the defaults
//   form->saveMyLetter(); form->saveAndSendLetter();
//
// The compose page and the opened letter both use it. The letter last shown by any form is held
// (lastMailDetail) so that an unsaved letter survives leaving the page; a successful save or send
// and the page's refresh drop it.
//
// Art: "container_mc" with the NewMailField rows "mozu_mc", "girande_mc", "runevesht_mc",
// "runeveshtPenhan_mc", "sender_txt", "emza_mc", "dabirkhane_mc", "parvande_mc"; the row buttons
// "addGirande_mc", "addRunevessht_mc", "addRunevesshtPenhan_mc", "minGirande_mc",
// "minRunevesht_mc", "minRuneveshtPenhan_mc"; the row toggles "addSendOption_mc" and
// "addReceiverOption_mc"; "left_buttons_mc" (the kind buttons "attach_mc", "pen_mc", "type_mc",
// always hidden); "r_buttons_mc" with "flag_mc", "foriat_mc", "attachlist_mc", "yaddasht_mc" and
// "secret_mc" (its label "text_mc"); five "drop_mc" arrows; a NewMailBody; a PreLoaderDM.
#include <QString>
#include <QStringList>
#include <functional>

#include "runtime/display/MovieClip.h"
#include "runtime/display/Rectangle.h"

namespace rt {
class Event;
class MouseEvent;
class SharedObject;
class TextField;
class Vector;
}  // namespace rt
class GetInboxModel;
class GetLetterDetailReq;
class GetReservedSubjectTextReq;
class InboxModel;
class LetterDetailModel;
class NewMailBody;
class NewMailField;
class PopMenuEvent;
class PreLoaderDM;
class SaveLetterReq;
class ScrollQV;
class SendLetterReq;
class WebServiceCaller;

class NewMailPage : public rt::MovieClip {
    RT_OBJECT("delmora.pages.newMail::NewMailPage")
public:
    NewMailPage();
    explicit NewMailPage(const rt::Symbol* art);
    ~NewMailPage() override;

    void setUp(const rt::Rectangle& area);
    /// The letter-box entry to edit (null, or one without a code: a new letter); the next showing
    /// loads afresh.
    void setUp2(const rt::Ref<InboxModel>& entry);
    /// Showing the form starts its work, when it has none yet.
    void setVisible(bool visible) override;
    /// Drops the letter in hand and, when `again`, starts a new one with its defaults.
    void refresh(rt::Event* event = nullptr, bool again = true);
    bool isPen() const;
    /// For a drawing letter: choose another template.
    void changePenType();
    void attachAFile(rt::MouseEvent* event = nullptr);
    /// Saves the letter as a draft. Nothing happens while a save or send is on its way.
    void saveMyLetter(rt::MouseEvent* event = nullptr);
    /// Sends the letter, once it has a subject. Nothing happens while a save or send is on its way.
    void saveAndSendLetter(rt::MouseEvent* event = nullptr);
    /// Writes the attachment flags and the body into the letter. False, with a message, when the
    /// body cannot be stored (its text is too long).
    bool exportBody();
    /// Remembers the kind of the next new letter, and gives it to the letter held in memory.
    static void changeLetterType(const QString& kind = QStringLiteral("WebEditor"));

    /// The letter being edited; null before the first showing.
    rt::Ref<LetterDetailModel> letter() const;
    /// Whether a save or send waits for the server.
    bool isSending() const { return sending_; }
    /// Sent or saved: the form still shows that letter under the window that says so, but holds
    /// none any more.
    bool finished() const { return finished_; }

    /// The attachment manager's pop-up for a letter's attachments (the list is edited in place)
    /// and the letter's code (empty while the server does not have the letter).
    static inline std::function<void(const rt::Ref<rt::Vector>&, const QString&)> showAttaches;

    static rt::Ref<rt::SharedObject> lastSelectedInputType();
    static rt::Ref<LetterDetailModel> lastMailDetail;
    static rt::Ref<InboxModel> lastMailInboxModel;
    static bool followUpFlag;
    static QStringList OldYaddashts;
    static QStringList NewYaddashts;

    rt::Ref<rt::MovieClip> container_mc;
    rt::Ref<InboxModel> myMailModel;
    rt::Ref<NewMailField> f_sender;
    rt::Ref<NewMailField> f_emza;
    rt::Ref<NewMailField> f_dabirkhane;
    rt::Ref<NewMailField> f_parvande;
    rt::Ref<NewMailField> f_mozu;
    rt::Ref<NewMailField> f_girande;
    rt::Ref<NewMailField> f_runevesht;
    rt::Ref<NewMailField> f_runeveshtPenhan;
    double f_y0 = 10;
    rt::Ref<rt::MovieClip> containerMC;
    rt::Ref<PreLoaderDM> preLoaderMC;
    rt::Ref<GetLetterDetailReq> service_mailSourceLoader;
    rt::Ref<SendLetterReq> service_mailSender;
    rt::Ref<SaveLetterReq> service_mailSaver;
    rt::Ref<GetInboxModel> service_inboxModel;
    uint32_t neMailPageID = 4324324;
    rt::Ref<rt::MovieClip> b_addGirande, b_addRunevessht, b_addRunevesshtPenhan;
    rt::Ref<rt::MovieClip> b_minGirande, b_minRunevesht, b_minRuneveshtPenhan;
    rt::Ref<rt::MovieClip> b_addSendOption;
    rt::Ref<rt::MovieClip> b_addReceiverOption;
    rt::Ref<rt::MovieClip> c_bottomButtonsLeft;
    rt::Ref<rt::MovieClip> c_bottomButtonsRight;
    rt::Ref<rt::MovieClip> b_fileMC, b_penMC, b_typeMC;
    rt::Ref<rt::MovieClip> b_yaddashtMC;
    rt::Ref<rt::MovieClip> b_flagMC;
    rt::Ref<rt::MovieClip> b_foriatMC;
    rt::Ref<rt::MovieClip> b_attachFilesMC;
    rt::Ref<rt::MovieClip> b_secretMC;
    rt::Ref<rt::TextField> b_secretTF;
    bool isLocked = false;
    QString requiredLetterType;
    rt::Ref<NewMailBody> newMailBody;
    double newMailBodyY0 = 0;
    unsigned attachIntervalInterfaceID = 0;
    rt::Ref<GetReservedSubjectTextReq> service_mozuLoader;
    rt::Ref<ScrollQV> scrollMC;
    /// The five arrows of the signature, sender, case-folder, secretariat and subject rows.
    std::vector<rt::Ref<rt::MovieClip>> dropArrows;

    // The steps that show one part of the letter.
    void showFlag();
    void showSenderName();
    void showEmza();
    void showAttaches_();
    void showYaddasht();
    void showParvandeName();
    void showMozu();
    void showDabirkhane();
    void showReceivers();
    void showMahramaneStatus();
    void showForiat();
    void updateYPositions();

private:
    void beginWork();
    void controllLoaders();
    void setUp3(const rt::Ref<LetterDetailModel>& letter);
    void yaddashtsLoaded(const rt::Ref<InboxModel>& entry);
    void loadFailed(const WebServiceCaller& caller);
    void updateHoleInterface();
    void updateButtonsInterfaceAndInputInterface(const QString& kind = QString());
    void addGlobalReceivers(const rt::Ref<rt::Vector>& receivers);
    void changeAllGiranehs(const rt::Ref<rt::Vector>& receivers);
    void addReceivers(const QString& copyType);
    void removeReceivers(const QString& copyType);
    void onRowClicked(rt::MouseEvent& event);
    void onButtonClicked(rt::MouseEvent& event);
    void loadMozuList();
    void mozuLoaded();
    void onSubjectSelected(PopMenuEvent& event);
    void canselLoadMozu();
    void cantLoadMozu();
    void mozuChangdByUser();
    void editYaddashts();
    void giveMeNewYaddasht(const QString& text);
    void unLoad();

    // Save and send.
    void mailSeved();
    void mailSent();
    void saveNewYaddashts(const QString& letterCode);
    void gotoHomePage();
    /// The server's words for a refusal, the no-connection hint for a lost connection.
    void sendFailed(const WebServiceCaller& caller);
    void finishWith(const QString& letterCode, const QString& title, const QString& text);

    bool sending_ = false;
    bool finished_ = false;
    bool laidOut_ = false;
};
