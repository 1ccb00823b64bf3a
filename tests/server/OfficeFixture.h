#pragma once
// The fixture of the tests that drive the office operations: a server with the demo data, users
// signed in with their default positions, and short ways to call, page and draft.
#include <gtest/gtest.h>

#include "ServerTestSupport.h"
#include "runtime/core/Array.h"
#include "runtime/net/ValueBridge.h"

namespace servertest {

using V = rt::Value;

inline V text(const QString& s) { return V(s); }
inline V codes(std::initializer_list<QString> list) {
    std::vector<V> items;
    for (const QString& c : list) items.push_back(V(c));
    return V(rt::Array::of(items));
}
inline rt::Array* items(const V& v) { return v.as<rt::Array>(); }
/// The items of a list, kept alive: loops over a call's answer take them from here.
inline std::vector<V> each(const V& list) {
    std::vector<V> out;
    if (auto* a = items(list))
        for (const V& x : a->items()) out.push_back(x);
    return out;
}
inline QStringList column(const V& list, const char* field) {
    QStringList out;
    if (auto* a = items(list))
        for (const V& x : a->items()) out << x[QString::fromLatin1(field)].toString();
    return out;
}

/// The calls every office test makes, on a server of the suite's own.
class OfficeFixture : public ServedSuite {
protected:
    struct Session {
        QString ticket;
        QString position;
    };
    /// Signs `user` in and picks its default position.
    Session as(const QString& user) {
        Session s;
        s.ticket = signIn(*ws, user, server->password);
        EXPECT_FALSE(s.ticket.isEmpty());
        Outcome o = call(*ws, QStringLiteral("GetUserEmployeePosition"), {V(s.ticket), V(user)});
        for (const V& p : items(o.result)->items())
            if (p[QStringLiteral("IsDefault")].toBoolean()) s.position = p[QStringLiteral("EmployeePositionId")].toString();
        return s;
    }
    /// Every position of `user`, each as its own session.
    QList<Session> positions(const QString& user) {
        const Session s = as(user);
        QList<Session> out;
        for (const V& p : each(call(*ws, QStringLiteral("GetUserEmployeePosition"), {V(s.ticket), V(user)}).result))
            out.append({s.ticket, p[QStringLiteral("EmployeePositionId")].toString()});
        return out;
    }
    /// An operation with ticket and position first.
    Outcome op(const Session& s, const char* name, rt::Args rest = {}) {
        rt::Args args{V(s.ticket), V(s.position)};
        args.insert(args.end(), rest.begin(), rest.end());
        return call(*ws, QString::fromLatin1(name), args);
    }
    V ok(const Session& s, const char* name, rt::Args rest = {}) {
        Outcome o = op(s, name, std::move(rest));
        EXPECT_FALSE(o.fault) << name << ": " << o.faultText().toStdString();
        return o.result;
    }
    /// Every row of a paged box, with its count.
    std::pair<V, int> whole(const Session& s, const char* name, rt::Args before) {
        before.push_back(V(0));
        before.push_back(V(0));
        const V r = ok(s, name, before);
        return {r[QString::fromLatin1(name) + QStringLiteral("Result")], int(r[QStringLiteral("itemCount")].toNumber())};
    }
    static QString contact(const Session& s) { return QStringLiteral("P-") + s.position; }
    /// A new draft of the position, addressed to `to` when given; answers its code.
    QString draft(const Session& s, const QString& subject, const QString& to = {}) {
        auto letter = rt::Object::create();
        letter->set(QStringLiteral("Subject"), V(subject));
        letter->set(QStringLiteral("LetterCode"), V(nullptr));
        auto detail = rt::Object::create();
        detail->set(QStringLiteral("Letter"), V(letter));
        std::vector<V> receivers;
        if (!to.isEmpty()) {
            auto r = rt::Object::create();
            r->set(QStringLiteral("Code"), V(to));
            r->set(QStringLiteral("CopyTypeKind"), V("Original"));
            receivers.push_back(V(r));
        }
        detail->set(QStringLiteral("FirstReceiver"), V(rt::Array::of(receivers)));
        detail->set(QStringLiteral("SyncFirstReceiver"), V(true));
        return ok(s, "SaveLetter", {V(detail), V(false), V(false)})[QStringLiteral("Letter")][QStringLiteral("LetterCode")].toString();
    }
    static V file(const char* name, const char* ext, const QByteArray& content) {
        auto f = rt::Object::create();
        f->set(QStringLiteral("Content"), rt::net::makeBytes(content));
        f->set(QStringLiteral("Name"), V(name));
        f->set(QStringLiteral("Extension"), V(ext));
        return V(f);
    }
};

}  // namespace servertest
