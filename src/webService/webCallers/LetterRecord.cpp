#include "webService/webCallers/LetterRecord.h"

#include <QSet>

#include "runtime/core/Error.h"
#include "runtime/lang/Date.h"
#include "runtime/storage/ByteArray.h"
#include "webService/WebServiceParser.h"
#include "webService/types/LetterDetailModel.h"

namespace {

rt::Value copyOf(const rt::Value& value, QSet<const rt::Object*>& open) {
    rt::Object* object = value.object();
    if (!object) return value;
    if (auto* date = dynamic_cast<rt::Date*>(object)) return rt::Value(rt::Date::fromTime(date->time()));
    // Bytes are data already; nothing on the way out changes them.
    if (dynamic_cast<rt::ByteArray*>(object)) return value;
    if (open.contains(object)) return rt::Value::null();
    open.insert(object);
    rt::Value copy;
    if (auto* array = dynamic_cast<rt::Array*>(object)) {
        auto plain = rt::make<rt::Array>();
        for (const rt::Value& item : array->items()) plain->push(copyOf(item, open));
        copy = rt::Value(plain);
    } else {
        auto plain = rt::Object::create();
        for (const QString& key : object->keys()) plain->set(key, copyOf(object->get(key), open));
        copy = rt::Value(plain);
    }
    open.remove(object);
    return copy;
}

template <class T>
rt::Ref<rt::Vector> listOf(const rt::Value& record, const char* name) {
    return WebServiceParser::parsVector<T>(record[QString::fromLatin1(name)]);
}

}  // namespace

rt::Value LetterRecord::plainCopy(const rt::Value& value) {
    QSet<const rt::Object*> open;
    return copyOf(value, open);
}

rt::Value LetterRecord::forSending(const LetterDetailModel& letter) {
    rt::Value copy = plainCopy(rt::Value(rt::Ref<rt::Object>(const_cast<LetterDetailModel*>(&letter))));
    const rt::Value inner = copy[QStringLiteral("Letter")];
    // A negative template id means "no template", which the server takes as null.
    if (inner.object() && inner[QStringLiteral("LetterTemplateId")].toNumber() < 0)
        inner.object()->set(QStringLiteral("LetterTemplateId"), rt::Value::null());
    return copy;
}

rt::Ref<LetterDetailModel> LetterRecord::read(const rt::Ref<rt::Array>& reply) {
    const rt::Value record = reply->at(0);
    if (!record.object() || record.as<rt::Array>()) throw rt::TypeError(QStringLiteral("the reply holds no letter"));
    auto parsed = WebServiceParser::pars<LetterDetailModel>(rt::Value(reply));
    auto letter = parsed->at(0).ref<LetterDetailModel>();
    if (!letter) throw rt::TypeError(QStringLiteral("the reply holds no letter"));
    const rt::Value inner = record[QStringLiteral("Letter")];
    if (inner.object() && !inner.as<rt::Array>()) {
        auto parsedInner = WebServiceParser::pars<LetterModel>(rt::Value(rt::Array::of({inner})));
        if (auto model = parsedInner->at(0).ref<LetterModel>()) letter->Letter = model;
    }
    letter->Attachments = listOf<LetterAttachmentModel>(record, "Attachments");
    letter->Bodies = listOf<LetterBodyModel>(record, "Bodies");
    letter->FirstReceiver = listOf<LetterReceiverModel>(record, "FirstReceiver");
    letter->Receiver = listOf<LetterReceiverModel>(record, "Receiver");
    letter->Relations = listOf<LetterRelationModel>(record, "Relations");
    return letter;
}
