// A draft opened in the letter reader continues in the composer embedded in the opened letter,
// against the stand-in office server: the composer fills the view without the tab bar, takes the
// draft's notes from the entry when it carries them (asking the server only when it does not),
// reaches a draft listed in the sent box by its parent's code, and keeps what the user typed when
// another tab is shown and the composer comes back.
#include "appManager/event/AppEvent.h"
#include "appManager/event/AppEventContent.h"
#include "appManager/event/TitleEvent.h"
#include "delmora/pages/newMail/NewFileManager.h"
#include "delmora/pages/BodyManager.h"
#include "delmora/pages/MailContents.h"
#include "delmora/pages/MailMenuButtons.h"
#include "delmora/pages/OpenedMail.h"
#include "delmora/pages/attaches/MailAttaches.h"
#include "src/compose/ComposeTestSupport.h"
#include "src/letterbody/PanelScreenSupport.h"
#include "webService/webCallers/AddLetterResponseReq.h"
#include "webService/webCallers/GetInboxModel.h"

namespace {

using composetest::kTextDraft;

struct DraftInOpenedLetterTest : lettertest::PanelScreenTest {
    void TearDown() override {
        // Off the stage the view stops asking the server before the next test signs in.
        if (view && view->parent() && view->parent()->parent()) view->parent()->parent()->removeChild(view->parent());
        roottest::tick(2);
        view = nullptr;
        // The letter's body was asked for as the view showed it: its status polls stop here, not
        // in the next test against a server gone by then.
        BodyManager::reset();
        composetest::ComposeTest::forgetComposer();
        PanelScreenTest::TearDown();
    }
    void open() {
        startSignedIn(rt::DeviceProfile::current());
        view = addPanel<OpenedMail>(QStringLiteral("delmora.pages.OpenedMail"));
        view->setUp(rt::Rectangle(0, 0, area.width, area.height));
    }
    NewMailPage& form() const { return *view->mailSendOne; }
    bool ready() const { return form().letter() && form().containerMC->visible(); }

    /// The draft's entry as the server describes the letter alone (with its notes).
    static rt::Ref<InboxModel> entryWithNotes(const QString& code) {
        auto fetch = rt::make<GetInboxModel>(false, false);
        return soaptest::run(*fetch, [&] { fetch->load(code); }) ? fetch->data : nullptr;
    }
    static void addNote(const QString& code, const QString& text) {
        auto add = rt::make<AddLetterResponseReq>(false, false);
        ASSERT_TRUE(soaptest::run(*add, [&] { add->load(code, text); }));
    }

    rt::Ref<OpenedMail> view;
};

}  // namespace

TEST_F(DraftInOpenedLetterTest, ADraftFromTheSentBoxOpensByItsParentCodeWithTheNotesItCarries) {
    useProfile(rt::DeviceProfile::ipad());
    open();
    auto listed = composetest::draftListed(kTextDraft);
    ASSERT_TRUE(listed);
    const QString code = listed->LetterCode;
    addNote(code, QStringLiteral("first note"));
    addNote(code, QStringLiteral("second note"));
    auto entry = entryWithNotes(code);
    ASSERT_TRUE(entry && entry->Response && entry->Response->length() == 2);
    ASSERT_TRUE(entry->LetterNumber.isNull()) << "a draft has no number";
    // Listed in the sent box, the entry's own code is the referral's; the letter is its parent.
    entry->isLoadedFromSentBox = true;
    entry->LetterCodeParent = code;
    entry->LetterCode = QStringLiteral("not-a-letter");

    QString title = QStringLiteral("none");
    view->addEventListener(TitleEvent::CHANGE_TITLE, [&](rt::Event& e) { title = static_cast<TitleEvent&>(e).title; });
    view->setUp2(entry, true);
    ASSERT_TRUE(apptest::settleUntil([&] { return ready(); }));
    EXPECT_EQ(view->mode, 5u);
    EXPECT_EQ(title, QString()) << "the composer names no tab: the title bar goes empty";
    // Without the banner and the tab bar the composer takes their place and the rows their margin.
    const rt::Rectangle shown = view->getBounds(stage.get());
    EXPECT_LT(form().f_mozu->getBounds(stage.get()).y - shown.y, 16) << "no empty band above the subject";
    EXPECT_LT(form().f_mozu->titleTF->getBounds(stage.get()).right(), shown.right() - 8) << "the subject's title keeps off the edge";
    const TextPad* pad = form().newMailBody->textEditor.get();
    ASSERT_TRUE(pad);
    EXPECT_LT(pad->getBounds(stage.get()).right(), shown.right() - 8) << "so does the text";
    EXPECT_TRUE(form().visible());
    EXPECT_FALSE(view->buttonsMC->visible() || view->bannerMC->visible()) << "the composer shows without the tab bar";
    EXPECT_EQ(form().letter()->Letter->LetterCode, code) << "loaded by the parent's code";
    EXPECT_EQ(form().f_mozu->text(), kTextDraft);
    EXPECT_EQ(NewMailPage::OldYaddashts, (QStringList{QStringLiteral("first note"), QStringLiteral("second note")}));
    EXPECT_FALSE(form().service_inboxModel) << "the notes came with the entry: nothing was asked for them";
    EXPECT_EQ(form().b_yaddashtMC->currentFrame(), 2);
    apptest::settle(20);
    look(QStringLiteral("draft-in-opened-letter"));

    // Another tab and back: the composer is neither loaded again nor reset.
    const auto loader = form().service_mailSourceLoader;
    const auto letter = form().letter();
    const QString typed = QString::fromUtf8("موضوع تازه");
    poptest::typeInto(form().f_mozu->contentTF.get(), typed);
    view->func_showAttaches();
    EXPECT_FALSE(form().visible());
    EXPECT_TRUE(view->mailAttaches->visible());
    view->justAbleToSendThisLetter();
    apptest::settle(4);
    EXPECT_TRUE(form().visible());
    EXPECT_EQ(form().service_mailSourceLoader, loader);
    EXPECT_EQ(form().letter(), letter);
    EXPECT_EQ(form().f_mozu->text(), typed);
    EXPECT_EQ(letter->Letter->Subject, typed);
}

TEST_F(DraftInOpenedLetterTest, ADraftListedWithoutNotesAsksForThemAndALetterWithANumberKeepsTheComposerHidden) {
    open();
    auto listed = composetest::draftListed(composetest::kWordDraft);
    ASSERT_TRUE(listed);
    addNote(listed->LetterCode, QStringLiteral("asked for"));
    listed->Response = nullptr;
    view->setUp2(listed, true);
    ASSERT_TRUE(apptest::settleUntil([&] { return ready(); }));
    EXPECT_TRUE(form().service_inboxModel) << "the notes were asked for";
    EXPECT_EQ(NewMailPage::OldYaddashts, QStringList{QStringLiteral("asked for")});
    EXPECT_EQ(form().f_mozu->text(), composetest::kWordDraft);

    rt::Ref<InboxModel> registered;
    for (const auto& m : lettertest::inbox(20))
        if (!m->LetterNumber.isNull()) registered = m;
    ASSERT_TRUE(registered);
    view->setUp2(registered, true);
    apptest::settle(4);
    EXPECT_EQ(view->mode, 1u) << "a registered letter opens on its contents, not on the draft's composer";
    EXPECT_FALSE(form().visible());
    EXPECT_TRUE(view->mailCOntentsMC->visible());
    EXPECT_TRUE(view->buttonsMC->visible() && view->bannerMC->visible());
}

// Where drafts open on a page of their own, the view hands the draft to the composer's page and
// steps aside: hidden, its fades stopped, the panels given the draft's code all the same.
TEST_F(DraftInOpenedLetterTest, WithDraftsOnTheirOwnPageTheDraftGoesToTheComposersPage) {
    open();
    auto listed = composetest::draftListed(kTextDraft);
    ASSERT_TRUE(listed);
    QStringList opened;
    view->addEventListener(AppEvent::PAGE_CHANGES, [&](rt::Event& e) {
        if (auto* link = dynamic_cast<AppEventContent&>(e).linkData.get()) opened << link->id;
        e.stopImmediatePropagation();  // the test stays with the view
    });
    const bool saved = Constants::openDraftInNewPage;
    Constants::openDraftInNewPage = true;
    view->setUp2(listed, true);
    Constants::openDraftInNewPage = saved;
    EXPECT_EQ(opened, QStringList{Constants::link_new_mail});
    EXPECT_EQ(NewFileManager::storedMail.get(), listed.get()) << "the composer's page takes this draft";
    EXPECT_FALSE(view->visible());
    EXPECT_NE(view->mode, 5u) << "the embedded composer stays out of it";
    EXPECT_FALSE(view->mailSendOne) << "and is not even made";
    roottest::tick(30);
    EXPECT_FALSE(view->visible()) << "no fade brings the view back";
}
