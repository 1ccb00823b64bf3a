#include "runtime/net/soap/Fault.h"

namespace rt {

QString Fault::toString() const {
    // One arg() call fills all three places at once, so a "%1" inside the server's text stays as
    // it is.
    return QStringLiteral("[RPC Fault faultString=\"%1\" faultCode=\"%2\" faultDetail=\"%3\"]")
        .arg(faultString, faultCode, faultDetail.isNull() ? QStringLiteral("null") : faultDetail);
}

}  // namespace rt
