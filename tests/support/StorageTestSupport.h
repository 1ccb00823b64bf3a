#pragma once
// Helpers shared by the storage tests: waiting for events that worker threads deliver to the main
// thread, structural comparison of values, dates, and a disk that fills up.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QThread>
#include <cmath>
#include <csignal>
#include <functional>
#include <sys/resource.h>

#include "runtime/core/Array.h"
#include "runtime/core/FieldTable.h"
#include "runtime/lang/Date.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/system/ClassRegistry.h"
#include "support/TestEnv.h"

namespace storagetest {

/// Pumps the main thread's Qt events until `done` holds or `timeoutMs` of real time have passed;
/// answers whether `done` held. The virtual clock does not move worker threads, so tests of
/// asynchronous storage wait with this instead.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000) { return testenv::pumpUntil(done, timeoutMs); }

/// Lets every event already queued for the main thread run (and a little more time pass), for
/// checks that something does NOT arrive.
inline void settle(int ms = 100) { testenv::pumpFor(ms); }

/// Structural equality: same kinds, numbers bit-for-bit in meaning (NaN equals NaN, -0 differs
/// from 0), same class names, same keys in the same order, same bytes; cycles compared by shape.
inline bool sameValue(const rt::Value& a, const rt::Value& b, QSet<QPair<const void*, const void*>>& seen) {
    if (a.type() != b.type()) return false;
    switch (a.type()) {
    case rt::Value::Type::Undefined:
    case rt::Value::Type::Null: return true;
    case rt::Value::Type::Boolean: return a.toBoolean() == b.toBoolean();
    case rt::Value::Type::Number: {
        double x = a.toNumber(), y = b.toNumber();
        if (std::isnan(x) || std::isnan(y)) return std::isnan(x) && std::isnan(y);
        return x == y && std::signbit(x) == std::signbit(y);
    }
    case rt::Value::Type::String: return a.toString() == b.toString();
    case rt::Value::Type::Object: break;
    }
    const rt::Object* x = a.object();
    const rt::Object* y = b.object();
    const QPair<const void*, const void*> pair(x, y);
    if (seen.contains(pair)) return true;
    seen.insert(pair);
    if (x->className() != y->className()) return false;
    if (auto* bx = dynamic_cast<const rt::ByteArray*>(x)) return bx->data() == static_cast<const rt::ByteArray*>(y)->data();
    if (auto* ax = dynamic_cast<const rt::Array*>(x)) {
        auto* ay = static_cast<const rt::Array*>(y);
        if (ax->length() != ay->length()) return false;
        for (int i = 0; i < ax->length(); ++i)
            if (!sameValue(ax->at(i), ay->at(i), seen)) return false;
    }
    if (x->primitiveNumber() != y->primitiveNumber()) return false;
    if (x->keys() != y->keys()) return false;
    for (const QString& k : x->keys())
        if (!sameValue(x->get(k), y->get(k), seen)) return false;
    return true;
}

inline bool sameValue(const rt::Value& a, const rt::Value& b) {
    QSet<QPair<const void*, const void*>> seen;
    return sameValue(a, b, seen);
}

/// A runtime Date for the moment `ms`.
inline rt::Value makeDate(double ms) { return rt::Value(rt::Date::fromTime(ms)); }

inline QByteArray hex(const QByteArray& b) { return b.toHex(' ').toUpper(); }

/// Makes writes beyond `bytes` fail for the whole process while it lives, as a full disk would;
/// even root is bound by it.
struct FileSizeLimit {
    rlimit old{};
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit l = old;
        l.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &l);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old); }
};

}  // namespace storagetest
