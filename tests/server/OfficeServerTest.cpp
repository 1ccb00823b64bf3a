/*
 * Calls a running office server through the client's SOAP runtime and checks sign-in, tickets,
 * value conversion, faults, cancelling, file serving, password storage and start-up. Most tests
 * send one operation with call() and look at the Outcome, which holds either a result or a fault.
 * Operations tied to a user need a ticket from signIn() first, and some also need one of that
 * user's position ids, which firstPosition() reads with the ticket. Echo, EchoFlag and EchoPage
 * send values back, and Misbehave fails in the way it is asked to. The last two tests start server
 * processes of their own, because they need a prepared data folder or restarts.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTcpServer>
#include <QUrl>
#include <sqlite3.h>

#include "ServerTestSupport.h"
#include "runtime/core/Array.h"
#include "runtime/events/IOErrorEvent.h"
#include "runtime/net/URLLoader.h"
#include "runtime/net/ValueBridge.h"
#include "runtime/net/soap/FaultEvent.h"
#include "runtime/net/soap/LoadEvent.h"
#include "runtime/net/soap/ResultEvent.h"
#include "runtime/net/soap/ServiceDescription.h"

using namespace servertest;

namespace {
inline std::string str(const QString& s) { return s.toStdString(); }
}

namespace {

// Adds the two steps that come before most calls: a ticket first, then a position that belongs to
// the ticket's user. The server and the ws client are inherited from ServedSuite.
class OfficeServer : public ServedSuite {
protected:
    // Without an argument it signs in the server's default user. The same password serves every
    // user here. It uses EXPECT because it returns a value, so after a failed sign-in the test
    // goes on with an empty ticket and its next calls are refused.
    QString ticket(const QString& user = {}) {
        const QString t = signIn(*ws, user.isEmpty() ? server->user : user, server->password);
        EXPECT_FALSE(t.isEmpty());
        return t;
    }
    // Serves tests that need some valid position and do not care which. The ticket must belong to
    // the given user, and that user must have at least one position, because the first row is read
    // directly.
    static QString firstPosition(rt::WebService& ws, const QString& t, const QString& user) {
        Outcome o = call(ws, QStringLiteral("GetUserEmployeePosition"), {rt::Value(t), rt::Value(user)});
        return o.result.as<rt::Array>()->at(0)[QStringLiteral("EmployeePositionId")].toString();
    }
};

}  // namespace

// Checks what the client learned from the service description, since later calls take their
// address, parameter order and SOAP action from it.
TEST_F(OfficeServer, DescribesItsOperationsAndWhereToPostThem) {
    const auto d = ws->description();
    for (const char* op : {"SignIn", "SignOut", "GetUserEmployeePosition", "GetClientConfiguration", "GetServerDateTime"})
        EXPECT_TRUE(d->operation(QString::fromLatin1(op))) << op;
    // The address must be that of the server now running, port included, and not one written into
    // the description beforehand.
    EXPECT_EQ(d->endpoint(), server->url(QStringLiteral("/services/MobileAppService.svc")));
    QStringList signInParams;
    for (const auto& p : d->operation(QStringLiteral("SignIn"))->parameters) signInParams << p.name;
    // The order counts as well as the names: call() is given its arguments by position, the
    // application id first and the credentials second.
    EXPECT_EQ(signInParams, (QStringList{"applicationId", "credentials"}));
    EXPECT_EQ(d->operation(QStringLiteral("SignOut"))->soapAction, QStringLiteral("http://tempuri.org/IMobileAppService/SignOut"));
}

// The name is sent as "  ALI " and must come back as "ali", so spaces around it and its case do
// not matter at sign-in. The ticket must be a GUID in lower case without braces.
TEST_F(OfficeServer, SignInAnswersATicketAndTheCanonicalName) {
    Outcome o = call(*ws, QStringLiteral("SignIn"),
                     {rt::Value(QStringLiteral("GUID")), rt::Value([] {
                          auto c = rt::Object::create();
                          c->set(QStringLiteral("Password"), rt::Value(QStringLiteral("demo1234")));
                          c->set(QStringLiteral("Username"), rt::Value(QStringLiteral("  ALI ")));
                          return c;
                      }())});
    ASSERT_FALSE(o.fault) << o.faultText().toStdString();
    EXPECT_EQ(o.result[QStringLiteral("Username")].toString(), QStringLiteral("ali"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"))
                    .match(o.result[QStringLiteral("Ticket")].toString())
                    .hasMatch());
}

// A wrong password, an unknown user and missing credentials must all end in the same fault, so the
// answer does not tell which of them was wrong.
TEST_F(OfficeServer, WrongCredentialsFaultWithFailedAuthentication) {
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("ali"), QStringLiteral("wrong")}, {QStringLiteral("nobody"), QStringLiteral("demo1234")}, {QString(), QString()}};
    for (const auto& [user, password] : cases) {
        auto c = rt::Object::create();
        c->set(QStringLiteral("Password"), rt::Value(password));
        c->set(QStringLiteral("Username"), rt::Value(user));
        Outcome o = call(*ws, QStringLiteral("SignIn"), {rt::Value(QStringLiteral("GUID")), rt::Value(c)});
        ASSERT_TRUE(o.fault) << str(user);
        EXPECT_TRUE(o.faultText().contains(QStringLiteral("FailedAuthentication"))) << o.faultText().toStdString();
        EXPECT_TRUE(o.fault->faultDetail.isNull()) << "a login fault carries no detail, so the client logs out";
    }
}

// The cases follow the order of the server's checks: first the ticket and its user, then the
// position, then the remaining arguments.
TEST_F(OfficeServer, EveryOperationWithATicketRefusesOneThatIsNotValid) {
    const QString t = ticket();
    const QString position = firstPosition(*ws, t, server->user);
    // The expected text is only a part of the fault text, which also carries the fault's code and
    // other fields.
    struct Case {
        const char* what;
        QString op;
        rt::Args args;
        QString expected;
    };
    const QString notValid = QStringLiteral("Ticket Is not Valid");
    // Each case is valid up to the point it tests. The last has a good ticket and a good position,
    // so only "12abc" in place of a number can cause its fault; the third has a good ticket that
    // belongs to someone else.
    const Case cases[] = {
        {"unknown ticket", "GetUserEmployeePosition", {rt::Value(QStringLiteral("00000000-0000-0000-0000-000000000001")), rt::Value(server->user)}, notValid},
        {"no ticket", "GetUserEmployeePosition", {rt::Value(nullptr), rt::Value(server->user)}, notValid},
        {"another user's name", "GetUserEmployeePosition", {rt::Value(t), rt::Value(QStringLiteral("maryam"))}, notValid},
        {"a position that is not the user's", "Echo", {rt::Value(t), rt::Value(QStringLiteral("999999"))}, QString::fromUtf16(u"تعریف نشده است")},
        {"a position that is no number", "Echo", {rt::Value(t), rt::Value(QStringLiteral("x"))}, QString::fromUtf16(u"تعریف نشده است")},
        {"a bad value after the checks", "Echo", {rt::Value(t), rt::Value(position), rt::Value("x"), rt::Value(QStringLiteral("12abc"))}, QStringLiteral("Bad argument: number")},
    };
    for (const Case& c : cases) {
        Outcome o = call(*ws, c.op, c.args);
        ASSERT_TRUE(o.fault) << c.what;
        EXPECT_TRUE(o.faultText().contains(c.expected)) << c.what << ": " << o.faultText().toStdString();
    }
}

// In XML, a list with one element looks just like a single record. The user with one position
// shows that the client still gets an array, and the one with three gives the ordinary case.
TEST_F(OfficeServer, PositionsComeAsAListAlsoWhenThereIsOne) {
    for (const auto& [user, count] : {std::pair{QStringLiteral("ali"), 3}, std::pair{QStringLiteral("reza"), 1}}) {
        const QString t = ticket(user);
        Outcome o = call(*ws, QStringLiteral("GetUserEmployeePosition"), {rt::Value(t), rt::Value(user)});
        ASSERT_FALSE(o.fault) << o.faultText().toStdString();
        auto* list = o.result.as<rt::Array>();
        // The cast gives null when the result is no array, so this must stop the test before the
        // list is used.
        ASSERT_TRUE(list) << str(show(o.result));
        ASSERT_EQ(list->length(), count);
        int defaults = 0;
        for (const rt::Value& p : list->items()) {
            // Lists compare in order, so the fields must also arrive in this sequence.
            EXPECT_EQ(p.object()->keys(), (QStringList{"ImageUrl", "EmployeeId", "EmployeePositionId", "FullName", "IsDefault"}));
            EXPECT_TRUE(p[QStringLiteral("IsDefault")].isBoolean());
            // A bool adds 0 or 1, so the sum counts the default positions; every user must have
            // exactly one.
            defaults += p[QStringLiteral("IsDefault")].toBoolean();
            // Splitting the text at the hyphen gives a name and a title only when there is exactly
            // one.
            EXPECT_EQ(p[QStringLiteral("FullName")].toString().count(QLatin1Char('-')), 1) << "name-title";
            EXPECT_TRUE(p[QStringLiteral("ImageUrl")].toString().startsWith(QStringLiteral("/files/")));
        }
        EXPECT_EQ(defaults, 1);
    }
}

// The two special names sign in with the demo password but stand for the default user, which is
// why the position calls below pass server->user and not the name that signed in.
TEST_F(OfficeServer, TestSignInNamesGiveTheDemoUserAnEmptyOrAFailingPositionList) {
    struct Case {
        const char* name;
        bool faults;
    };
    for (const Case& c : {Case{"test-no-positions", false}, Case{"test-positions-fail", true}}) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(signIn(*ws, QString::fromLatin1(c.name), QStringLiteral("not the password")).isEmpty())
            << "the demo password is still asked";
        const QString t = signIn(*ws, QString::fromLatin1(c.name), server->password);
        ASSERT_FALSE(t.isEmpty());
        Outcome o = call(*ws, QStringLiteral("GetUserEmployeePosition"), {rt::Value(t), rt::Value(server->user)});
        // A fault leaves no list to look at, so this case ends here.
        if (c.faults) {
            ASSERT_TRUE(o.fault);
            continue;
        }
        ASSERT_FALSE(o.fault) << o.faultText().toStdString();
        auto* list = o.result.as<rt::Array>();
        // An empty list may reach the client as no array or as an array of length 0, and both are
        // accepted.
        EXPECT_TRUE(!list || list->length() == 0) << str(show(o.result));
    }
    // The demo user's own sessions are untouched.
    EXPECT_FALSE(firstPosition(*ws, ticket(), server->user).isEmpty());
}

// A client needs these two answers before anyone has signed in, so they are called with no
// arguments at all.
TEST_F(OfficeServer, ConfigurationAndServerTimeNeedNoTicket) {
    Outcome config = call(*ws, QStringLiteral("GetClientConfiguration"), {});
    ASSERT_FALSE(config.fault);
    EXPECT_TRUE(config.result[QStringLiteral("WebOfficeVersion")].isNumber());
    EXPECT_EQ(config.result[QStringLiteral("CompanyLogoUrl")].toString(), QStringLiteral("/files/pictures/company-logo.png"));
    EXPECT_FALSE(config.result[QStringLiteral("CompanyName")].toString().isEmpty());

    Outcome time = call(*ws, QStringLiteral("GetServerDateTime"), {});
    ASSERT_FALSE(time.fault);
    // The time may arrive as a date or as a plain number of milliseconds; the number is used when
    // the result is not a date.
    const double ms = rt::net::dateTimeOf(time.result).value_or(time.result.toNumber());
    // The tolerance is 60000 ms, one minute either way, which leaves room for whole seconds and a
    // slow call.
    EXPECT_LT(std::abs(ms - double(QDateTime::currentMSecsSinceEpoch())), 60000.0);
}

// Signs out twice with one ticket. The first call ends the session, shown by the refusal in
// between, and the second must still succeed although its ticket is no longer valid.
TEST_F(OfficeServer, SignOutEndsTheSessionAndNeverFaults) {
    const QString t = ticket();
    Outcome out = call(*ws, QStringLiteral("SignOut"), {rt::Value(t), rt::Value(server->user)});
    ASSERT_FALSE(out.fault);
    EXPECT_TRUE(out.result.isBoolean() && out.result.toBoolean());
    Outcome after = call(*ws, QStringLiteral("GetUserEmployeePosition"), {rt::Value(t), rt::Value(server->user)});
    EXPECT_TRUE(after.faultText().contains(QStringLiteral("Ticket Is not Valid")));
    Outcome again = call(*ws, QStringLiteral("SignOut"), {rt::Value(t), rt::Value(server->user)});
    EXPECT_FALSE(again.fault);
}

// Sends one value of each kind through Echo and compares what comes back, so both directions of
// the conversion are covered at once.
TEST_F(OfficeServer, EveryKindOfValueMakesTheRoundTrip) {
    const QString t = ticket();
    const QString position = firstPosition(*ws, t, server->user);
    // The .123 does not survive: 1709620500123 / 1000 is floored to 1709620500, and times 1000
    // that is the expected 1709620500000.
    const double when = 1709620500123.0;  // with milliseconds
    // Only two fields are set. The others must come back as null, which childShown below spells
    // out.
    auto child = rt::Object::create();
    child->set(QStringLiteral("Text"), rt::Value(QStringLiteral("بچه")));
    child->set(QStringLiteral("Number"), rt::Value(-4));
    auto record = rt::Object::create();
    record->set(QStringLiteral("Text"), rt::Value(QStringLiteral("a<b & \"c\"")));
    // False and the empty list are chosen because they are easily lost: neither may turn into null
    // on the way.
    record->set(QStringLiteral("Flag"), rt::Value(false));
    record->set(QStringLiteral("Words"), rt::Value(rt::Array::of({})));
    record->set(QStringLiteral("Child"), rt::Value(child));
    record->set(QStringLiteral("Children"), rt::Value(rt::Array::of({rt::Value(child)})));
    record->set(QStringLiteral("Untyped"), rt::Value(QStringLiteral("plain")));

    // The arguments are matched by position: ticket, position, then Text, Number, Real, Flag,
    // Moment, Bytes, Words, Child and Children. The number is the largest signed 32-bit value. The
    // byte array gets its length of 3 explicitly, since its first byte is zero and would otherwise
    // end the string.
    const rt::Args args = {rt::Value(t), rt::Value(position), rt::Value(QStringLiteral("متن فارسی")), rt::Value(2147483647),
                           rt::Value(42.5), rt::Value(true), rt::net::makeDate(when),
                           rt::net::makeBytes(QByteArray("\x00\xff\x10", 3)),
                           rt::Value(rt::Array::of({rt::Value("one"), rt::Value(QStringLiteral("دو"))})), rt::Value(record),
                           rt::Value(rt::Array::of({rt::Value(child), rt::Value(child)}))};
    Outcome o = call(*ws, QStringLiteral("Echo"), args);
    ASSERT_FALSE(o.fault) << o.faultText().toStdString();
    const rt::Value r = o.result;
    EXPECT_EQ(r[QStringLiteral("Text")].toString(), QStringLiteral("متن فارسی"));
    EXPECT_EQ(r[QStringLiteral("Number")].toNumber(), 2147483647);
    EXPECT_EQ(r[QStringLiteral("Real")].toNumber(), 42.5);
    EXPECT_EQ(show(r[QStringLiteral("Flag")]), QStringLiteral("true"));
    // The moment comes back to the second (the server writes whole seconds with its offset).
    EXPECT_EQ(rt::net::dateTimeOf(r[QStringLiteral("Moment")]).value_or(r[QStringLiteral("Moment")].toNumber()),
              std::floor(when / 1000) * 1000);
    EXPECT_EQ(show(r[QStringLiteral("Bytes")]), QStringLiteral("bytes(00ff10)"));
    EXPECT_EQ(show(r[QStringLiteral("Words")]), QStringLiteral("[\"one\",\"دو\"]"));
    // Lists every field in the order the server answers them, including those that were not sent.
    const QString childShown = QStringLiteral("{Text:\"بچه\",Number:-4,Real:null,Flag:null,Moment:null,Bytes:null,Words:null,"
                                              "Child:null,Children:null,Untyped:null}");
    // The record was sent as Child and holds a child itself, so this looks two levels down; the
    // next line does the same for a list inside a record.
    EXPECT_EQ(show(r[QStringLiteral("Child")][QStringLiteral("Child")]), childShown);
    EXPECT_EQ(show(r[QStringLiteral("Child")][QStringLiteral("Children")]), QLatin1Char('[') + childShown + QLatin1Char(']'));
    EXPECT_EQ(show(r[QStringLiteral("Child")][QStringLiteral("Words")]), QStringLiteral("[]"));
    EXPECT_EQ(r[QStringLiteral("Child")][QStringLiteral("Text")].toString(), QStringLiteral("a<b & \"c\""));
    EXPECT_EQ(r[QStringLiteral("Children")].as<rt::Array>()->length(), 2);
    EXPECT_TRUE(r[QStringLiteral("Untyped")].toString().contains(QStringLiteral("plain"))) << "untyped content as markup";
}

// Covers three ways of giving no value: an explicit null, an undefined value, and trailing
// arguments left out of the call. All of them must come back as null, with every field still
// present.
TEST_F(OfficeServer, NilsAndAbsentArgumentsComeBackAsNull) {
    const QString t = ticket();
    const QString position = firstPosition(*ws, t, server->user);
    Outcome o = call(*ws, QStringLiteral("Echo"), {rt::Value(t), rt::Value(position), rt::Value(nullptr), rt::Value()});
    ASSERT_FALSE(o.fault);
    EXPECT_EQ(show(o.result), QStringLiteral("{Text:null,Number:null,Real:null,Flag:null,Moment:null,Bytes:null,Words:null,"
                                             "Child:null,Children:null,Untyped:null}"));
    // Here the flag is the whole result and not a field in a record. False must stay a boolean, so
    // that a caller can tell it from no answer.
    for (const auto& [arg, expected] : {std::pair{rt::Value(false), QStringLiteral("false")}, std::pair{rt::Value(nullptr), QStringLiteral("null")}}) {
        Outcome flag = call(*ws, QStringLiteral("EchoFlag"), {arg});
        EXPECT_EQ(show(flag.result), expected);
        EXPECT_EQ(flag.result.isBoolean(), expected == QLatin1String("false"));
    }
}

// An operation with two outputs answers an object that holds both under their own names, so the
// records and their count must be read separately.
TEST_F(OfficeServer, APageIsItsRecordsWithTheirCount) {
    const QString t = ticket();
    const QString position = firstPosition(*ws, t, server->user);
    auto one = rt::Object::create();
    one->set(QStringLiteral("Text"), rt::Value("only"));
    // None, one and several records: with 0 there must still be an array, and with 1 the record
    // must not take the array's place.
    for (int n : {0, 1, 3}) {
        rt::Args records;
        for (int i = 0; i < n; ++i) records.push_back(rt::Value(one));
        Outcome o = call(*ws, QStringLiteral("EchoPage"), {rt::Value(t), rt::Value(position), rt::Value(rt::Array::of(records))});
        ASSERT_FALSE(o.fault);
        EXPECT_EQ(o.result.object()->keys(), (QStringList{"EchoPageResult", "itemCount"}));
        EXPECT_EQ(o.result[QStringLiteral("EchoPageResult")].as<rt::Array>()->length(), n);
        // EchoPage answers ten times the number of records, so 3 records give 30. That shows the
        // count is the server's own figure and not the length of the array.
        EXPECT_EQ(o.result[QStringLiteral("itemCount")].toNumber(), n * 10);
    }
}

// Each kind breaks the reply in a different way, and each must end as a fault on the call that
// caused it.
TEST_F(OfficeServer, FaultsAndBrokenRepliesReachTheirCall) {
    // The detail is checked for presence apart from the text, because the client treats a fault
    // without detail differently, as in the test on wrong credentials.
    struct Case {
        const char* kind;
        QString code;
        QString contains;
        bool hasDetail;
    };
    // Codes beginning with "s:" come from a SOAP fault the server wrote. The last two kinds give
    // no readable SOAP fault, so their codes are made on the client's side. Markup in a detail
    // must survive as text, even when it is not well formed.
    const Case cases[] = {
        {"faultWithMarkup", QStringLiteral("s:Server"), QString::fromUtf16(u"<Text>موتور تبدیل در دسترس نیست</Text>"), true},
        {"faultWithBadDetail", QStringLiteral("s:Server"), QStringLiteral("faultDetail=\"<b>not closed\""), true},
        {"faultWithoutDetail", QStringLiteral("s:Server"), QStringLiteral("faultString=\"Internal error\""), false},
        {"unknown", QStringLiteral("s:Client"), QString::fromUtf16(u"اطلاعات ارسالی نادرست است."), true},
        {"http500", QStringLiteral("Server.Error.Request"), QStringLiteral("HTTP 500"), true},
        {"garbage", QStringLiteral("Client.CouldNotDecode"), QString(), true},
    };
    for (const Case& c : cases) {
        Outcome o = call(*ws, QStringLiteral("Misbehave"), {rt::Value(QString::fromLatin1(c.kind))});
        ASSERT_TRUE(o.fault) << c.kind;
        EXPECT_EQ(o.fault->faultCode, c.code) << c.kind;
        EXPECT_TRUE(o.faultText().contains(c.contains)) << c.kind << ": " << o.faultText().toStdString();
        EXPECT_EQ(!o.fault->faultDetail.isNull(), c.hasDetail) << c.kind;
        EXPECT_TRUE(o.faultText().contains(o.fault->faultCode) && o.faultText().contains(o.fault->faultString));
    }
    // The service goes on working after each of them.
    EXPECT_FALSE(call(*ws, QStringLiteral("GetClientConfiguration"), {}).fault);
}

// All replies arrive at the same listener of one operation. Only the message id on the token says
// which call a reply belongs to.
TEST_F(OfficeServer, ConcurrentCallsAreToldApartByTokenAndCancelDropsOne) {
    const QString t = ticket();
    const QString position = firstPosition(*ws, t, server->user);
    auto op = ws->getOperation(QStringLiteral("Echo"));
    QHash<QString, QString> replies;  // message id -> echoed text
    int faults = 0;
    op->addEventListener(rt::ResultEvent::RESULT, [&](rt::Event& e) {
        auto& r = static_cast<rt::ResultEvent&>(e);
        // Stored by message id and not by order of arrival, so the replies may come in any
        // sequence.
        replies.insert(r.token->message()->messageId, r.result[QStringLiteral("Text")].toString());
    });
    op->addEventListener(rt::FaultEvent::FAULT, [&](rt::Event&) { ++faults; });
    QHash<QString, QString> sent;
    QString cancelled;
    // All twelve calls go out before the test waits for a reply, so they are under way together.
    // Each carries its own text, so a reply given to the wrong call would show.
    for (int i = 0; i < 12; ++i) {
        const QString text = QStringLiteral("call %1").arg(i);
        auto token = op->send({rt::Value(t), rt::Value(position), rt::Value(text)});
        sent.insert(token->message()->messageId, text);
        if (i == 5) cancelled = token->message()->messageId;
    }
    // The cancelled call is also taken out of the expected ones, which leaves eleven replies to
    // wait for. If it stayed in, the wait below could not be met.
    op->cancel(cancelled);
    sent.remove(cancelled);
    ASSERT_TRUE(pumpUntil([&] { return replies.size() == sent.size(); }));
    for (auto it = sent.cbegin(); it != sent.cend(); ++it) EXPECT_EQ(replies.value(it.key()), it.value());
    EXPECT_FALSE(replies.contains(cancelled));
    // Cancelling is silent: the dropped call brings neither a result nor a fault.
    EXPECT_EQ(faults, 0);
}

// The code begins with "Client." and not with "s:", so the fault comes from the client, which does
// not find the name in the service description.
TEST_F(OfficeServer, AnOperationTheServerDoesNotOfferFaultsWhenSent) {
    Outcome o = call(*ws, QStringLiteral("GetInboxByFolderThatDoesNotExist"), {});
    ASSERT_TRUE(o.fault);
    EXPECT_EQ(o.fault->faultCode, QStringLiteral("Client.NoSuchOperation"));
}

// Uses a web service object of its own, so the failed load leaves the shared ws as it is. The load
// must end in exactly one fault, with no load event and without becoming ready.
TEST_F(OfficeServer, ADescriptionAtAWrongAddressDoesNotLoad) {
    auto other = rt::make<rt::WebService>();
    int faults = 0, loads = 0;
    other->addEventListener(rt::FaultEvent::FAULT, [&](rt::Event&) { ++faults; });
    other->addEventListener(rt::LoadEvent::LOAD, [&](rt::Event&) { ++loads; });
    other->loadWSDL(server->url(QStringLiteral("/services/Nothing.svc?singleWsdl")));
    ASSERT_TRUE(pumpUntil([&] { return faults == 1; }));
    EXPECT_EQ(loads, 0);
    EXPECT_FALSE(other->ready());
}

TEST_F(OfficeServer, ServesItsFilesAndNothingOutsideTheirFolder) {
    // Turns the asynchronous load into a plain call: it waits until one of the two listeners has
    // set the outcome, then answers the outcome and the bytes. The format is set to binary before
    // loading, so that an image is not read as text.
    auto fetch = [](const QString& address) {
        auto loader = rt::make<rt::URLLoader>();
        loader->dataFormat = rt::URLLoaderDataFormat::BINARY;
        QString outcome;
        loader->addEventListener(rt::Event::COMPLETE, [&](rt::Event&) { outcome = QStringLiteral("ok"); });
        loader->addEventListener(rt::IOErrorEvent::IO_ERROR, [&](rt::Event&) { outcome = QStringLiteral("error"); });
        loader->load(rt::make<rt::URLRequest>(address));
        EXPECT_TRUE(pumpUntil([&] { return !outcome.isEmpty(); }));
        return std::make_pair(outcome, rt::net::bytesOf(loader->data).value_or(QByteArray()));
    };
    const auto logo = fetch(server->url(QStringLiteral("/files/pictures/logo.png")));
    EXPECT_EQ(logo.first, QStringLiteral("ok"));
    // The first four bytes of a PNG file; they show that the picture itself came back and not a
    // page with a message.
    EXPECT_TRUE(logo.second.startsWith("\x89PNG"));
    // The store lies in the data folder, and these addresses try to reach it by stepping up
    // plainly, with encoded dots, from inside a subfolder and without the prefix. The folder
    // itself and a missing file must fail too.
    for (const char* path : {"/files/../office.sqlite", "/files/%2e%2e/office.sqlite", "/files/pictures/../../office.sqlite",
                             "/files/", "/files/missing.png", "/office.sqlite"})
        EXPECT_EQ(fetch(server->url(QString::fromLatin1(path))).first, QStringLiteral("error")) << path;
}

// Reads the store directly, because no operation shows what is kept for a password. It is opened
// read-only, as the server is using it at the same time.
TEST_F(OfficeServer, PasswordsAreStoredAsSaltedHashes) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QDir(server->dataDir()).filePath(QStringLiteral("office.sqlite")).toUtf8().constData(), &db,
                              SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT password FROM users", -1, &st, nullptr);
    QStringList stored;
    while (sqlite3_step(st) == SQLITE_ROW) stored << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    // Without this an empty table would pass, since the loop would have nothing to check.
    ASSERT_GE(stored.size(), 4);
    for (const QString& s : stored) {
        EXPECT_TRUE(s.startsWith(QStringLiteral("pbkdf2-sha256$"))) << s.toStdString();
        EXPECT_FALSE(s.contains(server->password));
    }
    // The users share one password, so equal salts would give equal hashes and the set would be
    // smaller than the list.
    EXPECT_EQ(QSet<QString>(stored.begin(), stored.end()).size(), stored.size()) << "same password, different salts";
}

// Prepares a store by hand, starts a server on it and expects the process to end by itself with an
// error.
TEST(OfficeServerStore, AStoreOfAnEarlierVersionIsRefusedWithAMessage) {
    QTemporaryDir dir;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QDir(dir.path()).filePath(QStringLiteral("office.sqlite")).toUtf8().constData(), &db), SQLITE_OK);
    // What the first server wrote: its tables and no version.
    sqlite3_exec(db, "CREATE TABLE users (id INTEGER PRIMARY KEY, username TEXT)", nullptr, nullptr, nullptr);
    // Closed before the server starts, so that nothing but the content of the store can stop it.
    sqlite3_close(db);
    QProcess server;
    // Port 0 lets the system choose a free port, so a busy port cannot be the reason for stopping.
    server.start(QStringLiteral(OFFICESERVER_PATH), {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--data"), dir.path()});
    // A server that accepted the store would go on running, and this wait would give up after 20
    // seconds and fail.
    ASSERT_TRUE(server.waitForFinished(20000)) << "it stops rather than serving an old store";
    EXPECT_NE(server.exitCode(), 0);
    EXPECT_TRUE(server.readAllStandardError().contains("earlier version")) << "the run script looks for these words";
}

// Goes through four starts on the same data: an undisturbed restart, a start while the port is
// occupied, and one more after it is free again. It has a process of its own because of all the
// stopping.
TEST(OfficeServerPort, KeepsItsPortBetweenRunsAndTakesAnotherOnlyWhenItIsTaken) {
    OfficeServerProcess server;
    ASSERT_TRUE(server.running());
    const QString first = server.base;
    ASSERT_TRUE(server.restart());
    EXPECT_EQ(server.base, first) << "the address a client remembers stays right";

    const quint16 port = quint16(QUrl(first).port());
    // The server must let go of its port first, or the listener below could not take it.
    ASSERT_TRUE(server.stop());
    QTcpServer squatter;
    // Listens on the loopback address at the very port the server would like to have again.
    ASSERT_TRUE(squatter.listen(QHostAddress::LocalHost, port));
    ASSERT_TRUE(server.restart());
    EXPECT_NE(server.base, first);
    // Frees the first port before the last restart. The server could return to it now but must
    // stay with the one it moved to.
    squatter.close();
    ASSERT_TRUE(server.restart());
    EXPECT_NE(server.base, first) << "from then on the new port is the one kept";
}
