// Reading server replies: a page of 1,000 letter records of 107 fields each, from the bytes of
// the reply envelope to plain objects and Arrays, and on to the letter models a letter-box
// caller keeps, beside the XML reader alone walking the same bytes; and reading the service
// description.
#include <benchmark/benchmark.h>

#include <vector>
#include <QString>
#include <QXmlStreamReader>

#include "BenchFigures.h"
#include "runtime/core/Array.h"
#include "runtime/net/soap/AsyncToken.h"
#include "runtime/net/soap/Operation.h"
#include "runtime/net/soap/ResultEvent.h"
#include "runtime/net/soap/ServiceDescription.h"
#include "runtime/net/soap/SoapDecoder.h"
#include "runtime/net/soap/WebService.h"
#include "webService/WebEvent.h"
#include "webService/WebEventDispatcher.h"
#include "webService/WebServiceParser.h"
#include "webService/myWebService.h"
#include "webService/types/InboxModel.h"

namespace {

// One column of the letter record. The same table entry drives both sides of the benchmark:
// description() declares the field with this type and page() chooses the field's content by it, so
// schema and reply agree in names, types and order. Both members point at string literals, so
// nothing has to be freed.
struct WireField {
    const char* name;
    const char* type;
};

// The letter record as the office service sends it, in wire order.
const WireField kLetterFields[] = {
    {"ReceiverImageUrl", "xs:string"}, {"LetterCode", "xs:string"}, {"LetterCodeParent", "xs:string"},
    {"IsConfidential", "xs:boolean"}, {"RowNumber", "xs:string"}, {"SecretariatId", "xs:string"},
    {"SecretariatFormatName", "xs:string"}, {"ArchiveDateStandard", "xs:string"}, {"CancelDate", "xs:string"},
    {"LetterReferIdParent", "xs:string"}, {"FirstViewDateTimeStandard", "xs:string"},
    {"CreateDate", "xs:string"}, {"Subject", "xs:string"}, {"IsDraft", "xs:string"},
    {"LastView", "xs:string"}, {"CreateDateStandard", "xs:string"}, {"SecretariatName", "xs:string"},
    {"ReferEmployeePositionIdSender", "xs:string"}, {"EmployeePositionNumberingName", "xs:string"},
    {"LetterFolderId", "xs:string"}, {"RelatedLetters", "xs:string"}, {"DraftTypeKind", "xs:string"},
    {"FirstReceivers", "xs:string"}, {"DeliveryDateTimeStandard", "xs:string"},
    {"ReplyToCreator", "xs:string"}, {"PersonalArchiveDateStandard", "xs:string"},
    {"IsNewLetter", "xs:string"}, {"FirstViewDateStandard", "xs:string"}, {"InOutTypeKind", "xs:string"},
    {"EmployeePositionSignatureId", "xs:string"}, {"ReferText", "xs:string"},
    {"PersonalArchiveName", "xs:string"}, {"ExternalLetterDateStandard", "xs:string"},
    {"PersonalArchiveId", "xs:string"}, {"LetterPhysicalTypeId", "xs:string"},
    {"EmployeePositionCreatorName", "xs:string"}, {"IsExpired", "xs:string"}, {"IsPersonal", "xs:string"},
    {"ReceivedDateTimeStandard", "xs:string"}, {"LetterPhysicalTypeName", "xs:string"},
    {"EmployeePositionNumberingId", "xs:string"}, {"LetterNumber", "xs:string"},
    {"ReceivedDateStandard", "xs:string"}, {"ConfidentialTypeName", "xs:string"},
    {"ExternalLetterNumber", "xs:string"}, {"EmployeePositionCancelId", "xs:string"},
    {"Description", "xs:string"}, {"CancelDateStandard", "xs:string"}, {"HasCarbonCopy", "xs:string"},
    {"EmployeePositionFolderId", "xs:string"}, {"SecretariatFormatId", "xs:string"},
    {"DeliveryDescription", "xs:string"}, {"LetterDeliveryTypeId", "xs:string"},
    {"EmployeePositionSignatureName", "xs:string"}, {"PersonalArchiveDescription", "xs:string"},
    {"LetterNumberStandard", "xs:string"}, {"HasAttachment", "xs:boolean"}, {"LetterFolderName", "xs:string"},
    {"DeadlineDateTimeStandard", "xs:string"}, {"LetterActionState", "xs:string"},
    {"ReferEmployeePositionIdReceiver", "xs:string"}, {"ArchiveDate", "xs:string"},
    {"EmployeePositionCancelName", "xs:string"}, {"ArchiveDescription", "xs:string"},
    {"HasNotify", "xs:string"}, {"LetterNumberDate", "xs:string"}, {"PursueRelatedLetter", "xs:string"},
    {"DeadlineDateTime", "xs:string"}, {"LetterDateStandard", "xs:string"},
    {"PersonalArchiveDateTimeStandard", "xs:string"}, {"LastViewDateTimeStandard", "xs:string"},
    {"LastViewDateStandard", "xs:string"}, {"LetterTypeId", "xs:string"}, {"Url", "xs:string"},
    {"LetterReferId", "xs:int"}, {"LetterId", "xs:int"}, {"IsFlagged", "xs:boolean"},
    {"CancelDateTimeStandard", "xs:string"}, {"ReferContactNameReceiver", "xs:string"},
    {"IsCancelled", "xs:string"}, {"DeliveryDateTime", "xs:string"}, {"CopyTypeKind", "xs:string"},
    {"ArchiveName", "xs:string"}, {"ContactNameSender", "xs:string"}, {"ArchiveId", "xs:string"},
    {"ExternalLetterDate", "xs:string"}, {"ReceivedDate", "xs:string"}, {"DeliveryFrom", "xs:string"},
    {"EmployeePositionCreatorId", "xs:string"}, {"LetterBodyCount", "xs:string"},
    {"PersonalArchiveDate", "xs:string"}, {"CreateDateTimeStandard", "xs:string"},
    {"CopyTypeKindName", "xs:string"}, {"ArchiveDateTimeStandard", "xs:string"}, {"IsUrgent", "xs:boolean"},
    {"ReferContactNameSender", "xs:string"}, {"LetterTypeName", "xs:string"},
    {"HasRelatedLetter", "xs:string"}, {"InOutTypeKindName", "xs:string"}, {"ResponseText", "xs:string"},
    {"Response", "ArrayOfLetterResponseModel"}, {"PersonalNote", "xs:string"}, {"FirstView", "xs:string"},
    {"LetterDate", "xs:string"}, {"ConfidentialTypeId", "xs:int"}, {"DeliveryTo", "xs:string"},
    {"IconIndex", "xs:int"},
};

// Namespace of the record types. It is the target namespace of the second schema in description()
// and the namespace bound to the prefix "a" in page(), so the letters in the reply belong to the
// types the description declares. Changing it here changes both.
const QString kRec = QStringLiteral("urn:delmora:records");
// Letters in the reply of BM_LetterPageToModels, also used there for the check on the parsed
// models and for the item rate. The error text of that check spells the number out, and the other
// benchmarks take their sizes from Arg() instead.
constexpr int kLetterPage = 1000;

// Builds a service description with a single operation, GetInboxByFolder, whose response holds an
// array of InboxModel and an itemCount. The field list of InboxModel is generated from
// kLetterFields; the small LetterResponseModel types are written out by hand because only the
// Response field refers to them.
QByteArray description() {
    QString fields;
    for (const WireField& f : kLetterFields) {
        QString type = QString::fromLatin1(f.type);
        // Built-in types keep their prefix, so "xs:int" stays as it is. A type without it is a
        // record type and needs the prefix "r", which the second schema binds to kRec:
        // "ArrayOfLetterResponseModel" becomes "r:ArrayOfLetterResponseModel".
        if (!type.startsWith(QLatin1String("xs:"))) type = QStringLiteral("r:") + type;
        fields += QStringLiteral("<xs:element minOccurs=\"0\" name=\"%1\" nillable=\"true\" type=\"%2\"/>").arg(QString::fromLatin1(f.name), type);
    }
    // Two schemas are needed because the operation's wrapper elements live in "urn:svc" and the
    // record types in the namespace of kRec. The marker %1 stands in three places, the prefix "r"
    // of each schema and the second schema's target namespace, and %2 takes the generated fields.
    const QString doc = QStringLiteral(
        "<wsdl:definitions targetNamespace=\"urn:svc\" xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\" "
        "xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\" xmlns:tns=\"urn:svc\" xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
        "<wsdl:types><xs:schema elementFormDefault=\"qualified\" targetNamespace=\"urn:svc\" xmlns:r=\"%1\">"
        "<xs:element name=\"GetInboxByFolder\"><xs:complexType><xs:sequence/></xs:complexType></xs:element>"
        "<xs:element name=\"GetInboxByFolderResponse\"><xs:complexType><xs:sequence>"
        "<xs:element minOccurs=\"0\" name=\"GetInboxByFolderResult\" nillable=\"true\" type=\"r:ArrayOfInboxModel\"/>"
        "<xs:element minOccurs=\"0\" name=\"itemCount\" type=\"xs:int\"/></xs:sequence></xs:complexType></xs:element>"
        "</xs:schema><xs:schema elementFormDefault=\"qualified\" targetNamespace=\"%1\" xmlns:r=\"%1\">"
        "<xs:complexType name=\"InboxModel\"><xs:sequence>%2</xs:sequence></xs:complexType>"
        "<xs:complexType name=\"ArrayOfInboxModel\"><xs:sequence><xs:element minOccurs=\"0\" maxOccurs=\"unbounded\" "
        "name=\"InboxModel\" nillable=\"true\" type=\"r:InboxModel\"/></xs:sequence></xs:complexType>"
        "<xs:complexType name=\"LetterResponseModel\"><xs:sequence>"
        "<xs:element minOccurs=\"0\" name=\"CreateDateTime\" type=\"xs:dateTime\"/>"
        "<xs:element minOccurs=\"0\" name=\"CreaterName\" nillable=\"true\" type=\"xs:string\"/>"
        "<xs:element minOccurs=\"0\" name=\"Text\" nillable=\"true\" type=\"xs:string\"/></xs:sequence></xs:complexType>"
        "<xs:complexType name=\"ArrayOfLetterResponseModel\"><xs:sequence><xs:element minOccurs=\"0\" maxOccurs=\"unbounded\" "
        "name=\"LetterResponseModel\" nillable=\"true\" type=\"r:LetterResponseModel\"/></xs:sequence></xs:complexType>"
        "</xs:schema></wsdl:types>"
        "<wsdl:message name=\"In\"><wsdl:part name=\"parameters\" element=\"tns:GetInboxByFolder\"/></wsdl:message>"
        "<wsdl:message name=\"Out\"><wsdl:part name=\"parameters\" element=\"tns:GetInboxByFolderResponse\"/></wsdl:message>"
        "<wsdl:portType name=\"P\"><wsdl:operation name=\"GetInboxByFolder\"><wsdl:input message=\"tns:In\"/>"
        "<wsdl:output message=\"tns:Out\"/></wsdl:operation></wsdl:portType>"
        "<wsdl:binding name=\"B\" type=\"tns:P\"><soap:binding transport=\"http://schemas.xmlsoap.org/soap/http\"/>"
        "<wsdl:operation name=\"GetInboxByFolder\"><soap:operation soapAction=\"urn:svc/GetInboxByFolder\"/></wsdl:operation>"
        "</wsdl:binding><wsdl:service name=\"S\"><wsdl:port name=\"P\" binding=\"tns:B\">"
        "<soap:address location=\"http://127.0.0.1:8080/svc\"/></wsdl:port></wsdl:service></wsdl:definitions>");
    // The two-argument form of arg() fills both markers in one pass, so inserted text is not
    // searched again for markers.
    return doc.arg(kRec, fields).toUtf8();
}

// A page of letters shaped like the server's: Persian texts, some nil fields, one note each.
QByteArray page(int records) {
    QString body;
    // Room for about 7000 UTF-16 units a letter, so that appending over a hundred fields per
    // letter seldom has to move the text. It only sets the capacity; longer letters still fit.
    body.reserve(records * 7000);
    for (int i = 0; i < records; ++i) {
        body += QStringLiteral("<a:InboxModel>");
        // Position of the field in the table, counted from 1 and raised for every field whatever
        // its type. It starts again with each letter, so all letters have the same fields nil.
        int n = 0;
        for (const WireField& f : kLetterFields) {
            const QString name = QString::fromLatin1(f.name);
            const QString type = QString::fromLatin1(f.type);
            ++n;
            // The typed cases come before the nil rule, so they carry a value at every position:
            // LetterReferId is the 75th field, which divides by 3, yet letter 5 gets 3005 there.
            // Of the string fields each one at a multiple of 3 is nil, such as LetterCodeParent at
            // 3 and SecretariatId at 6, and the rest get a Persian phrase ending in the letter's
            // index.
            if (type == QLatin1String("xs:boolean")) body += QStringLiteral("<a:%1>false</a:%1>").arg(name);
            else if (type == QLatin1String("xs:int")) body += QStringLiteral("<a:%1>%2</a:%1>").arg(name).arg(3000 + i);
            else if (type.startsWith(QLatin1String("ArrayOf")))
                body += QStringLiteral("<a:%1><a:LetterResponseModel><a:CreateDateTime>2024-03-05T10:20:00+03:30</a:CreateDateTime>"
                                       "<a:CreaterName>مریم احمدی - مدیر فناوری اطلاعات</a:CreaterName>"
                                       "<a:Text>در دست بررسی است.</a:Text></a:LetterResponseModel></a:%1>").arg(name);
            else if (n % 3 == 0) body += QStringLiteral("<a:%1 i:nil=\"true\"/>").arg(name);
            else body += QStringLiteral("<a:%1>درخواست تمدید قرارداد %2</a:%1>").arg(name).arg(i);
        }
        body += QStringLiteral("</a:InboxModel>");
    }
    // Namespace and letters go in together, then the second arg() looks through the whole text for
    // the lowest marker left, which is %3. This relies on the letters holding no percent sign
    // followed by a digit. In UTF-8 each Persian letter takes two bytes, so the reply has more
    // bytes than characters.
    return (QStringLiteral("<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                           "<GetInboxByFolderResponse xmlns=\"urn:svc\"><GetInboxByFolderResult xmlns:a=\"%1\" "
                           "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">%2</GetInboxByFolderResult>"
                           "<itemCount>%3</itemCount></GetInboxByFolderResponse></s:Body></s:Envelope>")
                .arg(kRec, body)
                .arg(records))
        .toUtf8();
}

// Times the decoder alone: the description is parsed and the reply built before the loop, so
// neither counts. The description object stays in scope through the loop, because the operation
// used there is a plain pointer obtained from it.
void BM_DecodeLetterPage(benchmark::State& state) {
    QString error;
    auto d = rt::soap::ServiceDescription::parse(description(), QStringLiteral("http://127.0.0.1:8080/svc?singleWsdl"), &error);
    // Without a description there is no operation to decode by, so the run is marked as failed
    // with the parser's message and left before the loop starts.
    if (!d) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    const auto* op = d->operation(QStringLiteral("GetInboxByFolder"));
    const QByteArray bytes = page(int(state.range(0)));
    for (auto _ : state) {
        rt::soap::DecodedReply r = rt::soap::SoapDecoder::decodeReply(*op, bytes);
        if (!r.ok) state.SkipWithError(r.error.toStdString().c_str());
        benchmark::DoNotOptimize(r.result);
    }
    // Both totals cover all rounds, from which the library derives rates: 50 rounds of 1,000
    // letters count as 50,000 items. The iteration count is final only after the loop.
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["reply_bytes"] = double(bytes.size());
}
// Two sizes, so that the time per letter can be compared: a cost that grows in step with the page
// gives similar item rates for 10 and 1,000 letters.
BENCHMARK(BM_DecodeLetterPage)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

// The floor under decoding: the XML reader alone walking the same reply.
int scan(const QByteArray& bytes) {
    // Counts start tags, which gives the walk a result the caller can keep alive. One letter makes
    // 112 of them: its own element, 107 fields and 4 inside Response. With the 5 around the
    // letters, page(1000) gives 112,005. The reader also reports its end on malformed XML, so the
    // loop stops there with a smaller count.
    QXmlStreamReader r(bytes);
    int elements = 0;
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement) ++elements;
    return elements;
}

// Walks the same bytes as the 1,000-letter run of BM_DecodeLetterPage, so the two byte rates can
// be set side by side.
void BM_ScanLetterPage(benchmark::State& state) {
    const QByteArray bytes = page(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(scan(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ScanLetterPage)->Arg(1000)->Unit(benchmark::kMillisecond);

// A reply of 1,000 letters all the way to the models the letter boxes show, as the application
// takes it: decoded by the operation's schema, handed by the operation to the application's SOAP
// client (which reduces it to one Array and passes it on to the callers), and parsed into
// InboxModel objects as a letter-box caller does. Each round also times the bare XML pass over the
// same bytes; "ratio" is the first over the second, medians over the rounds. Times are the
// processor time of the thread.
void BM_LetterPageToModels(benchmark::State& state) {
    QString error;
    auto d = rt::soap::ServiceDescription::parse(description(), QStringLiteral("http://127.0.0.1:8080/svc?singleWsdl"), &error);
    if (!d) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    const QString name = QStringLiteral("GetInboxByFolder");
    const auto* info = d->operation(name);
    const QByteArray bytes = page(kLetterPage);
    myWebService::setOperation(name);
    rt::Ref<rt::Operation> operation = myWebService::ws().getOperation(name);
    // Filled by the listener during dispatchEvent() and read straight after it, within the same
    // round. The listener holds a reference to this local, so it has to be removed before the
    // function returns.
    rt::Ref<rt::Array> handed;
    const auto heard = myWebService::eventListen().addEventListener(
        WebEvent::RESULT, [&handed](rt::Event& e) { handed = static_cast<WebEvent&>(e).pureData; });

    using benchapp::threadMs;
    std::vector<double> whole, bare;
    for (auto _ : state) {
        // The first timing runs from the raw bytes to the finished models. Building the token and
        // the event is part of it, as is the listener's assignment.
        double start = threadMs();
        const rt::soap::DecodedReply r = rt::soap::SoapDecoder::decodeReply(*info, bytes);
        const auto token = rt::make<rt::AsyncToken>();
        operation->dispatchEvent(rt::make<rt::ResultEvent>(rt::ResultEvent::RESULT, r.result, token));
        rt::Ref<rt::Vector> models;
        // The fields of the reply are found by element name, here "GetInboxByFolderResult" in the
        // first entry of the Array. If nothing was handed on, models stays null and the check
        // below ends the run.
        if (handed && handed->length() > 0)
            models = WebServiceParser::parsVector<InboxModel>(handed->at(0)[name + QStringLiteral("Result")]);
        const double ms = threadMs() - start;
        // One check for the whole chain, whichever step lost the letters. It sits after the clock
        // is read, so it costs nothing in the figures, and it leaves before anything is recorded,
        // which keeps both lists the same length.
        if (!models || models->length() != kLetterPage) {
            state.SkipWithError("the reply did not come out as 1,000 letters");
            break;
        }
        // Released between the two timings, so that letting go of these objects is charged to
        // neither. Clearing the Array also ensures that the next round cannot pass on the result
        // of this one.
        handed = nullptr;
        models = nullptr;
        start = threadMs();
        benchmark::DoNotOptimize(scan(bytes));
        bare.push_back(threadMs() - start);
        whole.push_back(ms);
        // The library expects seconds, so 12 ms is passed as 0.012. Only the full path is reported
        // as the benchmark's time; the bare XML pass shows up in the counters alone.
        state.SetIterationTime(ms / 1e3);
    }
    // The dispatcher is reached through a static call and outlives this function, while the
    // listener refers to a local. The library may also call the function several times to settle
    // the number of rounds, and each call adds its own listener. The early break above passes
    // through here too.
    myWebService::eventListen().removeEventListener(WebEvent::RESULT, heard);
    using benchapp::median;
    state.counters["bare_xml_ms"] = median(bare);
    // A ratio of two medians, not a median of ratios: 60 ms against 12 ms gives 5. A single
    // disturbed round hardly moves it. A bare median of zero yields 0 instead of a division by
    // zero.
    state.counters["ratio"] = median(bare) > 0 ? median(whole) / median(bare) : 0;
    state.SetItemsProcessed(state.iterations() * kLetterPage);
}
// Manual time makes the library use the values given to SetIterationTime(). The minimum of two
// seconds brings in more rounds, which steadies the medians.
BENCHMARK(BM_LetterPageToModels)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

// Parses the same description text each round. The parsed object is a local of the loop body, so
// its destruction is timed along with the parsing.
void BM_ReadDescription(benchmark::State& state) {
    const QByteArray doc = description();
    for (auto _ : state) {
        QString error;
        auto d = rt::soap::ServiceDescription::parse(doc, QStringLiteral("http://127.0.0.1:8080/svc?singleWsdl"), &error);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_ReadDescription)->Unit(benchmark::kMicrosecond);

}  // namespace
