/*
 * Four small runtime classes, three of them entered in the class registry, serve to check what can
 * be done with objects by name alone. Creation goes from a dotted name through the registry to a
 * constructed object whose virtual start-up code has run. Property reads and writes go from a name
 * through the field table that an object returns, which turns the value into the member's C++ type
 * or throws. The registry entries also carry the base and interface names that the instance checks
 * use.
 */
#include <gtest/gtest.h>

#include "runtime/core/FieldTable.h"
#include "runtime/system/ClassRegistry.h"

namespace {

class Base : public rt::Object {
    RT_OBJECT("test.models::Base")
public:
    // The virtual call is made here and not in a constructor because, while Base is being
    // constructed, C++ would still call Base::startApp and "derived" would never be set.
    void postConstruct() override { startApp(); }
    virtual void startApp() { started = u"base"_qs; }
    QString started;
};

class Derived : public Base {
    RT_OBJECT("test.models::Derived")
public:
    void startApp() override { started = u"derived"_qs; }
};

class Receiver : public rt::Object {
    RT_OBJECT("test.models::Receiver")
public:
    QString Name;
    // The table is a function-local static: it is built on the first call, shared by all instances
    // and valid until the program ends, so returning its address is sound. It holds member
    // pointers, not values, and therefore suits each object.
    const rt::FieldTable* fieldTable() const override {
        static const rt::FieldTable t = rt::Fields<Receiver>(staticClassName()).field("Name", &Receiver::Name);
        return &t;
    }
};

class Letter : public rt::Object {
    RT_OBJECT("test.models::Letter")
public:
    QString Subject;
    double Size = std::numeric_limits<double>::quiet_NaN();
    int Id = 0;
    unsigned Count = 0;
    bool Seen = false;
    rt::Value Extra;
    rt::Ref<Receiver> Sender;
    rt::Ref<rt::Vector> Receivers;
    QString folder() const { return folder_; }
    // The setter alters the text so that a test can tell a write through the accessor from a write
    // straight to the member: "inbox" must read back as "INBOX".
    void setFolder(const QString& f) { folder_ = f.toUpper(); }
    int length() const { return Subject.size(); }
    const rt::FieldTable* fieldTable() const override {
        // The order of these calls is the order in which keys() lists the names, so moving one
        // changes the enumeration test. The name strings, not the C++ identifiers, are what get
        // and set look up.
        static const rt::FieldTable t = rt::Fields<Letter>(staticClassName())
                                            .field("Subject", &Letter::Subject)
                                            .field("Size", &Letter::Size)
                                            .field("Id", &Letter::Id)
                                            .field("Count", &Letter::Count)
                                            .field("Seen", &Letter::Seen)
                                            .field("Extra", &Letter::Extra)
                                            .field("Sender", &Letter::Sender)
                                            .vector<Receiver>("Receivers", &Letter::Receivers)
                                            .accessor("Folder", &Letter::folder, &Letter::setFolder)
                                            .readOnly("Length", &Letter::length);
        return &t;
    }

private:
    QString folder_;
};

// The third argument names the base and the list names further types the class counts as.
// "test.models.Startable" has no C++ type here, so the check for it can succeed only through this
// entry.
RT_REGISTER_CLASS(Base, "test.models.Base", "")
RT_REGISTER_CLASS(Derived, "test.models.Derived", "test.models.Base", {"test.models.Startable"})
RT_REGISTER_CLASS(Letter, "test.models.Letter", "")

}  // namespace

TEST(ClassRegistry, CreatesByNameWithTwoPhaseConstruction) {
    auto d = rt::ClassRegistry::create(u"test.models.Derived"_qs);
    ASSERT_TRUE(d);
    EXPECT_EQ(dynamic_cast<Derived*>(d.get())->started, u"derived");  // the override ran
    // The name is accepted with "::" before the class as well as with a dot. An unknown name gives
    // an empty reference, not an exception.
    EXPECT_TRUE(rt::ClassRegistry::create(u"test.models::Base"_qs));
    EXPECT_FALSE(rt::ClassRegistry::create(u"test.models.Missing"_qs));
    EXPECT_EQ(rt::ClassRegistry::create(u"Date"_qs)->className(), u"Date");
}

TEST(ClassRegistry, NamesAndIsChecks) {
    auto d = rt::make<Derived>();
    EXPECT_EQ(rt::getQualifiedClassName(rt::Value(d)), u"test.models::Derived");
    EXPECT_EQ(d->shortClassName(), u"Derived");
    EXPECT_TRUE(rt::isInstanceOf(d.get(), u"test.models.Base"_qs));
    EXPECT_TRUE(rt::isInstanceOf(d.get(), u"test.models.Startable"_qs));
    EXPECT_FALSE(rt::isInstanceOf(rt::make<Base>().get(), u"test.models.Derived"_qs));
    // Plain values have class names too, and a number's depends on its value: 3 is "int", 3.5 is
    // "Number".
    EXPECT_EQ(rt::getQualifiedClassName(rt::Value(u"x")), u"String");
    EXPECT_EQ(rt::getQualifiedClassName(rt::Value(3)), u"int");
    EXPECT_EQ(rt::getQualifiedClassName(rt::Value(3.5)), u"Number");
    auto v = rt::make<rt::Vector>(u"test.models::Receiver"_qs);
    EXPECT_EQ(v->className(), u"rt.vec::Vector.<test.models::Receiver>");
}

TEST(FieldTable, SetByNameCoercesLikeTypedSlots) {
    auto l = rt::make<Letter>();
    l->set(u"Subject"_qs, rt::Value(42));
    l->set(u"Size"_qs, rt::Value(u"abc"));
    l->set(u"Id"_qs, rt::Value(u"12"));
    // An unsigned slot wraps modulo 2^32, so -1 becomes 4294967296 - 1 = 4294967295.
    l->set(u"Count"_qs, rt::Value(-1));
    l->set(u"Seen"_qs, rt::Value(u"false"));
    EXPECT_EQ(l->Subject, u"42");
    EXPECT_TRUE(std::isnan(l->Size));
    EXPECT_EQ(l->Id, 12);
    EXPECT_EQ(l->Count, 4294967295u);
    EXPECT_TRUE(l->Seen);  // any non-empty text is true
    l->set(u"Id"_qs, rt::Value(3.7));
    EXPECT_EQ(l->Id, 3);
    // Undefined cannot be held by a text slot. It is stored as a null QString, and reading it back
    // gives null, not undefined.
    l->set(u"Subject"_qs, rt::Value());
    EXPECT_TRUE(l->Subject.isNull());
    EXPECT_TRUE(l->get(u"Subject"_qs).isNull());
}

TEST(FieldTable, ObjectSlotsAcceptOnlyTheirClassAndAccessorsRunTheirCode) {
    auto l = rt::make<Letter>();
    auto r = rt::make<Receiver>();
    l->set(u"Sender"_qs, rt::Value(r));
    EXPECT_EQ(l->Sender, r);
    // Object slots do not coerce: a plain object is refused for a Receiver, and an Array for a
    // Vector, although both are objects.
    EXPECT_THROW(l->set(u"Sender"_qs, rt::Value(rt::Object::create())), rt::Error);
    EXPECT_THROW(l->set(u"Receivers"_qs, rt::Value(rt::make<rt::Array>())), rt::Error);
    EXPECT_THROW(l->set(u"Length"_qs, rt::Value(3)), rt::Error);
    l->set(u"Folder"_qs, rt::Value(u"inbox"));
    EXPECT_EQ(l->get(u"Folder"_qs).toString(), u"INBOX");
    EXPECT_THROW(l->set(u"Undeclared"_qs, rt::Value(1)), rt::Error);  // typed objects are sealed
}

TEST(FieldTable, EnumeratesDeclaredFieldsInOrderAndKnowsTheirTypes) {
    auto l = rt::make<Letter>();
    EXPECT_EQ(l->keys(), QStringList({"Subject", "Size", "Id", "Count", "Seen", "Extra", "Sender", "Receivers",
                                      "Folder", "Length"}));
    EXPECT_TRUE(l->hasOwnProperty(u"Folder"_qs));
    EXPECT_FALSE(l->hasOwnProperty(u"folder"_qs));  // case-sensitive
    // The field itself knows enough to make a fitting value: for a vector field an empty-handed
    // create() yields a vector of the declared element type, for an object field an instance of
    // the declared class.
    const rt::Field* f = l->fieldTable()->find(u"Receivers"_qs);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->isVector);
    EXPECT_EQ(f->typeName, u"test.models::Receiver");
    auto made = f->create();
    EXPECT_EQ(made->className(), u"rt.vec::Vector.<test.models::Receiver>");
    EXPECT_EQ(l->fieldTable()->find(u"Sender"_qs)->create()->className(), u"test.models::Receiver");
}
