// Service descriptions as the SOAP client reads them when it loads a service.
#include "FuzzTarget.h"
#include "runtime/net/soap/ServiceDescription.h"

DELMORA_FUZZ_TARGET(wsdl) {
    QString error;
    rt::soap::ServiceDescription::parse(input, QStringLiteral("http://127.0.0.1:9/svc?singleWsdl"), &error);
}
