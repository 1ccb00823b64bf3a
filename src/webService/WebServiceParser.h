#pragma once
// Turns a reply (plain objects and Arrays) into model objects, property by property under the
// same names. Properties a model does not declare are dropped; a value is converted to the type
// of the field it lands in; a reply object for a field that already holds a model fills that
// model in place. The server's display times (texts whose names end in "Standard") are turned
// from its wall clock to the device's (ServerTime). The parser never fails: what it cannot copy
// keeps its initial value.
#include <functional>

#include "runtime/core/Array.h"

class WebServiceParser {
public:
    /// A new Array of new models, one per element of `source` (an Array, or null), each filled
    /// from its element; an element that is itself an Array gives null in its place.
    static rt::Ref<rt::Array> pars(const rt::Value& source, const std::function<rt::Ref<rt::Object>()>& create);
    template <class T>
    static rt::Ref<rt::Array> pars(const rt::Value& source) {
        return pars(source, [] { return rt::Ref<rt::Object>(rt::make<T>()); });
    }
    /// The same, as a typed vector of T.
    template <class T>
    static rt::Ref<rt::Vector> parsVector(const rt::Value& source) {
        auto v = rt::make<rt::Vector>(T::staticClassName());
        v->items() = pars<T>(source)->items();
        return v;
    }

private:
    static rt::Value parsObjects(const rt::Value& target, const rt::Value& source);
};
