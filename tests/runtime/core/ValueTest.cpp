/*
 * Checks how dynamic values convert to numbers, integers, booleans and text, how they compare, and
 * how plain objects and arrays keep them. The conversions are mostly driven by tables of input and
 * expected result, with NaN tested apart because it equals nothing. The object tests watch that
 * order and lookup by name stay in step through additions, overwriting and removals, and the array
 * tests build on the text conversion by comparing joined contents.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/core/Array.h"
#include "runtime/core/Value.h"

using rt::Value;

namespace {
const double NaN = std::numeric_limits<double>::quiet_NaN();
}

TEST(ValueConversion, NumberOfTextFollowsTheOriginalRules) {
    struct Case { const char16_t* text; double expected; };
    // Blank text counts as 0, and space around a number is dropped, including the no-break space
    // and the byte order mark. What remains must be a number as a whole: "12px" is NaN, not 12,
    // and "0x" without digits is NaN too. Numbers too large for a double become infinite, and
    // those too small become 0.
    const Case cases[] = {
        {u"", 0}, {u"   ", 0}, {u" 12 ", 12}, {u"\t-3.5\n", -3.5}, {u"1e3", 1000}, {u".5", 0.5},
        {u"5.", 5}, {u"0x1A", 26}, {u"0XfF", 255}, {u"+7", 7}, {u"Infinity", INFINITY},
        {u"-Infinity", -INFINITY}, {u"1 2", NaN}, {u"abc", NaN}, {u"1.2.3", NaN}, {u"0x", NaN},
        {u"0x1G", NaN}, {u"12px", NaN}, {u"e5", NaN}, {u"\u00A012\uFEFF", 12},
        {u"1e400", INFINITY}, {u"-1e400", -INFINITY}, {u"1e-400", 0},
    };
    for (const Case& c : cases) {
        double got = Value(c.text).toNumber();
        // EXPECT_EQ would fail for a correct NaN, since NaN is not equal to itself.
        if (std::isnan(c.expected)) EXPECT_TRUE(std::isnan(got)) << QString::fromUtf16(c.text).toStdString();
        else EXPECT_EQ(got, c.expected) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(ValueConversion, NumberOfOtherKinds) {
    EXPECT_EQ(Value(nullptr).toNumber(), 0);
    EXPECT_TRUE(std::isnan(Value().toNumber()));
    EXPECT_EQ(Value(true).toNumber(), 1);
    EXPECT_EQ(Value(false).toNumber(), 0);
}

TEST(ValueConversion, IntAndUintTruncateAndWrap) {
    struct Case { Value in; int32_t asInt; uint32_t asUint; };
    // The fraction is cut off towards zero and the rest taken modulo 2^32. So -3.7 becomes -3,
    // which as unsigned is 4294967296 - 3 = 4294967293, and 2147483648, one past the largest int,
    // becomes -2147483648. NaN and infinity give 0.
    const Case cases[] = {
        {Value(3.7), 3, 3}, {Value(-3.7), -3, 4294967293u}, {Value(-1), -1, 4294967295u},
        {Value(4294967296.0 + 5), 5, 5}, {Value(2147483648.0), -2147483648, 2147483648u},
        {Value(NaN), 0, 0}, {Value(INFINITY), 0, 0}, {Value(u"abc"), 0, 0}, {Value(u"12"), 12, 12},
        {Value(u"3.5"), 3, 3}, {Value(u"-2"), -2, 4294967294u}, {Value(), 0, 0}, {Value(nullptr), 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.in.toInt(), c.asInt) << c.in.toString().toStdString();
        EXPECT_EQ(c.in.toUint(), c.asUint) << c.in.toString().toStdString();
    }
    // The unsigned step gives 4294967294, which is above the int range and wraps back: 4294967294
    // - 4294967296 = -2.
    EXPECT_EQ(Value(Value(u"-2").toUint()).toInt(), -2);  // int(uint("-2"))
}

TEST(ValueConversion, BooleanOfValues) {
    // Text is judged by its length, not its meaning, so even "false", "0" and a single space are
    // true.
    EXPECT_TRUE(Value(u"false").toBoolean());
    EXPECT_TRUE(Value(u"0").toBoolean());
    EXPECT_TRUE(Value(u" ").toBoolean());
    EXPECT_FALSE(Value(u"").toBoolean());
    EXPECT_FALSE(Value(0).toBoolean());
    EXPECT_FALSE(Value(NaN).toBoolean());
    EXPECT_FALSE(Value().toBoolean());
    EXPECT_FALSE(Value(nullptr).toBoolean());
    EXPECT_TRUE(Value(rt::Object::create()).toBoolean());
}

TEST(ValueConversion, NumbersPrintInShortestRoundTripForm) {
    struct Case { double d; const char* text; };
    // The digits are the fewest that read back as the same double, which is why 0.1 + 0.2 needs
    // seventeen. Exponents begin at 1e21 on the large side and below 1e-6 on the small side, and
    // negative zero loses its sign.
    const Case cases[] = {
        {0, "0"}, {-0.0, "0"}, {1, "1"}, {-1.5, "-1.5"}, {0.1, "0.1"}, {0.1 + 0.2, "0.30000000000000004"},
        {1710000000123.0, "1710000000123"}, {1e21, "1e+21"}, {1.5e21, "1.5e+21"}, {123456789012345680000.0, "123456789012345680000"},
        {1e-6, "0.000001"}, {1e-7, "1e-7"}, {2.5e-10, "2.5e-10"}, {NaN, "NaN"}, {INFINITY, "Infinity"},
        {-INFINITY, "-Infinity"}, {16711680, "16711680"},
    };
    for (const Case& c : cases) EXPECT_EQ(Value::numberToString(c.d).toStdString(), c.text);
}

TEST(ValueConversion, StringOfValues) {
    EXPECT_EQ(Value(nullptr).toString(), u"null");
    EXPECT_EQ(Value().toString(), u"undefined");
    EXPECT_EQ(Value(true).toString(), u"true");
    EXPECT_EQ(Value(QString()).toString(), u"null");  // a null text is the null value
    EXPECT_TRUE(Value(QString()).isNull());
    EXPECT_EQ(Value(rt::Object::create()).toString(), u"[object Object]");
    // toString would give the word "undefined" here. toStringOrNull keeps a missing value apart
    // from empty text: the first is a null QString, the second is not.
    EXPECT_TRUE(Value().toStringOrNull().isNull());
    EXPECT_FALSE(Value(u"").toStringOrNull().isNull());
}

TEST(ValueConversion, ArrayJoinWritesNullAndUndefinedAsEmpty) {
    auto inner = rt::Array::of({Value(1), Value(2)});
    auto a = rt::Array::of({Value(u"a"), Value(nullptr), Value(), Value(3.5), Value(inner)});
    // The inner array is turned into text by its own default join. Its comma therefore remains in
    // the next line, even though the outer separator is "|".
    EXPECT_EQ(a->join(), u"a,,,3.5,1,2");
    EXPECT_EQ(a->join(u"|"_qs), u"a|||3.5|1,2");
    EXPECT_EQ(Value(a).toString(), a->join());
    EXPECT_TRUE(a->at(99).isUndefined());
}

TEST(ValueEquality, LooseAndStrict) {
    EXPECT_TRUE(Value(20000).looseEquals(Value(u"20000")));
    EXPECT_FALSE(Value(20000).strictEquals(Value(u"20000")));
    // Null and undefined are loosely equal to each other, but not to 0, although null converts to
    // 0 as a number.
    EXPECT_TRUE(Value(nullptr).looseEquals(Value()));
    EXPECT_FALSE(Value(nullptr).strictEquals(Value()));
    EXPECT_FALSE(Value(NaN).looseEquals(Value(NaN)));
    EXPECT_TRUE(Value(true).looseEquals(Value(1)));
    EXPECT_FALSE(Value(0).looseEquals(Value()));
    auto o = rt::Object::create();
    EXPECT_TRUE(Value(o).strictEquals(Value(o)));
    EXPECT_FALSE(Value(o).strictEquals(Value(rt::Object::create())));
}

TEST(PlainObject, KeepsInsertionOrderAndReadsAbsentAsUndefined) {
    auto o = rt::Object::create();
    // The names are deliberately out of alphabetical order, so a container that sorts its keys
    // would fail. Setting "a" a second time must change its value and leave it in second place.
    const char16_t* names[] = {u"z", u"a", u"m", u"b", u"y", u"c", u"x", u"d", u"w", u"e", u"v", u"f", u"u", u"g"};
    for (int i = 0; i < 14; ++i) o->set(QString::fromUtf16(names[i]), Value(i));
    o->set(u"a"_qs, Value(u"again"));
    QStringList keys = o->keys();
    ASSERT_EQ(keys.size(), 14);
    for (int i = 0; i < 14; ++i) EXPECT_EQ(keys[i], QString::fromUtf16(names[i]));
    EXPECT_EQ(o->get(u"a"_qs).toString(), u"again");
    EXPECT_TRUE(o->get(u"missing"_qs).isUndefined());
    EXPECT_TRUE(o->deleteProperty(u"m"_qs));
    EXPECT_FALSE(o->hasOwnProperty(u"m"_qs));
    EXPECT_EQ(o->keys().size(), 13);
    // "g" was the last of 14 entries, at position 13. Removing "m" moves it to 12, so a lookup
    // that still used the old position would miss it.
    EXPECT_EQ(o->get(u"g"_qs).toInt(), 13);  // index still right after a removal
}

// A record read whole (as a reply's decoder makes it) answers like one set property by property:
// on both sides of the size where names start being looked up by hash, and after changes.
TEST(PlainObject, ARecordMadeWholeReadsAndChangesLikeOneMadePropertyByProperty) {
    for (int size : {3, 40}) {
        SCOPED_TRACE(size);
        std::vector<std::pair<QString, Value>> properties;
        // The names count down while the values count up: for size 3 the record is f3=0, f2=1,
        // f1=2. Sorting would thus show, the last entry is always f1 with size - 1, and f0 is
        // never present.
        for (int i = 0; i < size; ++i) properties.emplace_back(u"f"_qs + QString::number(size - i), Value(i));
        auto o = rt::Object::create(properties);
        EXPECT_EQ(o->keys().size(), size);
        EXPECT_EQ(o->keys().first(), u"f"_qs + QString::number(size));
        EXPECT_EQ(o->get(u"f1"_qs).toInt(), size - 1);
        EXPECT_TRUE(o->get(u"f0"_qs).isUndefined());

        o->set(u"added"_qs, Value(u"new"));
        o->set(u"f2"_qs, Value(u"changed"));
        EXPECT_TRUE(o->deleteProperty(u"f3"_qs));
        EXPECT_EQ(o->get(u"added"_qs).toString(), u"new");
        EXPECT_EQ(o->get(u"f2"_qs).toString(), u"changed");
        EXPECT_FALSE(o->hasOwnProperty(u"f3"_qs));
        EXPECT_EQ(o->get(u"f1"_qs).toInt(), size - 1);
        // One property was added and one deleted, so the count is back at size.
        EXPECT_EQ(o->keys().size(), size);

        // Visited in order, changed in place.
        QStringList seen;
        o->forEachDynamicProperty([&seen](const QString& name, Value& value) {
            seen << name;
            // The value arrives by reference, so assigning to it changes the object itself. The
            // texts "new" and "changed" are left alone, and for size 3 f1 goes from 2 to 20.
            if (value.isNumber()) value = Value(value.toInt() * 10);
        });
        EXPECT_EQ(seen, o->keys());
        EXPECT_EQ(o->get(u"f1"_qs).toInt(), (size - 1) * 10);
    }
}

TEST(ArrayOps, SpliceSliceSortAndIndexOf) {
    auto a = rt::Array::of({Value(5), Value(1), Value(4), Value(1)});
    // From 5,1,4,1 two elements are taken starting at index 1, and 9 goes in their place, leaving
    // 5,9,1. The removed ones come back as a new array.
    auto removed = a->splice(1, 2, {Value(9)});
    EXPECT_EQ(removed->join(), u"1,4");
    EXPECT_EQ(a->join(), u"5,9,1");
    EXPECT_EQ(a->slice(-2)->join(), u"9,1");
    EXPECT_EQ(a->indexOf(Value(1)), 2);
    EXPECT_EQ(a->indexOf(Value(u"1")), -1);  // strict
    // Stable: equal keys keep their order.
    auto pairs = rt::Array::of({Value(u"b1"), Value(u"a1"), Value(u"b2"), Value(u"a2")});
    // Only the first letter is compared, so "b1" and "b2" tie and must stay in the order they came
    // in. The sign of the result decides, as with a difference of two numbers.
    pairs->sort([](const Value& x, const Value& y) {
        return double(x.toString()[0].unicode()) - double(y.toString()[0].unicode());
    });
    EXPECT_EQ(pairs->join(), u"a1,a2,b1,b2");
}
