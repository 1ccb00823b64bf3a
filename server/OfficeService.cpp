/*
 * Serves SOAP operations, their WSDL description and plain files over HTTP. A posted request goes
 * through post(), which reads the envelope, finds the operation in both the schema list and the
 * handler table, lets checkSession() fill in the caller, reads the remaining parameters and passes
 * the Call to the handler. The handler's Answer becomes the reply, while a thrown SoapFault
 * becomes a fault response. The constructor fills the handler table before it adds the routes, and
 * requests arrive only once listen() has bound a port. Handlers work on one shared store, and
 * sign-ins under the test names are remembered by ticket for later calls.
 */
#include "OfficeService.h"

#include <QDir>
#include <QFileInfo>
#include <QHttpServer>
#include <QMimeDatabase>

#include "DemoData.h"
#include "LowDelayTcpServer.h"
#include "PasswordHash.h"
#include "WsdlWriter.h"
#include "handlers/ComposerHandlers.h"
#include "handlers/LetterActionHandlers.h"
#include "handlers/LetterBodyHandlers.h"
#include "handlers/MenuTestHandlers.h"
#include "handlers/ReferTestHandlers.h"
#include "handlers/ReminderTestHandlers.h"
#include "handlers/LetterBoxHandlers.h"
#include "handlers/ReminderHandlers.h"
#include "handlers/SearchHandlers.h"
#include "handlers/WorkbenchHandlers.h"

namespace office {

namespace {

// Used both for the routes and for the address written into the WSDL, so the two cannot drift
// apart.
const QString kServicePath = QStringLiteral("/services/MobileAppService.svc");
// Test sign-in names: the demo user (with its password) whose position list is empty or fails.
const QString kNoPositionsUser = QStringLiteral("test-no-positions");
const QString kPositionsFailUser = QStringLiteral("test-positions-fail");

// Builds a fault from a code and a text alone; the other two fields stay empty.
SoapFault loginFault(const QString& text) { return {QStringLiteral("s:Client"), text, {}, {}}; }

// Also thrown when the user name sent is not the session's, so a caller cannot tell a dead ticket
// from one used under another name.
const SoapFault kTicketNotValid = loginFault(QStringLiteral("Ticket Is not Valid"));
const SoapFault kFailedAuthentication = loginFault(QStringLiteral("FailedAuthentication"));
// Contains the phrase that marks a position the user does not have.
const SoapFault kPositionNotDefined = loginFault(QString::fromUtf16(u"این سمت برای کاربر تعریف نشده است"));

QHttpServerResponse xml(const QByteArray& body, QHttpServerResponse::StatusCode status = QHttpServerResponse::StatusCode::Ok) {
    return QHttpServerResponse(QByteArrayLiteral("text/xml; charset=utf-8"), body, status);
}

// SOAP 1.1 over HTTP requires status 500 for every fault, including those the client caused.
QHttpServerResponse faultResponse(const SoapFault& f) {
    return xml(SoapMessage::fault(f), QHttpServerResponse::StatusCode::InternalServerError);
}

// Both ids travel as text rather than as numbers. FullName arrives already joined by the store's
// query as person and title with a hyphen between them.
WireValue positionRecord(const OfficeStore::Position& p) {
    WireValue r = WireValue::record();
    r.set(QStringLiteral("ImageUrl"), WireValue::text(p.imagePath))
        .set(QStringLiteral("EmployeeId"), WireValue::text(QString::number(p.employeeId)))
        .set(QStringLiteral("EmployeePositionId"), WireValue::text(QString::number(p.id)))
        .set(QStringLiteral("FullName"), WireValue::text(p.fullName))
        .set(QStringLiteral("IsDefault"), WireValue::boolean(p.isDefault));
    return r;
}

}  // namespace

// The routes capture this, so the service must stay at one address while the HTTP server lives.
// The server is the last member declared and therefore the first destroyed, which removes the
// routes before the handlers and operations they use.
OfficeService::OfficeService(OfficeStore& store, QString filesDir, bool withTestOperations)
    : store_(store), filesDir_(std::move(filesDir)), testOperations_(withTestOperations), operations_(ServiceSchema::operations(withTestOperations)),
      http_(std::make_unique<QHttpServer>()) {
    addHandlers();
    http_->route(kServicePath, QHttpServerRequest::Method::Get,
                 [this](const QHttpServerRequest& r) { return description(r); });
    http_->route(kServicePath, QHttpServerRequest::Method::Post,
                 [this](const QHttpServerRequest& r) { return post(r); });
    // The file's path is read from the request itself, escapes resolved only there: a name
    // holding "?" or "#" comes escaped and must not end the path.
    http_->route(QStringLiteral("/files/<arg>"), QHttpServerRequest::Method::Get,
                 [this](const QUrl&, const QHttpServerRequest& request) {
                     // Drops the seven characters of "/files/" after decoding: "/files/a%3Fb.pdf"
                     // becomes "a?b.pdf".
                     return file(request.url().path(QUrl::FullyDecoded).mid(QStringLiteral("/files/").size()));
                 });
}

// Defined here because the header only declares QHttpServer, and the unique_ptr needs the complete
// type to delete it.
OfficeService::~OfficeService() = default;

// Returns the port really bound, so a caller that passes 0 learns which one the system chose. The
// listening socket is a child of the HTTP server and dies with it; on failure it is deleted at
// once.
quint16 OfficeService::listen(const QHostAddress& address, quint16 port) {
    auto* tcp = new LowDelayTcpServer(http_.get());
    if (!tcp->listen(address, port)) {
        delete tcp;
        return 0;
    }
    http_->bind(tcp);
    return tcp->serverPort();
}

// Answers the WSDL only when the query asks for it, otherwise 404. The service address in it
// repeats the host the client used, so a client that came through another name or a forwarded port
// gets an address it can reach.
QHttpServerResponse OfficeService::description(const QHttpServerRequest& request) const {
    const QUrlQuery query = request.query();
    if (!query.hasQueryItem(QStringLiteral("singleWsdl")) && !query.hasQueryItem(QStringLiteral("wsdl")))
        return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
    QString host = QString::fromUtf8(request.value(QByteArrayLiteral("Host")));
    // A request without a Host header falls back to the authority of its URL.
    if (host.isEmpty()) host = request.url().authority();
    return xml(WsdlWriter::write(operations_, QStringLiteral("http://") + host + kServicePath));
}

// Turns one request into one response, with failures answered as faults. The name read from the
// envelope selects both the definition, which gives the parameter types and the reply's shape, and
// the handler, which does the work.
QHttpServerResponse OfficeService::post(const QHttpServerRequest& request) {
    QString name, error;
    std::optional<XmlElement> body = SoapMessage::readRequest(request.body(), &name, &error);
    if (!body)
        return faultResponse({QStringLiteral("s:Client"), QStringLiteral("Bad request"),
                              QString::fromUtf16(u"درخواست نامعتبر است."), {}});
    const OperationDef* op = ServiceSchema::find(operations_, name);
    auto handler = handlers_.constFind(name);
    // Both lookups must succeed. A handler whose operation is absent from operations_ cannot be
    // reached, however it was registered, and an operation without a handler gets the same fault.
    if (!op || handler == handlers_.cend())
        return faultResponse({QStringLiteral("s:Client"), QStringLiteral("Unknown operation"),
                              QString::fromUtf16(u"این عملیات پشتیبانی نمی‌شود."), {}});
    try {
        Call call;
        // Must run before the parameters are read: a caller without a valid session gets the
        // ticket fault even if another parameter is malformed, and the ticket it stores is skipped
        // by the loop below.
        checkSession(*op, *body, call);
        for (const FieldDef& p : op->parameters)
            if (!call.params.contains(p.name)) call.params.insert(p.name, SoapMessage::read(body->child(p.name), p.type, p.name));
        Answer answer = (*handler)(call);
        // A raw answer skips the SOAP writer altogether and goes out as HTML with its own status.
        if (answer.raw)
            return QHttpServerResponse(QByteArrayLiteral("text/html; charset=utf-8"), answer.raw->second,
                                       QHttpServerResponse::StatusCode(answer.raw->first));
        return xml(SoapMessage::reply(*op, answer.result, answer.itemCount));
    } catch (const SoapFault& f) {
        // A handler may throw between BEGIN and COMMIT. The store is shared by all requests, so a
        // transaction left open would take in the next request's work.
        store_.abandonTransaction();
        return faultResponse(f);
    } catch (const std::exception& e) {
        store_.abandonTransaction();
        // The exception's text goes to the log only; the client gets a general message.
        std::fprintf(stderr, "officeserver: %s failed: %s\n", qPrintable(name), e.what());
        return faultResponse({QStringLiteral("s:Server"), QStringLiteral("Internal error"),
                              QString::fromUtf16(u"خطایی در سرور رخ داد؛ دوباره تلاش کنید."), {}});
    }
}

// What is checked depends on which parameters the operation declares. An operation without a
// ticket passes straight through, with no session and positionId left at 0, so a handler may use
// call.session only if its operation declares a ticket. Throws the fault to send when a check
// fails.
void OfficeService::checkSession(const OperationDef& op, const XmlElement& body, Call& call) {
    auto has = [&](const char* name) {
        for (const FieldDef& p : op.parameters)
            if (p.name == QLatin1String(name)) return true;
        return false;
    };
    // SignOut is let through unchecked, so signing out with an expired or unknown ticket still
    // succeeds. Its ticket is then read like an ordinary parameter.
    if (has("ticket") && op.name != QLatin1String("SignOut")) {
        const XmlElement* t = body.child(QStringLiteral("ticket"));
        // A missing or nil ticket becomes an empty string, for which the store finds no session.
        call.session = store_.session(t && !t->nil ? t->text.trimmed() : QString());
        if (!call.session) throw kTicketNotValid;
        call.params.insert(QStringLiteral("ticket"), WireValue::text(call.session->ticket));
        if (has("userName")) {
            const XmlElement* u = body.child(QStringLiteral("userName"));
            // Case is ignored here because sign-in ignores it too: a client may go on sending the
            // name as the user typed it.
            if (!u || u->nil || u->text.trimmed().compare(call.session->username, Qt::CaseInsensitive) != 0)
                throw kTicketNotValid;
        }
        if (has("employeePositionId")) {
            const XmlElement* p = body.child(QStringLiteral("employeePositionId"));
            bool ok = false;
            // ok stays false for a missing, nil or non-numeric id; the search is then skipped and
            // the position is refused. With positions 3 and 7, " 7 " sets positionId to 7, while
            // "9" and "x" both fault.
            const qint64 id = p && !p->nil ? p->text.trimmed().toLongLong(&ok) : 0;
            bool mine = false;
            if (ok)
                for (const auto& pos : store_.positions(call.session->userId)) mine = mine || pos.id == id;
            if (!mine) throw kPositionNotDefined;
            call.positionId = id;
        }
    }
}

// Every refusal is the same 404, whether the file is missing, is a folder or lies outside the
// root, so the answer does not show which it was.
QHttpServerResponse OfficeService::file(const QString& path) const {
    // Only files inside the served folder: the path is cleaned and the real location, links
    // resolved, must still lie inside it.
    const QString root = QFileInfo(filesDir_).canonicalFilePath();
    const QString cleaned = QDir::cleanPath(QLatin1Char('/') + path);
    const QFileInfo info(root + cleaned);
    const QString real = info.canonicalFilePath();
    // The slash after root matters: with root /srv/files, the path /srv/files-old/a also starts
    // with root but not with "/srv/files/". The canonical path is empty when the target does not
    // exist, which covers missing files and a missing root.
    if (root.isEmpty() || cleaned.contains(QLatin1String("/../")) || real.isEmpty() ||
        !real.startsWith(root + QLatin1Char('/')) || !info.isFile())
        return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
    QFile f(real);
    if (!f.open(QIODevice::ReadOnly)) return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
    // The type is looked up by the requested name, not by the target of a link. The file is then
    // read whole into memory.
    const QByteArray mime = QMimeDatabase().mimeTypeForFile(info).name().toUtf8();
    return QHttpServerResponse(mime, f.readAll());
}

// Fills the table that post() looks in. Inserting a name again replaces the earlier handler, so
// the order of registration decides when two groups use the same name.
void OfficeService::addHandlers() {
    handlers_.insert(QStringLiteral("SignIn"), [this](Call& call) {
        const WireValue credentials = call.params.value(QStringLiteral("credentials"));
        const QString username = credentials.field(QStringLiteral("Username")).asText();
        const QString password = credentials.field(QStringLiteral("Password")).asText();
        // For the client's tests: a sign-in that the server answers without any ticket, and the
        // demo user under other names whose position list comes empty or fails.
        if (testOperations_ && username == QLatin1String("test-no-ticket")) return Answer{WireValue::nil(), {}, {}};
        const bool testUser = testOperations_ && (username == kNoPositionsUser || username == kPositionsFailUser);
        // The test names stand for the demo account, so they need its password. The session and
        // the reply carry the demo user's own name, which is what later calls must send as
        // userName.
        const auto user = store_.userByName(testUser ? DemoData::demoUser() : username);
        // Unknown user and wrong password fault alike, and both pay for one key derivation.
        const bool ok = user ? PasswordHash::decode(user->passwordHash).matches(password)
                             : (PasswordHash::create(password), false);
        if (!ok) throw kFailedAuthentication;
        const QString ticket = store_.createSession(*user);
        // Remembers the name typed at sign-in, since the session itself no longer shows it.
        // GetUserEmployeePosition looks it up by ticket.
        if (testUser) testSessions_.insert(ticket, username);
        WireValue r = WireValue::record();
        r.set(QStringLiteral("Ticket"), WireValue::text(ticket)).set(QStringLiteral("Username"), WireValue::text(user->username));
        return Answer{r, {}, {}};
    });

    handlers_.insert(QStringLiteral("SignOut"), [this](Call& call) {
        store_.endSession(call.params.value(QStringLiteral("ticket")).asText());
        return Answer{WireValue::boolean(true), {}, {}};
    });

    handlers_.insert(QStringLiteral("GetUserEmployeePosition"), [this](Call& call) {
        // An ordinary ticket is not in the table and gives an empty string, which matches neither
        // test name.
        const QString testUser = testSessions_.value(call.session->ticket);
        if (testUser == kPositionsFailUser) throw SoapFault{QStringLiteral("s:Server"), QStringLiteral("Positions unavailable"),
                                                            QString::fromUtf16(u"فهرست سمت‌ها در دسترس نیست."), {}};
        WireValue list = WireValue::list();
        if (testUser == kNoPositionsUser) return Answer{list, {}, {}};
        for (const auto& p : store_.positions(call.session->userId)) list.append(positionRecord(p));
        return Answer{list, {}, {}};
    });

    handlers_.insert(QStringLiteral("GetClientConfiguration"), [this](Call&) {
        WireValue r = WireValue::record();
        // Settings that are absent are sent as nil or empty by textOrNil's rule, not as a fault.
        for (const char* key : {"CompanyLatinName", "CompanyLogoUrl", "CompanyName"})
            r.set(QString::fromLatin1(key), WireValue::textOrNil(store_.setting(QString::fromLatin1(key))));
        // A missing or non-numeric setting converts to 0.
        r.set(QStringLiteral("WebOfficeVersion"), WireValue::integer(store_.setting(QStringLiteral("WebOfficeVersion")).toInt()));
        return Answer{r, {}, {}};
    });

    // The moment is in the server's local time zone.
    handlers_.insert(QStringLiteral("GetServerDateTime"),
                     [](Call&) { return Answer{WireValue::dateTime(QDateTime::currentDateTime()), {}, {}}; });

    // The groups add their own operations to the same table. Those that also get filesDir_ work
    // with the folder that file() serves from.
    WorkbenchHandlers::add(handlers_, store_);
    ReminderHandlers::add(handlers_, store_);
    SearchHandlers::add(handlers_, store_);
    LetterBoxHandlers::add(handlers_, store_);
    LetterActionHandlers::add(handlers_, store_, filesDir_);
    ComposerHandlers::add(handlers_, store_, filesDir_);
    LetterBodyHandlers::add(handlers_, store_, filesDir_);

    if (testOperations_) LetterBodyHandlers::addTestOperations(handlers_, store_);
    if (testOperations_) MenuTestHandlers::addTestOperations(handlers_, store_);
    if (testOperations_) ReminderTestHandlers::addTestOperations(handlers_, store_);
    if (testOperations_) ReferTestHandlers::addTestOperations(handlers_, store_);

    // Test operations: they answer what they were sent, so that every kind of value can be
    // checked both ways, and fail in the ways a real server can.
    handlers_.insert(QStringLiteral("Echo"), [](Call& call) {
        WireValue r = WireValue::record();
        // Pairs each reply field with the parameter it repeats. The names differ beyond case in
        // places, as "Child" comes from "record" and "Children" from "records".
        const std::pair<const char*, const char*> fields[] = {{"Text", "text"},   {"Number", "number"}, {"Real", "real"},
                                                              {"Flag", "flag"},   {"Moment", "moment"}, {"Bytes", "bytes"},
                                                              {"Words", "words"}, {"Child", "record"},  {"Children", "records"}};
        for (const auto& [field, param] : fields) r.set(QString::fromLatin1(field), call.params.value(QString::fromLatin1(param)));
        const WireValue record = call.params.value(QStringLiteral("record"));
        // Untyped has no parameter of its own; it is taken from inside the record sent.
        r.set(QStringLiteral("Untyped"), record.isNil() ? WireValue::nil() : record.field(QStringLiteral("Untyped")));
        return Answer{r, {}, {}};
    });
    handlers_.insert(QStringLiteral("EchoPage"), [](Call& call) {
        const WireValue records = call.params.value(QStringLiteral("records"));
        // Claims ten times as many records as it returns, so 3 records give a count of 30 and the
        // client sees a page of a longer list. Nil records come back as an empty list, unlike in
        // EchoList, where nil stays nil.
        return Answer{records.isNil() ? WireValue::list() : records, WireValue::integer(records.items().size() * 10), {}};
    });
    handlers_.insert(QStringLiteral("EchoFlag"), [](Call& call) { return Answer{call.params.value(QStringLiteral("flag")), {}, {}}; });
    handlers_.insert(QStringLiteral("EchoList"), [](Call& call) {
        const WireValue records = call.params.value(QStringLiteral("records"));
        return Answer{records, {}, {}};
    });
    const std::pair<const char*, const char*> echoes[] = {
        {"EchoText", "text"}, {"EchoNumber", "number"}, {"EchoMoment", "moment"}, {"EchoUntyped", "markup"}};
    for (const auto& [op, name] : echoes) {
        // Each handler keeps its own copy of the parameter name, as it runs long after this loop
        // has ended.
        const QString param = QString::fromLatin1(name);
        handlers_.insert(QString::fromLatin1(op), [param](Call& call) {
            const WireValue v = call.params.value(param);
            // Text sent as "markup" goes back as markup rather than as text; nil stays nil.
            if (param == QLatin1String("markup")) return Answer{v.isNil() ? v : WireValue::markup(v.asText()), {}, {}};
            return Answer{v, {}, {}};
        });
    }
    handlers_.insert(QStringLiteral("TestLetterBox"), [](Call& call) {
        // Holds the count between 0 and 100000: -5 gives an empty list and 250000 gives 100000
        // records.
        const qint64 count = std::clamp<qint64>(call.params.value(QStringLiteral("count")).asInt(), 0, 100000);
        const TypeDef* type = ServiceSchema::type(QStringLiteral("TestLetterModel"));
        WireValue list = WireValue::list();
        for (qint64 i = 0; i < count; ++i) {
            WireValue r = WireValue::record();
            // Fills each field from its declared type, so fields added to the schema get values
            // without a change here. Record 4 has false, 1004 and "<field>-4"; booleans are true
            // in records 0, 3, 6 and so on.
            for (const FieldDef& f : type->fields) {
                if (f.type == QLatin1String("xs:boolean")) r.set(f.name, WireValue::boolean(i % 3 == 0));
                else if (f.type == QLatin1String("xs:int")) r.set(f.name, WireValue::integer(1000 + i));
                else r.set(f.name, WireValue::text(f.name + QLatin1Char('-') + QString::number(i)));
            }
            r.set(QStringLiteral("Subject"), WireValue::text(QStringLiteral("درخواست تمدید قرارداد پشتیبانی شماره %1").arg(i)));
            r.set(QStringLiteral("LetterCode"), WireValue::text(QStringLiteral("LR-%1").arg(i)));
            r.set(QStringLiteral("ReceivedDateTimeStandard"), WireValue::text(QStringLiteral("1402/12/15 10:05")));
            list.append(r);
        }
        return Answer{list, WireValue::integer(count), {}};
    });
    // The first two kinds return raw bodies that are not SOAP: an HTML page with status 500 and
    // broken markup with status 200. The others throw and so pass through post() as real faults.
    handlers_.insert(QStringLiteral("Misbehave"), [](Call& call) -> Answer {
        const QString kind = call.params.value(QStringLiteral("kind")).asText();
        if (kind == QLatin1String("http500")) return Answer{{}, {}, std::make_pair(500, QByteArrayLiteral("<html><body>Server Error</body></html>"))};
        if (kind == QLatin1String("garbage")) return Answer{{}, {}, std::make_pair(200, QByteArrayLiteral("this is <not xml"))};
        if (kind == QLatin1String("faultWithMarkup"))
            throw SoapFault{QStringLiteral("s:Server"), QStringLiteral("Rendering failed"), {},
                            QStringLiteral("<Reason><Text>موتور تبدیل در دسترس نیست</Text></Reason>")};
        // The unclosed tag is put in the third field of the fault, while faultWithMarkup uses the
        // fourth for well-formed markup.
        if (kind == QLatin1String("faultWithBadDetail"))
            throw SoapFault{QStringLiteral("s:Server"), QStringLiteral("Odd detail"), QStringLiteral("<b>not closed"), {}};
        if (kind == QLatin1String("faultWithoutDetail"))
            throw SoapFault{QStringLiteral("s:Server"), QStringLiteral("Internal error"), {}, {}};
        // Reached for any other kind, including an empty one.
        throw SoapFault{QStringLiteral("s:Client"), QStringLiteral("Bad argument: kind"),
                        QString::fromUtf16(u"اطلاعات ارسالی نادرست است."), {}};
    });
}

}  // namespace office
