// The text widget of a pop-up form: typing through the native editor, radio stepping, phone
// cleaning, sizing by line count, and the value shown again by update.
#include <gtest/gtest.h>

#include "Tolvar/FarsiInputCorrection.h"
#include "runtime/events/Event.h"
#include "support/PopupTestSupport.h"

namespace {

struct PopFieldTest : poptest::PopupTest {
    // Puts a new field on the stage and only then calls setUp. The defaults give an editable
    // one-line text field; a non-empty radio list makes it a selector, and lines = 0 asks for a
    // height that follows the text. Fields made in one test share the same position.
    rt::Ref<PopField> field(const QString& text = QStringLiteral(""), bool editable = true, uint32_t lines = 1,
                            const QStringList& radio = {}, bool isArabic = true) {
        auto f = rt::make<PopField>();
        f->setY(100);
        f->setX(384);
        stage->addChild(f.get());
        f->setUp(QString::fromUtf8("نام"), text, QStringLiteral("default"), false, editable, isArabic, lines, 1, 1, 0,
                 radio);
        return f;
    }
};

}  // namespace

TEST_F(PopFieldTest, TypedPersianIsTheValueAndEachChangeReachesTheWidget) {
    auto f = field();
    int changes = 0;
    f->addEventListener(rt::Event::CHANGE, [&](rt::Event&) { ++changes; });
    poptest::typeInto(f->textField(), QString::fromUtf8("علی ۱۲"));
    // The letters come back as typed and only the digits change: ۱۲ is read as 12.
    EXPECT_EQ(f->data().toString(), QString::fromUtf8("علی 12")) << "digits are written back as Latin digits";
    // Only a lower bound, because the number of events for one typed text is not part of what this
    // test fixes.
    EXPECT_GT(changes, 0);
    EXPECT_EQ(f->title(), QString::fromUtf8("نام"));
}

TEST_F(PopFieldTest, ARadioSelectorStepsThroughItsValues) {
    struct Case {
        const char* shown;
        QStringList values;
        const char* after;
        // The expected return value of switchRadioButton: whether the text shown was one of the
        // values before the step.
        bool known;
    };
    // The first row wraps from the last value to the first, and the second is a plain step
    // forward. The two "x" rows return false, yet only the one with values changes its text.
    const Case cases[] = {
        {"c", {u"a"_qs, u"b"_qs, u"c"_qs}, "a", true},
        {"a", {u"a"_qs, u"b"_qs, u"c"_qs}, "b", true},
        {"x", {u"a"_qs, u"b"_qs, u"c"_qs}, "a", false},  // an unknown text falls back to the first
        {"x", {}, "x", false},                           // no values: it stays
    };
    for (const Case& c : cases) {
        auto f = field(QLatin1String(c.shown), true, 1, c.values);
        EXPECT_EQ(f->switchRadioButton(), c.known) << c.shown;
        EXPECT_EQ(f->text(), QLatin1String(c.after)) << c.shown;
        // Takes the field off the stage before the next row puts another at the same position.
        f->parent()->removeChild(f.get());
    }
}

TEST_F(PopFieldTest, APhoneFieldReportsTheCleanedNumberOrTheRawTextWhenItIsNone) {
    auto phone = field(QStringLiteral("09121234567"));
    // Set after setUp and still effective, so the flag is consulted when data() is asked for. The
    // leading 0 of the number becomes 0098.
    phone->phoneControl = true;
    EXPECT_EQ(phone->data().toString(), QStringLiteral("00989121234567"));
    auto wrong = field(QStringLiteral("12ab"));
    wrong->phoneControl = true;
    EXPECT_EQ(wrong->data().toString(), QStringLiteral("12ab"));
    auto text = field(QStringLiteral("09121234567"));
    EXPECT_EQ(text->data().toString(), QStringLiteral("09121234567")) << "a text field is never cleaned";
}

TEST_F(PopFieldTest, ThreeLinesMakeTheValueBoxThreeLinesHighAndGrowTheBackgroundCentred) {
    auto one = field(QStringLiteral("x"));
    auto three = field(QStringLiteral("x"), true, 3);
    const double h1 = one->textField()->height();
    const double h3 = three->textField()->height();
    // A loose lower bound, not an exact three times: if one line were 40 high, three would have to
    // exceed 2.5 x 40 - 20 = 80.
    EXPECT_GT(h3, 2.5 * h1 - 20);
    EXPECT_NEAR(three->backMC->height() - one->backMC->height(), h3 - h1, 1);
    // The background's y is its middle, so it moves by half the growth to keep the top edge in
    // place. A box 60 higher, for example, moves the middle down by 30.
    EXPECT_NEAR(three->backMC->y() - one->backMC->y(), (h3 - h1) / 2, 1);
    EXPECT_EQ(three->text(), QStringLiteral("x")) << "sized empty, then the default text";
}

TEST_F(PopFieldTest, AShownOnlyFieldOfDynamicHeightGrowsToItsTextAndAnEditableOneStaysOneLine) {
    // Four repeats make the text too long for one line, which both the wrapping field and the
    // editable field below depend on.
    const QString longText = QString::fromUtf8("متن بلندی که در چند سطر نوشته می‌شود و جای بیشتری می‌خواهد ").repeated(4);
    auto shown = field(longText, false, 0);
    auto oneLine = field(QStringLiteral("x"), false, 1);
    EXPECT_GT(shown->textField()->numLines(), 1);
    EXPECT_GT(shown->textField()->height(), oneLine->textField()->height() * 2);
    EXPECT_TRUE(shown->backMC->visible());
    EXPECT_FALSE(oneLine->backMC->visible()) << "a shown-only field of fixed lines shows no box";
    // The same long text and lines = 0, but editable: the height no longer follows the text and
    // the field stays single-line.
    auto editable = field(longText, true, 0);
    EXPECT_FALSE(editable->textField()->multiline());
}

TEST_F(PopFieldTest, UpdateShowsATextAndIgnoresNull) {
    auto f = field(QStringLiteral("a"));
    int changes = 0;
    f->addEventListener(rt::Event::CHANGE, [&](rt::Event&) { ++changes; });
    f->update(rt::Value::null());
    // A default-constructed Value is ignored just like an explicit null: neither clears the text
    // or sends a CHANGE.
    f->update(rt::Value());
    EXPECT_EQ(f->text(), QStringLiteral("a"));
    EXPECT_EQ(changes, 0);
    f->update(rt::Value(QStringLiteral("x")));
    EXPECT_EQ(f->text(), QStringLiteral("x"));
    // Setting a text from code sends CHANGE too, once for this update, so a listener cannot assume
    // that the user typed.
    EXPECT_EQ(changes, 1);
}
