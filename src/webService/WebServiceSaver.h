#pragma once
// The reply cache: every reply a caller accepts for offline use, kept in the key-value store
// under a key made of the signed-in user, the selected position, the caller's class, the
// arguments of the request and the server address, serialised with AMF 3.
//
// The key never holds a ticket: callers put a digest of the ticket in its place, so the store
// on disk holds nothing that could sign anyone in.
#include <QString>

#include "runtime/core/Array.h"

namespace rt {
class Date;
}

class WebServiceSaver {
public:
    /// The user part of every key: the signed-in user name and "_", or "" when nobody is.
    static inline QString currentIndex1 = QStringLiteral("");
    /// The position part: the selected position id and "_", or "".
    static inline QString currentIndex2 = QStringLiteral("");

    static void changeGlobalIndex1(const QString& newIndex = QString());
    static void changeGlobalIndex2(const QString& newIndex = QString());

    /// Stores the value under the key of that caller and argument list; a later save under the
    /// same key replaces it.
    static void save(const rt::Object& ClassObject, const rt::Array& Parameters, const rt::Value& value);
    /// The stored value of that caller and argument list, only when saved after `requiredDate`
    /// if one is given; null when there is none or it cannot be read back.
    static rt::Value load(const rt::Object& ClassObject, const rt::Array& Parameters, const rt::Date* requiredDate = nullptr);

    /// What stands in a key for a ticket: a digest from which the ticket cannot be recovered.
    static QString ticketDigest(const QString& ticket);
    /// The whole key of that caller and argument list.
    static QString keyOf(const rt::Object& ClassObject, const rt::Array& Parameters);

private:
    static QString generateID(const rt::Object& ClassObject, const rt::Array& Parameters);
};
