#pragma once
// The compose page: lays its compose form over the page area, shows it (which starts the form's
// work: a draft handed over by the letter reader, else the letter held in memory, else a new
// letter), and binds the buttons of the page's top menu to the form: attach, more, save, send,
// refresh and the drawing template. The main menu sets the kind of the next new letter here:
// "WebEditor" (text), "Doodle" (drawing) or "FileEditor" (a picture).
//
//   NewMailPageManager::changeNewMailPageType(Constants::LetterDraftTypeKinds_Doodle);
#include <QString>

#include "contents/displayPages/PageContentBaseClass.h"

namespace rt {
class MouseEvent;
}
class InboxModel;
class MenuEvent;
class NewMailMenu;
class NewMailPage;

class NewMailPageManager : public PageContentBaseClass {
    RT_OBJECT("delmora.pages.newMail::NewMailPageManager")
public:
    NewMailPageManager();
    explicit NewMailPageManager(const rt::Symbol* art);

    void setUp(const rt::Ref<PageData>& page) override;
    void menuIsReady(MenuEvent& event) override;
    /// Once its letter is sent or saved, the compose page asked for again is a new one.
    bool comesBackAsItIs() const override;
    /// The top menu's own pop-up: the drawing letter's variant for a drawing letter.
    void openMoreOptions();
    /// Asks, then lets the user choose another template for a drawing letter.
    void changePenType();
    /// The fast referral and signature of a letter not yet sent: nothing to do.
    void fastRefferThisMail();
    void fastSignThisMail();

    static void changeNewMailPageType(const QString& kind = QStringLiteral("WebEditor"));
    /// The kind the next new letter takes.
    static QString newMailPageType();

    rt::Ref<NewMailPage> newMail;
    rt::Ref<InboxModel> mail;
    rt::Ref<NewMailMenu> myMenu;
};
