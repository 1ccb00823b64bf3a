// The operation callers against the stand-in office server: what they send is what the server
// reads, the pages add up, and what a write operation changes shows in the next read.
#include <gtest/gtest.h>

#include <QDateTime>

#include "contents/PageData.h"
#include "src/support/SoapTestSupport.h"
#include "webService/WebEvent.h"
#include "webService/webCallers/WebServiceCaller.h"
#include "webService/WebServiceSaver.h"
#include "webService/myWebService.h"
#include "webService/types/ArchiveModel.h"
#include "webService/types/EmployeePositionModel.h"
#include "webService/types/InboxModel.h"
#include "webService/types/LetterPersonModel.h"
#include "webService/types/LetterReceiverModel.h"
#include "webService/types/LetterReferDetailModel.h"
#include "webService/types/NotifyModel.h"
#include "webService/types/NotifyReceiverModel.h"
#include "webService/types/SignIn.h"
#include "runtime/storage/ByteArray.h"
#include "webService/types/FileModel.h"
#include "webService/types/GetLetterBodyRequestStatus.h"
#include "webService/types/LetterAttachmentModel.h"
#include "webService/types/LetterTemplateModel.h"
#include "webService/webCallers/AddLetterAttach.h"
#include "webService/webCallers/AddLetterResponseReq.h"
#include "webService/webCallers/GetAllSecretariatToSecretariatFormatReq.h"
#include "webService/webCallers/GetConfidentialTypeListReq.h"
#include "webService/webCallers/GetDraftInboxByFolderReq.h"
#include "webService/webCallers/GetEmployeePositionSignatureReq.h"
#include "webService/webCallers/GetLetterAttach.h"
#include "webService/webCallers/GetLetterBodyRequestStatusReq.h"
#include "webService/webCallers/GetLetterDetailReq.h"
#include "webService/webCallers/GetLetterFolderReq.h"
#include "webService/webCallers/GetLetterReceiverContactReq.h"
#include "webService/webCallers/GetLetterSenderContactReq.h"
#include "webService/webCallers/GetLetterTemplateFileReq.h"
#include "webService/webCallers/GetLetterTemplateReq.h"
#include "webService/webCallers/GetReservedSubjectTextReq.h"
#include "webService/webCallers/RemoveLetterAttach.h"
#include "webService/webCallers/RequestLetterBodyReq.h"
#include "webService/webCallers/SaveLetterReq.h"
#include "webService/webCallers/SendLetterReq.h"
#include "webService/types/AdvancedSearchModel.h"
#include "webService/types/FastCommandModel.h"
#include "webService/types/FastSignatureModel.h"
#include "webService/types/Folder.h"
#include "webService/webCallers/AddReminder.h"
#include "webService/webCallers/GetInboxByReferTypeReq.h"
#include "webService/webCallers/GetLetterReferTypeReq.h"
#include "webService/webCallers/GetPersonalArchive.h"
#include "webService/webCallers/GetPersonalArchiveInboxByFolderReq.h"
#include "webService/webCallers/PersonalArchiveLetterRefer.h"
#include "webService/webCallers/AdvancedSearchInbox.h"
#include "webService/webCallers/ChangeReminderFireDateTime.h"
#include "webService/webCallers/DeleteLetterReferReq.h"
#include "webService/webCallers/EmployeePositionFastArchive.h"
#include "webService/webCallers/EmployeePositionFastSignatures.h"
#include "webService/webCallers/GeLetterReferReplyReceiver.h"
#include "webService/webCallers/GetEmployeePositionFastArchive.h"
#include "webService/webCallers/GetEmployeePositionFastRefers.h"
#include "webService/webCallers/GetEmployeePositionFastSignature.h"
#include "webService/webCallers/GetEmployeePositionReservedReferTextReq.h"
#include "webService/webCallers/GetSentInboxByFolderReq.h"
#include "webService/webCallers/GetSentInboxByReferTypeReq.h"
#include "webService/webCallers/GetServerDateTimeReq.h"
#include "webService/webCallers/SendEmployeePositionFastRefers.h"
#include "webService/webCallers/SendLetterReferAsFax.h"
#include "webService/webCallers/AdvancedStringSearchInbox.h"
#include "webService/webCallers/ArchiveLetterReferReq.h"
#include "webService/webCallers/ChangeReminderStatus.h"
#include "webService/webCallers/DeleteReminder.h"
#include "webService/webCallers/GetAnnouncement.h"
#include "webService/webCallers/GetArchiveInboxByFolderReq.h"
#include "webService/webCallers/GetArchiveListReq.h"
#include "webService/webCallers/GetDayTips.h"
#include "webService/webCallers/GetEmployeePositionReminder.h"
#include "webService/webCallers/GetInboxByFolderReq.h"
#include "webService/webCallers/GetInboxModel.h"
#include "webService/webCallers/GetLetterReferReq.h"
#include "webService/webCallers/GetReferReceiverContactReq.h"
#include "webService/webCallers/GetUserEmployeePositionReq.h"
#include "webService/webCallers/ReminderEmployeePosition.h"
#include "webService/webCallers/SendLetterReferReq.h"
#include "webService/webCallers/SetLetterReferFlag.h"
#include "webService/webCallers/SetReadFlagReq.h"
#include "webService/webCallers/SignInReq.h"

using namespace soaptest;

namespace {

// Gives the letter codes in the order of the rows and keeps duplicates, so comparing two results
// checks content, order and repetition at once. Each item has to be an InboxModel, because the
// cast result is used without a check.
QStringList codesOf(const rt::Ref<rt::Vector>& letters) {
    QStringList out;
    for (const rt::Value& l : letters->items()) out << l.as<InboxModel>()->LetterCode;
    return out;
}

// Every test gets a fixture object of its own, and with it its own server member, signed in before
// the body runs. The ticket is not part of the fixture: it is set through a static call on
// myWebService and outlives the test unless it is cleared.
class OperationsOnServer : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body but still run TearDown, so no test
    // goes on with a sign-in that failed.
    void SetUp() override { ASSERT_TRUE(signInAsDemoUser(server)); }
    // Clearing the ticket keeps the next test from starting with this one's session, and also
    // removes the false tickets that some tests put in its place.
    void TearDown() override { myWebService::setTicket(QString()); }

    // Reads one page of the inbox, with null in the folder's place and pages counted from 0. A new
    // caller is made each time, so two results can be held side by side, as the tests do when they
    // compare the box before and after a change.
    rt::Ref<GetInboxByFolderReq> inbox(unsigned page, unsigned size) {
        auto box = rt::make<GetInboxByFolderReq>(false, false);
        // The lambda starts the request, and run reports whether it succeeded; the results are
        // read from the caller afterwards. EXPECT is used because a gtest ASSERT returns void and
        // does not compile in a function that returns a value, so after a failure the caller is
        // still handed back.
        EXPECT_TRUE(run(*box, [&] { box->load(rt::Value::null(), rt::Value(page), rt::Value(size)); }));
        return box;
    }
    // Reads the row of one letter anew from the server. Tests call it after each write, so that
    // what they check comes from a new request and not from a row they loaded earlier.
    rt::Ref<InboxModel> letter(const QString& code) {
        auto row = rt::make<GetInboxModel>(false, false);
        EXPECT_TRUE(run(*row, [&] { row->load(code); }));
        return row->data;
    }

    OfficeServer server;
};

}  // namespace

TEST_F(OperationsOnServer, InboxPagesAddUpToTheWholeBox) {
    auto whole = inbox(0, 1000);
    const unsigned total = whole->itemCount;
    // With pages of two, at least three letters are needed to get more than one page, so that
    // joining pages is really put to the test.
    ASSERT_GE(total, 3u);
    // Holds as long as the box has no more than the 1000 letters asked for, which makes this one
    // page the reference for the paged reading below.
    EXPECT_EQ(unsigned(whole->data->length()), total);

    QStringList paged;
    unsigned pages = 0;
    // The loop ends once as many codes are collected as the server counts. With 7 letters the list
    // grows 2, 4, 6, 7 over pages 0 to 3 and pages ends at 4. The limit of 100 pages stops the
    // loop if pages come back empty and the list no longer grows.
    for (unsigned page = 0; paged.size() < int(total) && page < 100; ++page, ++pages) {
        auto box = inbox(page, 2);
        // The count is that of the whole box and not of the page, so it has to be the same on each
        // page, the short last one included.
        EXPECT_EQ(box->itemCount, total);
        ASSERT_LE(box->data->length(), 2);
        paged += codesOf(box->data);
    }
    // List equality is strict about order, so a letter that is skipped, repeated or moved between
    // two pages fails here even when the number of codes is right.
    EXPECT_EQ(paged, codesOf(whole->data));
    // A page beyond the end is a successful answer with no rows, not a failure. With 7 letters
    // pages is 4, so page 5 is asked for, while the last page with a row was 3.
    EXPECT_EQ(inbox(pages + 1, 2)->data->length(), 0);
}

TEST_F(OperationsOnServer, ReadAndFollowFlagsShowInTheLettersRow) {
    auto box = inbox(0, 50);
    ASSERT_GT(box->data->length(), 0);
    // The code is copied out as a string, so it stays usable however often the box is read again.
    const QString code = box->data->at(0).as<InboxModel>()->LetterCode;

    auto flag = rt::make<SetLetterReferFlag>();
    // Called with the code alone, load sets the flag; the second argument false takes it away
    // again. One caller serves both requests, and each is checked through a new read of the row.
    ASSERT_TRUE(run(*flag, [&] { flag->load(code); }));
    EXPECT_TRUE(letter(code)->IsFlagged);
    ASSERT_TRUE(run(*flag, [&] { flag->load(code, false); }));
    EXPECT_FALSE(letter(code)->IsFlagged);

    auto read = rt::make<SetReadFlagReq>();
    ASSERT_TRUE(run(*read, [&] { read->load(code); }));
    // The row has no plain yes or no for having been read: a first view date that is not empty is
    // what shows it.
    EXPECT_FALSE(letter(code)->FirstViewDateStandard.isEmpty());
}

TEST_F(OperationsOnServer, ArchivingWithMoveTakesTheLetterOutOfTheInboxIntoTheArchive) {
    auto archives = rt::make<GetArchiveListReq>(false);
    ASSERT_TRUE(run(*archives, [&] { archives->load(); }));
    // Starts as an empty reference and takes the first archive that allows archiving; the test of
    // target in the loop keeps later ones from replacing it. If none allows it, the assertion
    // after the loop ends the test before target is used.
    rt::Ref<ArchiveModel> target;
    for (const rt::Value& a : archives->data->items())
        if (a.as<ArchiveModel>()->CanArchive && !target) target = a.ref<ArchiveModel>();
    ASSERT_TRUE(target);

    // This result is kept until the end, since the count after archiving is compared with the one
    // from before. Reading into the same caller would overwrite it.
    auto before = inbox(0, 1000);
    ASSERT_GT(before->data->length(), 0);
    const QString code = before->data->at(0).as<InboxModel>()->LetterCode;
    auto archive = rt::make<ArchiveLetterReferReq>();
    // The last argument true asks for a move. That is why the inbox has to be one letter shorter
    // afterwards, while the archive has to list the same code.
    ASSERT_TRUE(run(*archive, [&] { archive->load(target->ArchiveId, code, true); }));

    auto after = inbox(0, 1000);
    EXPECT_EQ(after->itemCount, before->itemCount - 1);
    EXPECT_FALSE(codesOf(after->data).contains(code));
    auto filed = rt::make<GetArchiveInboxByFolderReq>(false, false);
    // Only the first 100 rows of the archive are read, so the letter has to be among them for the
    // check below to find it.
    ASSERT_TRUE(run(*filed, [&] { filed->load(rt::Value(target->ArchiveId), rt::Value(0), rt::Value(100)); }));
    EXPECT_TRUE(codesOf(filed->data).contains(code));
}

TEST_F(OperationsOnServer, AReminderIsAddedListedDoneAndDeleted) {
    auto receivers = rt::make<ReminderEmployeePosition>(false);
    ASSERT_TRUE(run(*receivers, [&] { receivers->load(); }));
    ASSERT_GT(receivers->data->length(), 0);
    const QString receiver = receivers->data->at(0).as<NotifyReceiverModel>()->Code;

    // Lists the reminders not yet done, up to 100 of them; the last argument of load chooses
    // between these and the done ones. Each call asks the server again through a new caller, so a
    // list taken before a change is left as it was.
    auto open = [&] {
        auto list = rt::make<GetEmployeePositionReminder>(false, false);
        EXPECT_TRUE(run(*list, [&] { list->load(0, 100, false); }));
        return list;
    };
    auto done = [&] {
        auto list = rt::make<GetEmployeePositionReminder>(false, false);
        EXPECT_TRUE(run(*list, [&] { list->load(0, 100, true); }));
        return list;
    };
    // Looks a reminder up by its text, because the test learns its id only from the list. Returns
    // the first match, or an empty reference that counts as false, which lets the checks ask both
    // for presence and for absence.
    auto find = [](const rt::Ref<GetEmployeePositionReminder>& list, const QString& text) -> rt::Ref<NotifyModel> {
        for (const rt::Value& n : list->data->items())
            if (n.as<NotifyModel>()->NotifyText == text) return n.ref<NotifyModel>();
        return {};
    };

    const QString text = QStringLiteral("پیگیری قرارداد تا پنجشنبه");
    // The count is taken before adding, so the test does not depend on how many reminders the
    // server starts with.
    const unsigned openBefore = open()->itemCount;
    auto add = rt::make<AddReminder>();
    ASSERT_TRUE(run(*add, [&] {
        // The fire time is one day ahead: 24 x 60 x 60 x 1000 gives the 86400000 milliseconds
        // added to the present time.
        add->load(rt::Array::of({rt::Value(receiver)}), QStringLiteral(""), text, rt::Date::fromTime(rt::Date::nowTime() + 86400000));
    }));
    auto listed = open();
    EXPECT_EQ(listed->itemCount, openBefore + 1);
    auto reminder = find(listed, text);
    // Fatal on purpose: the id of this reminder is needed by the status change and by both
    // deletions.
    ASSERT_TRUE(reminder);

    auto status = rt::make<ChangeReminderStatus>();
    // Marking it as done has to move it from one list to the other. Both lists are read, since a
    // reminder shown in both or in neither would be wrong as well.
    ASSERT_TRUE(run(*status, [&] { status->load(rt::Value(reminder->NotifyId), true); }));
    EXPECT_FALSE(find(open(), text));
    EXPECT_TRUE(find(done(), text));

    auto remove = rt::make<DeleteReminder>();
    ASSERT_TRUE(run(*remove, [&] { remove->load(rt::Value(reminder->NotifyId)); }));
    // The done list is the one to look at here, because the status change above has already taken
    // the reminder out of the open list.
    EXPECT_FALSE(find(done(), text));
    // A second deletion of the same reminder is refused, and the caller says so.
    EXPECT_FALSE(run(*remove, [&] { remove->load(rt::Value(reminder->NotifyId)); }));
}

TEST_F(OperationsOnServer, AFreeTextSearchFindsALetterBySubject) {
    auto box = inbox(0, 50);
    ASSERT_GT(box->data->length(), 0);
    // A plain pointer into the rows that box holds, so box has to stay alive until the last use of
    // wanted.
    const InboxModel* wanted = box->data->at(0).as<InboxModel>();
    // Takes the part before the first space: "Request for leave" gives "Request". A subject that
    // is empty or begins with a space gives an empty string, which the next assertion stops before
    // it is sent as a search.
    const QString words = wanted->Subject.section(QLatin1Char(' '), 0, 0);
    ASSERT_FALSE(words.isEmpty());

    auto search = rt::make<AdvancedStringSearchInbox>();
    ASSERT_TRUE(run(*search, [&] { search->load(0, 100, words); }));
    // Other letters may have the same word, so the count has only a lower bound and the wanted
    // letter is looked for by its code.
    EXPECT_GE(search->itemCount, 1u);
    EXPECT_TRUE(codesOf(search->data).contains(wanted->LetterCode));
    // Rows that come from a search carry this mark. It is checked on each row and not just on the
    // letter looked for.
    for (const rt::Value& l : search->data->items()) EXPECT_TRUE(l.as<InboxModel>()->isLoadedBySearch);

    // A search with no match succeeds with a count of 0 and an empty list. It runs on the caller
    // that already holds matches, so it also shows that a new answer replaces the old rows and the
    // old count.
    ASSERT_TRUE(run(*search, [&] { search->load(0, 100, QStringLiteral("کلمه‌ای که در هیچ نامه‌ای نیست")); }));
    EXPECT_EQ(search->itemCount, 0u);
    EXPECT_EQ(search->data->length(), 0);
}

TEST_F(OperationsOnServer, AReferralAndANoteShowInTheLettersHistory) {
    auto box = inbox(0, 50);
    ASSERT_GT(box->data->length(), 0);
    const QString code = box->data->at(0).as<InboxModel>()->LetterCode;

    auto history = rt::make<GetLetterReferReq>(false, false);
    ASSERT_TRUE(run(*history, [&] { history->load(code, 0, 100); }));
    // Copied out now, because the same history caller is loaded again after the referral and its
    // count is then overwritten.
    const unsigned before = history->itemCount;

    auto contacts = rt::make<GetReferReceiverContactReq>();
    ASSERT_TRUE(run(*contacts, [&] { contacts->load(); }));
    ASSERT_GT(contacts->data->length(), 0);
    // Takes the first contact that has a code and passes over those without one. The pointer
    // refers to a row held by contacts, which therefore has to live at least until its fields are
    // copied into the receiver.
    const LetterPersonModel* person = nullptr;
    for (const rt::Value& c : contacts->data->items())
        if (!person && !c.as<LetterPersonModel>()->Code.isEmpty()) person = c.as<LetterPersonModel>();
    ASSERT_TRUE(person);
    auto receiver = rt::make<LetterReceiverModel>();
    receiver->Code = person->Code;
    receiver->ContactName = person->ContactName;
    // The vector is created with the class name of its items, as the one for the letter codes
    // below is created with "String".
    auto receivers = rt::make<rt::Vector>(LetterReceiverModel::staticClassName());
    receivers->push(rt::Value(receiver));
    receivers->push(rt::Value(rt::make<LetterReceiverModel>(true)));  // the form's empty row
    auto codes = rt::make<rt::Vector>(QStringLiteral("String"));
    codes->push(rt::Value(code));

    auto refer = rt::make<SendLetterReferReq>();
    QString failure;
    // The text of a failure is collected in failure and printed with the assertion, so a refused
    // referral tells its reason in the test output.
    ASSERT_TRUE(run(*refer, [&] { refer->load(codes, receivers, true); }, &failure)) << failure.toStdString();
    ASSERT_TRUE(run(*history, [&] { history->load(code, 0, 100); }));
    // Exactly one more, although two receivers were handed over: the empty row must neither make
    // the request fail nor add a referral of its own.
    EXPECT_EQ(history->itemCount, before + 1);
    // The page data has one entry in links1 for each history row, so the two lengths have to stay
    // equal after a reload too.
    EXPECT_EQ(history->pageData()->links1->length(), history->data->length());

    auto note = rt::make<AddLetterResponseReq>();
    ASSERT_TRUE(run(*note, [&] { note->load(code, QStringLiteral("بررسی شد")); }));
    // The notes are read from the letter's own row, fetched anew, and not from the answer to the
    // write.
    auto notes = letter(code)->Response;
    ASSERT_TRUE(notes);
    ASSERT_GT(notes->length(), 0);
    // A new note goes to the end of the list, so the last entry is the one to compare; the
    // assertion above makes sure that length - 1 is not negative.
    EXPECT_EQ(notes->at(notes->length() - 1)[QStringLiteral("Text")].toString(), QStringLiteral("بررسی شد"));
}

TEST_F(OperationsOnServer, WorkbenchExtrasAnswer) {
    auto tips = rt::make<GetDayTips>(false);
    // The argument is the number of tips wanted, and the answer has to hold exactly that many.
    ASSERT_TRUE(run(*tips, [&] { tips->load(2); }));
    EXPECT_EQ(tips->data->length(), 2);
    auto news = rt::make<GetAnnouncement>(false);
    ASSERT_TRUE(run(*news, [&] { news->load(); }));
    EXPECT_GT(news->data->length(), 0);
}

TEST_F(OperationsOnServer, AnInvalidTicketFailsAWriteOperationToItsPage) {
    // Replaces the ticket that SetUp obtained; the request below then carries one the server does
    // not know. TearDown clears it again.
    myWebService::setTicket(QStringLiteral("not-a-ticket"));
    auto flag = rt::make<SetLetterReferFlag>();
    // The text begins with the error code and a space. The space is part of the comparison,
    // because without it a longer number that starts with the same digits would pass too.
    QString failure;
    EXPECT_FALSE(run(*flag, [&] { flag->load(QStringLiteral("1")); }, &failure));
    // The page hears a login problem, which the login manager answers by signing out.
    EXPECT_TRUE(failure.startsWith(QStringLiteral("%1 ").arg(WebEvent::error_loginProblem))) << failure.toStdString();
}

// A request still on its way when its session ends: the server refuses its old ticket, which
// says nothing of the session signed in since, so the login manager is not told (it would sign
// the new session out with "user name or password is wrong"). Refused with the ticket of now,
// it is told.
TEST_F(OperationsOnServer, ARefusedTicketSignsOutOnlyWhenItIsTheTicketOfNow) {
    // Kept so that the valid ticket can be put back, both in the middle of the first round and at
    // the end of each round.
    const QString current = myWebService::ticket();
    for (const bool sessionEndedMeanwhile : {true, false}) {
        SCOPED_TRACE(sessionEndedMeanwhile ? "the session ended meanwhile" : "the ticket of now");
        int toldLoginManager = 0;
        // The listener is registered on the dispatcher that all callers share, and it captures a
        // counter that lives for one round only. Its handle has to be kept and the listener
        // removed before the round ends, or a later event would write to a variable that is gone.
        const auto global = WebServiceCaller::globalEventDispatcher().addEventListener(
            WebEvent::NO_CONNECTTION, [&](rt::Event&) { ++toldLoginManager; });
        // Has to be set before load, so that the request goes out with the ticket that will be
        // refused.
        myWebService::setTicket(QStringLiteral("ticket-of-an-ended-session"));
        auto flag = rt::make<SetLetterReferFlag>();
        QString failure;
        EXPECT_FALSE(run(*flag, [&] {
            flag->load(QStringLiteral("1"));
            // The order makes the case: the request has been started with the old ticket, and the
            // valid one is put back before the refusal is handled. By then the refused ticket and
            // the present one differ. In the second round this line is skipped and they are the
            // same.
            if (sessionEndedMeanwhile) myWebService::setTicket(current);
        }, &failure));
        WebServiceCaller::globalEventDispatcher().removeEventListener(WebEvent::NO_CONNECTTION, global);
        // The page itself always hears why its request failed.
        EXPECT_TRUE(failure.startsWith(QStringLiteral("%1 ").arg(WebEvent::error_loginProblem))) << failure.toStdString();
        // Counts the calls and does not just note that one came: none when the session had changed
        // meanwhile, and exactly one, not several, when the present ticket was refused.
        EXPECT_EQ(toldLoginManager, sessionEndedMeanwhile ? 0 : 1);
        myWebService::setTicket(current);
    }
}

TEST_F(OperationsOnServer, ALetterIsSavedAsADraftReadBackAndSentWithANumber) {
    auto contacts = rt::make<GetLetterReceiverContactReq>(false, false);
    ASSERT_TRUE(run(*contacts, [&] { contacts->load(); }));
    QString contact;
    // Goes on until a contact with a code is found; contacts without one leave the string empty,
    // and the next contact is tried.
    for (const rt::Value& c : contacts->data->items())
        if (contact.isEmpty()) contact = c.as<LetterPersonModel>()->Code;
    ASSERT_FALSE(contact.isEmpty());

    // A new model already has its inner Letter and its FirstReceiver list, which is why they can
    // be filled without being created first.
    auto letter = rt::make<LetterDetailModel>();
    letter->Letter->Subject = QStringLiteral("درخواست خرید لوازم اداری");
    letter->Letter->LetterTemplateId = rt::Value(-1);  // no template
    auto receiver = rt::make<LetterReceiverModel>();
    receiver->Code = contact;
    letter->FirstReceiver->push(rt::Value(receiver));
    letter->SyncFirstReceiver = true;

    auto save = rt::make<SaveLetterReq>();
    QString failure;
    ASSERT_TRUE(run(*save, [&] { save->load(letter, false, false); }, &failure)) << failure.toStdString();
    ASSERT_TRUE(save->data);
    // The code comes from the saved letter in the answer, since the letter composed here was never
    // given one. All further steps find the draft by it.
    const QString code = save->data->Letter->LetterCode;
    ASSERT_FALSE(code.isEmpty());
    // Saving must not change the model it was given: the -1 for "no template" has to be there
    // still, so that the composer can go on working with the same object.
    EXPECT_EQ(letter->Letter->LetterTemplateId.toNumber(), -1);

    auto drafts = rt::make<GetDraftInboxByFolderReq>(false, false);
    ASSERT_TRUE(run(*drafts, [&] { drafts->load(rt::Value::null(), rt::Value(0), rt::Value(1000)); }));
    EXPECT_TRUE(codesOf(drafts->data).contains(code));

    auto detail = rt::make<GetLetterDetailReq>(false, false);
    // Reads the draft back from the server through another caller, so that subject and receiver
    // are checked as stored and not as they were handed to the save.
    ASSERT_TRUE(run(*detail, [&] { detail->load(code); }));
    EXPECT_EQ(detail->data->Letter->Subject, QStringLiteral("درخواست خرید لوازم اداری"));
    EXPECT_EQ(detail->data->FirstReceiver->length(), 1);
    // A draft has no number yet. Together with the check after sending, this shows that the number
    // comes with the sending and not with the saving.
    EXPECT_TRUE(detail->data->Letter->LetterNumber.isEmpty());

    auto send = rt::make<SendLetterReq>();
    // What is sent is the letter as read back from the server, not the one composed above, as when
    // a stored draft is opened and sent.
    ASSERT_TRUE(run(*send, [&] { send->load(detail->data, false, false); }, &failure)) << failure.toStdString();
    EXPECT_FALSE(send->data->Letter->LetterNumber.isEmpty());
    // The same caller is loaded again; its rows are replaced, so a draft that is still listed
    // would come from the server and not from the first read.
    ASSERT_TRUE(run(*drafts, [&] { drafts->load(rt::Value::null(), rt::Value(0), rt::Value(1000)); }));
    EXPECT_FALSE(codesOf(drafts->data).contains(code));
}

TEST_F(OperationsOnServer, AnAttachmentIsAddedListedAndRemoved) {
    // Attachments change on a draft of the position's own only.
    auto drafts = rt::make<GetDraftInboxByFolderReq>(false, false);
    ASSERT_TRUE(run(*drafts, [&] { drafts->load(rt::Value::null(), rt::Value(0), rt::Value(10)); }));
    ASSERT_GT(drafts->data->length(), 0);
    const QString code = drafts->data->at(0).as<InboxModel>()->LetterCode;
    // Returns the attachment list as the server has it at the time of the call. The returned
    // reference keeps the list alive after the caller that fetched it is gone.
    auto list = [&] {
        auto attached = rt::make<GetLetterAttach>(false, false);
        EXPECT_TRUE(run(*attached, [&] { attached->load(code); }));
        return attached->data;
    };
    const int before = list()->length();

    auto file = rt::make<FileModel>();
    file->Name = QStringLiteral("فهرست");
    // The extension is given with its dot, apart from the name.
    file->Extension = QStringLiteral(".txt");
    file->Content = rt::make<rt::ByteArray>();
    // Writes the 9 bytes of the text, the line break included; the terminating zero of the literal
    // does not count towards a QByteArray's size and is not written.
    for (char c : QByteArray("one line\n")) file->Content->writeByte(c);
    auto add = rt::make<AddLetterAttach>();
    QString failure;
    ASSERT_TRUE(run(*add, [&] { add->load(rt::Value(code), file); }, &failure)) << failure.toStdString();
    auto after = list();
    ASSERT_EQ(after->length(), before + 1);
    // The new attachment is expected last in the list. The pointer refers into after, which has to
    // stay alive until the id has been passed to the removal below.
    const LetterAttachmentModel* added = after->at(after->length() - 1).as<LetterAttachmentModel>();
    // Only the beginning is compared, which leaves open whether the server's file name goes on
    // with the extension.
    EXPECT_TRUE(added->FileName.startsWith(QStringLiteral("فهرست")));

    auto remove = rt::make<RemoveLetterAttach>();
    ASSERT_TRUE(run(*remove, [&] { remove->load(code, added->LetterAttachmentId); }, &failure)) << failure.toStdString();
    // Compared with the count from the start, so the draft may already have attachments of its
    // own.
    EXPECT_EQ(list()->length(), before);
}

TEST_F(OperationsOnServer, ABodyRequestIsPolledUntilItsFileIsReady) {
    auto box = inbox(0, 50);
    ASSERT_GT(box->data->length(), 0);
    auto request = rt::make<RequestLetterBodyReq>();
    ASSERT_TRUE(run(*request, [&] { request->load(box->data->at(0).as<InboxModel>()->LetterCode); }));
    // The answer to the request is not the file but the id of a job, which each poll below hands
    // in. An empty id would leave nothing to ask for.
    ASSERT_FALSE(request->data.isEmpty());

    // An unknown job is an answer with an error or a failure, never the status of another job.
    auto other = rt::make<GetLetterBodyRequestStatusReq>();
    // Both outcomes are accepted, so the result of run is used as a condition and not asserted.
    // Only when an answer arrives is it checked that it offers no download.
    if (run(*other, [&] { other->load(QStringLiteral("no-such-job")); })) {
        ASSERT_TRUE(other->data);
        EXPECT_FALSE(other->data->CanDownload);
    }

    auto status = rt::make<GetLetterBodyRequestStatusReq>();
    // Starts below zero so that a first answer of 0 percent passes the comparison in the loop.
    double lastPercent = -1;
    // At most 100 polls, with a wait after each one that is not ready, so a job that never
    // finishes ends in a failed assertion after the loop and not in a test that hangs.
    for (int poll = 0; poll < 100; ++poll) {
        ASSERT_TRUE(run(*status, [&] { status->load(request->data); }));
        ASSERT_TRUE(status->data);
        // A poll can succeed as a request and still report that the job failed; going on would
        // then only use up the remaining rounds.
        ASSERT_TRUE(status->data->Error.isEmpty()) << status->data->Error.toStdString();
        EXPECT_GE(status->data->Percent, lastPercent);  // progress never goes back
        lastPercent = status->data->Percent;
        // Leaves before the wait, with the ready status still in the caller; the checks after the
        // loop read it from there.
        if (status->data->CanDownload) break;
        settle(100);
    }
    ASSERT_TRUE(status->data->CanDownload);
    EXPECT_FALSE(status->data->Url.isEmpty());

    // With the server gone a poll fails, and the ready status of before does not stand in for it.
    server.stop();
    QString failure;
    // Uses the same caller on purpose: it still holds the ready status, and the failed request has
    // to clear it. A new caller would have no old status to show by mistake.
    EXPECT_FALSE(run(*status, [&] { status->load(request->data); }, &failure));
    EXPECT_FALSE(failure.isEmpty());
    EXPECT_FALSE(status->data);

}

TEST_F(OperationsOnServer, TheComposersPickersAndTemplatesAnswer) {
    auto folders = rt::make<GetLetterFolderReq>(false, false);
    auto signatures = rt::make<GetEmployeePositionSignatureReq>(false, false);
    auto formats = rt::make<GetAllSecretariatToSecretariatFormatReq>(false, false);
    auto grades = rt::make<GetConfidentialTypeListReq>(false, false);
    auto subjects = rt::make<GetReservedSubjectTextReq>(false, false);
    auto senders = rt::make<GetLetterSenderContactReq>(false, false);
    auto templates = rt::make<GetLetterTemplateReq>(false, false);
    // Each entry pairs a name with a function that runs its request only when called. It gives the
    // number of rows, or -1 when the request fails, so one comparison with 0 catches failures and
    // empty lists alike, and the value printed tells them apart.
    const std::pair<const char*, std::function<int()>> pickers[] = {
        {"folders", [&] { return run(*folders, [&] { folders->load(); }) ? folders->data->length() : -1; }},
        {"signatures", [&] { return run(*signatures, [&] { signatures->load(); }) ? signatures->data->length() : -1; }},
        {"formats", [&] { return run(*formats, [&] { formats->load(); }) ? formats->data->length() : -1; }},
        {"grades", [&] { return run(*grades, [&] { grades->load(); }) ? grades->data->length() : -1; }},
        {"subjects", [&] { return run(*subjects, [&] { subjects->load(); }) ? subjects->data->length() : -1; }},
        {"senders", [&] { return run(*senders, [&] { senders->load(); }) ? senders->data->length() : -1; }},
        {"templates", [&] { return run(*templates, [&] { templates->load(); }) ? templates->data->length() : -1; }},
    };
    for (const auto& [name, count] : pickers) {
        // The loop has one assertion for all pickers, so the name has to be added to the output to
        // tell which of them failed.
        SCOPED_TRACE(name);
        EXPECT_GT(count(), 0);
    }

    auto file = rt::make<GetLetterTemplateFileReq>();
    // Depends on the loop above, which has loaded the templates; before it ran there would be no
    // first template to take the id from.
    ASSERT_TRUE(run(*file, [&] { file->load(rt::Value(templates->data->at(0).as<LetterTemplateModel>()->LetterTemplateId)); }));
    ASSERT_TRUE(file->data);
    EXPECT_GT(file->data->length(), 0u);
    // The bytes have to be handed over with the position at the start, so that whoever reads them
    // next begins with the first byte and not after the last.
    EXPECT_EQ(file->data->position(), 0u);
}

TEST_F(OperationsOnServer, DeletingAndFastCommandsTakeLettersOutOfTheInbox) {
    auto before = inbox(0, 1000);
    // Three different letters are used, one for each operation, so that no step works on a letter
    // that an earlier one has already taken out.
    ASSERT_GE(before->data->length(), 3);
    const QString deleted = before->data->at(0).as<InboxModel>()->LetterCode;
    const QString archived = before->data->at(1).as<InboxModel>()->LetterCode;
    const QString referred = before->data->at(2).as<InboxModel>()->LetterCode;
    QString failure;

    auto remove = rt::make<DeleteLetterReferReq>();
    ASSERT_TRUE(run(*remove, [&] { remove->load(rt::Value(QStringLiteral("0")), deleted); }, &failure)) << failure.toStdString();
    // Checked right away, before the other commands run, so that a letter that is still there is
    // put down to the deletion.
    EXPECT_FALSE(codesOf(inbox(0, 1000)->data).contains(deleted));

    auto fastArchives = rt::make<GetEmployeePositionFastArchive>(false, false);
    ASSERT_TRUE(run(*fastArchives, [&] { fastArchives->load(); }));
    ASSERT_GT(fastArchives->data->length(), 0);
    auto archive = rt::make<EmployeePositionFastArchive>();
    ASSERT_TRUE(run(*archive, [&] {
        // Fast commands take an array of codes, since one command can be applied to several
        // letters; here it holds just one.
        archive->load(fastArchives->data->at(0).as<FastCommandModel>()->Id, rt::Array::of({rt::Value(archived)}));
    }, &failure)) << failure.toStdString();

    auto fastRefers = rt::make<GetEmployeePositionFastRefers>(false, false);
    ASSERT_TRUE(run(*fastRefers, [&] { fastRefers->load(); }));
    ASSERT_GT(fastRefers->data->length(), 0);
    auto history = rt::make<GetLetterReferReq>(false, false);
    ASSERT_TRUE(run(*history, [&] { history->load(referred, 0, 100); }));
    // The number from before, copied because the history caller is loaded again below.
    const unsigned referrals = history->itemCount;
    auto refer = rt::make<SendEmployeePositionFastRefers>();
    ASSERT_TRUE(run(*refer, [&] {
        refer->load(fastRefers->data->at(0).as<FastCommandModel>()->Id, rt::Array::of({rt::Value(referred)}));
    }, &failure)) << failure.toStdString();
    ASSERT_TRUE(run(*history, [&] { history->load(referred, 0, 100); }));
    // Asks only that the history has grown and not by how much, because what the first command
    // does is set on the server.
    EXPECT_GT(history->itemCount, referrals);

    // Fast archive commands that move the letter take it out; the box count follows.
    auto after = inbox(0, 1000);
    // The deletion alone makes the box one shorter, and the archive command may take out another
    // letter. From 10 letters both 9 and 8 pass, so the exact number is left open.
    EXPECT_LT(after->itemCount, before->itemCount);
    EXPECT_FALSE(codesOf(after->data).contains(deleted));
}

TEST_F(OperationsOnServer, TheRemainingListsAndActionsAnswer) {
    auto box = inbox(0, 50);
    ASSERT_GT(box->data->length(), 0);
    const QString code = box->data->at(0).as<InboxModel>()->LetterCode;
    QString failure;

    auto replyTo = rt::make<GeLetterReferReplyReceiver>(false, false);
    ASSERT_TRUE(run(*replyTo, [&] { replyTo->load(code, false); }, &failure)) << failure.toStdString();
    EXPECT_GT(replyTo->data->length(), 0);
    auto texts = rt::make<GetEmployeePositionReservedReferTextReq>(false, false);
    ASSERT_TRUE(run(*texts, [&] { texts->load(); }));
    EXPECT_GT(texts->data->length(), 0);
    auto signatures = rt::make<GetEmployeePositionFastSignature>(false, false);
    // Only the answer itself is required here, so an empty list passes.
    ASSERT_TRUE(run(*signatures, [&] { signatures->load(); }));

    auto fax = rt::make<SendLetterReferAsFax>();
    // Not fatal, so the sent box and the search below are still tried when sending the fax fails.
    EXPECT_TRUE(run(*fax, [&] { fax->load(code, true, QStringLiteral("02188776655")); }, &failure)) << failure.toStdString();

    auto sent = rt::make<GetSentInboxByFolderReq>(false, false);
    ASSERT_TRUE(run(*sent, [&] { sent->load(rt::Value::null(), rt::Value(0), rt::Value(20)); }));
    // Rows read from the sent box carry a mark of their own, by which they can be told from inbox
    // rows of the same model.
    for (const rt::Value& l : sent->data->items()) EXPECT_TRUE(l.as<InboxModel>()->isLoadedFromSentBox);

    auto query = rt::make<AdvancedSearchModel>();
    // Only the subject is filled in, with the first word of a known letter; the other fields keep
    // the values of a new model. The letter has to come back among the first 50 matches.
    query->Subject = box->data->at(0).as<InboxModel>()->Subject.section(QLatin1Char(' '), 0, 0);
    auto search = rt::make<AdvancedSearchInbox>();
    ASSERT_TRUE(run(*search, [&] { search->load(0, 50, query); }, &failure)) << failure.toStdString();
    EXPECT_TRUE(codesOf(search->data).contains(code));
}

TEST_F(OperationsOnServer, AReminderIsMovedLaterByHours) {
    auto receivers = rt::make<ReminderEmployeePosition>(false);
    ASSERT_TRUE(run(*receivers, [&] { receivers->load(); }));
    ASSERT_GT(receivers->data->length(), 0);
    // Rounds the present time down to a full minute and adds a day: 150000 ms becomes 2 x 60000 =
    // 120000, and then 86520000.
    const double fire = std::floor(rt::Date::nowTime() / 60000) * 60000 + 86400000;
    const QString text = QStringLiteral("تمدید بیمه");
    auto add = rt::make<AddReminder>();
    ASSERT_TRUE(run(*add, [&] {
        add->load(rt::Array::of({rt::Value(receivers->data->at(0).as<NotifyReceiverModel>()->Code)}), QStringLiteral(""), text,
                  rt::Date::fromTime(fire));
    }));
    // Reads the open reminders anew and returns the one with the text, or an empty reference. The
    // reference keeps the reminder alive after the list is gone, so the first one can still be
    // compared with the moved ones.
    auto find = [&]() -> rt::Ref<NotifyModel> {
        auto list = rt::make<GetEmployeePositionReminder>(false, false);
        EXPECT_TRUE(run(*list, [&] { list->load(0, 100, false); }));
        for (const rt::Value& n : list->data->items())
            if (n.as<NotifyModel>()->NotifyText == text) return n.ref<NotifyModel>();
        return {};
    };
    auto reminder = find();
    ASSERT_TRUE(reminder);
    // The date is a reference of its own and may be empty, so it is checked before its time is
    // read.
    ASSERT_TRUE(reminder->FireDate);

    // A delay counts from the moment it is asked for: five hours land two hours after three.
    auto later = rt::make<ChangeReminderFireDateTime>();
    ASSERT_TRUE(run(*later, [&] { later->load(rt::Value(reminder->NotifyId), rt::Value(3)); }));
    auto moved = find();
    ASSERT_TRUE(moved && moved->FireDate);
    const double afterThree = moved->FireDate->time();
    // The reminder was set about 24 hours ahead; three hours counted from now is another time, so
    // an unchanged value means that the request had no effect.
    EXPECT_NE(afterThree, reminder->FireDate->time());
    ASSERT_TRUE(run(*later, [&] { later->load(rt::Value(reminder->NotifyId), rt::Value(5)); }));
    moved = find();
    ASSERT_TRUE(moved && moved->FireDate);
    // Both delays count from nearly the same moment, so the times differ by 5 - 3 = 2 hours, or
    // 7200000 ms. Were the second delay added to the first result, the difference would be 5
    // hours. The minute of tolerance covers the time between the two requests.
    EXPECT_NEAR(moved->FireDate->time() - afterThree, 2 * 3600000.0, 60000);
    // Not a number of hours at all: refused, and the page hears it.
    EXPECT_FALSE(run(*later, [&] { later->load(rt::Value(reminder->NotifyId), rt::Value(QStringLiteral("soon"))); }));
}

TEST_F(OperationsOnServer, APersonalArchiveKeepsACopyWhenTheLetterStaysInTheBox) {
    auto archives = rt::make<GetPersonalArchive>(false);
    ASSERT_TRUE(run(*archives, [&] { archives->load(); }));
    ASSERT_GT(archives->data->length(), 0);
    // Personal archives are named by PersonalArchiveId, a field apart from the ArchiveId that the
    // other archive test uses on the same model.
    const unsigned archiveId = archives->data->at(0).as<ArchiveModel>()->PersonalArchiveId;

    auto before = inbox(0, 1000);
    ASSERT_GT(before->data->length(), 0);
    const QString code = before->data->at(0).as<InboxModel>()->LetterCode;
    auto file = rt::make<PersonalArchiveLetterRefer>();
    QString failure;
    // The last argument false leaves the letter where it is, so the two checks below have to find
    // the same code in both places.
    ASSERT_TRUE(run(*file, [&] { file->load(archiveId, code, false); }, &failure)) << failure.toStdString();

    auto filed = rt::make<GetPersonalArchiveInboxByFolderReq>(false, false);
    ASSERT_TRUE(run(*filed, [&] { filed->load(rt::Value(archiveId), rt::Value(0), rt::Value(100)); }));
    EXPECT_TRUE(codesOf(filed->data).contains(code));
    EXPECT_TRUE(codesOf(inbox(0, 1000)->data).contains(code));
}

TEST_F(OperationsOnServer, TheBoxesByReferralTypeHoldInboxLettersOfOneTypeEach) {
    auto types = rt::make<GetLetterReferTypeReq>(false, false);
    ASSERT_TRUE(run(*types, [&] { types->load(QStringLiteral("Inbox")); }));
    ASSERT_GT(types->data->length(), 0);
    // The whole inbox serves as reference: each letter listed under a type has to be in it.
    const QStringList all = codesOf(inbox(0, 1000)->data);
    QStringList seen;
    for (const rt::Value& t : types->data->items()) {
        const unsigned id = t.as<Folder>()->Id;
        // The entry with id 0 has to be left out, because it would list each letter a second time
        // and make the check for duplicates fail.
        if (id == 0) continue;  // the whole box
        auto box = rt::make<GetInboxByReferTypeReq>(false, false);
        ASSERT_TRUE(run(*box, [&] { box->load(rt::Value(id), rt::Value(0), rt::Value(1000)); }));
        // The page is large enough for the whole box, so the rows and the count the server tells
        // have to agree.
        EXPECT_EQ(unsigned(box->data->length()), box->itemCount);
        for (const QString& code : codesOf(box->data)) {
            EXPECT_TRUE(all.contains(code)) << code.toStdString();
            EXPECT_FALSE(seen.contains(code)) << code.toStdString();  // one type per referral
            seen << code;
        }
    }
    // The checks inside the loop do not run for boxes without letters; this makes sure that at
    // least one letter went through them.
    EXPECT_GT(seen.size(), 0);
}

TEST_F(OperationsOnServer, AFastSignatureIsRecordedOnTheLetterItWasUsedOn) {
    auto commands = rt::make<GetEmployeePositionFastSignature>(false, false);
    ASSERT_TRUE(run(*commands, [&] { commands->load(); }));
    ASSERT_GT(commands->data->length(), 0);
    // Points into the list held by commands, which has to stay alive to the end of the test, since
    // the ids are read from it again for the refused command.
    const FastSignatureModel* command = commands->data->at(0).as<FastSignatureModel>();
    ASSERT_NE(command->EmployeePositionSignatureId, 0);

    // Two letters not read yet, so that signing shows as reading too.
    QStringList unread;
    // Held in a named variable because the loop runs over its items; a temporary in the loop's
    // head could be gone before the first round.
    const auto box = inbox(0, 1000);
    for (const rt::Value& l : box->data->items())
        if (l.as<InboxModel>()->FirstViewDateStandard.isEmpty()) unread << l.as<InboxModel>()->LetterCode;
    ASSERT_GE(unread.size(), 2);
    // The first letter is signed, and the second is kept for the refused command, where it has to
    // stay unsigned.
    const QString code = unread[0], other = unread[1];
    // Makes sure that the signature found below comes from this command and was not there before.
    EXPECT_TRUE(letter(code)->EmployeePositionSignatureId.isEmpty());

    auto sign = rt::make<EmployeePositionFastSignatures>();
    QString failure;
    ASSERT_TRUE(run(*sign, [&] { sign->load(command->EmployeePositionFastSignatureId, rt::Array::of({rt::Value(code)})); }, &failure))
        << failure.toStdString();
    auto signedRow = letter(code);
    // The row holds the signature id as text and the command holds it as a number, hence the
    // conversion. The command's own id, which was sent, is another field.
    EXPECT_EQ(signedRow->EmployeePositionSignatureId, QString::number(command->EmployeePositionSignatureId));
    EXPECT_FALSE(signedRow->EmployeePositionSignatureName.isEmpty());
    EXPECT_FALSE(signedRow->FirstViewDateStandard.isEmpty());
    // Signing keeps the letter in the box, where its row now shows the signature as well.
    bool listed = false;
    const auto after = inbox(0, 1000);
    for (const rt::Value& l : after->data->items())
        if (l.as<InboxModel>()->LetterCode == code) {
            listed = true;
            EXPECT_EQ(l.as<InboxModel>()->EmployeePositionSignatureId, signedRow->EmployeePositionSignatureId);
        }
    EXPECT_TRUE(listed);

    // A command the position does not have is refused, the page hears it, and nothing is signed.
    failure.clear();
    EXPECT_FALSE(run(*sign, [&] {
        // An id far beyond that of the command just used stands for one the position does not
        // have; the rest of the request is valid, so the refusal is due to the id.
        sign->load(command->EmployeePositionFastSignatureId + 100000, rt::Array::of({rt::Value(other)}));
    }, &failure));
    // The text was emptied before the call, so anything in it now comes from this request.
    EXPECT_FALSE(failure.isEmpty());
    EXPECT_TRUE(letter(other)->EmployeePositionSignatureId.isEmpty());
}

TEST_F(OperationsOnServer, TheSentBoxesByReferralTypeHoldSentLettersOfOneTypeEach) {
    // Refer one letter with a fast referral command, so that the sent box has a row of its type.
    auto fastRefers = rt::make<GetEmployeePositionFastRefers>(false, false);
    ASSERT_TRUE(run(*fastRefers, [&] { fastRefers->load(); }));
    ASSERT_GT(fastRefers->data->length(), 0);
    auto box = inbox(0, 50);
    ASSERT_GT(box->data->length(), 0);
    const QString referred = box->data->at(0).as<InboxModel>()->LetterCode;
    auto refer = rt::make<SendEmployeePositionFastRefers>();
    QString failure;
    ASSERT_TRUE(run(*refer, [&] {
        refer->load(fastRefers->data->at(0).as<FastCommandModel>()->Id, rt::Array::of({rt::Value(referred)}));
    }, &failure)) << failure.toStdString();

    // Read after the referral, so that the new row is already in the reference list against which
    // the boxes by type are checked.
    auto whole = rt::make<GetSentInboxByFolderReq>(false, false);
    ASSERT_TRUE(run(*whole, [&] { whole->load(rt::Value::null(), rt::Value(0), rt::Value(1000)); }));
    const QStringList all = codesOf(whole->data);

    auto types = rt::make<GetLetterReferTypeReq>(false, false);
    ASSERT_TRUE(run(*types, [&] { types->load(QStringLiteral("SentItem")); }));
    ASSERT_GT(types->data->length(), 0);
    QStringList seen;
    bool referralListed = false;
    // Remember the type with the most letters, which is then used for the paging check.
    unsigned largestType = 0, largestCount = 0;
    for (const rt::Value& t : types->data->items()) {
        const unsigned id = t.as<Folder>()->Id;
        if (id == 0) continue;  // the whole box
        SCOPED_TRACE(id);
        auto sent = rt::make<GetSentInboxByReferTypeReq>(false, false);
        ASSERT_TRUE(run(*sent, [&] { sent->load(rt::Value(id), rt::Value(0), rt::Value(1000)); }));
        ASSERT_TRUE(sent->data);
        EXPECT_EQ(unsigned(sent->data->length()), sent->itemCount);
        for (const rt::Value& l : sent->data->items()) {
            const InboxModel* row = l.as<InboxModel>();
            EXPECT_TRUE(row->isLoadedFromSentBox);
            EXPECT_TRUE(all.contains(row->LetterCode)) << row->LetterCode.toStdString();
            EXPECT_FALSE(seen.contains(row->LetterCode)) << row->LetterCode.toStdString();  // one type per referral
            seen << row->LetterCode;
            // The referral has a code of its own in the sent box and names the letter it came from
            // as its parent, so it is found by the parent and not by the code.
            if (row->LetterCodeParent == referred) referralListed = true;
        }
        // Only a larger count replaces the earlier one, so the first of two equal types stays:
        // counts of 2, 5 and 5 choose the second type. The comma joins both assignments under the
        // one condition.
        if (sent->itemCount > largestCount) largestType = id, largestCount = sent->itemCount;
    }
    EXPECT_TRUE(referralListed) << "the fast referral shows under its type";
    ASSERT_GT(largestCount, 0u);

    // The pages of one type add up to the whole of it, and every page tells the same count.
    auto whole1 = rt::make<GetSentInboxByReferTypeReq>(false, false);
    ASSERT_TRUE(run(*whole1, [&] { whole1->load(rt::Value(largestType), rt::Value(0), rt::Value(1000)); }));
    QStringList paged;
    // With one row to a page a type with 3 letters takes pages 0, 1 and 2. An empty page ends the
    // test at the assertion on its length, and the limit of 100 bounds the number of requests.
    for (unsigned page = 0; paged.size() < int(largestCount) && page < 100; ++page) {
        auto sent = rt::make<GetSentInboxByReferTypeReq>(false, false);
        ASSERT_TRUE(run(*sent, [&] { sent->load(rt::Value(largestType), rt::Value(page), rt::Value(1)); }));
        EXPECT_EQ(sent->itemCount, largestCount);
        ASSERT_EQ(sent->data->length(), 1);
        paged += codesOf(sent->data);
    }
    EXPECT_EQ(paged, codesOf(whole1->data));

    // The inbox's type ids name no sent letters: the two boxes' ids do not overlap.
    auto inboxTypes = rt::make<GetLetterReferTypeReq>(false, false);
    ASSERT_TRUE(run(*inboxTypes, [&] { inboxTypes->load(QStringLiteral("Inbox")); }));
    for (const rt::Value& t : inboxTypes->data->items()) {
        const unsigned id = t.as<Folder>()->Id;
        // Id 0 stands for the whole box in both lists, so it would find sent letters and says
        // nothing about separate ids.
        if (id == 0) continue;
        auto sent = rt::make<GetSentInboxByReferTypeReq>(false, false);
        ASSERT_TRUE(run(*sent, [&] { sent->load(rt::Value(id), rt::Value(0), rt::Value(1000)); }));
        // An id that belongs to the other box is answered with a count of 0 and not with a
        // failure, as the assertion above requires.
        EXPECT_EQ(sent->itemCount, 0u) << id;
    }
}

TEST_F(OperationsOnServer, TheServersClockIsReadWithoutATicket) {
    auto clock = rt::make<GetServerDateTimeReq>(false, false);
    ASSERT_TRUE(clock->data);  // the device's time stands in until the server answers
    // Remembered only for comparing addresses and not read through: the object it points to may be
    // gone once the answer has replaced it.
    const rt::Date* deviceTime = clock->data.get();

    // It is asked before signing in too, so it needs no ticket.
    myWebService::setTicket(QString());
    // The device's clock is read before and after the request, and the server's time has to lie
    // between the two readings, with 2000 ms to spare on either side.
    const double before = double(QDateTime::currentMSecsSinceEpoch());
    QString failure;
    ASSERT_TRUE(run(*clock, [&] { clock->load(); }, &failure)) << failure.toStdString();
    const double after = double(QDateTime::currentMSecsSinceEpoch());
    ASSERT_TRUE(clock->data);
    // A different object shows that the answer was stored; the time alone could not, since the
    // device's own time would pass the comparison below as well.
    EXPECT_NE(clock->data.get(), deviceTime);
    // Same instant as the wall clock, whatever the zones: an hour's or a zone's slip would show.
    EXPECT_GE(clock->data->time(), before - 2000);
    // With readings of 1000000 and 1000040 the limits are 998000 and 1002040, while a slip of even
    // half an hour would be off by 1800000 ms.
    EXPECT_LE(clock->data->time(), after + 2000);
}
