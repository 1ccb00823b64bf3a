/*
 * Pins the exact text JSON::stringify writes for runtime values and checks that JSON::parse reads
 * such text back. Most tests build a small graph with objectOf and Array::of, stringify it and
 * compare the whole string, so member order and spacing count as much as content. Objects with a
 * class of their own reach the writer in two ways: through toJSON, or through a field table whose
 * getters read the C++ members. A result of no text is told apart from the text null by asking
 * whether the returned QString is null.
 */
#include <gtest/gtest.h>

#include <limits>

#include "runtime/core/Array.h"
#include "runtime/core/Error.h"
#include "runtime/core/FieldTable.h"
#include "runtime/core/Function.h"
#include "runtime/lang/Json.h"

using rt::Array;
using rt::JSON;
using rt::Object;
using rt::Ref;
using rt::Value;

namespace {

// Stands for a Date: gives its text to the JSON writer through toJSON.
class FakeDate : public Object {
    RT_OBJECT("Date")
public:
    // The fixed text keeps the expected strings free of the clock and the time zone.
    Value toJSON(const QString&) const override { return QStringLiteral("Tue Mar 5 09:07:03 GMT+0330 2024"); }
};

// Has fields declared in fieldTable() and, with isDynamic() true, also takes members the table
// does not list. Subject, Score and Sent start as a null string, NaN and a null reference: three
// different values that are all written as null.
class Letter : public Object {
    RT_OBJECT("webService.types::Letter")
public:
    int Id = 0;
    QString Subject;
    double Score = std::numeric_limits<double>::quiet_NaN();
    // Made together with the object, so a test can push tags without creating the vector first.
    Ref<rt::Vector> Tags = rt::make<rt::Vector>(QStringLiteral("String"));
    Ref<FakeDate> Sent;

    const rt::FieldTable* fieldTable() const override {
        // Written out by hand: the JSON writer only needs names, kinds and getters.
        static const rt::FieldTable table(staticClassName(), nullptr, {
            field("Id", rt::FieldKind::Int, [](const Letter& l) { return Value(l.Id); }),
            field("Subject", rt::FieldKind::String, [](const Letter& l) { return Value(l.Subject); }),
            field("Score", rt::FieldKind::Number, [](const Letter& l) { return Value(l.Score); }),
            field("Tags", rt::FieldKind::Object, [](const Letter& l) { return Value(l.Tags); }),
            field("Sent", rt::FieldKind::Object, [](const Letter& l) { return Value(l.Sent); }),
        });
        // The static table is built on the first call and shared by all letters, so the pointer
        // stays good after the call. The order of its rows is the order of the written members.
        return &table;
    }
    bool isDynamic() const override { return true; }

private:
    // Takes a plain function pointer, which the capture-free lambdas in the table convert to, and
    // wraps it in a getter that accepts any Object.
    static rt::Field field(const char* name, rt::FieldKind kind, Value (*get)(const Letter&)) {
        rt::Field f;
        f.name = QString::fromLatin1(name);
        f.kind = kind;
        // The cast is unchecked, so the getter must be handed a Letter.
        f.get = [get](const Object& o) { return get(static_cast<const Letter&>(o)); };
        f.set = [](Object&, const Value&) {};
        return f;
    }
};

// Sets the members in list order, and the expected texts rely on that order being kept.
Ref<Object> objectOf(std::initializer_list<std::pair<const char*, Value>> members) {
    Ref<Object> o = Object::create();
    for (const auto& [k, v] : members) o->set(QString::fromUtf8(k), v);
    return o;
}

}  // namespace

TEST(JsonStringify, WritesPrimitives) {
    struct Case { Value value; QString expected; };
    // NaN and infinity have no JSON form and become null. Negative zero loses its sign, and 1e21
    // takes an exponent while 1700000000000 keeps plain digits.
    const Case cases[] = {
        {Value(nullptr), "null"}, {Value(true), "true"}, {Value(false), "false"},
        {Value(1.5), "1.5"}, {Value(-0.0), "0"}, {Value(1e21), "1e+21"}, {Value(0.1), "0.1"},
        {Value(1700000000000.0), "1700000000000"},
        {Value(std::numeric_limits<double>::quiet_NaN()), "null"},
        {Value(std::numeric_limits<double>::infinity()), "null"},
        {Value(QStringLiteral("")), "\"\""}, {Value(QStringLiteral(u"سلام")), QStringLiteral(u"\"سلام\"")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_EQ(JSON::stringify(c.value), c.expected);
    }
    // Nothing to write: the answer is no text at all.
    EXPECT_TRUE(JSON::stringify(Value()).isNull());
    EXPECT_TRUE(JSON::stringify(rt::Function::of([](const rt::Args&) { return Value(); })).isNull());
}

TEST(JsonStringify, EscapesStrings) {
    QString s = QStringLiteral("q\"b\\s/\b\f\n\r\t") + QChar(0x01) + QChar(0x1f) + QChar(0x7f);
    // The slash and 0x7f stay as they are; control characters without a short escape get four
    // lower-case hex digits.
    EXPECT_EQ(JSON::stringify(s), QStringLiteral(R"("q\"b\\s/\b\f\n\r\t\u0001\u001f)") + QChar(0x7f) + u'"');
    // A pair stays as it is; lone halves are written as escapes.
    QString pair = QString::fromUcs4(U"\U0001F600");
    EXPECT_EQ(JSON::stringify(pair), u'"' + pair + u'"');
    // The "b" between the halves keeps them from forming a valid pair.
    QString lone = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b") + QChar(0xDC00);
    EXPECT_EQ(JSON::stringify(lone), QStringLiteral(R"("a\ud800b\udc00")"));
    // Escaped names too.
    EXPECT_EQ(JSON::stringify(objectOf({{"a\"b", 1}})), QStringLiteral(R"({"a\"b":1})"));
}

TEST(JsonStringify, LeavesOutUndefinedAndFunctionsInObjectsAndWritesNullInArrays) {
    auto fn = rt::Function::of([](const rt::Args&) { return Value(); });
    // Undefined, a function and NaN each hold their place as null, so the 1 stays at index 3.
    auto list = Array::of({Value(), fn, std::numeric_limits<double>::quiet_NaN(), 1});
    auto o = objectOf({{"a", Value()}, {"b", fn}, {"c", 1}, {"d", list}, {"e", nullptr}});
    EXPECT_EQ(JSON::stringify(o), QStringLiteral(R"({"c":1,"d":[null,null,null,1],"e":null})"));
}

TEST(JsonStringify, IndentsWithSpace) {
    auto o = objectOf({{"a", 1}, {"b", Array::of({1, objectOf({{"c", true}})})}, {"e", Object::create()}, {"f", Array::of({})}});
    const QString two = QStringLiteral(
        "{\n"
        "  \"a\": 1,\n"
        "  \"b\": [\n"
        "    1,\n"
        "    {\n"
        "      \"c\": true\n"
        "    }\n"
        "  ],\n"
        "  \"e\": {},\n"
        "  \"f\": []\n"
        "}");
    // Containers without content stay on one line even when indenting.
    EXPECT_EQ(JSON::stringify(o, nullptr, 2), two);

    auto small = objectOf({{"a", Array::of({1})}});
    struct Case { Value space; QString expected; };
    // A number is cut to a whole count of spaces (1.9 gives 1) and capped at 10 (20 gives 10); a
    // string is used as it is, up to its first ten characters. Zero and negative counts give the
    // compact form. In the row for 20, the second level is 19 spaces plus the one typed after %2,
    // because "%21" would be read as place marker 21.
    const Case cases[] = {
        {Value(), R"({"a":[1]})"},
        {Value(0), R"({"a":[1]})"},
        {Value(-3), R"({"a":[1]})"},
        {Value(1.9), "{\n \"a\": [\n  1\n ]\n}"},
        {Value(QStringLiteral("\t")), "{\n\t\"a\": [\n\t\t1\n\t]\n}"},
        {Value(20), QStringLiteral("{\n%1\"a\": [\n%2 1\n%1]\n}").arg(QString(10, ' '), QString(19, ' '))},
        {Value(QStringLiteral("abcdefghijklmnop")), "{\nabcdefghij\"a\": [\nabcdefghijabcdefghij1\nabcdefghij]\n}"},
        {Value(QStringLiteral("")), R"({"a":[1]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.space.toString().toStdString());
        EXPECT_EQ(JSON::stringify(small, nullptr, c.space), c.expected);
    }
}

TEST(JsonStringify, ReplacerSeesRootThenMembersAndDatesAsText) {
    auto o = objectOf({{"a", 1}, {"b", objectOf({{"c", 2}})}, {"d", Array::of({3})}, {"when", rt::make<FakeDate>()}});
    QStringList keys;
    QList<Value> values;
    // Records each call and hands the value back unchanged, so the text comes out as it would
    // without a replacer.
    auto replacer = rt::Function::of([&](const rt::Args& a) {
        keys << a[0].toString();
        values << a[1];
        return a[1];
    });
    QString text = JSON::stringify(o, replacer);
    // The root is a call of its own, then the walk goes depth first: "b" is followed by its member
    // "c" before "d" is reached. Array items are named by their index as text.
    EXPECT_EQ(keys, (QStringList{"", "a", "b", "c", "d", "0", "when"}));
    // Compares pointers: the replacer gets the root object itself, not a copy.
    EXPECT_EQ(values[0].object(), o.get());
    // The date reached the replacer already as its text.
    EXPECT_TRUE(values[6].isString());
    EXPECT_EQ(values[6].toString(), "Tue Mar 5 09:07:03 GMT+0330 2024");
    EXPECT_EQ(text, QStringLiteral(R"({"a":1,"b":{"c":2},"d":[3],"when":"Tue Mar 5 09:07:03 GMT+0330 2024"})"));
}

TEST(JsonStringify, ReplacerResultReplacesAndUndefinedLeavesOut) {
    auto o = objectOf({{"keep", 1}, {"secret", QStringLiteral("pw")}, {"list", Array::of({1, 2})}});
    // The return type is spelled out because the branches yield both Value and double.
    auto replacer = rt::Function::of([](const rt::Args& a) -> Value {
        if (a[0].toString() == "secret") return Value();
        // Must come before the number check, or the second list item would turn into 102 instead
        // of null.
        if (a[0].toString() == "1") return Value();  // in an array: null
        if (a[1].isNumber()) return a[1].toNumber() + 100;
        return a[1];
    });
    EXPECT_EQ(JSON::stringify(o, replacer), QStringLiteral(R"({"keep":101,"list":[101,null]})"));
    // Undefined for the root leaves nothing to write, so the whole result is a null string.
    auto dropAll = rt::Function::of([](const rt::Args&) { return Value(); });
    EXPECT_TRUE(JSON::stringify(o, dropAll).isNull());
}

TEST(JsonStringify, PropertyListPicksAndOrdersMembersOfEveryObject) {
    auto o = objectOf({{"a", 1}, {"b", objectOf({{"a", 2}, {"z", 3}})}, {"c", Array::of({objectOf({{"b", 4}, {"a", 5}})})}, {"1", true}});
    // The number 1 picks the member named "1", the second "b" adds nothing and true is ignored.
    // The list filters objects at all depths, so "z" is dropped inside "b", while array items are
    // kept whatever their index.
    auto names = Array::of({QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a"), 1, QStringLiteral("b"), true});
    EXPECT_EQ(JSON::stringify(o, names),
              QStringLiteral(R"({"c":[{"b":4,"a":5}],"b":{"a":2},"a":1,"1":true})"));
}

TEST(JsonStringify, WritesTypedObjectsFieldByFieldThenExtras) {
    auto letter = rt::make<Letter>();
    letter->Id = 7;
    letter->Tags->push(QStringLiteral("urgent"));
    letter->Tags->push(QStringLiteral("hr"));
    letter->set(QStringLiteral("extra"), true);
    EXPECT_EQ(JSON::stringify(letter),
              QStringLiteral(R"({"Id":7,"Subject":null,"Score":null,"Tags":["urgent","hr"],"Sent":null,"extra":true})"));
    letter->Subject = QStringLiteral("Hi");
    letter->Sent = rt::make<FakeDate>();
    EXPECT_EQ(JSON::stringify(letter),
              QStringLiteral(R"({"Id":7,"Subject":"Hi","Score":null,"Tags":["urgent","hr"],"Sent":"Tue Mar 5 09:07:03 GMT+0330 2024","extra":true})"));
}

TEST(JsonStringify, RefusesCyclesButWritesSharedValuesTwice) {
    auto o = Object::create();
    o->set(QStringLiteral("self"), o);
    EXPECT_THROW(JSON::stringify(o), rt::Error);
    auto a = Array::of({1});
    a->push(a);
    // Here the cycle starts below the root, in an array that holds itself.
    EXPECT_THROW(JSON::stringify(objectOf({{"list", a}})), rt::Error);
    QString name;
    try {
        // If nothing were thrown, name would stay empty and the comparison below would fail.
        JSON::stringify(a);
    } catch (const rt::Error& e) {
        name = e.name();
    }
    EXPECT_EQ(name, "TypeError");
    o->deleteProperty(QStringLiteral("self"));  // break the cycle so both can go
    a->pop();

    // The same object twice side by side is no cycle, since it is not inside itself.
    auto shared = objectOf({{"x", 1}});
    EXPECT_EQ(JSON::stringify(Array::of({shared, shared})), QStringLiteral(R"([{"x":1},{"x":1}])"));
}

TEST(JsonStringify, RefusesStructuresNestedTooDeep) {
    auto root = Array::of({});
    // A raw pointer is enough to walk down: each new array is held by the one it was pushed into,
    // and root holds the chain.
    Array* cur = root.get();
    // Goes ten levels past the limit, so the test does not depend on which exact level is refused.
    for (int i = 0; i < JSON::maxDepth + 10; ++i) {
        auto next = Array::of({});
        cur->push(next);
        cur = next.get();
    }
    EXPECT_THROW(JSON::stringify(root), rt::Error);
}

TEST(JsonRoundTrip, TextSurvivesParseAndStringify) {
    // These texts are already in the writer's compact form, down to the spelling of -1e-7 and the
    // largest and smallest positive doubles, so the output can be compared with the input itself.
    const QString texts[] = {
        R"({"Id":12,"Title":"نامه","Read":false,"Tags":["a","b"],"Nested":{"x":0.1,"y":-1e-7,"z":null}})",
        R"([1,"two",[3,[4,{}]],[],true,null,1.7976931348623157e+308,5e-324])",
        R"("\u0000\n\"\\")",
    };
    for (const QString& t : texts) {
        SCOPED_TRACE(t.toStdString());
        EXPECT_EQ(JSON::stringify(JSON::parse(t)), t);
    }
    // Indented text reads back to the same value.
    Value v = JSON::parse(texts[0]);
    EXPECT_EQ(JSON::stringify(JSON::parse(JSON::stringify(v, nullptr, QStringLiteral("  ")))), texts[0]);
}
