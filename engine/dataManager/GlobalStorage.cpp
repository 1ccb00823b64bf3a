/*
 * Reads and writes settings through one shared object, with the JSON methods built on top of save
 * and load. A failed flush or an unreadable text is logged here, and a reader then gets null
 * instead of an rt::Error.
 */
#include "dataManager/GlobalStorage.h"

#include "com/quorvapp/JSONParser.h"
#include "runtime/core/Array.h"
#include "runtime/core/Error.h"
#include "runtime/lang/Json.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/system/Log.h"

rt::Ref<rt::SharedObject> GlobalStorage::storage() {
    // The runtime keeps one object per store for the run, so asking again is asking the cache.
    return rt::SharedObject::getLocal(QStringLiteral("MyGlobalStorage"), QStringLiteral("/"), false);
}

void GlobalStorage::save(const QString& key, const rt::Value& value, bool flush) {
    auto store = storage();
    store->data()->set(key, value);
    // Without flush the value is set only in the shared object in memory, where load already finds
    // it.
    if (!flush) return;
    try {
        store->flush(0);
    } catch (const rt::Error& e) {
        rt::Log::write(QStringLiteral("GlobalStorage cannot write : ") + e.toString());
    }
}

rt::Value GlobalStorage::load(const QString& key) {
    rt::Value v = storage()->data()->get(key);
    // Undefined and null both come back as null, so the isNull tests in the two JSON readers cover
    // a missing key as well.
    return v.isNullish() ? rt::Value::null() : v;
}

void GlobalStorage::saveObject(const QString& key, const rt::Value& value, bool flush) {
    save(key, JSONParser::stringify(value), flush);
}

rt::Value GlobalStorage::loadObject(const QString& key, const rt::Value& templateObject) {
    rt::Value text = load(key);
    // A missing key returns before the parser is called, so the template is not touched.
    if (text.isNull()) return text;
    rt::trace(QStringLiteral("jsonObject : ") + text.toString());
    try {
        return JSONParser::parse(text.toString(), templateObject);
    } catch (const rt::Error& e) {
        rt::Log::write(QStringLiteral("GlobalStorage cannot read ") + key + QStringLiteral(" : ") + e.toString());
        return rt::Value::null();
    }
}

rt::Ref<rt::Vector> GlobalStorage::loadObject2(const QString& key) {
    rt::Value text = load(key);
    if (text.isNull()) return nullptr;
    rt::trace(QStringLiteral("jsonObject :"), text);
    try {
        auto list = rt::JSON::parse(text.toString()).ref<rt::Array>();
        // Text that is valid JSON but not an array, such as {"a":1}, ends here with null and no
        // log entry; only a parse error is logged.
        if (!list) return nullptr;
        auto out = rt::make<rt::Vector>(QStringLiteral("uint"));
        // Elements are converted, not filtered, so the result keeps the array's length and order.
        for (const rt::Value& v : list->items()) out->push(rt::Value(v.toUint()));
        return out;
    } catch (const rt::Error& e) {
        rt::Log::write(QStringLiteral("GlobalStorage cannot read ") + key + QStringLiteral(" : ") + e.toString());
        return nullptr;
    }
}
