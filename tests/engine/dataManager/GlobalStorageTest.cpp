/*
 * Saves values through GlobalStorage, releases the shared objects as a restart of the program
 * would, and checks what comes back. The fixture points the storage root at a temporary folder of
 * its own, so tests share no stored data, and puts the old root back afterwards. Plain values
 * travel through save and load. Objects travel as JSON through saveObject and loadObject, where
 * the caller hands in a template of the wanted class, and loadObject2 reads JSON array text as an
 * array of unsigned integers.
 */
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "dataManager/GlobalStorage.h"
#include "runtime/core/Array.h"
#include "runtime/core/FieldTable.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Paths.h"
#include "support/QStringPrinter.h"

namespace {

// Sample class for the object round trip, with one boolean, one integer and one string, so that
// three kinds of field are filled from JSON.
class RatingState : public rt::Object {
    RT_OBJECT("tests.settings::RatingState")
public:
    bool rated = false;
    int launches = 0;
    QString version;
    const rt::FieldTable* fieldTable() const override {
        // Built on the first call and shared by every instance, so the pointer returned stays
        // valid until the program ends.
        static const rt::FieldTable t = rt::Fields<RatingState>(staticClassName())
                                            .field("rated", &RatingState::rated)
                                            .field("launches", &RatingState::launches)
                                            .field("version", &RatingState::version);
        return &t;
    }
};
RT_REGISTER_CLASS(RatingState, "tests.settings.RatingState", "")

class GlobalStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = rt::Paths::storageRoot();
        // Release before the root moves, so that nothing held for the previous folder is carried
        // into this one.
        rt::SharedObject::releaseAll();
        rt::Paths::setStorageRoot(dir_.path());
    }
    void TearDown() override {
        rt::SharedObject::releaseAll();
        // The root leaves the temporary folder while that folder still exists; dir_ deletes it
        // later, when the fixture is destroyed.
        rt::Paths::setStorageRoot(saved_);
    }
    /// What a new run of the program finds.
    static void restart() { rt::SharedObject::releaseAll(); }

    QTemporaryDir dir_;
    QString saved_;
};

TEST_F(GlobalStorageTest, FlushedValuesSurviveARestartAsTheyWere) {
    GlobalStorage::save(u"text"_qs, u"سلام"_qs);
    GlobalStorage::save(u"number"_qs, 2.5);
    GlobalStorage::save(u"no"_qs, false);
    GlobalStorage::save(u"nothing"_qs, rt::Value::null());
    GlobalStorage::save(u"list"_qs, rt::Value(rt::Array::of({1, u"two"_qs})));
    GlobalStorage::save(u"bytes"_qs, rt::Value(rt::ByteArray::fromBytes("\x01\x02")));
    // The false asks for no flush. This is the last save before the restart, so no later flush
    // follows it.
    GlobalStorage::save(u"notFlushed"_qs, u"kept in memory only"_qs, false);
    EXPECT_EQ(GlobalStorage::load(u"notFlushed"_qs).toString(), u"kept in memory only"_qs);
    restart();

    EXPECT_EQ(GlobalStorage::load(u"text"_qs).toString(), u"سلام"_qs);
    EXPECT_EQ(GlobalStorage::load(u"number"_qs).toNumber(), 2.5);
    rt::Value no = GlobalStorage::load(u"no"_qs);
    ASSERT_TRUE(no.isBoolean()) << "false is a value, not nothing";
    EXPECT_FALSE(no.toBoolean());
    // A stored null and a key that was not saved both answer null, so a caller cannot tell them
    // apart through load.
    EXPECT_TRUE(GlobalStorage::load(u"nothing"_qs).isNull());
    EXPECT_TRUE(GlobalStorage::load(u"never"_qs).isNull());
    EXPECT_EQ(GlobalStorage::load(u"list"_qs).as<rt::Array>()->join(), u"1,two"_qs);
    EXPECT_EQ(GlobalStorage::load(u"bytes"_qs).as<rt::ByteArray>()->data(), QByteArray("\x01\x02"));
    EXPECT_TRUE(GlobalStorage::load(u"notFlushed"_qs).isNull()) << "it was flushed with nothing else";
}

TEST_F(GlobalStorageTest, ObjectsComeBackAsTheTemplatesClassFilledFromTheirJson) {
    auto state = rt::make<RatingState>();
    state->rated = true;
    state->launches = 12;
    state->version = u"1.4.2"_qs;
    GlobalStorage::saveObject(u"rating"_qs, rt::Value(state));
    restart();

    // The fresh template holds false, 0 and an empty version, so true, 12 and 1.4.2 can only have
    // come from the store.
    auto back = GlobalStorage::loadObject(u"rating"_qs, rt::Value(rt::make<RatingState>())).ref<RatingState>();
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->rated);
    EXPECT_EQ(back->launches, 12);
    EXPECT_EQ(back->version, u"1.4.2"_qs);
    EXPECT_TRUE(GlobalStorage::loadObject(u"missing"_qs, rt::Value(rt::make<RatingState>())).isNull());

    // The text stops after the colon and is no valid JSON. The answer is null, not a half-filled
    // template.
    GlobalStorage::save(u"damaged"_qs, u"{\"rated\":"_qs);
    EXPECT_TRUE(GlobalStorage::loadObject(u"damaged"_qs, rt::Value(rt::make<RatingState>())).isNull());
}

TEST_F(GlobalStorageTest, AJsonArrayComesBackAsUnsignedIntegers) {
    GlobalStorage::save(u"ids"_qs, u"[1,2,3]"_qs);
    GlobalStorage::save(u"odd"_qs, u"[-1,2.7,\"5\"]"_qs);
    auto ids = GlobalStorage::loadObject2(u"ids"_qs);
    ASSERT_TRUE(ids);
    EXPECT_EQ(ids->elementClass(), u"uint"_qs);
    EXPECT_EQ(ids->join(), u"1,2,3"_qs);
    // The elements are converted to uint: -1 wraps to 4294967295 (2^32 - 1), 2.7 loses its
    // fraction and becomes 2, and the string "5" becomes 5.
    EXPECT_EQ(GlobalStorage::loadObject2(u"odd"_qs)->join(), u"4294967295,2,5"_qs);
    EXPECT_FALSE(GlobalStorage::loadObject2(u"missing"_qs));
}

}  // namespace
