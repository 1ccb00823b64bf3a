/*
 * Fetches and parses a service description and tells the service's operations the outcome.
 * loadWSDL starts a request and keeps it in loads_; when its reply finishes, loaded takes that
 * entry out, parses the document and either stores the description or reports a fault. On success
 * the LOAD event goes out before the operations get descriptionReady. Several loads can run at
 * once, and loads_ decides which still count: a finished load that is no longer in it is ignored.
 */
#include "runtime/net/soap/WebService.h"

#include <QNetworkReply>

#include "runtime/net/NetworkAccess.h"
#include "runtime/net/URLRequest.h"
#include "runtime/net/soap/FaultEvent.h"
#include "runtime/net/soap/LoadEvent.h"
#include "runtime/net/soap/ServiceDescription.h"
#include "runtime/system/Log.h"

namespace rt {

// Dropping an entry from loads_ also abandons its reply, through this destructor.
struct WebService::Load {
    QString address;
    QPointer<QNetworkReply> reply;
    ~Load() { net::abandon(reply); }
};

WebService::WebService() = default;
WebService::~WebService() = default;

bool WebService::loading() const { return !loads_.empty(); }

void WebService::loadWSDL(const QString& address) {
    if (!address.isEmpty()) wsdl = address;
    // A new address supersedes loads of an older one; loads of the same address run side by
    // side, and the first to arrive wins.
    std::erase_if(loads_, [this](const std::unique_ptr<Load>& l) { return l->address != wsdl; });
    trace(QStringLiteral("WebService: loading"), wsdl);
    auto load = std::make_unique<Load>();
    load->address = wsdl;
    URLRequest request(wsdl);
    request.idleTimeout = requestTimeout * 1000;
    load->reply = net::start(request);
    Load* raw = load.get();
    // The raw pointer serves as a key to look the load up; with the reply as context, the
    // connection ends when the reply is destroyed.
    QObject::connect(load->reply, &QNetworkReply::finished, load->reply, [this, raw] { loaded(raw); });
    loads_.push_back(std::move(load));
}

void WebService::loaded(Load* load) {
    auto it = std::find_if(loads_.begin(), loads_.end(), [load](const auto& l) { return l.get() == load; });
    if (it == loads_.end()) return;
    // Taken out of the list first, so that loading() and the loads_.empty() test below see only
    // the other loads, while the reply stays usable until this method returns.
    std::unique_ptr<Load> done = std::move(*it);
    loads_.erase(it);
    // Keeps the service alive if a listener drops the last outside reference to it during
    // dispatch.
    Ref<WebService> hold(this);

    QString why;
    Fault::Kind kind = Fault::Kind::Unreadable;
    std::shared_ptr<const soap::ServiceDescription> description;
    QByteArray document;
    if (!net::succeeded(done->reply)) {
        why = net::failureText(done->reply, done->address);
        kind = net::httpStatus(done->reply) != 0 ? Fault::Kind::HttpError
               : net::hostNotFound(done->reply)  ? Fault::Kind::UnknownHost
                                                 : Fault::Kind::Unreachable;
    } else {
        document = done->reply->readAll();
        description = soap::ServiceDescription::parse(document, done->address, &why);
        if (!description) why = QStringLiteral("%1 is no usable service description: %2").arg(done->address, why);
    }

    if (!description) {
        trace(QStringLiteral("WebService: description not loaded:"), why);
        // Another load that is still running may yet succeed, so the operations are not failed
        // before the last one.
        if (loads_.empty()) {
            for (const Ref<Operation>& op : operations_) op->descriptionFailed(why, kind);
        }
        dispatchEvent(make<FaultEvent>(FaultEvent::FAULT,
                                       make<Fault>(kind, QStringLiteral("Client.WSDL.Load"),
                                                   QStringLiteral("The service description could not be loaded"), why),
                                       nullptr));
        return;
    }
    description_ = description;
    loads_.clear();  // the other loads of this address have nothing more to give
    trace(QStringLiteral("WebService: description loaded from"), done->address, QStringLiteral("endpoint"),
          description_->endpoint());
    dispatchEvent(make<LoadEvent>(LoadEvent::LOAD, QString::fromUtf8(document)));
    // Copied after the event, so operations created by a LOAD listener are included, and ones
    // added during the loop do not disturb it.
    const QList<Ref<Operation>> ops = operations_;
    for (const Ref<Operation>& op : ops) op->descriptionReady();
}

Ref<Operation> WebService::getOperation(const QString& name) {
    for (const Ref<Operation>& op : operations_)
        if (op->name() == name) return op;
    auto op = make<Operation>(this, name);
    operations_.append(op);
    return op;
}

}  // namespace rt
