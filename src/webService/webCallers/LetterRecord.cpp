/*
 * Converts a letter between its model and the form used in requests and replies. On the way out,
 * requestArguments wraps the copy made by forSending with the ticket, position and flags. On the
 * way back, read parses the outer record, then its inner letter and lists one by one.
 */
#include "webService/webCallers/LetterRecord.h"

#include "Tolvar/Obj.h"
#include "runtime/core/Error.h"
#include "runtime/system/Log.h"
#include "webService/WebServiceParser.h"
#include "webService/myWebService.h"
#include "webService/types/LetterDetailModel.h"

namespace {

// Parses one named list of the raw record with its own element type.
template <class T>
rt::Ref<rt::Vector> listOf(const rt::Value& record, const char* name) {
    return WebServiceParser::parsVector<T>(record[QString::fromLatin1(name)]);
}

}  // namespace

rt::Value LetterRecord::forSending(const LetterDetailModel& letter) {
    // The cast is needed to hold the const letter in a Ref; the change below is made on the copy.
    rt::Value copy = Obj::createReadAbleObject(rt::Value(rt::Ref<rt::Object>(const_cast<LetterDetailModel*>(&letter))));
    const rt::Value inner = copy[QStringLiteral("Letter")];
    // A negative template id means "no template", which the server takes as null.
    if (inner.object() && inner[QStringLiteral("LetterTemplateId")].toNumber() < 0)
        inner.object()->set(QStringLiteral("LetterTemplateId"), rt::Value::null());
    return copy;
}

rt::Args LetterRecord::requestArguments(const rt::Ref<LetterDetailModel>& letter, bool first, bool followUp) {
    // Guards the trace below, as either the letter or its inner Letter may be null.
    const bool hasLetter = letter && letter->Letter;
    rt::trace(QStringLiteral("Letter draft type : ") + (hasLetter ? letter->Letter->LetterDraftTypeKind.toString() : QStringLiteral("none")));
    return {rt::Value(myWebService::ticket()),
            rt::Value(myWebService::employeePositionId()),
            letter ? forSending(*letter) : rt::Value::null(),
            rt::Value(first),
            rt::Value(followUp)};
}

rt::Ref<LetterDetailModel> LetterRecord::read(const rt::Ref<rt::Array>& reply) {
    const rt::Value record = reply->at(0);
    // An array also counts as an object, so it is ruled out separately.
    if (!record.object() || record.as<rt::Array>()) throw rt::TypeError(QStringLiteral("the reply holds no letter"));
    auto parsed = WebServiceParser::pars<LetterDetailModel>(rt::Value(reply));
    auto letter = parsed->at(0).ref<LetterDetailModel>();
    if (!letter) throw rt::TypeError(QStringLiteral("the reply holds no letter"));
    const rt::Value inner = record[QStringLiteral("Letter")];
    if (inner.object() && !inner.as<rt::Array>()) {
        // The parser works on a list of records, so the single inner letter is wrapped in an array
        // of one and taken out again at index 0.
        auto parsedInner = WebServiceParser::pars<LetterModel>(rt::Value(rt::Array::of({inner})));
        if (auto model = parsedInner->at(0).ref<LetterModel>()) letter->Letter = model;
    }
    // The lists are read from the raw record, not from the parsed letter, because each needs its
    // own model type.
    letter->Attachments = listOf<LetterAttachmentModel>(record, "Attachments");
    letter->Bodies = listOf<LetterBodyModel>(record, "Bodies");
    letter->FirstReceiver = listOf<LetterReceiverModel>(record, "FirstReceiver");
    letter->Receiver = listOf<LetterReceiverModel>(record, "Receiver");
    letter->Relations = listOf<LetterRelationModel>(record, "Relations");
    return letter;
}
