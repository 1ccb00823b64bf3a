/*
 * Checks both directions of the SOAP codec in memory, without a socket: a service description is
 * parsed, hand-written replies are decoded by it into runtime values, and runtime arguments are
 * encoded by it into requests. Replies travel from reply() or envelope() through SoapDecoder and
 * are mostly compared as one line of text; requests come out of SoapEncoder and are compared after
 * flatten() has turned them into path=value lines. Tests parse a description of their own, so no
 * codec state passes between them. The runtime's time zone is process-wide, and the one test that
 * sets it puts the old one back at its end.
 */
#include <gtest/gtest.h>

#include "runtime/lang/Xml.h"
#include "runtime/lang/XmlList.h"

#include <QDateTime>
#include <cmath>
#include <optional>

#include "NetTestSupport.h"
#include "SoapFixtures.h"
#include "runtime/core/Array.h"
#include "runtime/lang/Date.h"
#include "runtime/core/FieldTable.h"
#include "runtime/net/ValueBridge.h"
#include "runtime/net/soap/ServiceDescription.h"
#include "runtime/net/soap/SoapDecoder.h"
#include "runtime/net/soap/SoapEncoder.h"
#include "runtime/net/soap/XmlNode.h"

using namespace soaptest;
using rt::soap::ServiceDescription;

namespace {

// Parses a fresh description on each call; the caller's shared pointer keeps it alive while an
// operation taken from it is in use. The failure is recorded with EXPECT because gtest's ASSERT
// macros return without a value and cannot stand in a function that returns one.
std::shared_ptr<const ServiceDescription> fixture() {
    QString error;
    auto d = ServiceDescription::parse(description(), QStringLiteral("http://127.0.0.1:9/svc?singleWsdl"), &error);
    EXPECT_TRUE(d) << error.toStdString();
    return d;
}

// Folds the outcomes of decoding into one string, so a test compares a refusal, a fault and a
// value in the same way. The order counts: `ok` tells only whether the reply could be read, and a
// readable fault passes that check and is told apart by `fault`. `op` must be an operation of the
// description, since its pointer is dereferenced unchecked.
QString decode(const QString& op, const QByteArray& body) {
    auto d = fixture();
    rt::soap::DecodedReply r = rt::soap::SoapDecoder::decodeReply(*d->operation(op), body);
    if (!r.ok) return QStringLiteral("error: ") + r.error;
    if (r.fault) return QStringLiteral("fault: ") + r.fault->toString();
    return show(r.result);
}

// A client-side model: declared fields in an order of its own, one of them unknown to the
// service.
class RecordModel : public rt::Object {
    RT_OBJECT("test::RecordModel")
public:
    // The encoder test searches the raw request for this text, so it has to stay unlike anything
    // else that is sent.
    QString localNote = QStringLiteral("kept on the device");
    QString Name;
    int Id = 0;
    bool Active = false;
    // The table is built on the first call and shared by all instances, as it holds member
    // pointers and no values. Its order, localNote, Name, Id, Active, differs on purpose from the
    // schema's Id, Name, Amount, Active: an encoder that walked the model instead of the schema
    // would write Name before Id.
    const rt::FieldTable* fieldTable() const override {
        static const rt::FieldTable t = rt::Fields<RecordModel>(staticClassName())
                                            .field("localNote", &RecordModel::localNote)
                                            .field("Name", &RecordModel::Name)
                                            .field("Id", &RecordModel::Id)
                                            .field("Active", &RecordModel::Active);
        return &t;
    }
};

}  // namespace

TEST(ServiceDescription, ReadsOperationsParametersEndpointAndActions) {
    auto d = fixture();
    ASSERT_TRUE(d);
    // The endpoint comes from the soap:address element; the URL given to parse() ends in
    // "?singleWsdl" and must not show up here.
    EXPECT_EQ(d->endpoint(), QStringLiteral("http://127.0.0.1:9/svc"));
    EXPECT_EQ(d->operationNames(), (QStringList{"Send", "Get", "Page", "Words", "Derived", "Loose"}));
    const auto* send = d->operation(QStringLiteral("Send"));
    ASSERT_TRUE(send);
    // The fixture puts the SOAP 1.2 binding first and gives its Send the action "wrong", so taking
    // the first binding found would fail here.
    EXPECT_EQ(send->soapAction, QStringLiteral("urn:svc/ISvc/Send")) << "the SOAP 1.1 binding's action, not 1.2's";
    QStringList params;
    for (const auto& p : send->parameters) params << p.name;
    EXPECT_EQ(params, (QStringList{"text", "number", "flag", "when", "data", "words", "record", "records", "last"}));
    // Extension: the base type's fields first, then the derived type's own.
    const auto* derived = d->operation(QStringLiteral("Derived"))->results.first().complex;
    ASSERT_TRUE(derived);
    // Eleven fields of Record plus the one that DerivedRecord adds.
    EXPECT_EQ(derived->sequence.size(), 12);
    EXPECT_EQ(derived->sequence.last().name, QStringLiteral("Note"));
    // An unknown name gives a null pointer, which callers have to check before they dereference
    // it.
    EXPECT_FALSE(d->operation(QStringLiteral("Missing")));
}

// Each document must be refused with a message, not just with a null result. The "no address" case
// renames the start of a self-closing tag, so the XML stays well-formed and only the missing
// soap:address is left as a ground for refusal.
TEST(ServiceDescription, RefusesWhatItCannotUse) {
    const std::pair<const char*, QByteArray> cases[] = {
        {"not XML", "this is not <xml"},
        {"another document", "<html><body>Service</body></html>"},
        {"a DTD", "<!DOCTYPE d [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><wsdl:definitions "
                  "xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\">&e;</wsdl:definitions>"},
        {"no address", QByteArray(description()).replace("<soap:address", "<soap:nothing")},
        {"empty", ""},
    };
    for (const auto& [name, doc] : cases) {
        QString error;
        EXPECT_FALSE(ServiceDescription::parse(doc, QStringLiteral("http://x/"), &error)) << name;
        EXPECT_FALSE(error.isEmpty()) << name;
    }
}

TEST(ServiceDescription, DeepNestingIsRefusedAndDeepTreesAreFreedWithoutRecursion) {
    // 1.2 MB of 400,000 nested elements.
    const int levels = 400000;
    // The tags are balanced, so the text is well-formed and its depth is what the reader has to
    // stop at. Checking the message below proves that the limit of 256 was the reason, not the
    // absence of a service in the document.
    const QByteArray doc = "<wsdl:definitions xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\">" +
                           QByteArray("<a>").repeated(levels) + QByteArray("</a>").repeated(levels) +
                           "</wsdl:definitions>";
    QString error;
    EXPECT_FALSE(ServiceDescription::parse(doc, QStringLiteral("http://x/"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("nested more than 256 deep"))) << error.toStdString();

    // A tree deeper than any stack allows is still freed.
    rt::soap::XmlNode root;
    rt::soap::XmlNode* leaf = &root;
    // Each node gets exactly one child, so no later insertion moves the node `leaf` points to.
    // Nothing is asserted afterwards: the check is that `root` can be destroyed when the test
    // returns, where a destructor calling itself once per level would need a million stack frames.
    for (int i = 0; i < 1000000; ++i) leaf = &leaf->children.emplace_back();
}

TEST(SoapDecoder, DecodesEveryKindOfValueByTheSchema) {
    // Taken from the same text as the reply's When: 10:05 at +03:30 is 06:35 UTC.
    const double when = double(QDateTime::fromString(QStringLiteral("2024-03-05T10:05:00+03:30"), Qt::ISODate).toMSecsSinceEpoch());
    const QString full = QStringLiteral(
        "<GetResult><a:Id>7</a:Id><a:Name>نامه</a:Name><a:Amount>42.5</a:Amount><a:Active>true</a:Active>"
        "<a:When>2024-03-05T10:05:00+03:30</a:When><a:Data>AAH/</a:Data><a:Kind>Draft</a:Kind>"
        "<a:Tags><b:string>x</b:string><b:string i:nil=\"true\"/><b:string/></a:Tags>"
        "<a:Child><a:Id>8</a:Id></a:Child><a:Items><a:Record><a:Id>1</a:Id></a:Record><a:Record><a:Id>2</a:Id></a:Record></a:Items>"
        "</GetResult>");
    // The expected text shows the type each field was given: AAH/ is base64 for the bytes 00 01
    // ff, 42.5 and true are unquoted, and the enumeration Kind stays a string. In Tags a nil item
    // is null while an empty one is "". Extra is in the schema but not in the reply, so it is
    // missing from the result too.
    EXPECT_EQ(decode(QStringLiteral("Get"), reply(QStringLiteral("Get"), full)),
              QStringLiteral("{Id:7,Name:\"نامه\",Amount:42.5,Active:true,When:%1,Data:bytes(0001ff),Kind:\"Draft\","
                             "Tags:[\"x\",null,\"\"],Child:{Id:8},Items:[{Id:1},{Id:2}]}")
                  .arg(shownDate(when)));
}

TEST(SoapDecoder, ShapesOfReplies) {
    struct Case {
        const char* what;
        QString op;
        QString inner;
        QString expected;
    };
    // Two rules explain most of the expected texts. A response that declares one element yields
    // that element's bare value, while Page declares two and yields an object with both by name.
    // An empty element depends on its type: for a string it is "", for a number or a Boolean,
    // which have no empty form, it is null. Elements the schema does not name, such as Unknown,
    // are dropped.
    const Case cases[] = {
        {"properties follow the reply's order, absent ones stay absent", "Get",
         "<GetResult><a:Name>b</a:Name><a:Id>1</a:Id><a:Unknown>z</a:Unknown></GetResult>", "{Name:\"b\",Id:1}"},
        {"fields in the reverse of the declared order", "Get",
         "<GetResult><a:Kind>k</a:Kind><a:Active>true</a:Active><a:Name>n</a:Name><a:Id>4</a:Id></GetResult>",
         "{Kind:\"k\",Active:true,Name:\"n\",Id:4}"},
        {"a field given twice keeps its first place and takes its last value", "Get",
         "<GetResult><a:Id>1</a:Id><a:Name>a</a:Name><a:Id>2</a:Id></GetResult>", "{Id:2,Name:\"a\"}"},
        {"records of a list in different orders", "Get",
         "<GetResult><a:Items><a:Record><a:Id>1</a:Id></a:Record><a:Record><a:Unknown/><a:Id>2</a:Id></a:Record>"
         "</a:Items><a:Id>3</a:Id></GetResult>",
         "{Items:[{Id:1},{Id:2}],Id:3}"},
        {"nil fields are null, empty text is the empty string", "Get",
         "<GetResult><a:Name i:nil=\"true\"/><a:Kind/><a:Id></a:Id><a:Active/></GetResult>", "{Name:null,Kind:\"\",Id:null,Active:null}"},
        {"a nil result is null", "Get", "<GetResult i:nil=\"true\"/>", "null"},
        {"an absent result is null", "Get", "", "null"},
        {"a list of one is still a list", "Words", "<WordsResult><b:string>تنها</b:string></WordsResult>", "[\"تنها\"]"},
        {"an empty list", "Words", "<WordsResult/>", "[]"},
        {"a page: the records and their count", "Page",
         "<PageResult><a:Record><a:Id>5</a:Id></a:Record></PageResult><itemCount>11</itemCount>",
         "{PageResult:[{Id:5}],itemCount:11}"},
        {"false is a Boolean", "Send", "<SendResult>false</SendResult>", "false"},
        {"1 is true", "Send", "<SendResult>1</SendResult>", "true"},
        {"a derived record has the base's fields and its own", "Derived",
         "<DerivedResult><a:Id>3</a:Id><a:Note>n</a:Note></DerivedResult>", "{Id:3,Note:\"n\"}"},
        {"nested lists inside records, one item", "Get",
         "<GetResult><a:Items><a:Record><a:Tags><b:string>t</b:string></a:Tags></a:Record></a:Items></GetResult>",
         "{Items:[{Tags:[\"t\"]}]}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decode(c.op, reply(c.op, c.inner)), c.expected) << c.what;
}

TEST(SoapDecoder, ATimeIsTheMomentItsZoneSaysAndAZonelessOneIsReadInTheZoneNamed) {
    // 10:05 on the 5th of March 2024 in UTC, and the moment of the same wall clock elsewhere.
    const double utc = double(QDateTime(QDate(2024, 3, 5), QTime(10, 5), Qt::UTC).toMSecsSinceEpoch());
    const double hour = 3600000;
    const QByteArray savedZone = rt::Date::timeZone();
    // New York is at UTC-5 on this date because daylight saving starts only on 10 March 2024. It
    // also differs from the 210 minutes passed by some cases, so the device's zone and the named
    // one cannot be mistaken for each other.
    ASSERT_TRUE(rt::Date::setTimeZone("America/New_York"));  // the device: five hours behind in March
    struct Case {
        const char* text;
        std::optional<int> zonelessIn;  // minutes east of UTC the caller names
        double moment;
        std::optional<int> writtenZone;
    };
    // An offset in the text wins over the caller's zone: the second case names 210 but is read at
    // -300. The caller's zone is used only when the text has none, and the device's only when both
    // are missing. `writtenZone` repeats a numeric offset, so "+00:00" gives 0 while "Z" and a
    // zoneless text give nothing. The last case is the hour 24 of 4 March, which is midnight at
    // the start of the 5th.
    const Case cases[] = {
        {"2024-03-05T10:05:00+03:30", std::nullopt, utc - 3.5 * hour, 210},
        {"2024-03-05T10:05:00-05:00", 210, utc + 5 * hour, -300},
        {"2024-03-05T10:05:00+00:00", std::nullopt, utc, 0},
        {"2024-03-05T10:05:00+0330", std::nullopt, utc - 3.5 * hour, 210},
        {"2024-03-05T10:05:00.250Z", 210, utc + 250, std::nullopt},  // a moment, no zone kept
        {"2024-03-05T10:05:00", 210, utc - 3.5 * hour, std::nullopt},
        {"2024-03-05T10:05:00", std::nullopt, utc + 5 * hour, std::nullopt},  // the device's zone
        {"2024-03-05T10:05", 0, utc, std::nullopt},
        {"2024-03-04T24:00:00+00:00", std::nullopt, double(QDateTime(QDate(2024, 3, 5), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch()), 0},
    };
    auto d = fixture();
    for (const Case& c : cases) {
        const rt::soap::DecodedReply r = rt::soap::SoapDecoder::decodeReply(
            *d->operation(QStringLiteral("Get")),
            reply(QStringLiteral("Get"), QStringLiteral("<GetResult><a:When>%1</a:When></GetResult>").arg(QLatin1String(c.text))),
            c.zonelessIn);
        ASSERT_TRUE(r.ok) << c.text << " " << r.error.toStdString();
        const auto when = rt::net::dateTimeOf(r.result.object()->get(QStringLiteral("When")));
        ASSERT_TRUE(when) << c.text;
        // Exact comparison is sound here: the moments are whole milliseconds far below 2^53, so
        // the double arithmetic does not round.
        EXPECT_EQ(*when, c.moment) << c.text;
        EXPECT_EQ(r.timeZone, c.writtenZone) << c.text;
    }
    // One unreadable date does not refuse the whole reply. The field still arrives as a date,
    // which the ASSERT on `when` checks, but as an invalid one holding NaN. NaN is unequal to
    // itself, so EXPECT_EQ could not test for it. The three texts have a month 13, no ISO form at
    // all, and a space in place of the T.
    for (const char* broken : {"2024-13-05T10:05:00Z", "5 March 2024", "2024-03-05 10:05:00"}) {
        const rt::soap::DecodedReply r = rt::soap::SoapDecoder::decodeReply(
            *d->operation(QStringLiteral("Get")),
            reply(QStringLiteral("Get"), QStringLiteral("<GetResult><a:When>%1</a:When></GetResult>").arg(QLatin1String(broken))));
        ASSERT_TRUE(r.ok) << broken;
        const auto when = rt::net::dateTimeOf(r.result.object()->get(QStringLiteral("When")));
        ASSERT_TRUE(when) << broken;
        EXPECT_TRUE(std::isnan(*when)) << broken << ": an invalid date";
    }
    rt::Date::setTimeZone(savedZone);
}

// LooseResult is declared without a type, so the decoder has no schema to build an object from and
// passes the XML on. The list has the result element itself as its single item; the two records
// are that element's children and are reached through elements("*").
TEST(SoapDecoder, UntypedContentIsHandedOverAsAnXmlList) {
    auto d = fixture();
    const rt::soap::DecodedReply r = rt::soap::SoapDecoder::decodeReply(
        *d->operation(QStringLiteral("Loose")),
        reply(QStringLiteral("Loose"), QStringLiteral("<LooseResult><a:InboxModel><a:Id>1</a:Id></a:InboxModel>"
                                                      "<a:InboxModel><a:Id>2</a:Id></a:InboxModel></LooseResult>")));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    auto* list = r.result.as<rt::XMLList>();
    ASSERT_TRUE(list) << r.result.toString().toStdString();
    ASSERT_EQ(list->length(), 1);  // the element itself, as the list's one item
    auto root = list->at(0);
    EXPECT_EQ(root->localName(), u"LooseResult");
    auto records = root->elements(u"*"_qs);
    ASSERT_EQ(records->length(), 2);
    EXPECT_EQ(records->at(0)->localName(), u"InboxModel");
    EXPECT_EQ(records->at(0)->elements(u"*"_qs)->at(0)->toString(), u"1");
    EXPECT_EQ(records->at(1)->elements(u"*"_qs)->at(0)->toString(), u"2");
}

TEST(SoapDecoder, FaultsCarryCodeStringAndDetail) {
    // A fault takes the place of the response element in the body, so this goes through envelope()
    // and not reply(). The operation named makes no difference to the text expected.
    auto faultOf = [](const QString& inner) {
        return decode(QStringLiteral("Get"), envelope(QStringLiteral("<s:Fault>") + inner + QStringLiteral("</s:Fault>")));
    };
    EXPECT_EQ(faultOf(QStringLiteral("<faultcode>s:Client</faultcode><faultstring xml:lang=\"en-US\">Ticket Is not Valid</faultstring>")),
              QStringLiteral("fault: [RPC Fault faultString=\"Ticket Is not Valid\" faultCode=\"s:Client\" faultDetail=\"null\"]"));
    EXPECT_EQ(faultOf(QStringLiteral("<faultcode>s:Client</faultcode><faultstring>Letter not found</faultstring>"
                                     "<detail>نامه پیدا نشد.</detail>")),
              QStringLiteral("fault: [RPC Fault faultString=\"Letter not found\" faultCode=\"s:Client\" faultDetail=\"نامه پیدا نشد.\"]"));
    // A detail made of elements is kept as its XML text, whereas a plain text detail is handed
    // over as it is and a missing one prints as null.
    const QString withElements = faultOf(QStringLiteral("<faultcode>s:Server</faultcode><faultstring>x</faultstring>"
                                                        "<detail><Reason><Text>دلیل</Text></Reason></detail>"));
    EXPECT_TRUE(withElements.contains(QStringLiteral("faultDetail=\"<Reason><Text>دلیل</Text></Reason>\""))) << withElements.toStdString();
}

TEST(SoapDecoder, RefusesBrokenRepliesWithoutExpandingAnything) {
    // The cut at 150 bytes falls inside the GetResponse start tag, so that reply breaks off before
    // any value. Both DTD cases are otherwise complete replies to Get, which leaves the DTD and
    // its entity as the only ground for refusing them.
    const std::pair<const char*, QByteArray> cases[] = {
        {"garbage", "this is <not xml"},
        {"an HTML page", "<html><body>500</body></html>"},
        {"cut short", reply(QStringLiteral("Get"), QStringLiteral("<GetResult><a:Id>1</a:Id></GetResult>")).left(150)},
        {"another operation's reply", reply(QStringLiteral("Page"), QStringLiteral("<PageResult/>"))},
        {"a DTD with an external entity",
         "<!DOCTYPE s:Envelope [<!ENTITY x SYSTEM \"file:///etc/hostname\">]>" +
             reply(QStringLiteral("Get"), QStringLiteral("<GetResult><a:Name>&x;</a:Name></GetResult>"))},
        {"an internal entity", "<!DOCTYPE s:Envelope [<!ENTITY x \"boom\">]>" +
                                   reply(QStringLiteral("Get"), QStringLiteral("<GetResult><a:Name>&x;</a:Name></GetResult>"))},
    };
    for (const auto& [what, body] : cases) {
        const QString got = decode(QStringLiteral("Get"), body);
        EXPECT_TRUE(got.startsWith(QStringLiteral("error: "))) << what << ": " << got.toStdString();
        // The message must not carry the entity's replacement text either, which would show that
        // it had been expanded before the refusal.
        EXPECT_FALSE(got.contains(QStringLiteral("boom"))) << what;
    }
}

TEST(SoapEncoder, WritesArgumentsInTheDescriptionsOrderByTheirOwnTypes) {
    auto d = fixture();
    const double when = double(QDateTime::fromString(QStringLiteral("2024-03-05T06:35:00Z"), Qt::ISODate).toMSecsSinceEpoch());
    // The properties are set out of schema order, with Items before Id, so the order of the
    // expected lines can only come from the schema. Items holds one object without properties,
    // which must still be written with all of its fields.
    auto record = rt::Object::create();
    record->set(QStringLiteral("Items"), rt::Value(rt::Array::of({rt::Value(rt::Object::create())})));
    record->set(QStringLiteral("Name"), rt::Value(QStringLiteral("علی")));
    record->set(QStringLiteral("notInSchema"), rt::Value(1));
    record->set(QStringLiteral("Id"), rt::Value(12));
    record->set(QStringLiteral("Tags"), rt::Value(rt::Array::of({rt::Value("x")})));
    auto model = rt::make<RecordModel>();
    model->Name = QStringLiteral("m");
    model->Id = 3;

    // Arguments are matched to parameters by position: eight values for nine parameters, so `last`
    // gets none. The byte array needs its explicit length because its first byte is zero, which
    // would end a C string at once.
    const rt::Args args = {rt::Value(QStringLiteral("a<b&c")), rt::Value(5), rt::Value(false), rt::net::makeDate(when),
                           rt::net::makeBytes(QByteArray("\x00\x01\xff", 3)), rt::Value(rt::Array::of({rt::Value("one")})),
                           rt::Value(record), rt::Value(rt::Array::of({rt::Value(model)}))};
    const QByteArray body = rt::soap::SoapEncoder::encodeRequest(*d, *d->operation(QStringLiteral("Send")), args);
    // flatten() returns the text after XML unescaping, so "a<b&c" coming back whole proves that it
    // was escaped in the request.
    QStringList expected = {"Send/text=a<b&c", "Send/number=5", "Send/flag=false"};
    // A date goes out as UTC with milliseconds (so does a number of milliseconds for a date).
    expected << QStringLiteral("Send/when=2024-03-05T06:35:00.000Z");
    expected << "Send/data=AAH/" << "Send/words/string=one";
    // Records: every field of the schema in its order, nil for what the object lacks, nothing
    // for properties the schema does not name.
    expected << "Send/record/Id=12" << "Send/record/Name=علی" << "Send/record/Amount=nil" << "Send/record/Active=nil"
             << "Send/record/When=nil" << "Send/record/Data=nil" << "Send/record/Kind=nil" << "Send/record/Tags/string=x"
             << "Send/record/Child=nil";
    // The empty object in Items becomes a Record element with all eleven schema fields as nil, so
    // an object without properties is not the same as no item.
    for (const char* f : {"Id", "Name", "Amount", "Active", "When", "Data", "Kind", "Tags", "Child", "Items", "Extra"})
        expected << QStringLiteral("Send/record/Items/Record/%1=nil").arg(QString::fromLatin1(f));
    expected << "Send/record/Extra=nil";
    // A typed model: its declared fields by the schema's order; its device-only field stays home.
    expected << "Send/records/Record/Id=3" << "Send/records/Record/Name=m" << "Send/records/Record/Amount=nil"
             << "Send/records/Record/Active=false";
    // Active was never assigned but is a declared field with the value false, so it is sent as
    // false above. Only the fields that the model does not declare are nil.
    for (const char* f : {"When", "Data", "Kind", "Tags", "Child", "Items", "Extra"})
        expected << QStringLiteral("Send/records/Record/%1=nil").arg(QString::fromLatin1(f));
    // Fewer arguments than parameters: the rest are left out.
    EXPECT_EQ(flatten(body), expected);
    // These search the raw bytes, since flatten() reports only leaf elements and would miss text
    // placed elsewhere in the request.
    EXPECT_FALSE(body.contains("kept on the device"));
    EXPECT_FALSE(body.contains("notInSchema"));
}

TEST(SoapEncoder, NullsListsOfOneAndValuesThatReferToThemselves) {
    auto d = fixture();
    const auto& send = *d->operation(QStringLiteral("Send"));
    auto self = rt::Object::create();
    self->set(QStringLiteral("Id"), rt::Value(1));
    self->set(QStringLiteral("Child"), rt::Value(self));
    // Null and undefined are both sent as nil, unlike an argument left off the end, which produces
    // no element. The bare string given for `words` is written as a list with one item.
    const rt::Args args = {rt::Value(nullptr), rt::Value(), rt::Value(true), rt::Value(nullptr), rt::Value(nullptr),
                           rt::Value(QStringLiteral("lone")), rt::Value(self)};
    const QStringList lines = flatten(rt::soap::SoapEncoder::encodeRequest(*d, send, args));
    EXPECT_EQ(lines.mid(0, 6), (QStringList{"Send/text=nil", "Send/number=nil", "Send/flag=true", "Send/when=nil", "Send/data=nil",
                                            "Send/words/string=lone"}));
    // A value that contains itself is cut off with nil instead of recursing without end.
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("=nil")));
    // The six lines before the record and eleven for a record whose Child is cut at once make 17.
    // More than 20 therefore needs at least one nested copy: 6 + 10 + 11 = 27 with a single one.
    EXPECT_GT(lines.size(), 20);
    self->deleteProperty(QStringLiteral("Child"));  // counted references never free a cycle
}
