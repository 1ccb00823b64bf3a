/*
 * Prepares the compose form and passes menu taps on to it. setUp sizes the form, hands it any
 * stored letter and only then shows it; menuIsReady connects the menu's buttons to actions on this
 * page. The form and the menu can each be absent, so the actions test for them at the time of the
 * tap. The kind of the next letter is not kept here: both static functions go through NewMailPage.
 */
#include "NewMailPageManager.h"

#include "Constants.h"
#include "Hints.h"
#include "Lang.h"
#include "Tolvar/Obj.h"
#include "appManager/event/MenuEvent.h"
#include "delmora/menus/NewMailMenu.h"
#include "delmora/pages/newMail/NewFileManager.h"
#include "delmora/pages/newMail/NewMailPage.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"
#include "webService/types/InboxModel.h"

NewMailPageManager::NewMailPageManager() : NewMailPageManager(rt::Symbol::of<NewMailPageManager>()) {}

NewMailPageManager::NewMailPageManager(const rt::Symbol* art) : PageContentBaseClass(art) {
    newMail = Obj::findThisClass<NewMailPage>(this, true);
}

void NewMailPageManager::setUp(const rt::Ref<PageData>&) {
    if (!newMail) return;
    newMail->setX(0);
    newMail->setY(0);
    // The size and any stored letter go in before setVisible(true), because showing the form
    // starts its work and it must find both in place by then.
    newMail->setUp(Constants::pagesSize());
    // mail is replaced on every setUp, so a null result also drops the letter of an earlier visit.
    mail = NewFileManager::getStoredInboxModelToSend();
    if (mail) newMail->setUp2(mail);
    newMail->setVisible(true);
}

bool NewMailPageManager::comesBackAsItIs() const { return !newMail || !newMail->finished(); }

void NewMailPageManager::menuIsReady(MenuEvent& event) {
    // A menu of another class makes the cast give null. myMenu is overwritten even then, which
    // leaves openMoreOptions without effect.
    myMenu = rt::Ref<NewMailMenu>(dynamic_cast<NewMailMenu*>(event.menuTarget.get()));
    if (!myMenu) return;
    rt::WeakRef<NewMailPageManager> self(this);
    // Skips a button the menu's art lacks. The handler holds the page weakly, so a menu that
    // outlives the page does not keep it alive, and the lock holds the page for the length of one
    // action. act is a plain function pointer, so the lambdas below capture nothing and get the
    // page as their argument.
    auto bind = [&](const rt::Ref<rt::MovieClip>& button, void (*act)(NewMailPageManager&)) {
        if (!button) return;
        button->addEventListener(rt::MouseEvent::CLICK, [self, act](rt::Event&) {
            if (auto me = self.lock()) act(*me);
        });
    };
    bind(myMenu->button_attachMC, [](NewMailPageManager& p) { if (p.newMail) p.newMail->attachAFile(); });
    bind(myMenu->button_moreMC, [](NewMailPageManager& p) { p.openMoreOptions(); });
    bind(myMenu->button_saveMC, [](NewMailPageManager& p) { if (p.newMail) p.newMail->saveMyLetter(); });
    bind(myMenu->button_sendMC, [](NewMailPageManager& p) { if (p.newMail) p.newMail->saveAndSendLetter(); });
    bind(myMenu->button_refreshMC, [](NewMailPageManager& p) { if (p.newMail) p.newMail->refresh(); });
    bind(myMenu->button_doodle_them, [](NewMailPageManager& p) { p.changePenType(); });
    bind(myMenu->button_fastRefer1, [](NewMailPageManager& p) { p.fastRefferThisMail(); });
    bind(myMenu->button_fastRefer2, [](NewMailPageManager& p) { p.fastRefferThisMail(); });
    bind(myMenu->button_fastSign1, [](NewMailPageManager& p) { p.fastSignThisMail(); });
    bind(myMenu->button_fastSign2, [](NewMailPageManager& p) { p.fastSignThisMail(); });
}

void NewMailPageManager::openMoreOptions() {
    if (!myMenu) return;
    // The form is asked at each tap, so the pop-up follows a letter whose kind has changed since
    // the menu was bound.
    if (newMail && newMail->isPen()) myMenu->openMenuPen();
    else myMenu->openMenu();
}

void NewMailPageManager::changePenType() {
    // The answer can come after the page has gone, so both the page and its form are checked when
    // it arrives, not when the question is put.
    rt::WeakRef<NewMailPageManager> self(this);
    Hints::ask(Lang::t(QStringLiteral("are_you_sure_to_change_doodle_type")), QString(), [self] {
        if (auto me = self.lock(); me && me->newMail) me->newMail->changePenType();
    });
}

void NewMailPageManager::fastRefferThisMail() { rt::trace(QStringLiteral("NewMailPageManager: no fast referral for a letter being written")); }
void NewMailPageManager::fastSignThisMail() { rt::trace(QStringLiteral("NewMailPageManager: no fast signature for a letter being written")); }

void NewMailPageManager::changeNewMailPageType(const QString& kind) { NewMailPage::changeLetterType(kind); }

QString NewMailPageManager::newMailPageType() {
    const rt::Value kind = NewMailPage::lastSelectedInputType()->data()->get(QStringLiteral("LetterDraftTypeKind"));
    // With no kind recorded the value is null or undefined, and the text letter is the default.
    return kind.isNullish() ? Constants::LetterDraftTypeKinds_WebEditor : kind.toString();
}

RT_REGISTER_CLASS(NewMailPageManager, "delmora.pages.newMail.NewMailPageManager", "contents.displayPages.PageContentBaseClass",
                  {DisplayPageInterface::interfaceName})
