#include "WebServiceParser.h"

#include "runtime/core/Error.h"
#include "runtime/core/FieldTable.h"
#include "runtime/system/Log.h"
#include "webService/ServerTime.h"

#include <optional>
#include <vector>

namespace {

// A Boolean field given a text: the server's "false" and "0" mean false, as does the empty text;
// any other text is true.
rt::Value booleanFromText(const rt::Value& v) {
    const QString t = v.toString().trimmed();
    const bool no = t.isEmpty() || t == QLatin1String("0") || t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0;
    return rt::Value(!no);
}

// The field of each name, remembered by the place the name had in the record before: records of
// one reply name the same fields in the same order, with the same strings, so most names are
// matched without hashing them.
class FieldFinder {
public:
    explicit FieldFinder(const rt::FieldTable* table) : table_(table) {}
    const rt::FieldTable* table() const { return table_; }
    const rt::Field* find(size_t place, const QString& name) {
        if (!table_) return nullptr;
        if (place >= seen_.size()) seen_.resize(place + 1);
        Seen& s = seen_[place];
        if (s.name.constData() != name.constData() || s.name.size() != name.size()) {
            if (s.name != name) s.field = table_->find(name);
            s.name = name;
        }
        return s.field;
    }

private:
    struct Seen {
        QString name;
        const rt::Field* field = nullptr;
    };
    const rt::FieldTable* table_;
    std::vector<Seen> seen_;
};

// The server writes its display texts (names ending in "Standard", "1402/12/15 10:05") on its
// own wall clock; the device shows them on its own.
bool isDisplayTime(const QString& name, const rt::Value& value) {
    return value.isString() && name.endsWith(QLatin1String("Standard"));
}

// Copies one value into the target's field or property of that name; a name the target does not
// have is dropped.
void assign(rt::Object& target, const rt::Field* field, const QString& name, const rt::Value& value) {
    if (field) {
        if (field->kind == rt::FieldKind::Boolean && value.isString()) field->set(target, booleanFromText(value));
        else if (isDisplayTime(name, value)) field->set(target, rt::Value(ServerTime::deviceText(value.toString())));
        else field->set(target, value);
        return;
    }
    if (target.hasOwnProperty(name)) target.set(name, value);
}

// Fills the model `target` from the reply object `source` (see WebServiceParser).
rt::Value parsInto(const rt::Value& target, const rt::Value& source, FieldFinder& fields) {
    if (source.as<rt::Array>()) return source;
    rt::Object* t = target.object();
    if (!t) {
        if (target.isNullish()) rt::trace(QStringLiteral("web parser: dest is null"));
        return target;
    }
    const rt::Object* s = source.object();
    if (!s) return target;
    size_t place = 0;
    auto copy = [&](const QString& k, const rt::Value& value) {
        try {
            assign(*t, fields.find(place++, k), k, value);
        } catch (const rt::Error&) {
            rt::trace(QStringLiteral("web parser:"), value.toString(), QStringLiteral("is different from"), t->get(k).toString(),
                      QStringLiteral("on"), k);
            const rt::Value inner = t->get(k);
            rt::Object* model = inner.object();
            FieldFinder innerFields(model ? model->fieldTable() : nullptr);
            parsInto(inner, value, innerFields);
        }
    };
    if (s->fieldTable())
        for (const QString& k : s->keys()) copy(k, s->get(k));
    else
        s->forEachDynamicProperty(copy);  // a decoded record: its properties in order, without looking each up
    return target;
}

}  // namespace

rt::Ref<rt::Array> WebServiceParser::pars(const rt::Value& source, const std::function<rt::Ref<rt::Object>()>& create) {
    auto result = rt::make<rt::Array>();
    const auto* list = source.as<rt::Array>();
    if (!list) return result;
    result->items().reserve(size_t(list->length()));
    std::optional<FieldFinder> fields;
    for (int i = 0; i < list->length(); ++i) {
        rt::Ref<rt::Object> item = create();
        const rt::FieldTable* table = item ? item->fieldTable() : nullptr;
        if (!fields || fields->table() != table) fields.emplace(table);
        const rt::Value filled = parsInto(rt::Value(item), list->at(i), *fields);
        result->push(filled.as<rt::Array>() ? rt::Value::null() : filled);
    }
    return result;
}

rt::Value WebServiceParser::parsObjects(const rt::Value& target, const rt::Value& source) {
    rt::Object* t = target.object();
    FieldFinder fields(t ? t->fieldTable() : nullptr);
    return parsInto(target, source, fields);
}

