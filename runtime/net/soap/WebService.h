#pragma once
// A SOAP 1.1 web service described by a WSDL document (with inline XML Schema, as a service
// publishes it at "?singleWsdl").
//
//   ws->addEventListener(rt::LoadEvent::LOAD, this, &Client::ready);
//   ws->loadWSDL(address);
//   auto op = ws->getOperation("SignIn");
//   op->addEventListener(rt::ResultEvent::RESULT, this, &Client::result);
//   op->addEventListener(rt::FaultEvent::FAULT, this, &Client::fault);
//   op->arguments = rt::Value(rt::Array::of({guid, credentials}));
//   rt::Ref<rt::AsyncToken> token = op->send();
//
// LOAD follows every successful load. A load that fails is traced and dispatched as a fault
// without a token on the service. Loading another address replaces the description once the new
// one arrives; loads still running for an older address are dropped.
#include <QList>
#include <memory>
#include <optional>

#include "runtime/events/EventDispatcher.h"
#include "runtime/net/soap/Operation.h"

namespace rt {

namespace soap {
class ServiceDescription;
}

class WebService : public EventDispatcher {
    RT_OBJECT("rt.rpc.soap.mxml::WebService")
public:
    WebService();
    ~WebService() override;

    /// Address of the service description; loadWSDL() with no address loads this one.
    QString wsdl;
    /// Seconds a request may stay without any data before it faults (0: the runtime's default).
    double requestTimeout = 0;
    /// The zone the server keeps, in minutes east of UTC: the offset of the last time a reply
    /// wrote with one; none until then, and again once a description of another endpoint has
    /// loaded. Times a reply writes without a zone are read in it (in the device's zone while it
    /// is unknown). A client that learns the zone another way may set it.
    std::optional<int> serverTimeZone;

    void loadWSDL(const QString& address = {});
    /// Whether a description has loaded (for the address loaded last).
    bool ready() const { return description_ != nullptr; }
    std::shared_ptr<const soap::ServiceDescription> description() const { return description_; }

    /// The operation of that name, created on first use; any name is accepted.
    Ref<Operation> getOperation(const QString& name);
    /// The operations created so far, in the order they were created.
    QList<Ref<Operation>> operations() const { return operations_; }
    /// Whether a description load is running.
    bool loading() const;

private:
    struct Load;
    void loaded(Load* load);

    std::shared_ptr<const soap::ServiceDescription> description_;
    QList<Ref<Operation>> operations_;
    std::vector<std::unique_ptr<Load>> loads_;
};

}  // namespace rt
