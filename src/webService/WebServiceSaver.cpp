/*
 * Turns values into bytes and back around SavedDatas2, with save and load building the key through
 * the same keyOf. The two prefixes and the server address are global state read at each call, so a
 * value is found again only while they match those at saving. Set them before either call.
 */
#include "WebServiceSaver.h"

#include <QCryptographicHash>

#include "Constants.h"
#include "dataManager/SavedDatas2.h"
#include "runtime/lang/Date.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/system/Log.h"

void WebServiceSaver::changeGlobalIndex1(const QString& newIndex) {
    currentIndex1 = newIndex.isEmpty() ? QStringLiteral("") : newIndex + QLatin1Char('_');
}

void WebServiceSaver::changeGlobalIndex2(const QString& newIndex) {
    currentIndex2 = newIndex.isEmpty() ? QStringLiteral("") : newIndex + QLatin1Char('_');
}

QString WebServiceSaver::generateID(const rt::Object& ClassObject, const rt::Array& Parameters) {
    const QString ip = Constants::IP.isNull() ? QStringLiteral("") : Constants::IP;
    return ClassObject.shortClassName() + QLatin1Char(':') + Parameters.join(QStringLiteral("*")) + QLatin1Char(':') + ip;
}

// With prefixes "ann_" and "7_", class Foo, arguments "a" and "b" and address "host", the key is
// "ann_7_Foo:a*b:host"; argument order matters.
QString WebServiceSaver::keyOf(const rt::Object& ClassObject, const rt::Array& Parameters) {
    return currentIndex1 + currentIndex2 + generateID(ClassObject, Parameters);
}

QString WebServiceSaver::ticketDigest(const QString& ticket) {
    // Equal tickets give equal digests, so keys still match; hex digits cannot clash with the
    // separators.
    return QString::fromLatin1(QCryptographicHash::hash(ticket.toUtf8(), QCryptographicHash::Sha256).toHex());
}

void WebServiceSaver::save(const rt::Object& ClassObject, const rt::Array& Parameters, const rt::Value& value) {
    // Stops writing only; load still returns entries stored earlier.
    if (Constants::debug_do_not_save_cash_at_all) return;
    auto bytes = rt::make<rt::ByteArray>();
    bytes->writeObject(value);
    bytes->setPosition(0);
    SavedDatas2::save(keyOf(ClassObject, Parameters), rt::Value(bytes));
}

rt::Value WebServiceSaver::load(const rt::Object& ClassObject, const rt::Array& Parameters, const rt::Date* requiredDate) {
    try {
        const rt::Value stored = SavedDatas2::load(keyOf(ClassObject, Parameters), requiredDate);
        auto* bytes = stored.as<rt::ByteArray>();
        // A missing entry and one that is not a ByteArray both end as null.
        if (!bytes) {
            rt::trace(QStringLiteral("un tracable object"));
            return rt::Value::null();
        }
        // Reading must start at the first byte, wherever the position was left.
        bytes->setPosition(0);
        return bytes->readObject();
    } catch (const std::exception& e) {
        rt::trace(QStringLiteral("un tracable object:"), QString::fromUtf8(e.what()));
        return rt::Value::null();
    }
}
