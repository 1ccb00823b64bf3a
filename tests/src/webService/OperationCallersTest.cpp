// What each operation caller puts on the wire and how it keeps replies, checked without a
// server: a server that refuses every connection stands in, so nothing is answered.
#include <gtest/gtest.h>

#include <functional>

#include "Tolvar/Obj.h"
#include "dataManager/SavedDatas2.h"
#include "runtime/time/Clock.h"
#include "src/support/SoapTestSupport.h"
#include "webService/WebEvent.h"
#include "webService/WebServiceSaver.h"
#include "webService/myWebService.h"
#include "webService/types/AdvancedSearchModel.h"
#include "webService/types/FileModel.h"
#include "webService/types/LetterReceiverModel.h"
#include "webService/webCallers/AddLetterAttach.h"
#include "webService/webCallers/AddLetterResponseReq.h"
#include "webService/webCallers/AddReminder.h"
#include "webService/webCallers/AdvancedSearchInbox.h"
#include "webService/webCallers/AdvancedStringSearchInbox.h"
#include "webService/webCallers/ArchiveLetterReferReq.h"
#include "webService/webCallers/ChangeReminderFireDateTime.h"
#include "webService/webCallers/ChangeReminderStatus.h"
#include "webService/webCallers/DeleteLetterReferReq.h"
#include "webService/webCallers/DeleteReminder.h"
#include "webService/webCallers/EmployeePositionFastArchive.h"
#include "webService/webCallers/EmployeePositionFastSignatures.h"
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
#include "webService/webCallers/PersonalArchiveLetterRefer.h"
#include "webService/webCallers/ReminderEmployeePosition.h"
#include "webService/webCallers/RemoveLetterAttach.h"
#include "webService/webCallers/RequestLetterBodyReq.h"
#include "webService/webCallers/SaveLetterReq.h"
#include "webService/webCallers/SendEmployeePositionFastRefers.h"
#include "webService/webCallers/SendLetterReferAsFax.h"
#include "webService/webCallers/SendLetterReferReq.h"
#include "webService/webCallers/SendLetterReq.h"
#include "webService/webCallers/SetLetterReferFlag.h"
#include "webService/webCallers/SetReadFlagReq.h"

using namespace soaptest;

namespace {

// Milliseconds, the unit in which rt::Date times and rt::Clock::advance() are counted here; an age
// limit of 5 minutes becomes 300000.
constexpr double kMinute = 60000;

// Decodes as UTF-8 so that a literal holding Persian text would reach the value unchanged.
rt::Value text(const char* s) { return rt::Value(QString::fromUtf8(s)); }

// Builds a typed Vector rather than an Array on purpose: the referral test passes one in and then
// checks that a plain array went out in its place.
rt::Ref<rt::Vector> texts(std::initializer_list<const char*> items) {
    auto v = rt::make<rt::Vector>(QStringLiteral("String"));
    for (const char* s : items) v->push(text(s));
    return v;
}

// Gives each test the same known settings, which is why expected argument lists below start with
// "T" and "P". The settings live in myWebService itself, not in the callers, so they have to be in
// place before a caller is loaded.
class OperationCallers : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixture's members are constructed before SetUp() runs, so the address can already be
        // asked for here.
        myWebService::resetConnectin(nowhere.address());
        // keyOfLastRequest() relies on this exact ticket when it computes the digest, so the two
        // literals must change together.
        myWebService::setTicket(QStringLiteral("T"));
        myWebService::setEmployeePositionId(QStringLiteral("P"));
        myWebService::setUserName(QStringLiteral("u"));
        WebServiceSaver::changeGlobalIndex1();
        WebServiceSaver::changeGlobalIndex2();
    }
    // The ticket is shared by the whole process, so it is cleared here to keep "T" from leaking
    // into tests outside this fixture.
    void TearDown() override { myWebService::setTicket(QString()); }

    // The key under which the caller's last request is cached: the ticket is kept as its digest.
    static rt::Ref<rt::Array> keyOfLastRequest(const WebServiceCaller& caller) {
        // Works on a new array, so the swap of the first element leaves the caller's own arguments
        // alone. The caller must have been loaded already, and with the ticket in front:
        // ["T","P","L1"] becomes [digest of "T","P","L1"]. A caller without arguments, such as
        // GetServerDateTimeReq, does not fit this helper.
        auto key = rt::make<rt::Array>(caller.myParam->items());
        key->setAt(0, rt::Value(WebServiceSaver::ticketDigest(QStringLiteral("T"))));
        return key;
    }

    // Held as a member so that the address given to myWebService stays valid for as long as the
    // test body runs.
    RefusingServer nowhere;
};

// One row of expectations for a caller: how to build and load it, what it must send, and which
// cache settings it must have afterwards.
struct Request {
    // The class name without its namespace; the loop puts "webService.webCallers::" in front
    // before comparing.
    const char* caller;
    // A factory instead of a ready caller, because the age limit is measured from construction,
    // which therefore has to happen inside the loop, after the time has been read.
    std::function<rt::Ref<WebServiceCaller>()> loaded;  // constructed with its defaults, then loaded
    // Often differs from the class name: GetInboxByFolderReq calls GetInboxByFolder, while
    // GetInboxModel keeps its name.
    const char* operation;
    // Strings appear in quotes and numbers without, so 4 and "4" are told apart; a date appears as
    // @ followed by its milliseconds, and a nested list in its own brackets.
    const char* sent;      // the arguments as show() writes them
    bool offlineDataIsOK;
    // Whether the caller prefers a stored reply to asking the server, as opposed to merely
    // accepting one when the server cannot be reached.
    bool justLoadOffline;
    double ageMinutes;     // how far before construction the oldest cached reply may be; -1: no limit
};

// Packs a caller type and its load() arguments into a function that can be run later. Passing
// fewer arguments than load() accepts leaves the rest to its defaults, and many rows do so to pin
// those defaults down: loading<GetDayTips>() must send 10 as its third argument.
template <class C, class... A>
std::function<rt::Ref<WebServiceCaller>()> loading(A... args) {
    // Captures by value, since the arguments of this call are gone by the time the row is run; a
    // captured Ref also keeps its object alive until then.
    return [=] {
        // A new caller on each run, so its cache settings are the ones its constructor chose and
        // not leftovers from an earlier use.
        auto c = rt::make<C>();
        c->load(args...);
        return rt::Ref<WebServiceCaller>(c);
    };
}

}  // namespace

// Runs each row the same way: build and load the caller, then compare its class, operation,
// arguments and cache settings. Arguments are compared as one text, so a swapped, missing or extra
// argument and a changed default all show up. When load() gains a parameter, the row's expected
// text has to grow with it.
TEST_F(OperationCallers, EachSendsItsOperationWithItsArgumentsInOrderAndKeepsItsCacheSettings) {
    // A fixed moment, so that the reminder's date can be written into the expected text as
    // @1700000000000.
    auto when = rt::Date::fromTime(1700000000000);
    // AddReminder takes the receivers first but sends them last, as a nested list after the date,
    // so the order of load() must not be mistaken for the order on the wire.
    auto receivers = rt::Array::of({text("c1"), text("c2")});
    // The fast commands send this list nested behind their number, as in 2,["L1","L2"]. Callers
    // that take a single letter code, such as DeleteLetterReferReq, wrap it into a list of one
    // themselves.
    auto codes = rt::Array::of({text("L1"), text("L2")});
    const Request table[] = {
        // workbench, reminders and search
        {"GetDayTips", loading<GetDayTips>(), "GetDayTips", R"(["T","P",10])", true, false, -1},
        {"GetAnnouncement", loading<GetAnnouncement>(), "GetAnnouncement", R"(["T","P"])", true, false, -1},
        {"GetServerDateTimeReq", loading<GetServerDateTimeReq>(), "GetServerDateTime", "[]", true, false, -1},
        {"AddReminder", loading<AddReminder>(receivers, QStringLiteral("L1"), QStringLiteral("call back"), when), "AddReminder",
         R"(["T","P","L1","call back",@1700000000000,["c1","c2"]])", false, false, -1},
        {"ChangeReminderFireDateTime", loading<ChangeReminderFireDateTime>(rt::Value(4), rt::Value(24)), "ChangeReminderFireDateTime",
         R"(["T","P",4,24])", false, false, -1},
        {"ChangeReminderStatus", loading<ChangeReminderStatus>(rt::Value(4), true), "ChangeReminderStatus", R"(["T","P",4,true])", true,
         false, -1},
        {"DeleteReminder", loading<DeleteReminder>(text("4")), "DeleteReminder", R"(["T","P","4"])", false, false, -1},
        {"ReminderEmployeePosition", loading<ReminderEmployeePosition>(), "ReminderEmployeePosition", R"(["T","P",""])", true, false, -1},
        {"AdvancedStringSearchInbox", loading<AdvancedStringSearchInbox>(2u, 20u, QStringLiteral("قرارداد")),
         "AdvancedStringSearchInbox", R"(["T","P",2,20,"قرارداد"])", false, false, -1},
        // letter boxes and reading
        {"GetInboxByFolderReq", loading<GetInboxByFolderReq>(rt::Value(3), rt::Value(1), rt::Value(10)), "GetInboxByFolder",
         R"(["T","P",3,1,10,null,null])", true, false, -1},
        {"GetSentInboxByFolderReq", loading<GetSentInboxByFolderReq>(rt::Value(3), rt::Value(0), rt::Value(10)), "GetSentInboxByFolder",
         R"(["T","P",3,0,10,null,null])", true, false, -1},
        {"GetDraftInboxByFolderReq", loading<GetDraftInboxByFolderReq>(rt::Value(3), rt::Value(0), rt::Value(10)), "GetDraftInboxByFolder",
         R"(["T","P",3,0,10,null,null])", true, false, -1},
        {"GetInboxByReferTypeReq", loading<GetInboxByReferTypeReq>(text("Action"), rt::Value(0), rt::Value(10)), "GetInboxByReferType",
         R"(["T","P","Action",0,10])", true, false, -1},
        {"GetSentInboxByReferTypeReq", loading<GetSentInboxByReferTypeReq>(text("Action")), "GetSentInboxByReferType",
         R"(["T","P","Action",0,0])", true, false, -1},
        {"GetArchiveInboxByFolderReq", loading<GetArchiveInboxByFolderReq>(rt::Value(9)), "GetArchiveInboxByFolder",
         R"(["T","P",9,0,0,null,null])", true, false, -1},
        {"GetPersonalArchiveInboxByFolderReq", loading<GetPersonalArchiveInboxByFolderReq>(rt::Value(9)),
         "GetPersonalArchiveInboxByFolder", R"(["T","P",9,0,0,null,null])", true, false, -1},
        {"SetLetterReferFlag", loading<SetLetterReferFlag>(QStringLiteral("L1")), "SetLetterReferFlag", R"(["T","P","L1",true])", false,
         false, -1},
        {"GetInboxModel", loading<GetInboxModel>(QStringLiteral("L1")), "GetInboxModel", R"(["T","P","L1"])", true, false, -1},
        {"SetReadFlagReq", loading<SetReadFlagReq>(QStringLiteral("L1")), "SetReadFlag", R"(["T","P","L1"])", false, false, -1},
        {"GetLetterReferReq", loading<GetLetterReferReq>(QStringLiteral("L1")), "GetLetterRefer", R"(["T","P","L1",0,5])", true, false, -1},
        {"RequestLetterBodyReq", loading<RequestLetterBodyReq>(QStringLiteral("L1")), "RequestLetterBody", R"(["T","P","L1"])", false,
         false, -1},
        {"GetLetterBodyRequestStatusReq", loading<GetLetterBodyRequestStatusReq>(), "GetLetterBodyRequestStatus", R"(["T","P",""])",
         true, false, -1},
        {"AddLetterResponseReq", loading<AddLetterResponseReq>(QStringLiteral("L1"), QStringLiteral("یادداشت")), "AddLetterResponse",
         R"(["T","P","L1","یادداشت"])", false, false, -1},
        {"SendLetterReferAsFax", loading<SendLetterReferAsFax>(QStringLiteral("L1"), true, QStringLiteral("021-1,021-2")),
         "SendLetterReferAsFax", R"(["T","P","L1",true,"021-1,021-2"])", false, false, -1},
        // letter actions and referral
        {"DeleteLetterReferReq", loading<DeleteLetterReferReq>(text("0"), QStringLiteral("L1")), "DeleteLetterRefer",
         R"(["T","P","0",["L1"]])", false, false, -1},
        {"GetArchiveListReq", loading<GetArchiveListReq>(), "GetArchiveList", R"(["T","P",true])", true, false, -1},
        {"ArchiveLetterReferReq", loading<ArchiveLetterReferReq>(7u, QStringLiteral("L1"), true), "ArchiveLetterRefer",
         R"(["T","P",7,["L1"],true])", true, false, -1},
        {"GetPersonalArchive", loading<GetPersonalArchive>(), "GetPersonalArchive", R"(["T","P"])", true, false, -1},
        {"PersonalArchiveLetterRefer", loading<PersonalArchiveLetterRefer>(8u, QStringLiteral("L1"), false),
         "PersonalArchiveLetterRefer", R"(["T","P",8,["L1"],false])", true, false, -1},
        {"GetEmployeePositionFastArchive", loading<GetEmployeePositionFastArchive>(), "GetEmployeePositionFastArchive",
         R"(["T","P","None",true,true])", true, true, 5},
        {"EmployeePositionFastArchive", loading<EmployeePositionFastArchive>(2, codes), "EmployeePositionFastArchive",
         R"(["T","P",2,["L1","L2"]])", false, false, -1},
        {"GetEmployeePositionFastSignature", loading<GetEmployeePositionFastSignature>(), "GetEmployeePositionFastSignature",
         R"(["T","P"])", true, true, 5},
        {"EmployeePositionFastSignatures", loading<EmployeePositionFastSignatures>(3, codes), "EmployeePositionFastSignatures",
         R"(["T","P",3,["L1","L2"]])", false, false, -1},
        {"GeLetterReferReplyReceiver", loading<GeLetterReferReplyReceiver>(QStringLiteral("L1"), true), "GeLetterReferReplyReceiver",
         R"(["T","P","L1",true])", true, false, -1},
        {"GetReferReceiverContactReq", loading<GetReferReceiverContactReq>(), "GetReferReceiverContact", R"(["T","P",""])", false, false,
         10},
        {"GetLetterReceiverContactReq", loading<GetLetterReceiverContactReq>(QStringLiteral("رضا")), "GetLetterReceiverContact",
         R"(["T","P","رضا"])", true, true, 10},
        {"GetEmployeePositionReservedReferTextReq", loading<GetEmployeePositionReservedReferTextReq>(),
         "GetEmployeePositionReservedReferText", R"(["T","P"])", true, false, -1},
        {"GetEmployeePositionFastRefers", loading<GetEmployeePositionFastRefers>(), "GetEmployeePositionFastRefers", R"(["T","P"])", true,
         false, 5},
        {"SendEmployeePositionFastRefers", loading<SendEmployeePositionFastRefers>(5, codes), "SendEmployeePositionFastRefers",
         R"(["T","P",5,["L1","L2"]])", false, false, -1},
        // composer and attachments
        {"GetLetterDetailReq", loading<GetLetterDetailReq>(QStringLiteral("L1")), "GetLetterDetail", R"(["T","P","L1"])", true, false, -1},
        {"GetLetterTemplateReq", loading<GetLetterTemplateReq>(), "GetLetterTemplate", R"(["T","P",""])", true, false, -1},
        {"GetLetterTemplateFileReq", loading<GetLetterTemplateFileReq>(rt::Value(12)), "GetLetterTemplateFile", R"(["T","P",12])", false,
         false, -1},
        {"GetLetterFolderReq", loading<GetLetterFolderReq>(), "GetLetterFolder", R"(["T","P",""])", true, true, 10},
        {"GetEmployeePositionSignatureReq", loading<GetEmployeePositionSignatureReq>(), "GetEmployeePositionSignature",
         R"(["T","P",""])", true, true, 10},
        {"GetAllSecretariatToSecretariatFormatReq", loading<GetAllSecretariatToSecretariatFormatReq>(QStringLiteral("x")),
         "GetAllSecretariatToSecretariatFormat", R"(["T","P","x"])", true, true, 10},
        {"GetConfidentialTypeListReq", loading<GetConfidentialTypeListReq>(), "GetConfidentialTypeList", R"(["T","P"])", true, true, 10},
        {"GetReservedSubjectTextReq", loading<GetReservedSubjectTextReq>(), "GetReservedSubjectText", R"(["T","P"])", true, false, -1},
        {"GetLetterSenderContactReq", loading<GetLetterSenderContactReq>(), "GetLetterSenderContact", R"(["T","P",""])", true, true, 10},
        {"GetLetterAttach", loading<GetLetterAttach>(QStringLiteral("L1")), "GetLetterAttach", R"(["T","P","L1"])", true, false, -1},
        {"RemoveLetterAttach", loading<RemoveLetterAttach>(QStringLiteral("L1"), 6), "RemoveLetterAttach", R"(["T","P","L1",6])", false,
         false, -1},
    };
    // A failed EXPECT lets the remaining rows run; the trace names the caller that the failure
    // belongs to.
    for (const Request& r : table) {
        SCOPED_TRACE(r.caller);
        // Read before the caller exists, because its age limit is counted back from the moment of
        // its construction.
        const double before = rt::Date::nowTime();
        // load() runs in here, so a request is already under way when the checks below start.
        rt::Ref<WebServiceCaller> caller = r.loaded();
        EXPECT_EQ(caller->className(), QStringLiteral("webService.webCallers::") + QLatin1String(r.caller));
        EXPECT_EQ(caller->serviceName, QLatin1String(r.operation));
        // The ticket is still in clear at this point; its digest takes its place in the cache key
        // and not in what is sent.
        EXPECT_EQ(show(rt::Value(caller->myParam)), QString::fromUtf8(r.sent));
        EXPECT_EQ(caller->offlineDataIsOK, r.offlineDataIsOK);
        EXPECT_EQ(caller->justLoadOffline(), r.justLoadOffline);
        // With neither a limit nor a preference for stored replies, the caller must leave the date
        // unset, so that a reply of whatever age may still be used.
        if (r.ageMinutes < 0 && !r.justLoadOffline) {
            EXPECT_FALSE(caller->offlineDate);
        } else {
            // A row that prefers stored replies but names no limit is held to 5 minutes; otherwise
            // the row's own number counts.
            const double age = r.ageMinutes < 0 ? 5 : r.ageMinutes;
            // Stops the test when the date is missing, since the next line reads through it.
            ASSERT_TRUE(caller->offlineDate);
            // A limit of 10 expects the date 600000 ms before the time noted above. One second of
            // tolerance covers the time between that reading and the constructor's own.
            EXPECT_NEAR(caller->offlineDate->time(), before - age * kMinute, 1000);
        }
        // Called before the next row begins, so that this row's unanswered request does not run on
        // beside it.
        caller->cansel();
    }
}

// Compares object pointers instead of text: these callers must pass on the very object they were
// given, and a copy with equal contents would fail here. SaveLetterReq and SendLetterReq follow
// the opposite rule, tested further down.
TEST_F(OperationCallers, ObjectArgumentsGoAsTheObjectsThePageGave) {
    auto query = rt::make<AdvancedSearchModel>();
    auto search = rt::make<AdvancedSearchInbox>();
    search->load(0, 20, query);
    // Ticket, position, the two range numbers and the query, which puts the query at index 4.
    EXPECT_EQ(search->myParam->length(), 5);
    EXPECT_EQ(search->myParam->at(2).toNumber(), 0);
    EXPECT_EQ(search->myParam->at(3).toNumber(), 20);
    EXPECT_EQ(search->myParam->at(4).object(), query.get());
    search->cansel();

    auto file = rt::make<FileModel>();
    auto attach = rt::make<AddLetterAttach>();
    attach->load(text("L1"), file);
    // The quotes in the expected text show that the code went out as a string and stayed in front
    // of the file.
    EXPECT_EQ(show(rt::Value(attach->myParam->at(2))), QStringLiteral("\"L1\""));
    EXPECT_EQ(attach->myParam->at(3).object(), file.get());
    attach->cansel();

    auto codes = rt::Array::of({text("L1")});
    auto fast = rt::make<EmployeePositionFastArchive>();
    fast->load(2, codes);
    // The list goes through untouched, unlike the lists of a referral, which are rebuilt before
    // sending.
    EXPECT_EQ(fast->myParam->at(3).object(), codes.get());
    fast->cansel();
}

// Checks the two things a referral does to its input: it drops receivers that are mere
// placeholders, and it replaces typed vectors by plain arrays. The receivers that remain are still
// the caller's own objects, in their original order.
TEST_F(OperationCallers, AReferralLeavesOutPlaceholderReceiversAndSendsPlainArrays) {
    auto first = rt::make<LetterReceiverModel>();
    // The constructor argument makes this one a placeholder. It is put between two real receivers,
    // so the test sees both that it is dropped and that its neighbours close up in order.
    auto placeholder = rt::make<LetterReceiverModel>(true);
    auto third = rt::make<LetterReceiverModel>();
    auto receivers = rt::make<rt::Vector>(LetterReceiverModel::staticClassName());
    for (auto& r : {first, placeholder, third}) receivers->push(rt::Value(r));

    auto refer = rt::make<SendLetterReferReq>();
    // Two letters are passed in an order that sorting would change, and the last parameter is left
    // out to see its default.
    refer->load(texts({"L2", "L1"}), receivers, true);
    // Ticket, position, letters, receivers and two flags; the length is asserted first because the
    // checks below index up to 5.
    ASSERT_EQ(refer->myParam->length(), 6);
    EXPECT_EQ(show(refer->myParam->at(2)), QStringLiteral(R"(["L2","L1"])"));
    auto sentTo = refer->myParam->at(3).ref<rt::Array>();
    // Guards the reads of sentTo further down, which would otherwise go through a null reference.
    ASSERT_TRUE(sentTo);
    // Asked separately from the Array check, to rule out that the typed vector handed in was
    // simply passed along.
    EXPECT_FALSE(refer->myParam->at(3).as<rt::Vector>());
    EXPECT_FALSE(refer->myParam->at(2).as<rt::Vector>());
    // Three receivers went in and the placeholder is gone, so two are left.
    ASSERT_EQ(sentTo->length(), 2);
    // Pointer equality shows that filtering picks receivers out without copying them.
    EXPECT_EQ(sentTo->at(0).object(), first.get());
    EXPECT_EQ(sentTo->at(1).object(), third.get());
    EXPECT_EQ(show(refer->myParam->at(4)), QStringLiteral("true"));
    // The flag that was not passed to load(), so this pins its default to false.
    EXPECT_EQ(show(refer->myParam->at(5)), QStringLiteral("false"));
    refer->cansel();

    // When filtering removes everybody, the receivers argument must still be an empty list and not
    // null, so the number and places of the arguments do not change.
    auto onlyPlaceholders = rt::make<rt::Vector>(LetterReceiverModel::staticClassName());
    onlyPlaceholders->push(rt::Value(placeholder));
    // Uses the same caller again: its arguments must be built anew on each load(), with nothing
    // kept from the first referral.
    refer->load(texts({"L1"}), onlyPlaceholders, false, true);
    EXPECT_EQ(show(refer->myParam->at(3)), QStringLiteral("[]"));
    refer->cansel();
}

// Saving and sending prepare the letter alike, so one loop checks both. The outgoing letter must
// equal a plain copy except for a negative LetterTemplateId, which becomes null, and the model
// that the page goes on using must not change.
TEST_F(OperationCallers, SaveAndSendSendAPlainCopyOfTheLetterWithoutANegativeTemplate) {
    auto letter = rt::make<LetterDetailModel>();
    letter->Letter->Subject = QStringLiteral("s");
    // A negative id is the case that has to be replaced on the way out.
    letter->Letter->LetterTemplateId = rt::Value(-1);
    auto receiver = rt::make<LetterReceiverModel>();
    receiver->ContactName = QStringLiteral("a");
    letter->Receiver->push(rt::Value(receiver));
    // One receiver and one attachment are added so that the check on list items below has models
    // to look at in both lists.
    letter->Attachments = rt::make<rt::Vector>(LetterAttachmentModel::staticClassName());
    letter->Attachments->push(rt::Value(rt::make<LetterAttachmentModel>()));
    // The expected value is derived from the letter before either caller runs, so a change made to
    // the model by a caller could not slip into it.
    rt::Value expected = Obj::createReadAbleObject(rt::Value(letter));
    // Changes the plain copy alone: -1 becomes null there, while the letter keeps -1 for the check
    // at the end.
    expected[QStringLiteral("Letter")].object()->set(QStringLiteral("LetterTemplateId"), rt::Value::null());

    // Both get the same letter one after the other, so the second would also notice if the first
    // had altered it.
    const std::pair<const char*, std::function<rt::Ref<WebServiceCaller>()>> callers[] = {
        {"SaveLetterReq", loading<SaveLetterReq>(letter, false, true)},
        {"SendLetterReq", loading<SendLetterReq>(letter, false, true)},
    };
    for (const auto& [name, loaded] : callers) {
        SCOPED_TRACE(name);
        rt::Ref<WebServiceCaller> caller = loaded();
        // The letter follows the ticket and the position, hence index 2.
        const rt::Value sent = caller->myParam->at(2);
        EXPECT_EQ(show(sent), show(expected));
        // The class name is checked besides the text, because what goes out must be a plain object
        // and not a model that happens to show the same fields.
        EXPECT_EQ(sent.object()->className(), QStringLiteral("Object"));
        EXPECT_EQ(sent[QStringLiteral("Letter")].object()->className(), QStringLiteral("Object"));
        // Each list must have become a plain array, and whatever it holds plain objects, so the
        // conversion has to reach below the top level.
        for (const char* list : {"Receiver", "Attachments", "Bodies"}) {
            const rt::Value items = sent[QLatin1String(list)];
            // Ends the test if the list is no array, since the loop below reads its items through
            // the same cast.
            ASSERT_TRUE(items.as<rt::Array>()) << list;
            EXPECT_FALSE(items.as<rt::Vector>()) << list;
            for (const rt::Value& item : items.as<rt::Array>()->items())
                EXPECT_EQ(item.object()->className(), QStringLiteral("Object")) << list;
        }
        // The last of the three arguments given to load(); it differs from the one before it, so a
        // mix-up of the two would show.
        EXPECT_EQ(show(caller->myParam->at(4)), QStringLiteral("true"));
        caller->cansel();
    }
    EXPECT_EQ(letter->Letter->LetterTemplateId.toNumber(), -1) << "the letter itself is left as it was";
    // The receivers in the original list are still models; the conversion took place in the copy.
    EXPECT_EQ(letter->Receiver->at(0).object()->className(), LetterReceiverModel::staticClassName());
}

namespace {

// A write caller made to take cached replies and to prefer them, to see that it still never
// completes from one.
struct Write {
    // Shown when a check fails, and also the mark that tells the one read from the others: the
    // loop looks for "a read" in this text.
    const char* caller;
    // Kept apart from load because offlineDataIsOK has to be set between construction and the
    // first load().
    std::function<rt::Ref<WebServiceCaller>()> make;
    // Run three times on the same caller, with the same arguments each time, so that the later
    // requests match the reply stored after the first.
    std::function<void(WebServiceCaller&)> load;
};

// Builds a row from a caller type and its load() arguments. The cast to C holds because make
// creates exactly a C; pairing a row's load with another row's caller would break it.
template <class C, class... A>
Write write(const char* name, A... args) {
    return {name, [] { return rt::Ref<WebServiceCaller>(rt::make<C>()); },
            [=](WebServiceCaller& c) { static_cast<C&>(c).load(args...); }};
}

}  // namespace

// Stores a reply that matches each caller's request exactly, then tries both ways of being
// answered from it: preferring stored replies, and falling back on them when the server is out of
// reach. Completing from a stored reply would report a change that never reached the server, or an
// old state of a body request that is being followed.
TEST_F(OperationCallers, NoWriteOperationAndNoBodyStatusIsEverAnsweredFromTheCache) {
    auto codes = rt::Array::of({text("L1")});
    auto letter = rt::make<LetterDetailModel>();
    // Holds one real receiver, so the referral in the table has somebody to go to.
    auto receivers = rt::make<rt::Vector>(LetterReceiverModel::staticClassName());
    receivers->push(rt::Value(rt::make<LetterReceiverModel>()));
    const Write table[] = {
        // a read, to show the cached reply would answer a caller that may use it
        write<GetArchiveListReq>("GetArchiveListReq (a read)"),
        write<AddReminder>("AddReminder", rt::Array::of({text("c1")}), QStringLiteral("L1"), QStringLiteral("t"), rt::Date::fromTime(0)),
        write<ChangeReminderFireDateTime>("ChangeReminderFireDateTime", rt::Value(1), rt::Value(2)),
        write<ChangeReminderStatus>("ChangeReminderStatus", rt::Value(1), true),
        write<DeleteReminder>("DeleteReminder", rt::Value(1)),
        write<SetLetterReferFlag>("SetLetterReferFlag", QStringLiteral("L1")),
        write<SetReadFlagReq>("SetReadFlagReq", QStringLiteral("L1")),
        write<AddLetterResponseReq>("AddLetterResponseReq", QStringLiteral("L1"), QStringLiteral("n")),
        write<SendLetterReferAsFax>("SendLetterReferAsFax", QStringLiteral("L1"), false, QStringLiteral("1")),
        write<RequestLetterBodyReq>("RequestLetterBodyReq", QStringLiteral("L1")),
        write<GetLetterBodyRequestStatusReq>("GetLetterBodyRequestStatusReq", QStringLiteral("job-1")),
        write<DeleteLetterReferReq>("DeleteLetterReferReq", text("0"), QStringLiteral("L1")),
        write<ArchiveLetterReferReq>("ArchiveLetterReferReq", 7u, QStringLiteral("L1"), true),
        write<PersonalArchiveLetterRefer>("PersonalArchiveLetterRefer", 7u, QStringLiteral("L1"), true),
        write<EmployeePositionFastArchive>("EmployeePositionFastArchive", 1, codes),
        write<EmployeePositionFastSignatures>("EmployeePositionFastSignatures", 1, codes),
        write<SendEmployeePositionFastRefers>("SendEmployeePositionFastRefers", 1, codes),
        write<SendLetterReferReq>("SendLetterReferReq", texts({"L1"}), receivers, true),
        write<SaveLetterReq>("SaveLetterReq", letter, false, false),
        write<SendLetterReq>("SendLetterReq", letter, false, false),
        write<AddLetterAttach>("AddLetterAttach", text("L1"), rt::make<FileModel>()),
        write<RemoveLetterAttach>("RemoveLetterAttach", QStringLiteral("L1"), 1),
    };
    for (const Write& w : table) {
        SCOPED_TRACE(w.caller);
        // Decides which of the two outcomes is expected below; without the read, a reply stored
        // under a wrong key would let every row pass for the wrong reason.
        const bool isRead = QLatin1String(w.caller).contains(QLatin1String("a read"));
        rt::Ref<WebServiceCaller> caller = w.make();
        // Set for each row, including those that refuse stored replies by default, so that the
        // refusal seen below cannot come from this flag.
        caller->offlineDataIsOK = true;
        // This first load is there to fill in the arguments, from which the key of the stored
        // reply is made.
        w.load(*caller);
        caller->cansel();
        // What a successful earlier request would have left, saved just now.
        WebServiceSaver::save(*caller, *keyOfLastRequest(*caller), rt::Value(rt::Array::of({rt::Value(rt::Object::create())})));
        // The stored reply has to be written completely before the next load() looks for it.
        ASSERT_TRUE(SavedDatas2::finishWrites());

        // Collects the events in the order they arrive, so that both their number and their
        // sequence can be compared as one text.
        QStringList heard;
        caller->addEventListener(rt::Event::COMPLETE, [&](rt::Event&) { heard << QStringLiteral("complete"); });
        caller->addEventListener(rt::Event::UNLOAD, [&](rt::Event&) { heard << QStringLiteral("unload"); });
        caller->addEventListener(WebEvent::NO_CONNECTTION, [&](rt::Event&) { heard << QStringLiteral("failure"); });

        // Preferring stored replies: a read is answered at once, a write is not.
        caller->setJustLoadOffline(true);
        // The arguments are the same as before, so the request matches the stored reply.
        w.load(*caller);
        // Checked right after load(), without running the event loop: the read must have completed
        // within the call, while a write has reported nothing yet, not even a failure.
        EXPECT_EQ(heard.join(QLatin1Char(',')), isRead ? QStringLiteral("complete") : QString());
        caller->cansel();
        // Cleared after the cancel, so the second half starts from an empty record.
        heard.clear();

        // The server out of reach: a read falls back on the stored reply, a write reports the
        // failure.
        caller->setJustLoadOffline(false);
        // Now the refused connection decides the outcome, which arrives later and has to be waited
        // for.
        w.load(*caller);
        // Each pass moves the test clock on by a second, so that waits measured on it come due
        // quickly. A failure by itself does not end the loop, because "unload" is still to follow;
        // "complete" or "unload" does.
        EXPECT_TRUE(pumpUntil([&] {
            rt::Clock::advance(1000);
            return !heard.isEmpty() && heard.last() != QLatin1String("failure");
        }));
        // The read must complete without having reported a failure first, and the write must
        // report the failure exactly once and then unload.
        EXPECT_EQ(heard.join(QLatin1Char(',')), isRead ? QStringLiteral("complete") : QStringLiteral("failure,unload"));
        caller->cansel();
    }
}

// The limit is a moment fixed in the constructor, not an age worked out again at each load().
// GetLetterReceiverContactReq serves for this because it prefers stored replies and has a ten
// minute limit.
TEST_F(OperationCallers, APickersOwnAgeLimitIsFixedWhenItIsCreated) {
    // A reply stored at 09:45 is too old for a picker created at 10:00 (ten minutes back is
    // 09:50); one stored at 09:55 still answers at 15:00, hours after the picker was created.
    auto storeReply = [&](const QString& search) {
        // A throwaway caller whose arguments give the key for this search text. As the text is
        // part of the key, "old" and "recent" are stored side by side.
        auto probe = rt::make<GetLetterReceiverContactReq>();
        probe->load(search);
        probe->cansel();
        // The reply is stamped with the current test time and holds a single record, which the
        // length check at the end counts.
        WebServiceSaver::save(*probe, *keyOfLastRequest(*probe), rt::Value(rt::Array::of({rt::Value(rt::Object::create())})));
        ASSERT_TRUE(SavedDatas2::finishWrites());
    };
    // Tells whether a stored reply answered within load() itself; a completion that came later
    // would not count.
    auto servedAtOnce = [](GetLetterReceiverContactReq& picker, const QString& search) {
        bool complete = false;
        // The listener refers to a local variable, so it has to be removed before this function
        // returns.
        const auto id = picker.addEventListener(rt::Event::COMPLETE, [&](rt::Event&) { complete = true; });
        picker.load(search);
        picker.removeEventListener(rt::Event::COMPLETE, id);
        picker.cansel();
        return complete;
    };

    storeReply(QStringLiteral("old"));     // 09:45
    // The clock moves after the first reply is stored, which leaves that reply ten minutes older
    // than the second.
    rt::Clock::advance(10 * kMinute);
    storeReply(QStringLiteral("recent"));  // 09:55
    rt::Clock::advance(5 * kMinute);
    auto picker = rt::make<GetLetterReceiverContactReq>();  // 10:00
    rt::Clock::advance(5 * 60 * kMinute);                   // 15:00
    // Had the limit been counted back from the load at 15:00, it would lie at 14:50 and the reply
    // of 09:55 would be refused.
    EXPECT_TRUE(servedAtOnce(*picker, QStringLiteral("recent")));
    EXPECT_EQ(picker->data->length(), 1);
    // The same picker refuses this one, as 09:45 lies before 09:50; it shows that the limit does
    // apply and the success above is no accident.
    EXPECT_FALSE(servedAtOnce(*picker, QStringLiteral("old")));
}
