#pragma once
// Named values that become a query string ("a=1&b=x%20y") for a GET or a form body for a POST.
// Properties are set like those of any plain object and written in the order they were set.
#include "runtime/core/Object.h"

namespace rt {

class URLVariables : public Object {
    RT_OBJECT("rt.net::URLVariables")
public:
    explicit URLVariables(const QString& source = {});

    /// Adds the pairs of an encoded query string; a name given twice collects its values in an
    /// Array.
    void decode(const QString& source);
    /// The encoded query string, UTF-8 percent-encoded.
    QString toString() const override;
};

}  // namespace rt
