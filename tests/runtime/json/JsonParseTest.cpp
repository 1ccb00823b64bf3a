/*
 * Checks JSON::parse from text to Value: what it builds, what it refuses and how a reviver changes
 * the result. The early cases read back objects, arrays, strings and numbers, including member
 * order and the sign of zero. Bad text must raise an rt::Error that names the position, and
 * nesting is cut off at JSON::maxDepth. The last cases pass a reviver, which is called with key,
 * value and holder after the inner values are done, and whose return value takes the place of the
 * one it was given.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/core/Array.h"
#include "runtime/core/Error.h"
#include "runtime/core/Function.h"
#include "runtime/lang/Json.h"

using rt::Array;
using rt::JSON;
using rt::Value;

namespace {

// Gives null when the value is not an array; the depth-counting loop further down relies on that
// to stop.
Array* arrayOf(const Value& v) { return v.as<Array>(); }

}  // namespace

TEST(JsonParse, ReadsObjectsArraysAndLiteralsInTextOrder) {
    Value v = JSON::parse(QStringLiteral(
        R"( {"z":1, "a":[true,false,null,"x"], "m":{"k":-2.5e1}, "e":"", "u":[] } )"));
    ASSERT_TRUE(v.isObject());
    // z comes before a in the text, so sorted keys would fail here.
    EXPECT_EQ(v.object()->keys(), (QStringList{"z", "a", "m", "e", "u"}));
    EXPECT_EQ(v["z"].toNumber(), 1);
    Array* a = arrayOf(v["a"]);
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->length(), 4);
    EXPECT_TRUE(a->at(0).strictEquals(Value(true)));
    EXPECT_TRUE(a->at(1).strictEquals(Value(false)));
    EXPECT_TRUE(a->at(2).isNull());
    EXPECT_EQ(a->at(3).toString(), "x");
    EXPECT_EQ(v["m"]["k"].toNumber(), -25);
    // An empty text is a String, not null.
    EXPECT_TRUE(v["e"].isString());
    EXPECT_EQ(arrayOf(v["u"])->length(), 0);
    EXPECT_EQ(v.object()->className(), "Object");
}

TEST(JsonParse, RepeatedNameKeepsLastValueAtFirstPosition) {
    Value v = JSON::parse(QStringLiteral(R"({"a":1,"b":2,"a":3})"));
    // The second "a" overwrites the value 1 with 3 but does not move the key behind "b".
    EXPECT_EQ(v.object()->keys(), (QStringList{"a", "b"}));
    EXPECT_EQ(v["a"].toNumber(), 3);
}

TEST(JsonParse, ReadsEscapes) {
    // "\/" is how the server writes dates: "\/Date(ms)\/".
    EXPECT_EQ(JSON::parse(QStringLiteral(R"("\/Date(1700000000000)\/")")).toString(), "/Date(1700000000000)/");
    EXPECT_EQ(JSON::parse(QStringLiteral(R"("q\"b\\s\b\f\n\r\t")")).toString(), QStringLiteral("q\"b\\s\b\f\n\r\t"));
    EXPECT_EQ(JSON::parse(QStringLiteral(R"("\u0633\u0644\u0627\u0645")")).toString(), QStringLiteral(u"سلام"));
    // The two escapes form one surrogate pair: 0x10000 + 0x3D × 0x400 + 0x200 = 0x1F600.
    QString pair = JSON::parse(QStringLiteral(R"("\ud83d\ude00")")).toString();
    EXPECT_EQ(pair, QString::fromUcs4(U"\U0001F600"));
    // A lone half is kept as the code unit it names.
    QString lone = JSON::parse(QStringLiteral(R"("a\uD800b")")).toString();
    // Three code units mean the lone half was neither dropped nor merged with the b after it.
    ASSERT_EQ(lone.size(), 3);
    EXPECT_EQ(lone[1].unicode(), 0xD800);
}

TEST(JsonParse, ReadsNumbers) {
    struct Case { const char* text; double expected; };
    const Case cases[] = {
        {"0", 0}, {"-0", -0.0}, {"7", 7}, {"1.5e3", 1500}, {"1E-2", 0.01}, {"2e+2", 200},
        {"0.1", 0.1}, {"1700000000000", 1700000000000.0}, {"-12.25", -12.25},
        {"1e400", HUGE_VAL}, {"-1e400", -HUGE_VAL}, {"1e-400", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Value v = JSON::parse(QString::fromLatin1(c.text));
        ASSERT_TRUE(v.isNumber());
        // Too large an exponent gives infinity and too small a one gives zero; neither is a syntax
        // error.
        EXPECT_EQ(v.toNumber(), c.expected);
        // Needed for "-0", because 0 == -0.0 holds and the comparison above cannot tell them
        // apart.
        EXPECT_EQ(std::signbit(v.toNumber()), std::signbit(c.expected));
    }
}

TEST(JsonParse, RefusesMalformedTextWithAPosition) {
    // The position is the zero-based index at which parsing gives up. In "[1,]" that is 3, the
    // bracket where a value was due; an unfinished text points just past its end, as "{" does with
    // 1; a misspelt word such as "tru" points to its start.
    struct Case { QString text; int position; };
    const Case cases[] = {
        {"", 0}, {"   ", 3}, {"{", 1}, {"[1,]", 3}, {R"({"a":1,})", 7}, {"01", 1}, {"1.", 2},
        {".5", 0}, {"+1", 0}, {"'a'", 0}, {R"("\x")", 2}, {QStringLiteral("\"a\nb\""), 2},
        {"tru", 0}, {"nul", 0}, {"[1 2]", 3}, {"{a:1}", 1}, {R"("\u12G4")", 5}, {"1 2", 2},
        {"NaN", 0}, {"Infinity", 0}, {"-", 1}, {"1e", 2}, {R"("open)", 5}, {R"(["a")", 4},
        {R"({"a" 1})", 5}, {"[]]", 2}, {"{}x", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        try {
            JSON::parse(c.text);
            // Reached only if parse did not throw. It records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << "parsed";
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.name(), "SyntaxError");
            // The space after %1 matters: without it, an expected position 1 would also match a
            // message saying 12.
            EXPECT_TRUE(e.message().contains(QStringLiteral("position %1 ").arg(c.position))) << e.message().toStdString();
        }
    }
}

TEST(JsonParse, RefusesDeepNestingWithoutExhaustingTheStack) {
    for (QString open : {QStringLiteral("["), QStringLiteral("{\"a\":")}) {
        SCOPED_TRACE(open.toStdString());
        // Both texts are unclosed and so invalid anyway; what counts is that the error arrives as
        // an exception before recursion uses up the stack.
        EXPECT_THROW(JSON::parse(open.repeated(100000)), rt::Error);
    }
    // Right at the limit is still fine.
    QString deepest = QStringLiteral("[").repeated(JSON::maxDepth) + QStringLiteral("]").repeated(JSON::maxDepth);
    Value v = JSON::parse(deepest);
    int depth = 0;
    // Steps into the first element each time. The innermost array is empty, so its at(0) is no
    // array, arrayOf returns null and the loop ends with one count per level.
    for (Value cur = v; Array* a = arrayOf(cur); cur = a->at(0)) ++depth;
    EXPECT_EQ(depth, JSON::maxDepth);
    // The brackets still balance, so the one extra level is the sole reason to refuse.
    EXPECT_THROW(JSON::parse(QStringLiteral("[") + deepest + QStringLiteral("]")), rt::Error);
}

TEST(JsonParse, ReviverSeesEveryValueInnermostFirst) {
    QStringList seen;
    QList<Value> holders;
    // The arguments are key, value and holder. Returning the value unchanged leaves the tree as
    // parsed, so the holders can be compared by identity afterwards.
    auto reviver = rt::Function::of([&](const rt::Args& a) {
        seen << a[0].toString();
        holders << a[2];
        return a[1];
    });
    Value v = JSON::parse(QStringLiteral(R"({"a":[1,{"b":2}],"c":3})"), reviver);
    // Array indices arrive as text. "0" is the 1, "b" the 2 inside the object at index "1", then
    // the array itself as "a", then "c", and last the root under an empty key.
    EXPECT_EQ(seen, (QStringList{"0", "b", "1", "a", "c", ""}));
    // Holders: the array for its indices, the object for its members, a wrapper for the root.
    Array* a = arrayOf(v["a"]);
    EXPECT_EQ(holders[0].object(), a);
    EXPECT_EQ(holders[1].object(), a->at(1).object());
    EXPECT_EQ(holders[3].object(), v.object());
    EXPECT_EQ(holders[5]["" ].object(), v.object());
}

TEST(JsonParse, ReviverResultReplacesAndUndefinedRemoves) {
    auto reviver = rt::Function::of([](const rt::Args& a) -> Value {
        const QString key = a[0].toString();
        // An empty Value is undefined, which removes the member. Key "1" here is the second list
        // element, and this test comes before the number rule, so the 2 is not turned into 20.
        if (key == "drop" || key == "1") return Value();
        if (a[1].isNumber()) return a[1].toNumber() * 10;
        // The escape "\/" is already decoded when the reviver runs, so the plain slash matches.
        if (a[1].isString() && a[1].toString().startsWith("/Date(")) return QStringLiteral("date");
        return a[1];
    });
    Value v = JSON::parse(QStringLiteral(R"({"n":1,"drop":true,"list":[1,2,3],"when":"\/Date(5)\/"})"), reviver);
    EXPECT_EQ(v.object()->keys(), (QStringList{"n", "list", "when"}));
    EXPECT_EQ(v["n"].toNumber(), 10);
    Array* list = arrayOf(v["list"]);
    ASSERT_EQ(list->length(), 3);  // a removed element leaves its place, reading undefined
    EXPECT_EQ(list->at(0).toNumber(), 10);
    EXPECT_TRUE(list->at(1).isUndefined());
    EXPECT_EQ(list->at(2).toNumber(), 30);
    EXPECT_EQ(v["when"].toString(), "date");

    // The root's own result is the answer.
    auto toText = rt::Function::of([](const rt::Args& a) -> Value {
        // In "[1]" only the root has an empty key; element "0" passes through unchanged.
        return a[0].toString().isEmpty() ? Value(QStringLiteral("root")) : a[1];
    });
    EXPECT_EQ(JSON::parse(QStringLiteral("[1]"), toText).toString(), "root");
}

TEST(JsonParse, ErrorFromTheReviverReachesTheCaller) {
    auto reviver = rt::Function::of([](const rt::Args&) -> Value { throw rt::TypeError("bad record"); });
    // The reviver throws on its first call, for "a". EXPECT_THROW also accepts types derived from
    // rt::Error, so the TypeError satisfies it.
    EXPECT_THROW(JSON::parse(QStringLiteral(R"({"a":1})"), reviver), rt::Error);
}
