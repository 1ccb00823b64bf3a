/*
 * Takes one letter and one mode number and makes a single panel visible for them. The constructor
 * gathers the parts and leaves the view hidden; setUp must then supply the area, since setUp2
 * sizes its snapshot and the composer's layout from it. setUp2 hands the letter to the panels and
 * chooses the mode, and tab taps choose it through showMode. Both routes end in changeInterface,
 * which hides all panels before it shows one, so two can't be visible together.
 */
#include "delmora/pages/OpenedMail.h"

#include "AnimData.h"
#include "Constants.h"
#include "Lang.h"
#include "Obj.h"
#include "appManager/event/AppEventContent.h"
#include "appManager/event/TitleEvent.h"
#include "delmora/pages/MailContents.h"
#include "delmora/pages/MailEvent.h"
#include "delmora/pages/MailMenuButtons.h"
#include "delmora/pages/MailReffers2.h"
#include "delmora/pages/MailYaddasht.h"
#include "delmora/pages/attaches/MailAttaches.h"
#include "delmora/pages/newMail/NewFileManager.h"
#include "delmora/pages/newMail/NewMailPage.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/events/Parts.h"
#include "runtime/system/ClassRegistry.h"
#include "webService/myWebService.h"
#include "webService/types/InboxModel.h"
#include "webService/webCallers/SetReadFlagReq.h"

OpenedMail::OpenedMail() : OpenedMail(rt::Symbol::of<OpenedMail>()) {}

OpenedMail::OpenedMail(const rt::Symbol* art) : rt::MovieClip(art) {
    readFlag = rt::makePart<SetReadFlagReq>(this, false, false);
    mailCOntentsMC = Obj::get<MailContents>(QStringLiteral("mail_contents_mc"), this);
    bannerMC = Obj::get<rt::MovieClip>(QStringLiteral("banner_mc"), this);
    buttonsMC = Obj::get<rt::MovieClip>(QStringLiteral("buttons_mc"), this);
    divider2MC = Obj::get<rt::MovieClip>(QStringLiteral("divider2_mc"), this);
    mailButtonsMC = Obj::findThisClass<MailMenuButtons>(this, true);
    mailYaddashts = Obj::findThisClass<MailYaddasht>(this, true);
    mailRefers = Obj::findThisClass<MailReffers2>(this, true);
    // The attachments tab lies with the other panels, under the tab bar.
    mailAttaches = rt::make<MailAttaches>();
    auto* panels = Obj::get<rt::MovieClip>(QStringLiteral("panels_mc"), this);
    panels->addChild(mailAttaches.get());
    panels_ = panels;
    // The sprite for the dissolve is added last, so it covers the panels, and a composer made
    // later still lies below it because it goes into the panels clip. It takes no mouse input,
    // otherwise it would swallow taps meant for the letter underneath while it fades.
    shadowSprite = rt::make<rt::MovieClip>();
    shadowSprite->setMouseEnabled(false);
    shadowSprite->setMouseChildren(false);
    shadowBitmap = rt::make<rt::Bitmap>(nullptr, QStringLiteral("auto"));
    shadowBitmap->setSmoothing(true);
    shadowSprite->addChild(shadowBitmap.get());
    addChild(shadowSprite.get());
    // Hidden until setUp2 has a letter. setUp2 also reads this state: a hidden view fades in, a
    // visible one dissolves from its old picture.
    setVisible(false);
    mailButtonsMC->erjaButton->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &OpenedMail::referPressed);
    mailButtonsMC->moreButton->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &OpenedMail::morePressed);
    for (rt::MovieClip* tab : {mailButtonsMC->viewMailMC.get(), mailButtonsMC->yaddashtButton.get(), mailButtonsMC->erjaatButton.get(),
                               mailButtonsMC->attachesButton.get()})
        tab->addEventListener(rt::MouseEvent::CLICK, this, &OpenedMail::tabTapped);
    // Runs last because changeInterface dereferences the panels and the tab buttons found above.
    mode = 1;
    changeInterface();
}

// Read from the contents panel's own position, so the art decides it. With that panel at y 120 and
// an area 1000 high, the panels get a height of 880, and mode 5 puts the composer at y -120.
double OpenedMail::panelsTop() const { return mailCOntentsMC->y(); }

// The composer gets its area exactly when both it and the area exist: here if setUp has already
// run, otherwise in setUp. Calling this creates the composer, so code that only wants to know
// whether there is one tests mailSendOne instead.
NewMailPage& OpenedMail::composer() {
    if (!mailSendOne) {
        // Made when a draft first shows: most letters never need it, and it is the costliest part
        // of the view to build. It lies with the panels, above the others.
        mailSendOne = rt::make<NewMailPage>();
        panels_->addChild(mailSendOne.get());
        // A draft's composer fills the whole view, where the banner and the tab bar would be.
        if (laidOut_) mailSendOne->setUp(rect);
    }
    return *mailSendOne;
}

void OpenedMail::setUp(const rt::Rectangle& area) {
    rect = area;
    laidOut_ = true;
    // The panels lie under the tab bar and take the rest of the area.
    const rt::Rectangle panels(rect.x, rect.y, rect.width, rect.height - panelsTop());
    mailCOntentsMC->setUp(panels);
    mailYaddashts->setUp(panels);
    mailRefers->setUp(panels);
    // Unlike the panels, the composer takes the full area, because in mode 5 it also covers the
    // tab bar's height.
    if (mailSendOne) mailSendOne->setUp(rect);
    mailAttaches->setUp(panels);
    divider2MC->setY(0);
    divider2MC->setX(rect.right());
    divider2MC->setHeight(2 * rect.height);
    bannerMC->setWidth(rect.width);
    buttonsMC->setX(rect.right());
}

// Shows a letter, or hides the view for null. Null leaves myMail as it was, so a registered letter
// shown again afterwards fades in with its panels still loaded.
void OpenedMail::setUp2(const rt::Ref<InboxModel>& mail, bool dontSendReadFlag) {
    // This comes before the test for the same letter below, so showing a letter again sends its
    // flag again. It also comes before the null test and therefore checks the letter itself.
    if (!dontSendReadFlag && mail && !mail->isLoadedFromSentBox) readFlag->load(mail->LetterCode);
    if (!mail) {
        setVisible(false);
        return;
    }
    // The old letter must be drawn before any panel receives the new one, or the dissolve would
    // start from the new contents. The snapshot is opaque white, with the area's size cut to whole
    // pixels, and the previous snapshot's pixels are released before it is replaced.
    if (visible()) {
        auto snapshot = rt::make<rt::BitmapData>(int(rect.width), int(rect.height), false, 0xFFFFFFFF);
        snapshot->draw(this);
        if (rt::BitmapData* old = shadowBitmap->bitmapData()) old->dispose();
        shadowBitmap->setBitmapData(snapshot.get());
        shadowBitmap->setSmoothing(true);
        shadowSprite->setVisible(true);
        // An earlier fade may have left the sprite transparent, so it starts from full opacity.
        shadowSprite->setAlpha(1);
        AnimData::fadeOut(shadowSprite.get());
    } else {
        setAlpha(0);
        AnimData::fadeIn(this);
        shadowSprite->setVisible(false);
    }
    setVisible(true);
    // The same letter keeps its loaded panels and its current mode; only the fade above has run.
    if (mail == myMail) return;
    myMail = mail;
    const QString code = mail->letterGlobalCode();
    mailCOntentsMC->setUp2(mail);
    mailYaddashts->setUp2(mail->Response, code);
    mailRefers->setUp2(code);
    // Besides the code, the attachments panel learns whether this letter is a draft of the current
    // employee position.
    mailAttaches->setUp2(code, mail->isDraftOf(myWebService::employeePositionId()));
    // A registered letter keeps the tab of the one before it: mode 3 stays 3 and it opens on its
    // referral history, while mode 5 becomes 1. changeInterface runs even if the mode is
    // unchanged, so the title is sent again.
    if (!mail->LetterNumber.isNull()) {
        // The composer belongs to the draft shown before: a registered letter opens on its contents.
        if (mode == 4 || mode == 5) mode = 1;
        changeInterface();
        return;
    }
    if (Constants::openDraftInNewPage) {
        // The draft goes to the composer's own page; this view steps aside without its fades.
        setVisible(false);
        AnimData::deleteDataAbout(this);
        AnimData::deleteDataAbout(shadowSprite.get());
        dispatchEvent(rt::make<AppEventContent>(NewFileManager::openDraftMainOnNewPage(myMail), true, false));
        return;
    }
    // A draft continues in the embedded composer, without the tab bar.
    composer().setUp2(myMail);
    // Sets mode 5. The composer already holds the draft at this point, so it does not appear with
    // the previous one.
    justAbleToSendThisLetter();
}

void OpenedMail::changeInterface() {
    mailCOntentsMC->setVisible(false);
    mailYaddashts->setVisible(false);
    mailRefers->setVisible(false);
    mailAttaches->setVisible(false);
    // Tested directly, because composer() would build the composer just to hide it.
    if (mailSendOne) mailSendOne->setVisible(false);
    // Mode 5 hides these two, so they come back on each change and only that case hides them
    // again.
    buttonsMC->setVisible(true);
    bannerMC->setVisible(true);
    QString title;
    rt::MovieClip* tab = nullptr;
    switch (mode) {
    case 1:
        title = Lang::t(QStringLiteral("title_showingmail"));
        mailCOntentsMC->setVisible(true);
        tab = mailButtonsMC->viewMailMC.get();
        break;
    case 2:
        title = Lang::t(QStringLiteral("title_taddasht"));
        mailYaddashts->setVisible(true);
        tab = mailButtonsMC->yaddashtButton.get();
        break;
    case 3:
        title = Lang::t(QStringLiteral("title_erjaat"));
        mailRefers->setVisible(true);
        tab = mailButtonsMC->erjaatButton.get();
        break;
    case 4:
        // The composer's modes name no tab: the title bar goes empty.
        composer().setY(0);
        composer().setVisible(true);
        break;
    case 5:
        // Without the banner and the tab bar the composer rises to the top of the view.
        composer().setY(-panelsTop());
        composer().setVisible(true);
        buttonsMC->setVisible(false);
        bannerMC->setVisible(false);
        break;
    case 6:
        title = Lang::t(QStringLiteral("title_attaches"));
        mailAttaches->setVisible(true);
        tab = mailButtonsMC->attachesButton.get();
        break;
    // A mode outside 1 to 6 shows no panel, marks no tab and sends no title; the banner and the
    // tab bar remain.
    default:
        mailButtonsMC->markTab(nullptr);
        return;
    }
    mailButtonsMC->markTab(tab);
    dispatchEvent(rt::make<TitleEvent>(title));
}

void OpenedMail::showMode(unsigned value) {
    mode = value;
    changeInterface();
}

// These six ignore the event, so a tap and a direct call without one do the same.
void OpenedMail::func_showMailContent(rt::MouseEvent*) { showMode(1); }
void OpenedMail::func_showYaddashts(rt::MouseEvent*) { showMode(2); }
void OpenedMail::func_showReffers(rt::MouseEvent*) { showMode(3); }
void OpenedMail::sendThisLetter(rt::MouseEvent*) { showMode(4); }
void OpenedMail::justAbleToSendThisLetter(rt::MouseEvent*) { showMode(5); }
void OpenedMail::func_showAttaches(rt::MouseEvent*) { showMode(6); }

// One listener serves four tabs. currentTarget is the tab that holds the listener, even when the
// tap landed on a child inside it.
void OpenedMail::tabTapped(rt::MouseEvent& e) {
    auto* target = e.currentTarget();
    if (target == mailButtonsMC->viewMailMC.get()) func_showMailContent(&e);
    else if (target == mailButtonsMC->yaddashtButton.get()) func_showYaddashts(&e);
    else if (target == mailButtonsMC->erjaatButton.get()) func_showReffers(&e);
    else if (target == mailButtonsMC->attachesButton.get()) func_showAttaches(&e);
}

void OpenedMail::referPressed(rt::MouseEvent& e) { func_erjaThisMail(&e); }
void OpenedMail::morePressed(rt::MouseEvent& e) { func_moreOptionsOnThisMail(&e); }

// The view only announces the wish and the letter it concerns; the action itself is left to
// whoever listens. The button can't be pressed before the first letter, as the view is hidden
// until then.
void OpenedMail::func_erjaThisMail(rt::MouseEvent*) {
    dispatchEvent(rt::make<MailEvent>(MailEvent::MAIL_SELECTED, myMail, -1, MailEvent::action_erja_this_mail));
}

void OpenedMail::func_moreOptionsOnThisMail(rt::MouseEvent*) {
    dispatchEvent(rt::make<MailEvent>(MailEvent::MAIL_SELECTED, myMail, -1, MailEvent::action_select_what_to_do));
}

RT_REGISTER_CLASS(OpenedMail, "delmora.pages.OpenedMail", "rt.display.MovieClip")
