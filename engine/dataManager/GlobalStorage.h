#pragma once
// The application's settings store: one local shared object, "MyGlobalStorage", whose values
// survive restarts once flushed. Values go in as they are, or as typed JSON text.
#include <QString>

#include "runtime/core/Value.h"

namespace rt {
class SharedObject;
class Vector;
}  // namespace rt

class GlobalStorage {
public:
    /// Sets the key to the value; with flush, writes the store to disk at once (a failed flush
    /// is traced).
    static void save(const QString& key, const rt::Value& value, bool flush = true);
    /// The value under the key; null when it holds nothing.
    static rt::Value load(const QString& key);
    /// Stores the value as typed JSON text.
    static void saveObject(const QString& key, const rt::Value& value, bool flush = true);
    /// Fills the template from the JSON text under the key and answers it; null when the key
    /// holds nothing or its text is not JSON.
    static rt::Value loadObject(const QString& key, const rt::Value& templateObject);
    /// The JSON array under the key as unsigned integers; null when there is none.
    static rt::Ref<rt::Vector> loadObject2(const QString& key);

private:
    static rt::Ref<rt::SharedObject> storage();
};
