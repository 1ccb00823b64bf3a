// The compose page against the stand-in office server, driven as a user does: the main menu's
// kind chooser, taps on the rows, their arrows and buttons, the pickers of the small window,
// typing into the native editor, the top menu's save, send and refresh, and what the server got.
#include <QImage>

#include "PopMenu1.h"
#include "delmora/menus/NewMailMenu.h"
#include "delmora/pages/attaches/AttachManager.h"
#include "delmora/pages/newMail/NewMailPageManager.h"
#include "drawPad/DrawPad.h"
#include "webService/webCallers/GetLetterTemplateFileReq.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/text/StageText.h"
#include "src/attaches/AttachTestSupport.h"
#include "src/compose/ComposeTestSupport.h"
#include "textPad/TextPad.h"
#include "webService/types/EmployeePositionModel.h"
#include "webService/types/LetterReceiverModel.h"
#include "webService/webCallers/GetUserEmployeePositionReq.h"
#include "webService/webCallers/SignInReq.h"
#include "webService/webCallers/GetSentInboxByFolderReq.h"
#include "webService/webCallers/SaveLetterReq.h"
#include "webService/webCallers/SendLetterReq.h"

namespace {

using composetest::ComposeTest;
using composetest::t;

/// The subjects of a box of the signed-in position, newest first.
template <class Box>
QStringList subjectsOf() {
    auto box = rt::make<Box>(false, false);
    QStringList out;
    // A failed request gives an empty list, so a caller that counts a subject sees 0 and fails on
    // its own expectation.
    if (!soaptest::run(*box, [&] { box->load(rt::Value::null(), rt::Value(0), rt::Value(50)); })) return out;
    for (const rt::Value& row : box->data->items()) out << row.as<InboxModel>()->Subject;
    return out;
}

/// The inbox subjects of another demo user's position that the addressee's caption ("name - title")
/// names; the demo user is signed in again after.
QStringList inboxSubjectsOf(const soaptest::OfficeServer& server, const QString& user, const QString& addressee) {
    // Takes what follows the first separator, so "Name - Head - West" gives "Head - West". The
    // caption must contain the separator: without it the title is empty, and endsWith accepts
    // every position.
    const QString title = addressee.section(QStringLiteral(" - "), 1);
    // The session is shared by the requests of the whole program, so its three parts are put aside
    // here before another user signs in.
    const QString ticket = myWebService::ticket(), name = myWebService::username(), position = myWebService::employeePositionId();
    QStringList out;
    auto signIn = rt::make<SignInReq>();
    if (soaptest::run(*signIn, [&] { signIn->load(user, server.password); }) && signIn->data) {
        // The ticket and the name are switched before the positions are asked for, because that
        // request takes no user of its own and depends on the session.
        myWebService::setTicket(signIn->data->Ticket);
        myWebService::setUserName(user);
        auto positions = rt::make<GetUserEmployeePositionReq>(false, false);
        // The loop does not stop at a match, so if several positions end with the title, the last
        // one is used.
        if (soaptest::run(*positions, [&] { positions->load(); }))
            for (const rt::Value& p : positions->data->items())
                if (p.as<EmployeePositionModel>()->FullName.endsWith(title))
                    myWebService::setEmployeePositionId(p.as<EmployeePositionModel>()->EmployeePositionId);
        // Reads the inbox of the position that was just set, so this has to come after the loop.
        for (const auto& letter : lettertest::inbox(50)) out << letter->Subject;
    }
    // There is no early return above, so the first user's session comes back even when the other
    // sign-in or the list of positions fails.
    myWebService::setTicket(ticket);
    myWebService::setUserName(name);
    myWebService::setEmployeePositionId(position);
    return out;
}

struct ComposeFormTest : ComposeTest {
    // Receivers of the different copy types share one list. This picks out one type and keeps the
    // list's order, which the tests compare. It takes the letter as an argument and does not
    // depend on the open form.
    static QStringList receiverNames(const LetterDetailModel& l, const QString& copyType) {
        QStringList out;
        for (const rt::Value& v : l.FirstReceiver->items())
            if (v.as<LetterReceiverModel>()->CopyTypeKind == copyType) out << v.as<LetterReceiverModel>()->ContactName;
        return out;
    }
};

}  // namespace

// ---- a new letter of each kind ------------------------------------------------------------------

TEST_F(ComposeFormTest, NewLettersOfEachKindTakeDefaults) {
    startOnWorkbench();
    struct Case {
        const char* button;
        QString kind;
    };
    const Case cases[] = {{"text_mc", Constants::LetterDraftTypeKinds_WebEditor},
                          {"file_mc", Constants::LetterDraftTypeKinds_FileEditor},
                          {"pen_mc", Constants::LetterDraftTypeKinds_Doodle}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(newLetter(c.button));
        NewMailPage* f = form();
        auto l = letter();
        // The kind is checked in two places: in the letter itself, and below in the page manager,
        // whose value outlives the letter.
        EXPECT_EQ(l->Letter->LetterDraftTypeKind.toString(), c.kind);
        EXPECT_EQ(NewMailPageManager::newMailPageType(), c.kind) << "the kind is remembered for the next letter";
        EXPECT_FALSE(l->Letter->ContactNameSender.isEmpty()) << "the first sender the server offers";
        EXPECT_FALSE(l->Letter->EmployeePositionSignerName.isEmpty());
        EXPECT_FALSE(l->Letter->SecretariatToSecretariatFormatName.isEmpty());
        EXPECT_FALSE(l->Letter->LetterFolderName.isEmpty());
        EXPECT_EQ(f->f_sender->text(), l->Letter->ContactNameSender);
        EXPECT_EQ(f->f_mozu->text(), QString()) << "an untouched subject is the empty one";
        EXPECT_TRUE(l->SyncBodies && l->SyncAttachments && l->SyncFirstReceiver && l->SyncRelations);
        // A new letter already has its one body, which is what lets the body tests read entry 0
        // without adding a page first.
        EXPECT_EQ(l->Bodies->length(), 1);
        NewMailBody* body = f->newMailBody.get();
        if (c.kind == Constants::LetterDraftTypeKinds_WebEditor) { EXPECT_TRUE(body->textEditor); }
        if (c.kind == Constants::LetterDraftTypeKinds_FileEditor) { EXPECT_TRUE(body->sendFileButton && !body->loadedImage); }
        // -4 stands for no template while the letter is being composed. Choosing a template
        // replaces it with a positive id, and a letter sent without one goes out with null.
        EXPECT_EQ(l->Letter->LetterTemplateId.toNumber(), -4) << "no template yet";
        if (c.kind == Constants::LetterDraftTypeKinds_Doodle) {
            // A drawing letter asks for its template first, with no way back.
            const QStringList templates = choices(1);
            // Checked before the choice below, since last() on an empty list is undefined.
            ASSERT_FALSE(templates.isEmpty());
            EXPECT_FALSE(templates.contains(t("back")));
            ASSERT_TRUE(tapChoice(templates.last()));
            const bool padReady = apptest::settleUntil([&] { return body->penPad && body->penPad->isSetUp(); });
            // The message prints how far the loading got: whether the pad and the loader exist,
            // how many bytes arrived and which template was set. That separates a picture that
            // never came from a pad that was not set up.
            ASSERT_TRUE(padReady) << "pad " << bool(body->penPad) << " loader " << bool(body->thempLoader) << " data "
                                  << (body->thempLoader && body->thempLoader->data ? body->thempLoader->data->length() : 0)
                                  << " template " << l->Letter->LetterTemplateId.toNumber();
            EXPECT_GT(l->Letter->LetterTemplateId.toNumber(), 0);
        }
        // The top menu's refresh drops the letter; the back key leaves the page.
        roottest::tap(menu()->button_refreshMC.get());
        // ready() is waited for again because the refresh fills a new letter, and the sender
        // checked next is one of the defaults it has to receive.
        ASSERT_TRUE(apptest::settleUntil([&] { return ready(); }));
        EXPECT_FALSE(letter()->Letter->ContactNameSender.isEmpty());
        // A hint still on the screen is closed first, so that the back key is left for the page.
        Hints::hide();
        roottest::key(rt::Keyboard::BACK);
        ASSERT_TRUE(apptest::settleUntil([] { return App::currentAppEvent->myID == Constants::link_mizKar; }));
        apptest::settle(10);
    }
}

// The default lists are kept: with the server gone they fill a new letter all the same. The
// server is stopped for good, so this suite has its own and nothing after it.
struct ComposeWithTheServerGoneTest : ComposeFormTest {};

TEST_F(ComposeWithTheServerGoneTest, DefaultsComeFromTheCache) {
    startOnWorkbench();
    ASSERT_TRUE(newLetter("text_mc"));
    // Kept so that the refreshed letter can be told from this one. ready() alone could still be
    // true of the old letter just after the tap.
    const auto first = letter();
    const QStringList defaults{first->Letter->ContactNameSender, first->Letter->LetterSenderCode, first->Letter->LetterFolderName,
                               first->Letter->SecretariatToSecretariatFormatName, first->Letter->EmployeePositionSignerName};
    // An empty default would make the comparison after the refresh prove nothing, as a row that
    // was never filled would match it too. QString() also equals an empty string, so both forms
    // are caught.
    ASSERT_FALSE(defaults.contains(QString()));
    // The server stops only after the first letter has its defaults, because that letter is what
    // fetched the lists to be kept.
    server->stop();
    soaptest::LogCapture log;
    roottest::tap(menu()->button_refreshMC.get());
    ASSERT_TRUE(apptest::settleUntil([&] { return ready() && letter() != first; }));
    const auto& header = letter()->Letter;
    // The five values are listed in the same order as in defaults, so the lists can be compared
    // whole. The single checks further down use the indexes of that order.
    EXPECT_EQ(QStringList({header->ContactNameSender, header->LetterSenderCode, header->LetterFolderName,
                           header->SecretariatToSecretariatFormatName, header->EmployeePositionSignerName}),
              defaults);
    EXPECT_EQ(form()->f_sender->text(), defaults[0]);
    // While the kept lists are still fresh the user is not told of the missing connection. The
    // case of older lists follows below.
    EXPECT_FALSE(log.contains(QStringLiteral("Hint: ") + t("no_internet")));

    // Lists kept longer than they count as fresh are asked of the server first; it does not
    // answer, and the kept ones serve all the same.
    rt::Clock::advance(11 * 60 * 1000);
    // The clock has been moved on by 11 × 60 × 1000 milliseconds, eleven minutes, without waiting
    // for them. This letter is the new reference for telling when the second refresh has replaced
    // it.
    const auto second = letter();
    roottest::tap(menu()->button_refreshMC.get());
    // The longer limit leaves room for the requests to the stopped server to fail before the kept
    // lists are used.
    ASSERT_TRUE(apptest::settleUntil([&] { return ready() && letter() != second; }, 60000));
    EXPECT_EQ(letter()->Letter->ContactNameSender, defaults[0]);
    EXPECT_EQ(letter()->Letter->LetterFolderName, defaults[2]);
}

TEST_F(ComposeFormTest, DefaultsThatCannotBeHadLeaveTheirRowsEmptyAndTheFormShows) {
    startOnWorkbench();
    // The address changes before this test opens its first compose page, so no list has been
    // fetched here that could fill the rows. That is the difference from the test with the kept
    // lists.
    lettertest::switchServer(QStringLiteral("127.0.0.1:9"));
    soaptest::LogCapture log;
    // The form must come up even though its requests fail; a page that waited for its defaults
    // would stop the test here.
    ASSERT_TRUE(newLetter("text_mc"));
    EXPECT_TRUE(letter()->Letter->ContactNameSender.isEmpty());
    EXPECT_TRUE(form()->f_sender->text().isEmpty());
    // The loading sign has to go after a failure just as after a success, or the form would look
    // as if it were still loading.
    EXPECT_FALSE(form()->preLoaderMC->visible());
    EXPECT_TRUE(log.contains(QStringLiteral("Hint: ") + t("no_internet")));
    lettertest::switchServer(server->address);
}

// ---- the pickers --------------------------------------------------------------------------------

TEST_F(ComposeFormTest, PickersWriteTheHeaderAndRows) {
    startOnWorkbench();
    ASSERT_TRUE(newLetter("text_mc"));
    NewMailPage* f = form();
    // Held across the whole test, so the pickers must write into this same header. A picker that
    // replaced the letter would leave these checks reading old values.
    auto header = letter()->Letter;

    // The sender: its row's value.
    tapRow(f->f_sender.get());
    QStringList senders = choices(2);
    ASSERT_GE(senders.size(), 3);
    // The last choice is taken because a new letter already holds the first sender offered, and
    // choosing that one again could not show that anything was written.
    const QString sender = senders.last();
    ASSERT_TRUE(tapChoice(sender));
    EXPECT_EQ(header->ContactNameSender, sender);
    EXPECT_EQ(f->f_sender->text(), sender);
    // The sender is a name and a code. Only the name is visible in the row, so the code is checked
    // in the header.
    EXPECT_FALSE(header->LetterSenderCode.isEmpty());

    // The send options unfold the signature, case-folder and secretariat rows.
    EXPECT_TRUE(f->f_emza->isHide());
    roottest::tap(f->b_addSendOption.get());
    // The rows take a moment to unfold, and they are used from here on, so the test waits before
    // looking at them.
    apptest::settle(20);
    EXPECT_FALSE(f->f_emza->isHide() || f->f_parvande->isHide() || f->f_dabirkhane->isHide());

    // The arrows are reached by their position: 0 is the signature and 4, used further down, is
    // the subject. A change to their order has to be followed here.
    roottest::tap(f->dropArrows[0].get());  // the signature's arrow
    const QStringList signatures = choices(1);
    ASSERT_GE(signatures.size(), 2);
    // Here the list offers a way back, unlike the template list of a new drawing letter, where a
    // choice has to be made.
    EXPECT_TRUE(signatures.contains(t("back")));
    ASSERT_TRUE(tapChoice(signatures.last()));
    EXPECT_EQ(header->EmployeePositionSignerName, signatures.last());
    EXPECT_EQ(f->f_emza->text(), signatures.last());

    // This picker is opened by tapping the row, the one before by its arrow; both ways have to
    // lead to a list.
    tapRow(f->f_dabirkhane.get());
    const QStringList formats = choices(2);
    ASSERT_TRUE(tapChoice(formats.last()));
    EXPECT_EQ(header->SecretariatToSecretariatFormatName, formats.last());
    EXPECT_EQ(f->f_dabirkhane->text(), formats.last());

    tapRow(f->f_parvande.get());
    const QStringList folders = choices(2);
    EXPECT_TRUE(folders.contains(t("search"))) << "the case folders can be searched";
    ASSERT_TRUE(tapChoice(folders.last()));
    EXPECT_EQ(header->LetterFolderName, folders.last());

    // Confidentiality: two fixed buttons, the server's name for the one chosen.
    EXPECT_EQ(f->b_secretMC->colorTransform().color(), 0x8A8A8Au) << "a normal letter's button is grey";
    roottest::tap(f->b_secretMC.get());
    ASSERT_TRUE(tapChoice(Constants::confidential_yes));
    EXPECT_EQ(header->ConfidentialTypeId, 2);
    EXPECT_EQ(header->ConfidentialTypeName, Constants::confidential_yes);
    // Only a change from the grey is required, so the colour for a confidential letter can be
    // altered without touching this test.
    EXPECT_NE(f->b_secretMC->colorTransform().color(), 0x8A8A8Au);

    // A reserved subject, through the subject's arrow.
    roottest::tap(f->dropArrows[4].get());
    const QStringList subjects = choices(1);
    ASSERT_GE(subjects.size(), 2);
    ASSERT_TRUE(tapChoice(subjects[1]));
    // The header and the field must agree. The next line rules out that they agree only because
    // both are still empty.
    EXPECT_EQ(header->Subject, f->f_mozu->text());
    EXPECT_FALSE(header->Subject.isEmpty());

    // The follow-up and urgent buttons toggle.
    roottest::tap(f->b_flagMC.get());
    roottest::tap(f->b_foriatMC.get());
    // The two choices are kept in different places: the follow-up in a static flag of the page,
    // the urgency in the letter's header. Frame 2 of each button shows that it is on.
    EXPECT_TRUE(NewMailPage::followUpFlag);
    EXPECT_TRUE(header->IsUrgent);
    EXPECT_EQ(f->b_flagMC->currentFrame(), 2);
    EXPECT_EQ(f->b_foriatMC->currentFrame(), 2);
    look(QStringLiteral("compose-rows-open"));
}

TEST_F(ComposeFormTest, ReceiversGoToTheirRowsByCopyTypeAndAreRemovedByType) {
    startOnWorkbench();
    ASSERT_TRUE(newLetter("text_mc"));
    NewMailPage* f = form();
    // The rows for copies start folded, and their add buttons are needed below.
    roottest::tap(f->b_addReceiverOption.get());
    apptest::settle(20);
    ASSERT_FALSE(f->f_runevesht->isHide());

    const QString a = addReceiver(f->b_addGirande.get(), QString::fromUtf8("مریم"));
    const QString b = addReceiver(f->b_addRunevessht.get(), QString::fromUtf8("سارا"));
    // The second addressee is added after the copy on purpose. The shared list is then a, b, c
    // with the types mixed, which shows that each row filters by type and keeps the order.
    const QString c = addReceiver(f->b_addGirande.get(), QString::fromUtf8("رضا"));
    ASSERT_FALSE(a.isEmpty() || b.isEmpty() || c.isEmpty());
    auto l = letter();
    EXPECT_EQ(receiverNames(*l, Constants::copy_type_orginal_id), QStringList({a, c}));
    EXPECT_EQ(receiverNames(*l, Constants::copy_type_copy_id), QStringList({b}));
    // The list is a, b, c and c is its last entry, so a has a line break and c has none. b is
    // alone in its row but not last in the list, so it keeps its break.
    EXPECT_EQ(f->f_girande->text(), a + QStringLiteral("\n") + c);
    EXPECT_EQ(f->f_runevesht->text(), b + QStringLiteral("\n")) << "a line break after every name but the list's last";
    EXPECT_TRUE(f->b_minGirande->visible() && f->b_minRunevesht->visible());
    EXPECT_FALSE(f->b_minRuneveshtPenhan->visible());

    // The same person again with the same copy type changes nothing; as a copy, it is kept.
    addReceiver(f->b_addGirande.get(), QString::fromUtf8("مریم"));
    // Still three entries: a person is a duplicate only together with the copy type, which is why
    // the next call adds a fourth.
    EXPECT_EQ(l->FirstReceiver->length(), 3);
    addReceiver(f->b_addRunevessht.get(), QString::fromUtf8("مریم"));
    EXPECT_EQ(receiverNames(*l, Constants::copy_type_copy_id), QStringList({b, a}));

    // Removing offers only the row's type.
    roottest::tap(f->b_minGirande.get());
    const QStringList offered = choices(1);
    EXPECT_TRUE(offered.contains(a) && offered.contains(c));
    EXPECT_FALSE(offered.contains(b));
    ASSERT_TRUE(tapChoice(a));
    // The letter is read again after the removal, so the checks do not rest on the object held
    // from before.
    l = letter();
    EXPECT_EQ(receiverNames(*l, Constants::copy_type_orginal_id), QStringList({c}));
    EXPECT_EQ(receiverNames(*l, Constants::copy_type_copy_id), QStringList({b, a}));
    // The others keep their places and the remaining receivers follow them: C ends the list now.
    EXPECT_EQ(f->f_girande->text(), c);
    // The list is now b, a as a copy, c. Both copies stand before its end, so each has a line
    // break after it, the last name of the row included.
    EXPECT_EQ(f->f_runevesht->text(), b + QStringLiteral("\n") + a + QStringLiteral("\n"));
}

// ---- save and send ------------------------------------------------------------------------------

TEST_F(ComposeFormTest, SavedWithoutASubjectThenSentOnceItHasOne) {
    startOnWorkbench();
    ASSERT_TRUE(newLetter("text_mc"));
    const QString addressee = addReceiver(form()->b_addGirande.get(), QString::fromUtf8("مریم"));
    ASSERT_FALSE(addressee.isEmpty());
    typeBody(QString::fromUtf8("متن پیش‌نویس بدون موضوع"));

    // Saving asks nothing of the letter.
    roottest::tap(menu()->button_saveMC.get());
    ASSERT_TRUE(apptest::settleUntil([&] { return form()->service_mailSaver && form()->service_mailSaver->data; }));
    // The code is read while the form is still there. It is the only key for fetching the draft
    // once the page has been left.
    const QString draftCode = form()->service_mailSaver->data->Letter->LetterCode;
    ASSERT_FALSE(draftCode.isEmpty());
    ASSERT_TRUE(tapChoice(t("back")));
    ASSERT_TRUE(apptest::settleUntil([] { return App::currentAppEvent->myID == Constants::link_mizKar; })) << "back goes to the workbench";
    auto draft = stored(draftCode);
    ASSERT_TRUE(draft);
    // The draft had no subject, yet its receiver was stored with it: a save keeps what there is.
    EXPECT_EQ(draft->FirstReceiver->length(), 1);

    // A new letter: sending is refused until it has a subject.
    ASSERT_TRUE(newLetter("text_mc"));
    EXPECT_TRUE(form()->f_mozu->text().isEmpty()) << "after a save the compose page starts a new letter";
    addReceiver(form()->b_addGirande.get(), QString::fromUtf8("مریم"));
    typeBody(QString::fromUtf8("لطفاً گزارش هزینه‌های ماه را بررسی فرمایید."));
    // Capturing starts just before the press, so the hint found below belongs to this refusal.
    soaptest::LogCapture log;
    roottest::tap(menu()->button_sendMC.get());
    apptest::settle(4);
    EXPECT_TRUE(log.contains(QStringLiteral("Hint: ") + t("subject_cant_be_null")));
    EXPECT_FALSE(form()->service_mailSender) << "nothing was sent";
    ASSERT_TRUE(apptest::dismissWindowsUntilQuiet());
    // The dismissed window needs time to disappear before the form beneath it is typed into and
    // tapped.
    apptest::settle(30);  // the window is gone

    const QString subject = QString::fromUtf8("گزارش هزینه‌های ماه");
    typeSubject(form(), subject);
    EXPECT_EQ(letter()->Letter->Subject, subject);
    // Turned on only so that the check after the send can see it reset.
    roottest::tap(form()->b_flagMC.get());
    roottest::tap(menu()->button_sendMC.get());
    roottest::tap(menu()->button_sendMC.get());  // a second press while the first is on its way
    ASSERT_TRUE(apptest::settleUntil([&] { return form()->service_mailSender && form()->service_mailSender->data; }));
    // Kept in a variable of its own because the way back takes the form, and the service it owns,
    // off the screen, while the letter's code is still needed.
    auto sent = form()->service_mailSender->data;
    EXPECT_FALSE(sent->Letter->LetterNumber.isEmpty());
    EXPECT_FALSE(NewMailPage::followUpFlag) << "the choice travelled and is forgotten";
    // The static reference to the letter must be dropped after a send; if it stayed, the next
    // compose page could open the sent letter again.
    EXPECT_FALSE(NewMailPage::lastMailDetail) << "the letter is no longer held";
    apptest::settle(20);
    look(QStringLiteral("compose-sent"));
    ASSERT_TRUE(tapChoice(t("back")));
    ASSERT_TRUE(apptest::settleUntil([] { return App::currentAppEvent->myID == Constants::link_mizKar; }));

    auto kept = stored(sent->Letter->LetterCode);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Letter->Subject, subject);
    EXPECT_TRUE(kept->Letter->LetterTemplateId.isNullish()) << "the -4 of no template went as null";
    ASSERT_EQ(kept->Bodies->length(), 1);
    // readUTF takes the two-byte count and then that many bytes, so this checks the stored count
    // along with the text.
    auto text = rt::make<rt::ByteArray>(kept->Bodies->at(0).as<LetterBodyModel>()->FileImage->data());
    EXPECT_EQ(text->readUTF(), QString::fromUtf8("لطفاً گزارش هزینه‌های ماه را بررسی فرمایید."));
    // The exact count matters: a 2 would mean that the second press on send had made a letter of
    // its own.
    EXPECT_EQ(subjectsOf<GetSentInboxByFolderReq>().count(subject), 1) << "sent once, into the sent box";
    // Looks from the other side, signed in as the addressee. The helper puts the first user's
    // session back afterwards.
    EXPECT_EQ(inboxSubjectsOf(*server, QStringLiteral("maryam"), addressee).count(subject), 1) << "in the addressee's inbox";
}

// The compose page asked for again while it leaves after a send: not the sent letter's form,
// which holds no letter any more, but a new letter.
TEST_F(ComposeFormTest, ANewLetterAskedForWhileTheSentOneLeavesIsANewLetter) {
    startOnWorkbench();
    ASSERT_TRUE(newLetter("text_mc"));
    addReceiver(form()->b_addGirande.get(), QString::fromUtf8("مریم"));
    typeSubject(form(), QString::fromUtf8("درخواست مرخصی"));
    typeBody(QString::fromUtf8("با سلام، درخواست سه روز مرخصی دارم."));
    roottest::tap(menu()->button_sendMC.get());
    ASSERT_TRUE(apptest::settleUntil([&] { return form()->service_mailSender && form()->service_mailSender->data; }));
    apptest::settle(20);
    ASSERT_TRUE(tapChoice(t("back")));
    // The wait is kept short on purpose. The old page must still be leaving when the new one is
    // asked for, or the case would not arise.
    apptest::settle(2);
    go(Constants::link_new_mail);
    ASSERT_TRUE(apptest::settleUntil([&] { return ready(); }));
    // Gives the old page time to finish leaving, so that whatever its end does to the new form
    // shows in the checks below.
    apptest::settle(20);
    EXPECT_TRUE(form()->f_mozu->text().isEmpty()) << "the sent letter's subject is gone";
    EXPECT_FALSE(letter()->Letter->ContactNameSender.isEmpty()) << "the new letter has its defaults";
    // An unfinished form is one that is not on its way out, so this tells the new page from the
    // one that sent the letter.
    EXPECT_FALSE(form()->finished());
}

TEST_F(ComposeFormTest, AFailureTheServerExplainedKeepsItsTextAndTheLetter) {
    startOnWorkbench();
    ASSERT_TRUE(newLetter("text_mc"));
    // The letter has a subject but no receiver. That gets it past the form's own check for a
    // subject, so it is the server that refuses it.
    typeSubject(form(), QString::fromUtf8("نامهٔ بی‌گیرنده"));
    soaptest::LogCapture log;
    roottest::tap(menu()->button_sendMC.get());
    // No letter comes back from a refused send, so the end of sending is awaited instead of the
    // service's data.
    ASSERT_TRUE(apptest::settleUntil([&] { return !form()->isSending(); }));
    apptest::settle(4);
    EXPECT_FALSE(log.contains(QStringLiteral("Hint: ") + t("no_internet"))) << "the server said why";
    // The server's wording is not fixed here. It is enough that some hint appeared and that it was
    // not the one about the connection.
    EXPECT_TRUE(log.count(QStringLiteral("Hint: ")) > 0);
    EXPECT_EQ(letter()->Letter->Subject, QString::fromUtf8("نامهٔ بی‌گیرنده")) << "the letter stays";

    ASSERT_TRUE(apptest::dismissWindowsUntilQuiet()) << "the user reads the server's words and puts them away";
    apptest::settle(30);  // the window is gone

    // Unreachable, it is the no-connection hint; a second press tries again.
    lettertest::switchServer(QStringLiteral("127.0.0.1:9"));
    // The hints of the refused send must not count towards the check of the save that follows.
    log.clear();
    roottest::tap(menu()->button_saveMC.get());
    // Makes sure that the request has started. Otherwise the wait below, which ends when nothing
    // is being sent, could pass before the save began.
    ASSERT_TRUE(form()->isSending());
    ASSERT_TRUE(apptest::settleUntil([&] { return !form()->isSending(); }, 60000));
    EXPECT_TRUE(log.contains(QStringLiteral("Hint: ") + t("no_internet")));
    // A lost connection must leave the letter as it was, since the retry below saves this same
    // one.
    EXPECT_EQ(letter()->Letter->Subject, QString::fromUtf8("نامهٔ بی‌گیرنده"));
    ASSERT_TRUE(apptest::dismissWindowsUntilQuiet());
    apptest::settle(30);
    lettertest::switchServer(server->address);
    roottest::tap(menu()->button_saveMC.get());
    // The retry succeeds although the letter still has no receiver, because a save does not
    // require one as a send does.
    ASSERT_TRUE(apptest::settleUntil([&] { return form()->service_mailSaver && form()->service_mailSaver->data; }));
}

// ---- attachments ----------------------------------------------------------------------------------

// The composer's attachments pop-up deletes from the letter being composed, whatever letter's
// attachments tab was shown last; a new letter's own files are only taken off its list.
TEST_F(ComposeFormTest, DeletingAnAttachmentInTheComposerRemovesItFromTheComposedLetter) {
    startOnWorkbench();
    auto draft = composetest::draftListed(composetest::kTextDraft);
    ASSERT_TRUE(draft);
    attachtest::attach(draft->LetterCode, QStringLiteral("پیوست کنار گذاشتنی"), QStringLiteral(".txt"), "text");
    // Counted after the file was attached, so a successful deletion brings the number to one less
    // than this.
    const size_t onTheDraft = attachtest::attachmentsOf(draft->LetterCode).size();
    // Another letter's attachments tab was the last to load.
    const QString other = attachtest::phoneLetter();
    const size_t onTheOther = attachtest::attachmentsOf(other).size();
    // Points the shared attachment manager at the other letter without opening its tab. A deletion
    // that took its letter from there would hit the wrong one.
    AttachManager::setNewAttachList(nullptr, other);

    ASSERT_TRUE(openDraft(composetest::kTextDraft));
    roottest::tap(menu()->button_attachMC.get());
    // isOpen() is asked first, so the search through the pop-up runs only while there is one. ME1
    // is a weak reference and has to be locked for each use.
    ASSERT_TRUE(apptest::settleUntil([] { return PopMenu1::isOpen() && Obj::findThisClass<MailAttaches>(PopMenu1::ME1.lock().get(), true); }));
    MailAttaches* tab = Obj::findThisClass<MailAttaches>(PopMenu1::ME1.lock().get(), true);
    AttachItem* doomed = nullptr;
    // The rows are read anew on each pass, as the list fills while the test waits. A row can be
    // without its model, so that is checked before the name. The name is compared by its
    // beginning, so an extension after it does no harm.
    ASSERT_TRUE(apptest::settleUntil([&] {
        for (AttachItem* row : attachtest::rowsOf(*tab->attachList))
            if (row->AttachModel && row->AttachModel->FileName.startsWith(QStringLiteral("پیوست کنار گذاشتنی"))) doomed = row;
        return doomed != nullptr;
    }));
    apptest::settle(12);
    roottest::tap(doomed->deleteMC.get());
    // The deletion asks for confirmation in a small window of its own, and nothing is to be
    // removed before this answer.
    attachtest::chooseInSmallPopUp(t("yes"));
    apptest::settle(30);
    // The number is asked of the server on each pass and not read from the pop-up, so a row that
    // only vanished from the screen would not satisfy it.
    ASSERT_TRUE(apptest::settleUntil([&] { return attachtest::attachmentsOf(draft->LetterCode).size() == onTheDraft - 1; }))
        << "the composed letter lost the file";
    // Checked after the draft's number has gone down, when the deletion has reached the server and
    // a wrongly chosen letter would show.
    EXPECT_EQ(attachtest::attachmentsOf(other).size(), onTheOther);
}
