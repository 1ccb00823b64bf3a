#include "myWebService.h"

#include "Constants.h"
#include "Lang.h"
#include "WebEvent.h"
#include "WebEventDispatcher.h"
#include "runtime/core/Error.h"
#include "runtime/core/LiveObjects.h"
#include "runtime/lang/Xml.h"
#include "runtime/lang/XmlList.h"
#include "runtime/net/soap/FaultEvent.h"
#include "runtime/net/soap/LoadEvent.h"
#include "runtime/net/soap/Operation.h"
#include "runtime/net/soap/ResultEvent.h"
#include "runtime/net/soap/WebService.h"
#include "runtime/system/Log.h"
#include "runtime/time/Timer.h"

#ifndef DELMORA_APPLICATION_GUID
// The identifier under which this client application is known to the office servers. A build
// for another registration passes its own with -DDELMORA_APPLICATION_GUID="...".
#define DELMORA_APPLICATION_GUID "3F2A7C1E-8B4D-4E6F-9A1B-2C3D4E5F6A7B"
#endif

namespace {

// The operations whose handlers set-up registers; every other one is registered by its caller.
const char* const kKnownOperations[] = {
    "GetUserEmployeePosition", "SignOut", "GetEmployeePositionFolder", "GetLetterReferType", "GetClientConfiguration",
    "GetInboxByReferType", "GetInboxByFolder", "GetSentInboxByReferType", "GetConfidentialTypeList", "GetLetterTypeList",
    "GetInboxLetterReferItemCount", "GetInboxEmployeePositionFolderItemCount", "GetDraftInboxByFolder",
    "GetSentInboxByFolder", "SendLetterRefer", "GetLetterReferSendType", "RequestLetterBody", "GetReferReceiverContact",
    "GetLetterBodyRequestStatus", "GetLetterReceiverContact", "GetServerDateTime", "GetEmployeePositionReservedReferText",
    "GetReservedSubjectText", "GetLetterSenderContact", "GetEmployeePositionSignature", "GetLetterFolderList", "SendLetter",
    "GetAllSecretariatToSecretariatFormat"};

const QString kLoginTexts[] = {QStringLiteral("Ticket Is not Valid"), QStringLiteral("FailedAuthentication"),
                               QStringLiteral("تعریف نشده است")};

// Receives the events of the web service, its operations and the retry timer. Registering the
// same member of the same object twice has no effect, so a reply is never delivered twice.
class Receiver : public rt::Object {
    RT_OBJECT("webService::myWebServiceReceiver")
public:
    void result(rt::ResultEvent& e);
    void fault(rt::FaultEvent& e);
    void ready(rt::LoadEvent& e);
    void loadFailed(rt::FaultEvent& e);
    void tick();
    void complete();
};

struct State {
    rt::Ref<WebEventDispatcher> eventListen = rt::make<WebEventDispatcher>();
    rt::Ref<Receiver> receiver = rt::make<Receiver>();
    rt::Ref<rt::WebService> ws = rt::make<rt::WebService>();
    std::vector<rt::Ref<rt::Function>> onConnectFunctionList;
    std::vector<rt::Ref<rt::Function>> onDisconnectedFunctionList;
    QString webServiceWsdl = QStringLiteral("");
    rt::Ref<rt::Timer> retryer;
    bool isitConnected = false;
    // Why the description did not load the last time it was asked for, while it has not loaded.
    rt::Ref<rt::Fault> lastLoadFault;
    QStringList setOperations;
    QString username = QStringLiteral("");
    QString ticket = QStringLiteral("");
    QString employeePositionId = QStringLiteral("");
};

State& state() {
    // Lives to the end of the process: the network objects must not be torn down after the
    // application object at exit. Its dispatcher holds the callers waiting for their replies.
    static State* s = [] {
        auto* made = new State;
        rt::LiveObjects::lasting(made->eventListen.get());
        rt::LiveObjects::lasting(made->receiver.get());
        return made;
    }();
    return *s;
}

void dispatch(const QString& type, rt::Ref<rt::Array> data = {}, rt::Ref<rt::AsyncToken> token = {}, unsigned code = 0,
              const QString& hint = QStringLiteral("")) {
    state().eventListen->dispatchEvent(rt::make<WebEvent>(type, std::move(data), std::move(token), code, hint));
}

void registerHandlers(const QString& operation) {
    auto op = state().ws->getOperation(operation);
    Receiver* r = state().receiver.get();
    op->addEventListener(rt::ResultEvent::RESULT, r, &Receiver::result);
    op->addEventListener(rt::FaultEvent::FAULT, r, &Receiver::fault);
}

void removeFirst(std::vector<rt::Ref<rt::Function>>& list, const rt::Ref<rt::Function>& fn) {
    if (!fn) return;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (*it == fn || (*it)->sameAs(*fn)) {
            list.erase(it);
            return;
        }
}

// ---- reading replies ----------------------------------------------------------------------------

// Strips namespace prefixes from element names and every attribute from start tags, in one pass:
// what is left reads as plain elements with local names.
QString clearXML2(const QString& text) {
    QString out;
    out.reserve(text.size());
    QString tag;
    int mode = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (mode == 0) {
            out += c;
            if (c == QLatin1Char('<')) {
                tag.clear();
                mode = 1;
            }
        } else if (mode == 1) {
            if (c == QLatin1Char('/') && tag.isEmpty()) {
                out += c;
            } else if (c == QLatin1Char(':')) {
                tag.clear();
            } else if (c == QLatin1Char(' ')) {
                out += tag;
                tag.clear();
                mode = 2;
            } else {
                tag += c;
                if (c == QLatin1Char('>')) {
                    out += tag;
                    tag.clear();
                    mode = 0;
                }
            }
        } else {
            if (c == QLatin1Char('>')) {
                out += c;
                mode = 0;
            } else if (c == QLatin1Char('/') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('>')) {
                out += c;
            }
        }
    }
    return out;
}

// An element as a plain object: a child name that repeats, or is one of the list names, becomes
// an Array; a text child makes the whole element that text; an empty element is "". Leaves are
// always texts.
rt::Value xmlToObject(const rt::XML& x) {
    const auto& children = x.childNodes();
    if (children.empty()) return rt::Value(QStringLiteral(""));
    auto obj = rt::Object::create();
    for (const rt::Ref<rt::XML>& child : children) {
        if (child->kind() != rt::XML::Kind::Element) return rt::Value(child->toString());
        const QString name = child->localName();
        int sameName = 0;
        for (const rt::Ref<rt::XML>& c : children)
            if (c->kind() == rt::XML::Kind::Element && c->localName() == name) ++sameName;
        if (sameName > 1 || myWebService::arrayParamLins.contains(name)) {
            rt::Value list = obj->get(name);
            if (list.isUndefined()) {
                list = rt::Value(rt::make<rt::Array>());
                obj->set(name, list);
            }
            list.as<rt::Array>()->push(xmlToObject(*child));
        } else {
            obj->set(name, xmlToObject(*child));
        }
    }
    return rt::Value(obj);
}

// Decoded values reduced to plain objects and Arrays, in place.
rt::Value clearWrapperObjects(const rt::Value& v) {
    if (v.isUndefined()) return rt::Value::null();
    if (auto* list = v.as<rt::Array>()) {
        for (rt::Value& item : list->items()) item = clearWrapperObjects(item);
        return v;
    }
    rt::Object* o = v.object();
    if (o && !o->fieldTable() && o->className() == QLatin1String("Object"))
        for (const QString& k : o->keys()) o->set(k, clearWrapperObjects(o->get(k)));
    return v;
}

rt::Ref<rt::Array> normalise(const rt::Value& result) {
    auto list = rt::make<rt::Array>();
    if (auto* xml = result.as<rt::XMLList>()) {
        const auto parsed = rt::XMLList::parse(clearXML2(xml->toXMLString()));
        if (parsed->length() == 0) throw rt::TypeError(QStringLiteral("the reply holds no XML element"));
        const rt::Value tree = xmlToObject(*parsed->at(0));
        int count = 0;
        if (rt::Object* o = tree.object()) {
            for (const QString& k : o->keys()) {
                ++count;
                rt::trace(QStringLiteral("value item is :"), k);
                if (auto* a = o->get(k).as<rt::Array>()) list = rt::Ref<rt::Array>(a);
                if (count > 1) break;
            }
        }
        rt::trace(QStringLiteral("valueNumbers :"), count);
        if (count > 1 || list->length() == 0) {
            rt::trace(QStringLiteral("i have to re generate MyObject"));
            list = rt::Array::of({tree});
        }
        return list;
    }
    const rt::Value cleaned = clearWrapperObjects(result);
    if (auto* a = cleaned.as<rt::Array>()) return rt::Ref<rt::Array>(a);
    if (!result.isNullish()) return rt::Array::of({cleaned});
    return list;
}

QString classNameOf(const rt::Value& v) {
    switch (v.type()) {
    case rt::Value::Type::Undefined: return QStringLiteral("void");
    case rt::Value::Type::Null: return QStringLiteral("null");
    case rt::Value::Type::Boolean: return QStringLiteral("Boolean");
    case rt::Value::Type::Number: return QStringLiteral("Number");
    case rt::Value::Type::String: return QStringLiteral("String");
    case rt::Value::Type::Object: return v.object()->className();
    }
    return QString();
}

// A reply that came but cannot be read: the user is told so in their language, the technical
// cause goes to the log.
void unreadableReply(const rt::Ref<rt::AsyncToken>& token, const QString& cause) {
    rt::Log::write(QStringLiteral("A reply of the server cannot be read: ") + cause);
    dispatch(WebEvent::NO_CONNECTTION, {}, token, WebEvent::error_not_done, Lang::t(QStringLiteral("server_reply_unreadable")));
}

void Receiver::result(rt::ResultEvent& e) {
    rt::Ref<rt::Array> list;
    try {
        rt::trace(QStringLiteral("result :"), classNameOf(e.result));
        list = normalise(e.result);
    } catch (const std::exception& error) {
        // A failure of that operation, not a sign that the login is wrong: the user stays signed
        // in and the page hears that the work was not done.
        unreadableReply(e.token, QString::fromUtf8(error.what()));
        return;
    }
    dispatch(WebEvent::RESULT, list, e.token);
}

// The texts of a node and of everything inside it, in document order: what a reader of the
// markup sees. Separate texts (the members of a structured detail) stay on lines of their own.
void collectText(const rt::XML& node, QStringList& out) {
    if (node.kind() != rt::XML::Kind::Element) {
        const QString text = node.toString().trimmed();
        if (!text.isEmpty()) out << text;
        return;
    }
    for (const rt::Ref<rt::XML>& child : node.childNodes()) collectText(*child, out);
}

// The words of a fault's detail: its text, or the texts of the elements it holds, never their
// markup. A detail that does not read as XML says nothing.
QString detailText(const QString& detail) {
    if (detail.isEmpty()) return QStringLiteral("");
    try {
        QStringList texts;
        collectText(*rt::XML::parse(detail), texts);
        return texts.join(QLatin1Char('\n'));
    } catch (const rt::Error&) {
        return QStringLiteral("");
    }
}

void Receiver::fault(rt::FaultEvent& e) {
    const QString text = e.toString();
    rt::trace(QStringLiteral("faild :"), text);
    const rt::Fault* f = e.fault.get();
    if (!f) {
        dispatch(WebEvent::NO_CONNECTTION);
        return;
    }
    switch (f->kind) {
    case rt::Fault::Kind::Server: break;
    case rt::Fault::Kind::Unreachable:
    case rt::Fault::Kind::UnknownHost:
        // The server was not reached: a connection problem, which callers may answer from their
        // cache. Its technical description is for the log only.
        rt::Log::write(QStringLiteral("A request did not reach the server: ") + f->faultDetail);
        dispatch(WebEvent::NO_CONNECTTION, {}, e.token, WebEvent::error_connection_problem);
        return;
    case rt::Fault::Kind::Unreadable: unreadableReply(e.token, f->faultDetail); return;
    case rt::Fault::Kind::HttpError:
    case rt::Fault::Kind::Client:
        rt::Log::write(QStringLiteral("A request was not done: ") + f->toString());
        dispatch(WebEvent::NO_CONNECTTION, {}, e.token, WebEvent::error_not_done);
        return;
    }
    // The server's own fault: its detail explains it, else its fault string.
    unsigned code = WebEvent::error_connection_problem;
    QString hint = detailText(f->faultDetail);
    bool loginProblem = false;
    for (const QString& marker : kLoginTexts) loginProblem = loginProblem || text.contains(marker);
    if (loginProblem) code = WebEvent::error_loginProblem;
    else if (hint.isEmpty() && Constants::prompt_server_errors) hint = f->faultString.trimmed();
    // A refusal without any word is still the server's, not a lost connection.
    if (!loginProblem && hint.isEmpty()) code = WebEvent::error_not_done;
    rt::trace(QStringLiteral("connectionProblemHint :"), hint);
    dispatch(WebEvent::NO_CONNECTTION, {}, e.token, code, hint);
}

// ---- connecting ---------------------------------------------------------------------------------

void tryAgain() {
    State& s = state();
    if (s.isitConnected) return;
    rt::trace(QStringLiteral("try to connect"));
    if (myWebService::DEBUG_DONOT_CONNECT) {
        s.ws->loadWSDL(QStringLiteral("no where"));
        return;
    }
    rt::trace(QStringLiteral("Connect to :"), s.webServiceWsdl);
    s.ws->loadWSDL(s.webServiceWsdl);
}

void Receiver::tick() { tryAgain(); }

void Receiver::loadFailed(rt::FaultEvent& e) {
    // Only noted: the retry timer alone decides when the attempt has failed.
    state().lastLoadFault = e.fault;
    if (e.fault) rt::Log::write(QStringLiteral("The service description did not load: ") + e.fault->faultDetail);
}

void Receiver::ready(rt::LoadEvent&) {
    State& s = state();
    s.lastLoadFault = nullptr;
    if (s.isitConnected) return;
    rt::trace(QStringLiteral("web service is ready to use"));
    s.isitConnected = true;
    dispatch(WebEvent::CONNECTED);
    // A callback queued while these run is served too; the failure callbacks of the callers
    // served here are dropped.
    for (size_t i = 0; i < s.onConnectFunctionList.size(); ++i) {
        rt::Ref<rt::Function> fn = s.onConnectFunctionList[i];
        fn->call();
    }
    s.onConnectFunctionList.clear();
    s.onDisconnectedFunctionList.clear();
}

void Receiver::complete() {
    State& s = state();
    if (s.isitConnected) return;
    rt::trace(QStringLiteral("connection failds"));
    // Every callback waiting when the attempt gave up hears it exactly once, even when the
    // callbacks take each other out of the queue meanwhile.
    const auto failing = std::move(s.onDisconnectedFunctionList);
    s.onDisconnectedFunctionList.clear();
    for (const rt::Ref<rt::Function>& fn : failing) fn->call();
    dispatch(WebEvent::NO_CONNECTTION);
}

}  // namespace

WebEventDispatcher& myWebService::eventListen() { return *state().eventListen; }
QString myWebService::webServiceWsdl() { return state().webServiceWsdl; }
bool myWebService::isitConnected() { return state().isitConnected; }
QStringList myWebService::setOperations() { return state().setOperations; }
rt::WebService& myWebService::ws() { return *state().ws; }

void myWebService::setUp() {
    State& s = state();
    s.webServiceWsdl = Constants::serverRoot() + Constants::wsdl;
    s.isitConnected = false;
    s.lastLoadFault = nullptr;
    for (const char* name : kKnownOperations) registerHandlers(QString::fromLatin1(name));
    s.ws->addEventListener(rt::LoadEvent::LOAD, s.receiver.get(), &Receiver::ready);
    s.ws->addEventListener(rt::FaultEvent::FAULT, s.receiver.get(), &Receiver::loadFailed);
    // The timer of an attempt at the old address must not give up on the callers that now wait
    // for the new one.
    const bool attempting = s.retryer && s.retryer->running();
    if (s.retryer) {
        s.retryer->stop();
        s.retryer->removeEventListener(rt::TimerEvent::TIMER, s.receiver.get(), &Receiver::tick);
        s.retryer->removeEventListener(rt::TimerEvent::TIMER_COMPLETE, s.receiver.get(), &Receiver::complete);
    }
    s.retryer = rt::make<rt::Timer>(connectiontimeOut, int(retrys));
    s.retryer->addEventListener(rt::TimerEvent::TIMER, s.receiver.get(), &Receiver::tick);
    s.retryer->addEventListener(rt::TimerEvent::TIMER_COMPLETE, s.receiver.get(), &Receiver::complete);
    if (attempting && !s.onConnectFunctionList.empty()) tryToConnect();
}

void myWebService::resetConnectin(const QString& newIP) {
    State& s = state();
    s.username = QStringLiteral("");
    s.ticket = QStringLiteral("");
    s.employeePositionId = QStringLiteral("");
    // The address starts unset, so the first call always sets the client up.
    const QString ip = newIP.isNull() ? QStringLiteral("") : newIP;
    if (Constants::IP.isNull() || Constants::IP != ip) {
        Constants::IP = ip;
        setUp();
    }
}

void myWebService::Connect(const rt::Ref<rt::Function>& onConnected, const rt::Ref<rt::Function>& onDisconnected) {
    State& s = state();
    if (s.isitConnected) {
        if (onConnected) onConnected->call();
        return;
    }
    if (onConnected) s.onConnectFunctionList.push_back(onConnected);
    if (onDisconnected) s.onDisconnectedFunctionList.push_back(onDisconnected);
    tryToConnect();
}

void myWebService::Disconnect(const rt::Ref<rt::Function>& onConnected, const rt::Ref<rt::Function>& onDisconnected) {
    removeFirst(state().onConnectFunctionList, onConnected);
    removeFirst(state().onDisconnectedFunctionList, onDisconnected);
}

void myWebService::tryToConnect() {
    State& s = state();
    if (s.isitConnected) {
        dispatch(WebEvent::CONNECTED);
        return;
    }
    if (!s.retryer) {
        rt::Log::write(QStringLiteral("The SOAP client was asked to connect before a server address was given"));
        setUp();
    }
    s.retryer->reset();
    s.retryer->start();
    tryAgain();
}

void myWebService::setOperation(const QString& name) {
    State& s = state();
    if (s.setOperations.contains(name)) return;
    s.setOperations.append(name);
    registerHandlers(name);
}

rt::Ref<rt::AsyncToken> myWebService::sentParamsToOperation(const QString& operationName, const rt::Ref<rt::Array>& params) {
    rt::trace(operationName + QStringLiteral(" > "));
    auto op = state().ws->getOperation(operationName);
    op->arguments = rt::Value(params ? params : rt::make<rt::Array>());
    return op->send();
}

void myWebService::CanselThisToken(const rt::Ref<rt::AsyncToken>& token) {
    if (!token || !token->message()) return;
    const QString id = token->message()->messageId;
    // An empty id would cancel an operation's most recent call, whoever made it.
    if (id.isEmpty()) return;
    for (const rt::Ref<rt::Operation>& op : state().ws->operations()) op->cancel(id);
}

bool myWebService::hostUnknown() {
    const rt::Ref<rt::Fault>& f = state().lastLoadFault;
    return f && f->kind == rt::Fault::Kind::UnknownHost;
}

QString myWebService::ticket() { return state().ticket; }
QString myWebService::username() { return state().username; }
QString myWebService::employeePositionId() { return state().employeePositionId; }
QString myWebService::applicationGuid() { return QStringLiteral(DELMORA_APPLICATION_GUID); }

void myWebService::setTicket(const QString& newTicket) {
    rt::Log::addSecret(newTicket);
    state().ticket = newTicket.isNull() ? QStringLiteral("") : newTicket;
}

void myWebService::setUserName(const QString& newUserName) {
    state().username = newUserName.isNull() ? QStringLiteral("") : newUserName;
}

void myWebService::setEmployeePositionId(const QString& newEmployeePositionId) {
    state().employeePositionId = newEmployeePositionId.isNull() ? QStringLiteral("") : newEmployeePositionId;
}
