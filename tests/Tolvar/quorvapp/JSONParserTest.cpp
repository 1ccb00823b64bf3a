/*
 * Checks how JSONParser fills an existing object from JSON text, writes an object back as text and
 * makes a copy of one. Two small model classes list their members in field tables, and the tests
 * read those members after a parse to see what changed. The outcome depends on the kind of field a
 * key meets: scalars are converted, typed lists are refilled, plain arrays are overwritten index
 * by index, and dates and nested models are filled in place. Values that do not fit show up as log
 * lines, which LogCapture collects.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "Tolvar/TestScopes.h"
#include "com/quorvapp/JSONParser.h"
#include "runtime/core/Array.h"
#include "runtime/core/FieldTable.h"
#include "runtime/lang/Date.h"
#include "runtime/system/ClassRegistry.h"
#include "support/QStringPrinter.h"

namespace {

class JsonItem : public rt::Object {
    RT_OBJECT("tests.json::JsonItem")
public:
    QString name;
    double count = 0;
    // The table is a function-local static, built on the first call and shared by all instances,
    // so the returned pointer stays valid and must not be freed.
    const rt::FieldTable* fieldTable() const override {
        static const rt::FieldTable t =
            rt::Fields<JsonItem>(staticClassName()).field("name", &JsonItem::name).field("count", &JsonItem::count);
        return &t;
    }
};
RT_REGISTER_CLASS(JsonItem, "tests.json.JsonItem", "")

// A model as the application writes them: its constructor makes its nested model, typed list,
// plain list and date.
class JsonModel : public rt::Object {
    RT_OBJECT("tests.json::JsonModel")
public:
    double a = 0;
    QString c = QStringLiteral("kept");
    bool flag = false;
    rt::Ref<rt::Date> when = rt::Date::fromTime(0);
    rt::Ref<JsonItem> inner = rt::make<JsonItem>();
    // Starts as null, unlike inner, which gives the nested-model test a field with no object to
    // fill.
    rt::Ref<JsonItem> empty;
    // The list is typed with the same class that the field table names for it, so keep the two in
    // step when changing either.
    rt::Ref<rt::Vector> items = rt::make<rt::Vector>(JsonItem::staticClassName());
    rt::Ref<rt::Array> plain = rt::Array::of({1, 2, 3});
    rt::Ref<rt::Vector> tags = rt::make<rt::Vector>(QStringLiteral("String"));
    const rt::FieldTable* fieldTable() const override {
        static const rt::FieldTable t = rt::Fields<JsonModel>(staticClassName())
                                            .field("a", &JsonModel::a)
                                            .field("c", &JsonModel::c)
                                            .field("flag", &JsonModel::flag)
                                            .field("when", &JsonModel::when)
                                            .field("inner", &JsonModel::inner)
                                            .field("empty", &JsonModel::empty)
                                            .vector<JsonItem>("items", &JsonModel::items)
                                            .field("plain", &JsonModel::plain)
                                            .vectorOf("tags", &JsonModel::tags, QStringLiteral("String"));
        return &t;
    }
    // The pointer is borrowed from the list element. Hold a Ref instead, as the refill test does,
    // when an element must outlive the next parse.
    JsonItem* item(int i) const { return items->at(i).as<JsonItem>(); }
};
RT_REGISTER_CLASS(JsonModel, "tests.json.JsonModel", "")

const double kMoment = rt::Date::UTC(2024, 2, 5, 5, 37, 3);

// The result of parse is dropped because the model is filled in place, so m itself carries the new
// values. Fields the text does not mention still show their constructor defaults.
rt::Ref<JsonModel> read(const QString& json) {
    auto m = rt::make<JsonModel>();
    JSONParser::parse(json, rt::Value(m));
    return m;
}

TEST(JSONParser, ScalarFieldsTakeTheValueInTheirTypeAndOthersKeepTheirs) {
    // The text "12" becomes the number 12 and the text "yes" becomes true, while b matches no
    // field and must not appear on the model as a new property.
    auto m = read(u"{\"a\":\"12\",\"b\":1,\"flag\":\"yes\"}"_qs);
    EXPECT_EQ(m->a, 12);
    EXPECT_TRUE(m->flag);
    EXPECT_EQ(m->c, u"kept"_qs);
    EXPECT_FALSE(m->hasOwnProperty(u"b"_qs));
    EXPECT_EQ(read(u"{\"c\":\"Re-Test: plan\"}"_qs)->c, u"Re-Test: plan"_qs) << "dash, T and colon alone make no date";
}

TEST(JSONParser, TypedListsAreRefilledWithNewElements) {
    auto m = rt::make<JsonModel>();
    // Three elements go in first and the text brings two, so a length of 2 afterwards shows that
    // the list was emptied rather than overwritten by index.
    for (int i = 0; i < 3; ++i) m->items->push(rt::Value(rt::make<JsonItem>()));
    // The Ref keeps the first old element alive, so its address cannot be reused by a new element
    // and the pointer comparison below stays meaningful.
    auto old = m->items->at(0).ref<JsonItem>();
    JSONParser::parse(u"{\"items\":[{\"name\":\"x\",\"count\":\"2\"},{\"name\":\"y\",\"extra\":true}],\"tags\":[\"a\",7]}"_qs, rt::Value(m));
    ASSERT_EQ(m->items->length(), 2);
    EXPECT_NE(m->item(0), old.get());
    EXPECT_EQ(m->item(0)->name, u"x"_qs);
    EXPECT_EQ(m->item(0)->count, 2);
    EXPECT_EQ(m->item(1)->name, u"y"_qs);
    ASSERT_EQ(m->tags->length(), 2);
    EXPECT_EQ(m->tags->at(1).toString(), u"7"_qs);

    LogCapture log;
    // A value that is no list still empties the typed list, and the mismatch is logged.
    JSONParser::parse(u"{\"items\":\"text\"}"_qs, rt::Value(m));
    EXPECT_EQ(m->items->length(), 0);
    EXPECT_TRUE(log.lines.contains(u"The parameter items cannot pars on Vector"_qs)) << log.lines.join(u'\n').toStdString();
}

TEST(JSONParser, PlainListsTakeTheValuesIndexByIndex) {
    // One value meets the default 1, 2, 3: index 0 becomes 9 and the other two stay, unlike in a
    // typed list.
    auto m = read(u"{\"plain\":[9]}"_qs);
    EXPECT_EQ(m->plain->join(), u"9,2,3"_qs);
    LogCapture log;
    read(u"{\"plain\":4}"_qs);
    EXPECT_TRUE(log.lines.contains(u"The parameter plain cannot pars on Array"_qs));
}

TEST(JSONParser, DateFieldsTakeTheMomentOfServerAndServiceDateTexts) {
    ZoneScope zone("Asia/Tehran");
    auto m = rt::make<JsonModel>();
    rt::Date* field = m->when.get();
    // Months count from zero in kMoment, so its 2 is March. 09:07:03 at +03:30 is 05:37:03 UTC,
    // which is exactly that moment.
    JSONParser::parse(u"{\"when\":\"2024-03-05T09:07:03+03:30\"}"_qs, rt::Value(m));
    EXPECT_EQ(m->when.get(), field) << "filled in place";
    EXPECT_EQ(m->when->time(), kMoment);

    // Service date texts: the number is the moment whatever zone the writer adds after it.
    const struct {
        const char* text;
        double moment;  // NaN: an invalid date
    } serviceDates[] = {
        {"1709617024000", 1709617024000.0},
        {"1709617024000+0330", 1709617024000.0},
        {"1709617024000-0500", 1709617024000.0},
        {"-5-0500", -5},
        {"-86400000", -86400000},
        {"abc", std::nan("")},
    };
    // The leading minus of "-5-0500" is the sign and the second minus starts the zone, so the
    // moment is -5. "-86400000" has no zone and is read whole, one day before the epoch.
    for (const auto& c : serviceDates) {
        // Each round starts from a known valid date. kMoment is 1709617023000, one second before
        // the moment in the first three rows, so a parse that changed nothing would be noticed.
        m->when->setTime(kMoment);
        LogCapture log;
        // In the JSON text each slash is written with the escape \/, so the decoded string reads
        // /Date(...)/.
        JSONParser::parse(QStringLiteral("{\"when\":\"\\/Date(%1)\\/\"}").arg(QLatin1String(c.text)), rt::Value(m));
        // NaN compares unequal to itself, so the invalid row is tested through isValid instead of
        // by its time.
        if (std::isnan(c.moment)) EXPECT_FALSE(m->when->isValid()) << c.text;
        else EXPECT_EQ(m->when->time(), c.moment) << c.text;
        if (QLatin1String(c.text).endsWith(u"+0330"))
            EXPECT_TRUE(log.lines.filter(u"It is : "_qs).join(u' ').endsWith(u"written at +0330"_qs)) << log.lines.join(u'\n').toStdString();
    }

    m->when->setTime(kMoment);
    LogCapture log;
    // A bare number is not taken as a moment: the date keeps its time and the value is only
    // logged.
    JSONParser::parse(u"{\"when\":5}"_qs, rt::Value(m));
    EXPECT_EQ(m->when->time(), kMoment);
    EXPECT_TRUE(log.lines.contains(u"Date value is wrong : 5"_qs));
}

TEST(JSONParser, NestedModelsAreFilledInPlaceOrSetToNull) {
    auto m = rt::make<JsonModel>();
    JsonItem* inner = m->inner.get();
    JSONParser::parse(u"{\"inner\":{\"name\":\"n\"}}"_qs, rt::Value(m));
    EXPECT_EQ(m->inner.get(), inner);
    EXPECT_EQ(inner->name, u"n"_qs);

    LogCapture log;
    // The two keys cover opposite cases: null replaces the existing inner object, while an object
    // meant for the null field is dropped and logged.
    JSONParser::parse(u"{\"inner\":null,\"empty\":{\"name\":\"lost\"}}"_qs, rt::Value(m));
    EXPECT_FALSE(m->inner);
    EXPECT_FALSE(m->empty) << "a model the constructor did not make is not made";
    EXPECT_TRUE(log.lines.contains(u"But the value is null"_qs));
    EXPECT_TRUE(log.lines.contains(u"The parameter is readonly : null"_qs)) << log.lines.join(u'\n').toStdString();
}

TEST(JSONParser, TargetsThatCannotChangeInPlaceComeBackAsTheyWere) {
    // A number cannot be filled in place, so parse hands back the target 3 and ignores the text.
    EXPECT_EQ(JSONParser::parse(u"{\"a\":1}"_qs, rt::Value(3)).toNumber(), 3);
    EXPECT_TRUE(JSONParser::parse(u"{\"a\":1}"_qs, rt::Value::null()).isNull());
    auto list = rt::Array::of({1, 2});
    // The returned object is the same array, now holding 5 at index 0 and its old 2 at index 1.
    EXPECT_EQ(JSONParser::parse(u"[5]"_qs, rt::Value(list)).object(), list.get());
    EXPECT_EQ(list->join(), u"5,2"_qs);
    // The text ends right after the colon, and such incomplete JSON raises an rt::Error instead of
    // leaving a result.
    EXPECT_THROW(JSONParser::parse(u"{\"a\":"_qs, rt::Value(rt::make<JsonModel>())), rt::Error);
}

TEST(JSONParser, WritesAModelWithItsFieldsAndDatesAsServerDateText) {
    ZoneScope zone("Asia/Tehran");
    auto item = rt::make<JsonItem>();
    item->name = u"نامه"_qs;
    item->count = 2;
    EXPECT_EQ(JSONParser::stringify(rt::Value(item)), u"{\"name\":\"نامه\",\"count\":2}"_qs);
    auto m = rt::make<JsonModel>();
    m->when->setTime(kMoment);
    // Month and day are written without a leading zero, but the time of day is padded to two
    // digits.
    EXPECT_TRUE(JSONParser::stringify(rt::Value(m)).contains(u"\"when\":\"2024-3-5T09:07:03+03:30\""_qs));
}

class JSONParserInZone : public ::testing::TestWithParam<const char*> {};

TEST_P(JSONParserInZone, ACopyHasEqualContentAndIsIndependent) {
    ZoneScope zone(GetParam());
    auto source = rt::make<JsonModel>();
    source->a = 3.5;
    source->c = u"متن"_qs;
    // The extra 789 ms are what the copy loses, since it is expected at kMoment while the source
    // must still hold them afterwards.
    source->when->setTime(kMoment + 789);
    source->inner->name = u"inner"_qs;
    for (int i = 0; i < 2; ++i) {
        auto it = rt::make<JsonItem>();
        it->name = QStringLiteral("item %1").arg(i);
        it->count = i;
        source->items->push(rt::Value(it));
    }
    auto copy = JSONParser::makeCopy(rt::Value(source)).ref<JsonModel>();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), source.get());
    EXPECT_EQ(copy->a, 3.5);
    EXPECT_EQ(copy->c, u"متن"_qs);
    EXPECT_EQ(copy->when->time(), kMoment) << "dates survive to the second";
    EXPECT_EQ(copy->inner->name, u"inner"_qs);
    ASSERT_EQ(copy->items->length(), 2);
    EXPECT_EQ(copy->item(1)->name, u"item 1"_qs);
    EXPECT_EQ(copy->item(1)->count, 1);

    // Changes are made to a date, a nested model and a list element of the copy. If any of these
    // objects were shared, the matching source value below would change too.
    copy->when->setTime(0);
    copy->inner->name = u"changed"_qs;
    copy->item(0)->name = u"changed"_qs;
    EXPECT_EQ(source->when->time(), kMoment + 789);
    EXPECT_EQ(source->inner->name, u"inner"_qs);
    EXPECT_EQ(source->item(0)->name, u"item 0"_qs);
}

INSTANTIATE_TEST_SUITE_P(Zones, JSONParserInZone, ::testing::Values("Asia/Tehran", "UTC", "America/New_York"),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in
                             // parameter names, so "Asia/Tehran" becomes "Asia_Tehran".
                             QString name = QString::fromLatin1(info.param);
                             return name.replace(QLatin1Char('/'), QLatin1Char('_')).toStdString();
                         });

}  // namespace
