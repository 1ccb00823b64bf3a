#include "WebServiceParser.h"

#include "runtime/core/Error.h"
#include "runtime/core/FieldTable.h"
#include "runtime/system/Log.h"
#include "webService/ServerTime.h"

namespace {

// A Boolean field given a text: the server's "false" and "0" mean false, as does the empty text;
// any other text is true.
rt::Value booleanFromText(const rt::Value& v) {
    const QString t = v.toString().trimmed();
    const bool no = t.isEmpty() || t == QLatin1String("0") || t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0;
    return rt::Value(!no);
}

// The server writes its display texts (names ending in "Standard", "1402/12/15 10:05") on its
// own wall clock; the device shows them on its own.
bool isDisplayTime(const QString& name, const rt::Value& value) {
    return value.isString() && name.endsWith(QLatin1String("Standard"));
}

// Copies one value into the target's field or property of that name; a name the target does not
// have is dropped.
void assign(rt::Object& target, const QString& name, const rt::Value& value) {
    if (const rt::FieldTable* table = target.fieldTable())
        if (const rt::Field* f = table->find(name)) {
            if (f->kind == rt::FieldKind::Boolean && value.isString()) f->set(target, booleanFromText(value));
            else if (isDisplayTime(name, value)) f->set(target, rt::Value(ServerTime::deviceText(value.toString())));
            else f->set(target, value);
            return;
        }
    if (target.hasOwnProperty(name)) target.set(name, value);
}

}  // namespace

rt::Ref<rt::Array> WebServiceParser::pars(const rt::Value& source, const std::function<rt::Ref<rt::Object>()>& create) {
    auto result = rt::make<rt::Array>();
    const auto* list = source.as<rt::Array>();
    if (!list) return result;
    for (int i = 0; i < list->length(); ++i) {
        rt::Ref<rt::Object> item = create();
        const rt::Value filled = parsObjects(rt::Value(item), list->at(i));
        result->push(filled.as<rt::Array>() ? rt::Value::null() : filled);
    }
    return result;
}

rt::Value WebServiceParser::parsObjects(const rt::Value& target, const rt::Value& source) {
    if (source.as<rt::Array>()) return source;
    rt::Object* t = target.object();
    if (!t) {
        if (target.isNullish()) rt::trace(QStringLiteral("web parser: dest is null"));
        return target;
    }
    const rt::Object* s = source.object();
    if (!s) return target;
    for (const QString& k : s->keys()) {
        const rt::Value value = s->get(k);
        try {
            assign(*t, k, value);
        } catch (const rt::Error&) {
            rt::trace(QStringLiteral("web parser:"), value.toString(), QStringLiteral("is different from"), t->get(k).toString(),
                      QStringLiteral("on"), k);
            parsObjects(t->get(k), value);
        }
    }
    return target;
}
