/*
 * Sends the calls of one web service operation and turns each reply into a result or fault event.
 * send() files a Call in calls_ and hands it to transmit(), queues a fault, or leaves it waiting
 * until descriptionReady() or descriptionFailed(). transmit() encodes and posts it, and replied()
 * decodes the answer. Whoever ends a call, be it replied(), cancel() or a queued fault, first
 * removes it with take(), so each call ends at most once and a late handler finds nothing.
 */
#include "runtime/net/soap/Operation.h"

#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "runtime/core/Array.h"
#include "runtime/core/Error.h"
#include "runtime/net/NetworkAccess.h"
#include "runtime/net/soap/Fault.h"
#include "runtime/net/soap/FaultEvent.h"
#include "runtime/net/soap/ResultEvent.h"
#include "runtime/net/soap/ServiceDescription.h"
#include "runtime/net/soap/SoapDecoder.h"
#include "runtime/net/soap/SoapEncoder.h"
#include "runtime/net/soap/WebService.h"
#include "runtime/system/Log.h"

namespace rt {

// One unfinished request. With neither reply nor description it still waits for the description;
// transmit() sets the description first, so a call that has one was either posted or has a fault
// queued.
struct Operation::Call {
    Ref<AsyncToken> token;
    Args args;
    QPointer<QNetworkReply> reply;  // null while waiting for the description
    QString endpoint;
    std::shared_ptr<const soap::ServiceDescription> description;
    // Dropping a Call is what stops its transfer: cancel() and the end of the operation both rely
    // on this.
    ~Call() { net::abandon(reply); }
};

namespace {

Ref<Fault> requestFault(Fault::Kind kind, const QString& detail) {
    return make<Fault>(kind, QStringLiteral("Server.Error.Request"), QStringLiteral("HTTP request error"), detail);
}

}  // namespace

Operation::Operation(WebService* service, QString name) : service_(service), name_(std::move(name)) {}

Operation::~Operation() = default;

WebService* Operation::service() const { return service_.unsafeGet(); }

Ref<AsyncToken> Operation::send() {
    Args args;
    // An Array is spread over the parameters: [1, 2] sends two arguments, 7 sends one, undefined
    // none. To pass an Array as a single argument, wrap it in another.
    if (auto* list = arguments.as<Array>()) args = list->items();
    else if (!arguments.isUndefined()) args.push_back(arguments);
    return send(args);
}

Ref<AsyncToken> Operation::send(const Args& args) {
    auto call = std::make_unique<Call>();
    call->token = make<AsyncToken>();
    call->args = args;
    Ref<AsyncToken> token = call->token;
    const QString id = token->message()->messageId;
    // Filed before anything can fail, because a queued fault looks the call up by its id.
    calls_.push_back(std::move(call));
    trace(QStringLiteral("Operation"), name_, QStringLiteral("send"), id);

    Ref<WebService> ws = service_.lock();
    if (!ws) {
        faultLater(id, make<Fault>(Fault::Kind::Client, QStringLiteral("Client.NoService"), QStringLiteral("The web service of this operation is gone")));
    } else if (ws->ready()) {
        transmit(*calls_.back());
    } else if (!ws->loading()) {
        faultLater(id, make<Fault>(Fault::Kind::Client, QStringLiteral("Client.NoDescription"),
                                   QStringLiteral("No service description is loaded"),
                                   QStringLiteral("Load the service description before sending %1.").arg(name_)));
    }
    // Otherwise the call waits for the description that is loading.
    return token;
}

Ref<AsyncToken> Operation::cancel(const QString& messageId) {
    if (calls_.empty()) return nullptr;
    // An empty id means the call sent last among those unfinished.
    const QString id = messageId.isEmpty() ? calls_.back()->token->message()->messageId : messageId;
    std::unique_ptr<Call> call = take(id);
    if (!call) return nullptr;
    trace(QStringLiteral("Operation"), name_, QStringLiteral("cancel"), id);
    // The Call is destroyed on return, which abandons its reply; the token outlives it. A fault
    // already queued for this id will find no call, so no event follows.
    return call->token;
}

std::unique_ptr<Operation::Call> Operation::take(const QString& messageId) {
    for (auto it = calls_.begin(); it != calls_.end(); ++it) {
        if ((*it)->token->message()->messageId == messageId) {
            std::unique_ptr<Call> c = std::move(*it);
            calls_.erase(it);
            return c;
        }
    }
    return nullptr;
}

void Operation::descriptionReady() {
    // transmit() sends no event and removes no call, even when it fails, because its faults are
    // queued; calls_ therefore stays unchanged during this loop.
    for (auto& c : calls_)
        if (!c->reply && !c->description) transmit(*c);
}

void Operation::descriptionFailed(const QString& why, Fault::Kind kind) {
    std::vector<QString> waiting;
    for (auto& c : calls_)
        if (!c->reply && !c->description) waiting.push_back(c->token->message()->messageId);
    // The calls stay in calls_ until their queued faults run, so they can still be cancelled.
    for (const QString& id : waiting)
        faultLater(id, make<Fault>(kind, QStringLiteral("Client.NoDescription"),
                                   QStringLiteral("The service description could not be loaded"), why));
}

void Operation::transmit(Call& call) {
    Ref<WebService> ws = service_.lock();
    // The call keeps its own share of the description, so replied() reads the answer by the same
    // one that encoded the request, even if the service has since changed to another.
    call.description = ws ? ws->description() : nullptr;
    const QString id = call.token->message()->messageId;
    const soap::OperationInfo* info = call.description ? call.description->operation(name_) : nullptr;
    if (!info) {
        faultLater(id, make<Fault>(Fault::Kind::Client, QStringLiteral("Client.NoSuchOperation"),
                                   QStringLiteral("Operation %1 is not in the service description").arg(name_)));
        return;
    }
    QByteArray envelope;
    try {
        envelope = soap::SoapEncoder::encodeRequest(*call.description, *info, call.args);
    } catch (const Error& e) {
        faultLater(id, make<Fault>(Fault::Kind::Client, QStringLiteral("Client.Encoding"), QStringLiteral("The arguments could not be encoded"),
                                   e.toString()));
        return;
    }
    call.token->message()->body = QString::fromUtf8(envelope);
    call.endpoint = call.description->endpoint();
    const QList<QPair<QByteArray, QByteArray>> headers = {
        {QByteArrayLiteral("Content-Type"), QByteArrayLiteral("text/xml; charset=utf-8")},
        {QByteArrayLiteral("SOAPAction"), '"' + info->soapAction.toUtf8() + '"'}};
    // requestTimeout is in seconds and post() takes milliseconds: 20 becomes 20000, and 0 selects
    // the default idle timeout. ws cannot be null here, since without it there would be no
    // description and no info.
    call.reply = net::post(call.endpoint, envelope, headers, ws->requestTimeout * 1000);
    // The plain `this` is enough: when the operation goes, its calls go too and abandon their
    // replies, so none of them reports back.
    QObject::connect(call.reply, &QNetworkReply::finished, call.reply, [this, id] { replied(id); });
}

void Operation::replied(const QString& messageId) {
    std::unique_ptr<Call> call = take(messageId);
    if (!call) return;
    // A listener may release the last reference to this operation while the event is being sent.
    Ref<Operation> hold(this);
    QNetworkReply* reply = call->reply;
    const int status = net::httpStatus(reply);
    const QByteArray body = reply->isOpen() ? reply->readAll() : QByteArray();

    // Both conditions matter: Qt also reports an error for a status such as 500, yet that reply
    // may carry a SOAP fault that has to be decoded below.
    if (status == 0 && reply->error() != QNetworkReply::NoError) {
        trace(QStringLiteral("Operation"), name_, net::failureText(reply, call->endpoint));
        const Fault::Kind kind = net::hostNotFound(reply) ? Fault::Kind::UnknownHost : Fault::Kind::Unreachable;
        return deliverFault(call->token, requestFault(kind, net::failureText(reply, call->endpoint)));
    }
    // Not null, because transmit() posts only after finding this name in the same description.
    const soap::OperationInfo* info = call->description->operation(name_);
    soap::DecodedReply decoded = soap::SoapDecoder::decodeReply(*info, body);
    // The server's own fault goes before the status check: a 500 with a SOAP fault gives that
    // fault, a 500 with an HTML page gives HttpError, and a 200 with an HTML page ends as
    // Unreadable.
    if (decoded.ok && decoded.fault) return deliverFault(call->token, decoded.fault);
    if (status < 200 || status >= 300) {
        const QString detail = QStringLiteral("HTTP %1: %2").arg(status).arg(QString::fromUtf8(body.left(300)));
        trace(QStringLiteral("Operation"), name_, detail);
        return deliverFault(call->token, requestFault(Fault::Kind::HttpError, detail));
    }
    if (!decoded.ok) {
        trace(QStringLiteral("Operation"), name_, QStringLiteral("reply not readable:"), decoded.error);
        return deliverFault(call->token, make<Fault>(Fault::Kind::Unreadable, QStringLiteral("Client.CouldNotDecode"),
                                                     QStringLiteral("The reply could not be read"), decoded.error));
    }
    // Set before the event, so listeners can read the result from the token as well.
    call->token->result = decoded.result;
    dispatchEvent(make<ResultEvent>(ResultEvent::RESULT, decoded.result, call->token));
}

void Operation::faultLater(const QString& messageId, Ref<Fault> fault) {
    // Never from inside send(): the caller keeps its token before any event can name it.
    QMetaObject::invokeMethod(
        net::manager(),
        [weak = WeakRef<Operation>(this), messageId, fault] {
            Ref<Operation> self = weak.lock();
            if (!self) return;
            std::unique_ptr<Call> call = self->take(messageId);
            if (call) self->deliverFault(call->token, fault);
        },
        Qt::QueuedConnection);
}

void Operation::deliverFault(Ref<AsyncToken> token, Ref<Fault> fault) {
    trace(QStringLiteral("Operation"), name_, QStringLiteral("fault"), fault->toString());
    dispatchEvent(make<FaultEvent>(FaultEvent::FAULT, fault, token));
}

}  // namespace rt
