// SOAP replies as the client decodes them, by a description that holds every kind of value the
// decoder reads (the wsdl target's seed): the first byte picks the operation, the rest is the body.
#include <QFile>
#include <cstdlib>

#include "FuzzTarget.h"
#include "runtime/net/soap/ServiceDescription.h"
#include "runtime/net/soap/SoapDecoder.h"

namespace {

const rt::soap::ServiceDescription& description() {
    static const std::shared_ptr<const rt::soap::ServiceDescription> description = [] {
        QFile f(fuzz::seedDir() + QStringLiteral("/wsdl/codec-kinds.wsdl"));
        QString error;
        auto d = f.open(QIODevice::ReadOnly)
                     ? rt::soap::ServiceDescription::parse(f.readAll(), QStringLiteral("http://127.0.0.1:9/svc"), &error)
                     : nullptr;
        if (!d) {
            qCritical("the description does not read: %s", qPrintable(error));
            std::abort();
        }
        return d;
    }();
    return *description;
}

}  // namespace

DELMORA_FUZZ_TARGET(soapreply) {
    if (input.isEmpty()) return;
    const rt::soap::ServiceDescription& service = description();
    const QStringList names = service.operationNames();
    const QString& name = names.at(uint8_t(input[0]) % names.size());
    rt::soap::SoapDecoder::decodeReply(*service.operation(name), input.mid(1));
}
