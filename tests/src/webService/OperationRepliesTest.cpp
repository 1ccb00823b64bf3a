// How each operation caller turns a reply into its result, fed canned replies of the shapes the
// server gives.
#include <gtest/gtest.h>

#include <functional>

#include "Tolvar/Obj.h"
#include "contents/LinkData.h"
#include "contents/PageData.h"
#include "runtime/core/Error.h"
#include "runtime/lang/Json.h"
#include "src/support/SoapTestSupport.h"
#include "webService/types/GetLetterBodyRequestStatus.h"
#include "webService/types/InboxModel.h"
#include "webService/types/LetterReferDetailModel.h"
#include "webService/webCallers/AdvancedSearchInbox.h"
#include "webService/webCallers/AdvancedStringSearchInbox.h"
#include "webService/webCallers/GeLetterReferReplyReceiver.h"
#include "webService/webCallers/GetAllSecretariatToSecretariatFormatReq.h"
#include "webService/webCallers/GetAnnouncement.h"
#include "webService/webCallers/GetArchiveInboxByFolderReq.h"
#include "webService/webCallers/GetArchiveListReq.h"
#include "webService/webCallers/GetConfidentialTypeListReq.h"
#include "webService/webCallers/GetDayTips.h"
#include "webService/webCallers/GetDraftInboxByFolderReq.h"
#include "webService/webCallers/GetEmployeePositionFastArchive.h"
#include "webService/webCallers/GetEmployeePositionFastRefers.h"
#include "webService/webCallers/GetEmployeePositionFastSignature.h"
#include "webService/webCallers/GetEmployeePositionReservedReferTextReq.h"
#include "webService/webCallers/GetEmployeePositionSignatureReq.h"
#include "webService/webCallers/GetInboxByFolderReq.h"
#include "webService/webCallers/GetInboxByReferTypeReq.h"
#include "webService/webCallers/GetInboxModel.h"
#include "webService/webCallers/GetLetterAttach.h"
#include "webService/webCallers/GetLetterBodyRequestStatusReq.h"
#include "webService/webCallers/GetLetterDetailReq.h"
#include "webService/webCallers/GetLetterFolderReq.h"
#include "webService/webCallers/GetLetterReceiverContactReq.h"
#include "webService/webCallers/GetLetterReferReq.h"
#include "webService/webCallers/GetLetterSenderContactReq.h"
#include "webService/webCallers/GetLetterTemplateFileReq.h"
#include "webService/webCallers/GetLetterTemplateReq.h"
#include "webService/webCallers/GetPersonalArchive.h"
#include "webService/webCallers/GetPersonalArchiveInboxByFolderReq.h"
#include "webService/webCallers/GetReferReceiverContactReq.h"
#include "webService/webCallers/GetReservedSubjectTextReq.h"
#include "webService/webCallers/GetSentInboxByFolderReq.h"
#include "webService/webCallers/GetSentInboxByReferTypeReq.h"
#include "webService/webCallers/GetServerDateTimeReq.h"
#include "webService/webCallers/LetterRecord.h"
#include "webService/webCallers/ReminderEmployeePosition.h"
#include "webService/webCallers/RequestLetterBodyReq.h"
#include "webService/webCallers/SaveLetterReq.h"
#include "webService/webCallers/SendLetterReq.h"

using namespace soaptest;

namespace {

// A caller that can be handed a reply directly, as the base hands it one from the server.
template <class C>
class Fed : public C {
public:
    using C::C;
    // Reaches manageData() from outside, and so tests the parsing without a request, a cache or
    // events. An error thrown while parsing comes straight back to the test.
    void feed(const rt::Ref<rt::Array>& reply) { this->manageData(reply); }
    // Takes the reply as JSON text whose top level must be an array. Dates and byte arrays cannot
    // be written this way, so tests that need them use the overload above.
    void feed(const char* json) { feed(rt::JSON::parse(QString::fromUtf8(json)).template ref<rt::Array>()); }
};

// The values of one property of every element of a vector, joined by commas.
QString column(const rt::Ref<rt::Vector>& list, const QString& property) {
    // Turns each value into text first, so a property reads the same whether its model keeps it as
    // a number or as a string. An empty list gives an empty text.
    QStringList out;
    for (const rt::Value& item : list->items()) out << item.object()->get(property).toString();
    return out.join(QLatin1Char(','));
}

// Describes one caller that returns letters page by page, in a form that lets callers of different
// types be checked by the same loops.
struct PagedCase {
    // The operation's name, which is also how the caller refers to itself in the log lines checked
    // below.
    const char* caller;
    // The property of the page record that holds this operation's letters; it is put into the
    // canned replies.
    const char* resultName;
    // Hands back the results through references, because each caller type has its own itemCount
    // and data.
    std::function<void(const char* reply, unsigned& count, rt::Ref<rt::Vector>& data)> feed;
    // What each letter of the page must say about its origin; true for the two sent boxes.
    bool fromSentBox;
    // True for the two search operations, and expected on each letter they return.
    bool bySearch;
};

// Hides the caller type behind the common signature of PagedCase::feed.
template <class C>
std::function<void(const char*, unsigned&, rt::Ref<rt::Vector>&)> paged() {
    return [](const char* reply, unsigned& count, rt::Ref<rt::Vector>& data) {
        // A new caller for each reply, so nothing carries over between replies. The list outlives
        // the caller, as data holds its own reference; if parsing throws, count and data keep
        // their former values.
        auto c = rt::make<Fed<C>>();
        c->feed(reply);
        count = c->itemCount;
        data = c->data;
    };
}

}  // namespace

const std::vector<PagedCase>& letterListCallers() {
    // Built on the first call and shared by the tests that loop over it, so a new letter list
    // needs one row here to be covered by both.
    static const std::vector<PagedCase> table = {
        {"GetInboxByFolder", "GetInboxByFolderResult", paged<GetInboxByFolderReq>(), false, false},
        {"GetSentInboxByFolder", "GetSentInboxByFolderResult", paged<GetSentInboxByFolderReq>(), true, false},
        {"GetDraftInboxByFolder", "GetDraftInboxByFolderResult", paged<GetDraftInboxByFolderReq>(), false, false},
        {"GetInboxByReferType", "GetInboxByReferTypeResult", paged<GetInboxByReferTypeReq>(), false, false},
        {"GetSentInboxByReferType", "GetSentInboxByReferTypeResult", paged<GetSentInboxByReferTypeReq>(), true, false},
        {"GetArchiveInboxByFolder", "GetArchiveInboxByFolderResult", paged<GetArchiveInboxByFolderReq>(), false, false},
        {"GetPersonalArchiveInboxByFolder", "GetPersonalArchiveInboxByFolderResult", paged<GetPersonalArchiveInboxByFolderReq>(), false,
         false},
        {"AdvancedSearchInbox", "AdvancedSearchInboxResult", paged<AdvancedSearchInbox>(), false, true},
        {"AdvancedStringSearchInbox", "AdvancedStringSearchInboxResult", paged<AdvancedStringSearchInbox>(), false, true},
    };
    return table;
}

// Each caller gets the same replies under its own result name: a normal page, a page without
// letters, an unreadable total and a reply with no page record at all.
TEST(OperationReplies, PagedLettersGiveTheTotalAndThePageInOrderWithWhereTheyCameFrom) {
    for (const PagedCase& c : letterListCallers()) {
        SCOPED_TRACE(c.caller);
        // Another operation's result list beside it must not be taken for this one's.
        const QString reply = QStringLiteral(R"([{"itemCount":"12","OtherResult":[{"LetterCode":"x"}],"%1":[{"LetterCode":"b"},{"LetterCode":"a"}]}])")
                                  .arg(QLatin1String(c.resultName));
        unsigned count = 0;
        rt::Ref<rt::Vector> data;
        c.feed(reply.toUtf8().constData(), count, data);
        // The total comes as text and counts all letters of the box, so it is 12 although the page
        // holds two.
        EXPECT_EQ(count, 12u);
        // The lines below read through the list, so a missing one ends the test here.
        ASSERT_TRUE(data);
        EXPECT_EQ(data->className(), QStringLiteral("rt.vec::Vector.<webService.types::InboxModel>"));
        // The letters come in an order that sorting would change, and "x" from the neighbouring
        // list must not appear.
        EXPECT_EQ(column(data, QStringLiteral("LetterCode")), QStringLiteral("b,a"));
        for (const rt::Value& v : data->items()) {
            // The origin is not part of the reply; the caller has to mark the letters itself while
            // it parses them.
            EXPECT_EQ(v.as<InboxModel>()->isLoadedFromSentBox, c.fromSentBox);
            EXPECT_EQ(v.as<InboxModel>()->isLoadedBySearch, c.bySearch);
        }

        // A page past the end: the total still counts, the list is empty; no count reads 0.
        c.feed(R"([{"itemCount":"12"}])", count, data);
        EXPECT_EQ(count, 12u);
        // The list is replaced by an empty one and not left null, so a reader can ask for its
        // length without a check.
        EXPECT_EQ(data->length(), 0);
        // A total that is not a number counts as 0 and does not fail the request.
        c.feed(R"([{"itemCount":"many"}])", count, data);
        EXPECT_EQ(count, 0u);
        // A reply without a page record is a failure of the request, not an empty box.
        EXPECT_THROW(c.feed("[]", count, data), rt::Error);
    }
}

// Five records with lists at the second and fourth place: the three letters around them must
// survive in order, and the log must say which places were skipped.
TEST(OperationReplies, ARecordThatIsItselfAListIsLeftOutOfTheLetterPageAndNamedInTheLog) {
    for (const PagedCase& c : letterListCallers()) {
        SCOPED_TRACE(c.caller);
        // Created anew for each caller, so the count of messages below covers this caller alone.
        LogCapture log;
        const QString reply =
            QStringLiteral(R"([{"itemCount":"5","%1":[{"LetterCode":"a"},[{"LetterCode":"x"}],{"LetterCode":"b"},[],{"LetterCode":"c"}]}])")
                .arg(QLatin1String(c.resultName));
        unsigned count = 0;
        rt::Ref<rt::Vector> data;
        c.feed(reply.toUtf8().constData(), count, data);
        // The total remains the server's number and is not lowered by the records left out.
        EXPECT_EQ(count, 5u);
        ASSERT_TRUE(data);
        EXPECT_EQ(column(data, QStringLiteral("LetterCode")), QStringLiteral("a,b,c"));
        for (const rt::Value& v : data->items()) {
            // The letters after a skipped record must still be marked with their origin.
            EXPECT_EQ(v.as<InboxModel>()->isLoadedFromSentBox, c.fromSentBox);
            EXPECT_EQ(v.as<InboxModel>()->isLoadedBySearch, c.bySearch);
        }
        const QString name = QString::fromLatin1(c.caller);
        // Places are counted from 1 and in the reply, not among the letters kept: the list behind
        // "a" is record 2, and the empty list behind "b" is record 4.
        EXPECT_TRUE(log.contains(name + QStringLiteral(": record 2 of the page is not a letter")));
        EXPECT_TRUE(log.contains(name + QStringLiteral(": record 4 of the page is not a letter")));
        // No other record may be reported. This is counted before the next reply is fed, which
        // would add a message of its own.
        EXPECT_EQ(log.count(QStringLiteral("is not a letter")), 2);

        // A page of nothing but such records is an empty page, not a failure.
        const QByteArray onlyLists = QStringLiteral(R"([{"itemCount":"1","%1":[[1,2]]}])").arg(QLatin1String(c.resultName)).toUtf8();
        // The list inside holds numbers; what matters is that the record is a list, not what is in
        // it.
        c.feed(onlyLists.constData(), count, data);
        EXPECT_EQ(data->length(), 0);
    }
}

// A second reply to the same caller must replace both the total and the list, with nothing added
// to the earlier page.
TEST(OperationReplies, LoadingAListAgainKeepsOnlyTheSecondReply) {
    auto box = rt::make<Fed<GetInboxByFolderReq>>();
    // The total comes as a number here and as text in the tests above; both forms have to be
    // accepted.
    box->feed(R"([{"itemCount":3,"GetInboxByFolderResult":[{"LetterCode":"a"},{"LetterCode":"b"}]}])");
    // Holds on to the first page as a view would, to see that the second reply builds a new list
    // and does not empty this one.
    auto first = box->data;
    box->feed(R"([{"itemCount":1,"GetInboxByFolderResult":[{"LetterCode":"c"}]}])");
    EXPECT_EQ(box->itemCount, 1u);
    EXPECT_EQ(column(box->data, QStringLiteral("LetterCode")), QStringLiteral("c"));
    EXPECT_EQ(first->length(), 2);  // the page handed out before is not changed under its reader
}

namespace {

// Describes one caller whose reply is simply an array of records, without a total around it.
struct ListCase {
    const char* caller;
    // The element type the resulting vector must declare, without its namespace.
    const char* model;
    const char* property;  // one property of the model, to see the order
    std::function<rt::Ref<rt::Vector>(const char* reply)> feed;
};

// Hides the caller type behind the signature of ListCase::feed, as paged() does for letter pages.
template <class C>
std::function<rt::Ref<rt::Vector>(const char*)> list(std::function<rt::Ref<C>()> make = [] { return rt::make<C>(); }) {
    return [make](const char* reply) {
        auto c = rt::make<Fed<C>>();
        c->feed(reply);
        // The returned reference keeps the list alive after the caller is gone.
        return c->data;
    };
}

}  // namespace

// Feeds each caller two records and an unknown field, then an empty reply. It checks the element
// type, the order and that both replies give a list.
TEST(OperationReplies, ListsParseEveryElementIntoTheirModelInReplyOrder) {
    const ListCase table[] = {
        {"GetAnnouncement", "AnnouncementModel", "Brief", list<GetAnnouncement>()},
        {"ReminderEmployeePosition", "NotifyReceiverModel", "Code", list<ReminderEmployeePosition>()},
        {"GetArchiveListReq", "ArchiveModel", "Description", list<GetArchiveListReq>()},
        {"GetPersonalArchive", "ArchiveModel", "Description", list<GetPersonalArchive>()},
        {"GetEmployeePositionFastArchive", "FastCommandModel", "Id", list<GetEmployeePositionFastArchive>()},
        {"GetEmployeePositionFastSignature", "FastSignatureModel", "EmployeePositionFastSignatureId",
         list<GetEmployeePositionFastSignature>()},
        {"GetEmployeePositionFastRefers", "FastCommandModel", "Id", list<GetEmployeePositionFastRefers>()},
        {"GeLetterReferReplyReceiver", "LetterReceiverModel", "ContactName", list<GeLetterReferReplyReceiver>()},
        {"GetReferReceiverContactReq", "LetterPersonModel", "ContactName", list<GetReferReceiverContactReq>()},
        {"GetLetterReceiverContactReq", "LetterPersonModel", "ContactName", list<GetLetterReceiverContactReq>()},
        {"GetEmployeePositionReservedReferTextReq", "ReservedReferTextModel", "Text", list<GetEmployeePositionReservedReferTextReq>()},
        {"GetLetterTemplateReq", "LetterTemplateModel", "Name", list<GetLetterTemplateReq>()},
        {"GetLetterFolderReq", "LetterFolderModel", "Name", list<GetLetterFolderReq>()},
        {"GetEmployeePositionSignatureReq", "EmployeePositionSignatureModel", "Name", list<GetEmployeePositionSignatureReq>()},
        {"GetAllSecretariatToSecretariatFormatReq", "SecretariatToSecretariatFormatModel", "Name",
         list<GetAllSecretariatToSecretariatFormatReq>()},
        {"GetConfidentialTypeListReq", "GetConfidentialTypeList", "Name", list<GetConfidentialTypeListReq>()},
        {"GetReservedSubjectTextReq", "ReservedSubjectModel", "Text", list<GetReservedSubjectTextReq>()},
        {"GetLetterSenderContactReq", "LetterPersonModel", "ContactName", list<GetLetterSenderContactReq>()},
        {"GetLetterAttach", "LetterAttachmentModel", "EmployeePositionNameCreator", list<GetLetterAttach>()},
    };
    for (const ListCase& c : table) {
        SCOPED_TRACE(c.caller);
        // The values are digits in text form, so they suit properties that hold numbers as well as
        // those that hold text; either way they read back as 22 and 11.
        const QString reply = QStringLiteral(R"([{"%1":"22","Unknown":1},{"%1":"11"}])").arg(QLatin1String(c.property));
        auto data = c.feed(reply.toUtf8().constData());
        ASSERT_TRUE(data);
        EXPECT_EQ(data->className(), QStringLiteral("rt.vec::Vector.<webService.types::%1>").arg(QLatin1String(c.model)));
        // The larger value comes first, so a list sorted upwards would be noticed.
        EXPECT_EQ(column(data, QLatin1String(c.property)), QStringLiteral("22,11"));
        // A field that the model does not declare must be dropped instead of being attached to the
        // object.
        EXPECT_FALSE(data->at(0).object()->hasOwnProperty(QStringLiteral("Unknown")));
        // No records means an empty list, never null, so pages can show the result without a
        // separate check.
        auto empty = c.feed("[]");
        ASSERT_TRUE(empty);
        EXPECT_EQ(empty->length(), 0);
    }
}

TEST(OperationReplies, ReceiverPickersHoldAnEmptyListBeforeTheirFirstSearchAndAfterAnEmptyOne) {
    auto refer = rt::make<Fed<GetReferReceiverContactReq>>();
    // Read before any reply was fed, so the list must come from the caller's construction.
    ASSERT_TRUE(refer->data);
    EXPECT_EQ(refer->data->length(), 0);
    refer->feed(R"([{"ContactName":"a"}])");
    // The earlier result has to go: a search that finds nobody must not leave "a" on display.
    refer->feed("[]");
    ASSERT_TRUE(refer->data);
    EXPECT_EQ(refer->data->length(), 0);
}

// For replies that carry a single value, each caller has its own answer to a missing one:
// GetInboxModel gives a default letter, RequestLetterBodyReq a null string and
// GetLetterBodyRequestStatusReq no object at all. Code that reads these results depends on the
// difference.
TEST(OperationReplies, SingleRecordsAndTheirFallbacks) {
    auto row = rt::make<Fed<GetInboxModel>>();
    row->feed(R"([{"LetterCode":"L7"}])");
    ASSERT_TRUE(row->data);
    EXPECT_EQ(row->data->LetterCode, QStringLiteral("L7"));
    row->feed("[]");
    ASSERT_TRUE(row->data);  // a letter with its default values, never null
    // Compared with a newly made model, so the "L7" of the previous reply must be gone too.
    EXPECT_EQ(row->data->LetterCode, rt::make<InboxModel>()->LetterCode);

    auto body = rt::make<Fed<RequestLetterBodyReq>>();
    body->feed(R"(["job-42"])");
    // The reply's first element is the result itself, a plain text and not a record with fields.
    EXPECT_EQ(body->data, QStringLiteral("job-42"));
    body->feed("[null]");
    // A null in the reply becomes a null string, which differs from a text that spells "null".
    EXPECT_TRUE(body->data.isNull());

    auto status = rt::make<Fed<GetLetterBodyRequestStatusReq>>();
    status->feed(R"([{"Percent":40,"CanDownload":false,"Url":""}])");
    ASSERT_TRUE(status->data);
    EXPECT_EQ(status->data->Percent, 40);
    EXPECT_FALSE(status->data->CanDownload);
    status->feed("[]");
    // An empty reply clears the status of the reply before it, so data has to be tested before it
    // is read.
    EXPECT_FALSE(status->data);

    auto tips = rt::make<Fed<GetDayTips>>();
    // Parsed here instead of inside feed(), so that the reply can be compared with the result by
    // pointer afterwards.
    auto reply = rt::JSON::parse(QStringLiteral(R"(["نکته یک",{"Title":"دو"}])")).ref<rt::Array>();
    tips->feed(reply);
    // Tips may be texts or records mixed together; both are passed on as they came, without a
    // model.
    EXPECT_EQ(show(rt::Value(tips->data)), QStringLiteral(R"(["نکته یک",{Title:"دو"}])"));
    // The result is an array of its own with the same contents, so changing one list does not
    // change the other.
    EXPECT_NE(tips->data.get(), reply.get());
}

TEST(OperationReplies, TheServerClockIsTheDeviceTimeUntilTheServerAnswersWithADate) {
    // Read before construction, because the caller takes the device time as its first value at
    // that moment.
    const double constructed = rt::Date::nowTime();
    auto clock = rt::make<Fed<GetServerDateTimeReq>>();
    ASSERT_TRUE(clock->data);
    EXPECT_NEAR(clock->data->time(), constructed, 1000);
    // Given as an array with a real date, since the JSON overload would deliver a text or a number
    // in its place.
    clock->feed(rt::Array::of({rt::Value(rt::Date::fromTime(86400000))}));
    EXPECT_EQ(clock->data->time(), 86400000);
    // A text is refused even where a date is expected in its position, which makes the request
    // fail.
    EXPECT_THROW(clock->feed(R"(["yesterday"])"), rt::Error);
    // The refusal must come before data is touched, so the last good date stays available.
    EXPECT_EQ(clock->data->time(), 86400000);
}

// The referral history arrives as a page with a total, like the letter boxes, and pageData() turns
// the current list into links. It must work before the first reply, after a filled one and after
// an empty one.
TEST(OperationReplies, TheReferralHistoryPagesAndBecomesAPageOfLinks) {
    auto history = rt::make<Fed<GetLetterReferReq>>();
    // No reply has been fed yet, so this relies on pageData() coping with the state left by
    // construction.
    EXPECT_EQ(history->pageData()->links1->length(), 0);
    history->feed(R"([{"itemCount":"7","GetLetterReferResult":[{"ContactNameReceiver":"b"},{"ContactNameReceiver":"a"}]}])");
    EXPECT_EQ(history->itemCount, 7u);
    EXPECT_EQ(column(history->data, QStringLiteral("ContactNameReceiver")), QStringLiteral("b,a"));
    auto page = history->pageData();
    // Asserted, because the loop below reads both links by index.
    ASSERT_EQ(page->links1->length(), 2);
    // Each link must carry the very referral object from data, at the same place, so that a chosen
    // link leads back to its record.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(page->links1->at(i).as<LinkData>()->dynamicData.object(), history->data->at(i).object());
    history->feed(R"([{"itemCount":0,"GetLetterReferResult":[]}])");
    // The page is built from the current list on each call; the two earlier links must not remain.
    EXPECT_EQ(history->pageData()->links1->length(), 0);
    // Without a page record there is no total to read, so this fails where an empty page did not.
    EXPECT_THROW(history->feed("[]"), rt::Error);
}

namespace {

// A letter with each list filled except Attachments, which is absent on purpose to see what a
// missing list becomes. Receiver has two entries to show the order.
const char* kLetterRecord = R"([{
  "Letter": {"LetterDraftTypeKind": "Draft", "LetterTemplateId": 3, "Subject": "درخواست"},
  "Receiver": [{"ContactName": "اول"}, {"ContactName": "دوم"}],
  "FirstReceiver": [{"ContactName": "اول"}],
  "Bodies": [{"FileName": "body.html"}],
  "Relations": [{"RelationTypeKindName": "پیرو"}]
}])";

}  // namespace

// Loading, saving and sending all answer with the whole letter, so the same reply must give the
// same model through each of them.
TEST(OperationReplies, TheLetterRecordIsAssembledAlikeByLoadSaveAndSend) {
    auto load = rt::make<Fed<GetLetterDetailReq>>();
    auto save = rt::make<Fed<SaveLetterReq>>();
    auto send = rt::make<Fed<SendLetterReq>>();
    load->feed(kLetterRecord);
    save->feed(kLetterRecord);
    send->feed(kLetterRecord);
    // The checks run on all three results, so one that was assembled differently fails here by
    // itself.
    for (const rt::Ref<LetterDetailModel>& letter : {load->data, save->data, send->data}) {
        ASSERT_TRUE(letter);
        EXPECT_EQ(letter->Letter->LetterDraftTypeKind.toString(), QStringLiteral("Draft"));
        EXPECT_EQ(letter->Letter->LetterTemplateId.toNumber(), 3);
        // Missing attachments are an empty list; the others in reply order, in their models.
        ASSERT_TRUE(letter->Attachments);
        EXPECT_EQ(letter->Attachments->length(), 0);
        EXPECT_EQ(letter->Receiver->className(), QStringLiteral("rt.vec::Vector.<webService.types::LetterReceiverModel>"));
        EXPECT_EQ(column(letter->Receiver, QStringLiteral("ContactName")), QStringLiteral("اول,دوم"));
        EXPECT_EQ(column(letter->FirstReceiver, QStringLiteral("ContactName")), QStringLiteral("اول"));
        EXPECT_EQ(column(letter->Bodies, QStringLiteral("FileName")), QStringLiteral("body.html"));
        EXPECT_EQ(column(letter->Relations, QStringLiteral("RelationTypeKindName")), QStringLiteral("پیرو"));
    }
    // Compares the loaded and the sent letter in full as plain copies, which also covers fields
    // not named in the loop.
    EXPECT_EQ(show(Obj::createReadAbleObject(rt::Value(load->data))), show(Obj::createReadAbleObject(rt::Value(send->data))));

    // A reply that holds no letter fails the request rather than completing with nothing.
    EXPECT_THROW(load->feed("[]"), rt::Error);
    // Here the first element exists but is a list and not a letter record, which has to be refused
    // as well.
    EXPECT_THROW(load->feed("[[1]]"), rt::Error);
}

// Tests the preparation for sending by itself, without a caller: the copy must be plain at each
// level, separate from the model, and differ from it in nothing but a negative template id.
TEST(OperationReplies, ALetterGoesOutAsAPlainCopyWithoutANegativeTemplateAndIsLeftAsItWas) {
    auto letter = rt::make<Fed<GetLetterDetailReq>>();
    letter->feed(kLetterRecord);
    auto model = letter->data;

    // The record was loaded with template 3, so the negative value is set by hand.
    model->Letter->LetterTemplateId = rt::Value(-1);
    const rt::Value sent = LetterRecord::forSending(*model);
    EXPECT_TRUE(sent[QStringLiteral("Letter")][QStringLiteral("LetterTemplateId")].isNull());
    // The replacement by null took place in the copy; the model still holds -1.
    EXPECT_EQ(model->Letter->LetterTemplateId.toNumber(), -1);
    EXPECT_EQ(sent.object()->className(), QStringLiteral("Object"));
    EXPECT_EQ(sent[QStringLiteral("Letter")].object()->className(), QStringLiteral("Object"));
    // Lists go as plain arrays of plain objects.
    auto receivers = sent[QStringLiteral("Receiver")];
    ASSERT_TRUE(receivers.as<rt::Array>());
    // Being an array is not enough; the typed vector of the model must not have been handed on.
    EXPECT_FALSE(receivers.as<rt::Vector>());
    EXPECT_EQ(receivers.as<rt::Array>()->length(), 2);
    EXPECT_EQ(receivers.as<rt::Array>()->at(1).object()->className(), QStringLiteral("Object"));
    EXPECT_EQ(receivers.as<rt::Array>()->at(1)[QStringLiteral("ContactName")].toString(),
              QStringLiteral("دوم"));
    // Changing the copy leaves the model alone.
    receivers.as<rt::Array>()->at(0).object()->set(QStringLiteral("ContactName"), rt::Value(QStringLiteral("changed")));
    // Shows that the copy goes down to the single receivers: a shared object would now read
    // "changed" here as well.
    EXPECT_EQ(model->Receiver->at(0)[QStringLiteral("ContactName")].toString(), QStringLiteral("اول"));

    // Values that must pass unchanged: zero is not negative, null stays null, and a text that is
    // no number is not mistaken for a negative one. The inner quotes keep the text "abc" apart
    // from a bare word.
    for (const auto& [id, expected] : {std::pair{rt::Value(0), "0"}, std::pair{rt::Value(5), "5"}, std::pair{rt::Value::null(), "null"},
                                       std::pair{rt::Value(QStringLiteral("abc")), "\"abc\""}}) {
        // The same model is used again for each value, which works because forSending() makes a
        // new copy on each call.
        model->Letter->LetterTemplateId = id;
        EXPECT_EQ(show(LetterRecord::forSending(*model)[QStringLiteral("Letter")][QStringLiteral("LetterTemplateId")]),
                  QLatin1String(expected));
    }
}

// The bytes are taken over into an array of their own with its position at the start, so a reader
// gets the whole content wherever the reply's array was left.
TEST(OperationReplies, ATemplateFileIsItsContentBytesReadFromTheStart) {
    auto file = rt::make<Fed<GetLetterTemplateFileReq>>();
    auto content = rt::make<rt::ByteArray>();
    // A zero byte and 0xff are included, so content cut at a zero or treated as text would be
    // noticed.
    for (int b : {0x25, 0x50, 0x44, 0x46, 0x00, 0xff}) content->writeByte(b);  // position left at the end
    auto record = rt::Object::create();
    record->set(QStringLiteral("Content"), rt::Value(content));
    // The array overload is needed because the content is a byte array, which JSON text cannot
    // carry.
    file->feed(rt::Array::of({rt::Value(record)}));
    ASSERT_TRUE(file->data);
    EXPECT_EQ(show(rt::Value(file->data)), QStringLiteral("bytes(25504446" "00ff)"));
    EXPECT_EQ(file->data->position(), 0u);
    // The source stays at position 6, after its six bytes, so the rewind was done on the copy and
    // not on the reply.
    EXPECT_EQ(content->position(), 6u);

    // A record without content gives an empty byte array and not null, and the six bytes of the
    // earlier file must be gone.
    file->feed(R"([{"Name":"no file"}])");
    ASSERT_TRUE(file->data);
    EXPECT_EQ(file->data->length(), 0u);
}
