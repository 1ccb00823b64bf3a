#pragma once
// One letter opened: a tab bar over five panels in one place, one shown at a time: the contents
// (header and PDF body), the notes, the referral history, the attachments and, for a draft, the
// embedded composer. Showing a letter sends its read flag (unless told not to, or from the sent
// box), gives every panel the letter and dissolves the letter shown before into it. The refer and
// more buttons bubble a MailEvent for the hosting page to answer.
//
//   view->setUp(pageArea);
//   view->setUp2(letter, dontSendReadFlag);
//
// A draft (a letter without a number) continues in the embedded composer, which fills the view
// without the tab bar and with an empty title; the hosting page's menu reaches the other tabs.
// Where drafts open on a page of their own (Constants::openDraftInNewPage) the view hands the
// draft to the composer's page instead and hides.
#include "runtime/display/MovieClip.h"
#include "runtime/display/Rectangle.h"

namespace rt {
class Bitmap;
class MouseEvent;
}  // namespace rt
class InboxModel;
class MailAttaches;
class MailContents;
class MailMenuButtons;
class MailReffers2;
class MailYaddasht;
class NewMailPage;
class SetReadFlagReq;

class OpenedMail : public rt::MovieClip {
    RT_OBJECT("delmora.pages::OpenedMail")
public:
    OpenedMail();
    explicit OpenedMail(const rt::Symbol* art);

    void setUp(const rt::Rectangle& area);
    void setUp2(const rt::Ref<InboxModel>& mail, bool dontSendReadFlag = false);
    /// Shows the panel of `mode` and sends its title.
    void changeInterface();

    void func_showMailContent(rt::MouseEvent* e = nullptr);
    void func_showYaddashts(rt::MouseEvent* e = nullptr);
    void func_showReffers(rt::MouseEvent* e = nullptr);
    void func_showAttaches(rt::MouseEvent* e = nullptr);
    void sendThisLetter(rt::MouseEvent* e = nullptr);
    void justAbleToSendThisLetter(rt::MouseEvent* e = nullptr);
    void func_erjaThisMail(rt::MouseEvent* e = nullptr);
    void func_moreOptionsOnThisMail(rt::MouseEvent* e = nullptr);

    /// 1 contents, 2 notes, 3 referral history, 4 composer, 5 composer alone, 6 attachments.
    unsigned mode = 1;
    rt::Ref<SetReadFlagReq> readFlag;
    rt::Rectangle rect;
    rt::Ref<InboxModel> myMail;
    rt::Ref<MailContents> mailCOntentsMC;
    rt::Ref<rt::MovieClip> bannerMC, buttonsMC, divider2MC;
    rt::Ref<MailMenuButtons> mailButtonsMC;
    rt::Ref<MailYaddasht> mailYaddashts;
    rt::Ref<MailReffers2> mailRefers;
    rt::Ref<MailAttaches> mailAttaches;
    /// The embedded composer: none until a draft is shown (see composer()).
    rt::Ref<NewMailPage> mailSendOne;
    rt::Ref<rt::MovieClip> shadowSprite;
    rt::Ref<rt::Bitmap> shadowBitmap;

    /// The embedded composer, made the first time it is needed.
    NewMailPage& composer();

private:
    void showMode(unsigned value);
    void tabTapped(rt::MouseEvent& e);
    void referPressed(rt::MouseEvent& e);
    void morePressed(rt::MouseEvent& e);
    /// The height of the tab bar: the panels lie under it.
    double panelsTop() const;

    rt::MovieClip* panels_ = nullptr;  // part of the art: where the panels lie
    bool laidOut_ = false;             // setUp has given the view its area
};
