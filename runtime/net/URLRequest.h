#pragma once
// One HTTP request as the system describes it: address, method, body or query, headers, and how
// long the transfer may stay idle before it is given up.
#include <QList>

#include "runtime/core/Value.h"

namespace rt {

struct URLRequestHeader {
    QString name;
    QString value;
};

struct URLRequestMethod {
    static inline const QString GET = QStringLiteral("GET");
    static inline const QString POST = QStringLiteral("POST");
};

class URLRequest : public Object {
    RT_OBJECT("rt.net::URLRequest")
public:
    explicit URLRequest(QString url = {}) : url(std::move(url)) {}

    QString url;
    QString method = URLRequestMethod::GET;
    /// A URLVariables (query of a GET, form body of a POST), a String or a byte array (POST body).
    Value data;
    /// Content type of a POST body; empty picks one from the data.
    QString contentType;
    QList<URLRequestHeader> requestHeaders;
    /// Milliseconds a transfer may go without any data before it fails; 0 takes the default.
    double idleTimeout = 0;

    /// The idle timeout of requests that name none (30,000 ms unless set).
    static double defaultIdleTimeout();
    static void setDefaultIdleTimeout(double ms);
};

}  // namespace rt
