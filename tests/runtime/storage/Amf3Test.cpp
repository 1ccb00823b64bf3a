/*
 * Checks the AMF 3 reader and writer behind ByteArray's readObject() and writeObject(): values
 * survive a round trip, known values give fixed bytes, and bad input is refused with rt::Error.
 * Three small data classes with field tables stand in for application records, and one class
 * without fields stands for objects that are not data. Most tests go through roundTrip() or
 * encode(), while those for damaged or hostile shapes feed bytes to the reader directly. A
 * recurring rule is that a failed read or write leaves the buffer and its position as they were.
 * Class aliases are global state, so the test that changes one sets it back.
 */
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <cmath>
#include <limits>

#include "runtime/core/Error.h"
#include "runtime/core/FieldTable.h"
#include "runtime/core/Function.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/storage/ClassAlias.h"
#include "runtime/system/ClassRegistry.h"
#include "support/StorageTestSupport.h"

using storagetest::hex;
using storagetest::sameValue;

namespace {

class Receiver : public rt::Object {
    RT_OBJECT("storagetest.models::Receiver")
public:
    QString Name;
    int Code = 0;
    const rt::FieldTable* fieldTable() const override {
        // Built on the first call and shared by all instances; being static, it stays valid for
        // the callers that keep the returned pointer.
        static const rt::FieldTable t = rt::Fields<Receiver>(staticClassName())
                                            .field("Name", &Receiver::Name)
                                            .field("Code", &Receiver::Code);
        return &t;
    }
};
RT_REGISTER_CLASS(Receiver, "storagetest.models.Receiver", "")

class Letter : public rt::Object {
    RT_OBJECT("storagetest.models::Letter")
public:
    QString Subject;
    // NaN marks a size that was not set, which 0 could not do. It also compares unequal to itself,
    // so whole letters need sameValue() and not plain comparison.
    double Size = std::numeric_limits<double>::quiet_NaN();
    unsigned Count = 0;
    bool Seen = false;
    rt::Value Extra;
    rt::Ref<Receiver> Sender;
    rt::Ref<rt::Vector> Receivers;
    rt::Ref<rt::ByteArray> Body;
    // Computed from Subject and listed in the table as the read-only "Length". It has no storage
    // to read back into, and a test below checks that it is not written.
    int length() const { return Subject.size(); }
    const rt::FieldTable* fieldTable() const override {
        // The list mixes plain, untyped, nested, vector and byte fields, so one Letter takes the
        // reader through most kinds of member. The vector entry also names its element class.
        static const rt::FieldTable t = rt::Fields<Letter>(staticClassName())
                                            .field("Subject", &Letter::Subject)
                                            .field("Size", &Letter::Size)
                                            .field("Count", &Letter::Count)
                                            .field("Seen", &Letter::Seen)
                                            .field("Extra", &Letter::Extra)
                                            .field("Sender", &Letter::Sender)
                                            .vector<Receiver>("Receivers", &Letter::Receivers)
                                            .field("Body", &Letter::Body)
                                            .readOnly("Length", &Letter::length);
        return &t;
    }
};
RT_REGISTER_CLASS(Letter, "storagetest.models.Letter", "")

// A typed class that also takes extra named values.
class Settings : public rt::Object {
    RT_OBJECT("storagetest.models::Settings")
public:
    QString Theme;
    // Lets set() accept names outside the field table, so an encoding has to carry the declared
    // Theme and the extra members side by side.
    bool isDynamic() const override { return true; }
    const rt::FieldTable* fieldTable() const override {
        static const rt::FieldTable t = rt::Fields<Settings>(staticClassName()).field("Theme", &Settings::Theme);
        return &t;
    }
};
RT_REGISTER_CLASS(Settings, "storagetest.models.Settings", "")

// Not data: a runtime object with neither fields nor the plain class.
class Widget : public rt::Object {
    RT_OBJECT("storagetest.display::Widget")
};

// Writes and reads through the same buffer. The check for leftover bytes catches a reader and
// writer that disagree on length even when the value itself looks right.
rt::Value roundTrip(const rt::Value& v, QByteArray* encoded = nullptr) {
    auto b = rt::make<rt::ByteArray>();
    b->writeObject(v);
    if (encoded) *encoded = b->data();
    // Writing leaves the position behind the value; without going back the read would start at the
    // end of the data.
    b->setPosition(0);
    rt::Value back = b->readObject();
    EXPECT_EQ(b->bytesAvailable(), 0u) << "the reader stops exactly where the writer stopped";
    return back;
}

QByteArray encode(const rt::Value& v) {
    auto b = rt::make<rt::ByteArray>();
    b->writeObject(v);
    return b->data();
}

rt::Ref<rt::Object> object(std::initializer_list<std::pair<const char*, rt::Value>> members) {
    auto o = rt::make<rt::Object>();
    for (auto& [k, v] : members) o->set(QString::fromUtf8(k), v);
    return o;
}

rt::Ref<Letter> sampleLetter() {
    auto sender = rt::make<Receiver>();
    sender->Name = u"دبیرخانه"_qs;
    sender->Code = 7;
    auto letter = rt::make<Letter>();
    letter->Subject = u"درخواست مرخصی"_qs;
    letter->Size = 12.5;
    // Above the signed 32-bit maximum of 2147483647, so a reader that passed the count through an
    // int would change it.
    letter->Count = 4000000000u;
    letter->Seen = true;
    letter->Extra = u"x-1"_qs;
    letter->Sender = sender;
    letter->Receivers = rt::make<rt::Vector>(Receiver::staticClassName());
    for (int i = 0; i < 3; ++i) {
        auto r = rt::make<Receiver>();
        r->Name = QStringLiteral("receiver %1").arg(i);
        r->Code = i;
        letter->Receivers->push(rt::Value(r));
    }
    // The length of 6 is given because of the leading zero: three escaped bytes and the three
    // letters. The escape \xFF ends before 'p', which is no hex digit.
    letter->Body = rt::ByteArray::fromBytes(QByteArray("\x00\x01\xFFpdf", 6));
    return letter;
}

}  // namespace

TEST(Amf3, PrimitivesRoundTrip) {
    const double inf = std::numeric_limits<double>::infinity();
    // The integers stand on both sides of the signed 29-bit range: (1 << 28) - 1 = 268435455 and
    // -(1 << 28) = -268435456 are its ends, and their outer neighbours must survive although they
    // no longer fit. The uint maximum and a time in ms go further beyond it.
    const std::vector<rt::Value> values = {
        rt::Value(), rt::Value(nullptr), true, false, 0, -1, 1 << 28 /* just past 29 bits */, (1 << 28) - 1,
        -(1 << 28), -(1 << 28) - 1, 4294967295.0, 1.5, -0.0, std::nan(""), inf, -inf, 1e300,
        1710000000123.0 /* a time in ms */, u""_qs, u"plain"_qs, u"نامه‌های رسیده"_qs, u"emoji 😀"_qs,
    };
    for (const rt::Value& v : values) {
        SCOPED_TRACE(v.toString().toStdString());
        // NaN is among the values and is unequal to itself, so an ordinary == could not confirm
        // it.
        EXPECT_TRUE(sameValue(roundTrip(v), v));
    }
}

TEST(Amf3, EncodesTheStandardBytes) {
    // Integer widths of the variable-length encoding, strings and a minimal anonymous object, as
    // any AMF 3 reader expects them.
    struct Case {
        rt::Value value;
        const char* bytes;
    };
    // The integers come in pairs around each change of width: 0x7F is the last that fits 7 bits,
    // 0x3FFF the last for 14, 0x1FFFFF the last for 21, and (1 << 28) - 1 the largest signed
    // 29-bit value. One more than that is written as a double, as is -0.0, whose sign an integer
    // would lose.
    const Case cases[] = {
        {0x7F, "04 7F"},
        {0x80, "04 81 00"},
        {0x3FFF, "04 FF 7F"},
        {0x4000, "04 81 80 00"},
        {0x1FFFFF, "04 FF FF 7F"},
        {0x200000, "04 80 C0 80 00"},
        {(1 << 28) - 1, "04 BF FF FF FF"},
        {-1, "04 FF FF FF FF"},
        {-(1 << 28), "04 C0 80 80 00"},
        {1 << 28, "05 41 B0 00 00 00 00 00 00"},
        {-0.0, "05 80 00 00 00 00 00 00 00"},
        {u"hello"_qs, "06 0B 68 65 6C 6C 6F"},
        {u""_qs, "06 01"},
        {rt::Value(object({{"a", 1}})), "0A 0B 01 03 61 04 01 01"},
        {rt::Value(rt::Array::of({1, u"a"_qs})), "09 05 01 04 01 06 03 61"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        // Compared as hex text, so a mismatch is readable; the expected strings must keep the same
        // spacing and upper case as hex() produces.
        EXPECT_EQ(hex(encode(c.value)), QByteArray(c.bytes));
    }
}

TEST(Amf3, ContainersAndTypedObjectsRoundTrip) {
    auto assoc = rt::Array::of({1, 2});
    assoc->set(u"name"_qs, u"value"_qs);
    // Has no indexed elements at all, which separates an array with named members from an empty
    // one.
    auto onlyNamed = rt::make<rt::Array>();
    onlyNamed->set(u"k"_qs, true);
    auto ints = rt::make<rt::Vector>(u"int"_qs);
    // Includes the largest int, and the uint vector below holds 4294967295, which would turn
    // negative if it were read as signed.
    for (double d : {-5.0, 0.0, 2147483647.0}) ints->push(d);
    auto uints = rt::make<rt::Vector>(u"uint"_qs);
    uints->push(4294967295.0);
    auto doubles = rt::make<rt::Vector>(u"Number"_qs);
    for (double d : {0.1, -0.0, std::nan("")}) doubles->push(d);
    auto strings = rt::make<rt::Vector>(u"String"_qs);
    strings->push(u"a"_qs);
    // A null inside a String vector has to stay null and not become an empty text.
    strings->push(rt::Value(nullptr));
    auto settings = rt::make<Settings>();
    settings->Theme = u"dark"_qs;
    settings->set(u"fontSize"_qs, 14);

    const std::vector<std::pair<const char*, rt::Value>> cases = {
        {"dense array", rt::Array::of({1, u"two"_qs, rt::Value(), rt::Value(nullptr), rt::Array::of({3.5})})},
        {"associative array", assoc},
        {"only named members", onlyNamed},
        {"empty array", rt::make<rt::Array>()},
        {"plain object", object({{"Id", 12}, {"Title", u"عنوان"_qs}, {"Child", object({{"deep", false}})}})},
        {"empty object", rt::make<rt::Object>()},
        {"int vector", ints},
        {"uint vector", uints},
        {"double vector", doubles},
        {"string vector", strings},
        {"typed object with nested typed objects", sampleLetter()},
        {"dynamic typed object", settings},
        {"bytes", rt::ByteArray::fromBytes(QByteArray(300, '\xAB'))},
        {"empty bytes", rt::make<rt::ByteArray>()},
        {"date", storagetest::makeDate(1710000000123.0)},
        {"reply of plain rows", rt::Array::of({object({{"Id", 1}, {"Date", storagetest::makeDate(-1000)}}),
                                              object({{"Id", 2}, {"Data", rt::ByteArray::fromBytes("xy")}})})},
    };
    for (const auto& [name, value] : cases) {
        SCOPED_TRACE(name);
        rt::Value back = roundTrip(value);
        EXPECT_TRUE(sameValue(back, value));
        // Guards against a round trip that passes because the same object was handed back.
        EXPECT_NE(back.object(), value.object()) << "reading makes new objects";
    }

    // The typed object comes back as its class, with its typed fields filled.
    rt::Value back = roundTrip(sampleLetter());
    // as() gives null when the object is of another class, so the assertion fails if the letter
    // came back as a plain object.
    auto* letter = back.as<Letter>();
    ASSERT_TRUE(letter);
    EXPECT_EQ(letter->Count, 4000000000u);
    ASSERT_TRUE(letter->Sender);
    EXPECT_EQ(letter->Sender->Name, u"دبیرخانه");
    ASSERT_TRUE(letter->Receivers);
    EXPECT_EQ(letter->Receivers->elementClass(), Receiver::staticClassName());
    ASSERT_EQ(letter->Receivers->length(), 3);
    EXPECT_TRUE(letter->Receivers->at(2).as<Receiver>());
    EXPECT_EQ(letter->Body->data(), QByteArray("\x00\x01\xFFpdf", 6));
    // Bytes read back start at position 0, ready to be read from the beginning.
    EXPECT_EQ(letter->Body->position(), 0u);
}

TEST(Amf3, ReferencesKeepIdentityAndSizeDown) {
    auto shared = object({{"name", u"shared"_qs}});
    auto bytes = rt::ByteArray::fromBytes("b");
    auto date = storagetest::makeDate(5);
    // An object, a byte array and a date each appear twice in a row, so slots 0 and 1, 2 and 3, 4
    // and 5 must come back as pairs of one identity.
    auto list = rt::Array::of({shared, shared, bytes, bytes, date, date});
    rt::Value back = roundTrip(list);
    auto* a = back.as<rt::Array>();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->at(0).object(), a->at(1).object());
    EXPECT_NE(a->at(0).object(), shared.get());
    EXPECT_EQ(a->at(2).object(), a->at(3).object());
    EXPECT_EQ(a->at(4).object(), a->at(5).object());

    // A repeated text and a repeated class are written once: later uses are short references.
    const QString longText(200, QLatin1Char('q'));
    // Two full copies would need more than 400 bytes. Staying under 215 leaves room for one copy
    // of 200 characters and a few bytes of overhead.
    EXPECT_LT(encode(rt::Array::of({longText, longText})).size(), 215);
    auto r1 = rt::make<Receiver>(), r2 = rt::make<Receiver>();
    QByteArray one = encode(rt::Array::of({r1}));
    QByteArray two = encode(rt::Array::of({r1, r2}));
    // Both receivers hold default values, so the difference is the cost of the second object
    // alone. Six bytes cannot hold the class name again, let alone the member names.
    EXPECT_LE(two.size() - one.size(), 6) << "the second Receiver refers to the first one's traits";
    rt::Value both = roundTrip(rt::Array::of({r1, r2}));
    EXPECT_TRUE(both.as<rt::Array>()->at(1).as<Receiver>());
}

// Counted references never free a cycle, so values that contain themselves are refused both
// ways; shared values that are not cycles are read and freed as usual.
TEST(Amf3, ValuesThatContainThemselvesAreRefused) {
    struct Case {
        const char* name;
        const char* bytes;
    };
    const Case cases[] = {
        {"an object whose member is itself", "0a 0b 01 03 61 0a 00 01"},
        {"an array whose element is itself", "09 03 01 09 00"},
        {"an array whose named member is itself", "09 01 03 61 09 00 01"},
        {"two arrays that hold each other", "09 03 01 09 03 01 09 00"},
        {"an object vector holding itself", "10 03 00 01 10 00"},
        {"an object holding an array holding the object", "0a 0b 01 03 61 09 03 01 0a 00 01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = rt::ByteArray::fromBytes(QByteArray::fromHex(QByteArray(c.bytes).replace(' ', "")));
        EXPECT_THROW(b->readObject(), rt::Error);
        // The refusal may come deep inside the value, yet the position must return to the start,
        // not stay where the cycle was found.
        EXPECT_EQ(b->position(), 0u);
    }

    // One array twice in an object, and the object twice in a list: shared, not a cycle.
    rt::WeakRef<rt::Object> readBack;
    {
        const QByteArray dag = QByteArray::fromHex("0905010a0b010361090301040703620904010a02");
        rt::Value v = rt::ByteArray::fromBytes(dag)->readObject();
        auto* list = v.as<rt::Array>();
        ASSERT_TRUE(list);
        ASSERT_EQ(list->length(), 2);
        EXPECT_EQ(list->at(0).object(), list->at(1).object());
        EXPECT_EQ(list->at(0)[u"a"_qs].object(), list->at(0)[u"b"_qs].object());
        // Taken while v is still alive. Once the block ends nothing should hold the object, so a
        // reference kept by the reader would show up as not expired.
        readBack.reset(v.object());
    }
    EXPECT_TRUE(readBack.expired()) << "what was read is freed with its last holder";

    auto self = rt::make<rt::Object>();
    self->set(u"me"_qs, self);
    auto x = rt::make<rt::Array>();
    // x holds a new array that holds x, a cycle through two objects, whereas self above contains
    // itself directly.
    x->push(rt::Array::of({x}));
    for (const rt::Value& cyclic : {rt::Value(self), rt::Value(x)}) {
        auto out = rt::ByteArray::fromBytes("kept");
        // Moves behind the existing text, so the write would append. A partial write would then be
        // visible as extra bytes after "kept".
        out->setPosition(4);
        EXPECT_THROW(out->writeObject(cyclic), rt::Error);
        EXPECT_EQ(out->data(), "kept") << "a refused write leaves nothing behind";
    }
    // The two cycles are opened by hand: counted references would otherwise keep both values alive
    // for good.
    self->deleteProperty(u"me"_qs);
    x->items().clear();
}

TEST(Amf3, UnknownClassesAliasesAndNonData) {
    // A class this program does not know reads as a plain object with the same members.
    auto letter = sampleLetter();
    QByteArray bytes = encode(letter);
    QByteArray foreign = bytes;
    const QByteArray name = Letter::staticClassName().toUtf8();
    // The replacement has the same number of bytes, so the length stored with the name stays right
    // and the encoding remains well formed. Only Letter becomes unknown; Receiver is still a known
    // class inside it.
    foreign.replace(name, QByteArray(name.size(), 'z'));
    auto b = rt::ByteArray::fromBytes(foreign);
    rt::Value plain = b->readObject();
    ASSERT_TRUE(plain.isObject());
    EXPECT_EQ(plain.object()->className(), u"Object");
    EXPECT_EQ(plain[u"Subject"_qs].toString(), letter->Subject);
    EXPECT_EQ(plain[u"Sender"_qs][u"Code"_qs].toNumber(), 7);
    EXPECT_FALSE(plain.object()->hasOwnProperty(u"Length"_qs)) << "read-only fields are not written";

    // A registered alias is written instead of the class name and read back as the class.
    rt::registerClassAlias(u"R"_qs, Receiver::staticClassName());
    auto r = rt::make<Receiver>();
    r->Name = u"aliased"_qs;
    QByteArray aliased = encode(r);
    // The alias has to replace the class name altogether, not be written next to it.
    EXPECT_FALSE(aliased.contains(Receiver::staticClassName().toUtf8()));
    EXPECT_EQ(hex(aliased.left(4)), "0A 23 03 52");  // two sealed members, class "R"
    auto back = rt::ByteArray::fromBytes(aliased);
    EXPECT_EQ(back->readObject().as<Receiver>()->Name, u"aliased");
    // Makes the class name its own alias again. The registration is global, so without this later
    // tests would write "R" for a Receiver.
    rt::registerClassAlias(Receiver::staticClassName(), Receiver::staticClassName());

    // Functions and display-like objects are not data: empty objects, never a failure.
    auto holder = object({{"pen", rt::make<Widget>()}, {"onDone", rt::Function::of([](const rt::Args&) { return rt::Value(); })},
                          {"kept", 3}});
    rt::Value held = roundTrip(holder);
    EXPECT_EQ(held[u"pen"_qs].object()->className(), u"Object");
    // The widget keeps its place as a member but carries nothing, and "kept" below shows that the
    // members around it are unaffected.
    EXPECT_TRUE(held[u"pen"_qs].object()->keys().isEmpty());
    EXPECT_TRUE(held[u"onDone"_qs].isObject());
    EXPECT_EQ(held[u"kept"_qs].toNumber(), 3);
}

TEST(Amf3, TruncatedAndMalformedInputThrows) {
    auto settings = rt::make<Settings>();
    settings->set(u"extra"_qs, rt::Array::of({1.25, u"x"_qs}));
    auto shared = object({{"s", u"repeated"_qs}});
    // Combines typed, dynamic and shared objects, a repeated text, a date and bytes, so that the
    // cuts below fall inside many different parts of the format.
    rt::Value rich = rt::Array::of({sampleLetter(), settings, shared, shared, u"repeated"_qs, storagetest::makeDate(9),
                                    rt::ByteArray::fromBytes("1234")});
    const QByteArray whole = encode(rich);
    // Every prefix of a valid encoding fails cleanly, and the position stays where it was.
    for (int n = 0; n < whole.size(); ++n) {
        auto b = rt::ByteArray::fromBytes(whole.left(n));
        EXPECT_THROW(b->readObject(), rt::Error) << "prefix of " << n << " bytes";
        EXPECT_EQ(b->position(), 0u);
    }

    struct Case {
        const char* name;
        const char* bytes;
    };
    // Several entries claim far more data than follows. The expectation asks for rt::Error
    // specifically, so running out of memory on a believed length would not count as a refusal.
    const Case cases[] = {
        {"unknown marker", "20"},
        {"dictionary", "11 01 00"},
        {"string reference to nothing", "06 02"},
        {"object reference to nothing", "0A 00"},
        {"traits reference to nothing", "0A 05"},
        {"externalizable traits", "0A 07 03 61"},
        {"array claiming 2^28 elements", "09 BF FF FF FF 01"},
        {"int vector longer than the input", "0D 0B 00 00 00 00 01"},
        {"string longer than the input", "06 BF FF FF FF 61"},
        {"byte array longer than the input", "0C 0B 01 02"},
        {"sealed names claimed beyond the input", "0A BF FF FF F3 01"},
        {"typed field given a text", "0A 13 35 73 74 6F 72 61 67 65 74 65 73 74 2E 6D 6F 64 65 6C 73 3A 3A 4C 65 74 74 65 72 0D 53 65 6E 64 65 72 06 03 78"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = rt::ByteArray::fromBytes(QByteArray::fromHex(QByteArray(c.bytes).replace(' ', "")));
        EXPECT_THROW(b->readObject(), rt::Error);
    }

    // Nesting is bounded both ways.
    QByteArray deep;
    // Three bytes per level make 300000 bytes for 100000 levels. A reader that recursed without a
    // limit would risk exhausting the stack before it could throw.
    for (int i = 0; i < 100000; ++i) deep += QByteArray::fromHex("0903 01");
    EXPECT_THROW(rt::ByteArray::fromBytes(deep)->readObject(), rt::Error);
    auto root = rt::make<rt::Array>();
    rt::Ref<rt::Array> leaf = root;
    // Each step hangs a new array into the last one and moves on to it, so root ends up 5000
    // levels above the innermost array without any cycle.
    for (int i = 0; i < 5000; ++i) {
        auto next = rt::make<rt::Array>();
        leaf->push(next);
        leaf = next;
    }
    auto out = rt::ByteArray::fromBytes("kept");
    out->setPosition(4);
    EXPECT_THROW(out->writeObject(root), rt::Error);
    EXPECT_EQ(out->data(), "kept") << "a failed write leaves nothing behind";
    EXPECT_EQ(out->position(), 4u);
}

TEST(Amf3, RandomlyDamagedInputNeverCrashes) {
    const QByteArray whole = encode(rt::Array::of({sampleLetter(), object({{"k", rt::Array::of({1, 2.5, u"t"_qs})}})}));
    // A fixed seed repeats the same damage on each run, so a failure can be reproduced.
    QRandomGenerator rng(20240601);
    int failures = 0;
    for (int round = 0; round < 3000; ++round) {
        QByteArray damaged = whole;
        // Gives 1 to 4 changes. A position may be drawn twice and a new byte may equal the old
        // one, so some rounds may do little or no damage.
        int flips = 1 + int(rng.bounded(4));
        for (int i = 0; i < flips; ++i) damaged[int(rng.bounded(damaged.size()))] = char(rng.bounded(256));
        auto b = rt::ByteArray::fromBytes(damaged);
        try {
            // Declared outside the inner block, so it can be checked after v, the last holder, is
            // gone.
            rt::WeakRef<rt::Object> back;
            {
                rt::Value v = b->readObject();
                // Damaged input may still decode, possibly to a shorter value, so leftover bytes
                // are fine here; reading past the end is not.
                EXPECT_LE(b->position(), b->length());
                back.reset(v.object());
            }
            EXPECT_TRUE(back.expired()) << "damage never turns a reference into a cycle";
        } catch (const rt::Error&) {
            ++failures;
            EXPECT_EQ(b->position(), 0u);
        }
    }
    // Makes sure the damage did reach the error path; if all 3000 rounds decoded normally, the
    // checks in the handler would not have run.
    EXPECT_GT(failures, 0);
}
