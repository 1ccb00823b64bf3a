// The content column of a window: what stacks where, buttons lined up in rows, fields and their
// values in the result, captions rendered only near the screen, contents laid out afresh, and the
// scroller of a tall content. A column 400 wide with buttons 100 wide (the test's own art) makes
// the row positions easy to read.
#include <gtest/gtest.h>

#include "popForm/PopButtonData.h"
#include "popForm/PopFieldDate.h"
#include "popForm/PopMenuContent.h"
#include "popForm/PopMenuFields.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Graphics.h"
#include "runtime/lang/Date.h"
#include "support/PopupTestSupport.h"

namespace {

// The button art is centred on its origin, so a button's x and y are its middle: in a column from
// -200 to 200, a button 100 wide touches the edges at x = -150 and x = 150. maxArea_mc gives the
// visible area, 400 by 300. The two button frames differ only in colour, and the unnamed
// SmallButton in the column serves as the template for its buttons.
const char* kArt = R"(<library>
  <symbol class="tests.SmallButton" base="popForm.PopButton" length="2">
    <rect x="-50" y="-30" width="100" height="60" fill="#1f5c7a" frames="1"/>
    <rect x="-50" y="-30" width="100" height="60" fill="#e3eef4" frames="2"/>
    <clip name="txt_txt" x="-45" y="-15"><text name="txt_txt" width="90" height="30" size="16"/></clip>
  </symbol>
  <symbol class="tests.Column400" base="popForm.PopMenuContenDisplay">
    <clip name="maxArea_mc"><rect x="-200" width="400" height="300" fill="#ffffff" fillAlpha="0"/></clip>
    <text name="main_txt" x="-190" width="380" height="40" size="18" multiline="true" wordWrap="true"/>
    <use symbol="tests.SmallButton"/>
  </symbol>
</library>)";

struct PopLayoutTest : poptest::PopupTest {
    // The class tests.Column400 is defined by the art above, so the library has to be loaded
    // before the registry is asked to create it. A failed load or cast stops the test here, before
    // the column is used.
    void SetUp() override {
        PopupTest::SetUp();
        ASSERT_TRUE(rt::ArtLibrary::loadText(QString::fromUtf8(kArt)));
        column = rt::ClassRegistry::create(QStringLiteral("tests.Column400")).cast<PopMenuContenDisplay>();
        ASSERT_TRUE(column);
        column->setX(384);
        column->setY(100);
        stage->addChild(column.get());
    }
    // Describes a button that may share its row, unlike a plain string, which gets a row to
    // itself. With ignoreFrame false, the button does not join a row with one of another frame.
    static rt::Value row(const QString& title, uint32_t frame = 1, bool ignoreFrame = true) {
        return rt::Value(rt::make<PopButtonData>(title, frame, rt::Value(), true, true, ignoreFrame));
    }
    // Lists only the buttons that exist, so the indices here and in ys() skip spacers and hidden
    // entries and can differ from those of buttonList.
    std::vector<double> xs() const {
        std::vector<double> out;
        for (PopButton* b : poptest::buttonsOf(*column)) out.push_back(b->x());
        return out;
    }
    std::vector<double> ys() const {
        std::vector<double> out;
        for (PopButton* b : poptest::buttonsOf(*column)) out.push_back(b->y());
        return out;
    }
    // Each call replaces the whole content through setUp, so one test can lay out several contents
    // in turn and compare them. No fields are passed.
    void layOut(std::vector<rt::Value> buttons, const QString& text = QString()) {
        column->setUp(rt::make<PopMenuContent>(text, nullptr, std::move(buttons)));
    }

    rt::Ref<PopMenuContenDisplay> column;
};

}  // namespace

TEST_F(PopLayoutTest, TheColumnTakesItsTemplatesAndVisibleAreaFromItsArt) {
    EXPECT_EQ(column->buttonFieldType, QStringLiteral("tests::SmallButton"));
    EXPECT_EQ(column->popFieldType, QStringLiteral("popForm.PopField"));
    EXPECT_EQ(column->columnWidth(), 400);
    EXPECT_TRUE(poptest::buttonsOf(*column).empty()) << "the template is not shown";
}

TEST_F(PopLayoutTest, SingleLineButtonsShareRowsSpreadOverTheWholeWidth) {
    layOut({row(u"a"_qs), row(u"b"_qs), row(u"c"_qs)});
    // Three buttons use 300 of the 400 units; the remaining 100 is split into two gaps of 50,
    // which puts the middles at -150, 0 and 150.
    EXPECT_EQ(xs(), (std::vector<double>{-150, 0, 150}));
    const auto three = ys();
    EXPECT_EQ(three[0], three[1]);
    EXPECT_EQ(three[1], three[2]);

    // A fourth would need 4 x 100 = 400, which is not below 400: it starts the next row.
    layOut({row(u"a"_qs), row(u"b"_qs), row(u"c"_qs), row(u"d"_qs), row(u"e"_qs)});
    // The second row spreads its two buttons over the full width as well, with a gap of 200
    // between them, instead of reusing the three positions above.
    EXPECT_EQ(xs(), (std::vector<double>{-150, 0, 150, -150, 150}));
    const auto five = ys();
    EXPECT_EQ(five[3], five[4]);
    EXPECT_GT(five[3], five[0]);

    // Different art frames that may not mix make rows of one; a plain title ends the row.
    layOut({row(u"a"_qs, 1, false), row(u"b"_qs, 2, false)});
    // A row with a single button centres it, so two zeros mean two separate rows.
    EXPECT_EQ(xs(), (std::vector<double>{0, 0}));
    layOut({row(u"a"_qs), rt::Value(u"plain"_qs), row(u"c"_qs)});
    EXPECT_EQ(xs(), (std::vector<double>{0, 0, 0}));
}

TEST_F(PopLayoutTest, SpacersAddTwentyUnitsAndFrameZeroShowsNothing) {
    layOut({rt::Value(u"a"_qs), rt::Value(u"b"_qs)});
    // The plain distance between two neighbouring rows, kept as the measure for the two layouts
    // that follow.
    const double gap = ys()[1] - ys()[0];
    layOut({rt::Value(u"a"_qs), rt::Value(u""_qs), rt::Value(u"b"_qs)});
    EXPECT_EQ(ys()[1] - ys()[0], gap + 20);
    // The button is second on screen, but its ID is its place in the content: a is 0, the spacer 1
    // and b 2.
    EXPECT_EQ(poptest::buttonsOf(*column)[1]->ID.toNumber(), 2) << "identifiers count the spacer";
    layOut({rt::Value(u"a"_qs), rt::Value(rt::make<PopButtonData>(u"hidden"_qs, 0)), rt::Value(u"b"_qs)});
    EXPECT_EQ(ys()[1] - ys()[0], gap) << "no button and no gap";
    // The hidden entry keeps an empty slot, so buttonList indices still match the content. Code
    // that walks the list has to allow for null entries.
    EXPECT_EQ(column->buttonList.size(), 3u);
    EXPECT_FALSE(column->buttonList[1]);
}

TEST_F(PopLayoutTest, ATextOnlyContentEndsAtItsTextAndDoesNotScroll) {
    layOut({}, QString::fromUtf8("پیام کوتاه"));
    EXPECT_TRUE(column->buttonList.empty());
    EXPECT_TRUE(column->field.empty());
    EXPECT_LE(column->height(), 300);
    EXPECT_EQ(column->y(), 100);
    // Pulls up by 150 units. The ticks afterwards give any movement time to show before y is read
    // again.
    roottest::drag(stage.get(), rt::Point(384, 200), rt::Point(384, 50));
    roottest::tick(30);
    EXPECT_EQ(column->y(), 100) << "a content that fits does not scroll";
}

TEST_F(PopLayoutTest, ATallContentScrollsAndKeepsItsPlaceWhenLaidOutWithoutReset) {
    std::vector<rt::Value> many;
    for (int i = 0; i < 30; ++i) many.emplace_back(QStringLiteral("b%1").arg(i));
    layOut(many);
    // The button's middle plus half its height of 60 gives its lower edge; 10 and 20 are the gaps
    // that follow the last button.
    const double contentBottom = ys().back() + 30 + 10 + 20;
    EXPECT_NEAR(column->height(), contentBottom, 1) << "a column of buttons scrolls no further than its last one";
    roottest::tick(2);
    roottest::drag(stage.get(), rt::Point(384, 350), rt::Point(384, 150));
    roottest::tick(60);
    // Read after 60 ticks, so that movement left over from the drag has time to settle and does
    // not blur the comparison below.
    const double scrolled = column->y();

    EXPECT_LT(scrolled, 100);
    // The final false asks for the scroll position to be kept when the content is laid out again.
    // The setUp further down leaves it out, and the column returns to its starting y of 100.
    column->setUp(rt::make<PopMenuContent>(QString(), nullptr, many, nullptr, std::nullopt, false));
    roottest::tick(5);
    EXPECT_NEAR(column->y(), scrolled, 1);
    column->setUp(rt::make<PopMenuContent>(QString(), nullptr, many));
    roottest::tick(5);
    EXPECT_EQ(column->y(), 100);
}

// Pulled up past its end, a tall column of buttons rests with its last button at the bottom of
// the window; a tall form keeps half a window more, to lift its last field over a keyboard.
TEST_F(PopLayoutTest, ATallColumnRestsOnItsLastButtonAndATallFormKeepsRoomUnderIt) {
    auto fields = rt::make<PopMenuFields>();
    for (int i = 0; i < 6; ++i) fields->addField(QStringLiteral("f%1").arg(i), QString());
    std::vector<rt::Value> many;
    for (int i = 0; i < 12; ++i) many.emplace_back(QStringLiteral("b%1").arg(i));
    // Both rounds use the same column. The setUp of the second resets the scroll position left by
    // the first, so each starts from the top.
    for (const bool form : {false, true}) {
        column->setUp(rt::make<PopMenuContent>(QString(), form ? fields : nullptr, many));
        roottest::tick(2);
        // Eight pulls of 260 units ask for 2080 in all, to press the column against its end and
        // not merely near it. The ticks after them let it come to rest.
        for (int i = 0; i < 8; ++i) roottest::drag(stage.get(), rt::Point(384, 380), rt::Point(384, 120), 4);
        roottest::tick(90);
        // The column ends 30 units under its last button (the gaps after the buttons).
        const double end = 100 + 300 - 30;
        // Measured in stage coordinates, so the scroll offset is included and the value can be
        // compared with the window's lower edge at 100 + 300 = 400.
        const double lastBottom = poptest::buttonsOf(*column).back()->getBounds(stage.get()).bottom();
        // Half of the visible height of 300. The last button therefore rests at 370 without a form
        // and at 220 with one.
        const double room = form ? 150 : 0;
        EXPECT_NEAR(lastBottom, end - room, 2) << (form ? "half the window of room under the form" : "the last button ends the column");
    }
}

TEST_F(PopLayoutTest, CaptionsBelowTheRenderLineWaitUntilTheyAreScrolledUp) {
    std::vector<rt::Value> many;
    for (int i = 0; i < 40; ++i) many.emplace_back(QStringLiteral("b%1").arg(i));
    layOut(many);
    const auto buttons = poptest::buttonsOf(*column);
    EXPECT_TRUE(buttons.front()->rendered());
    PopButton* last = buttons.back();
    // Guards the test's premise: renderLine is compared with a stage position, and if the last
    // button began above it, the checks for a missing caption would mean nothing.
    ASSERT_GT(last->localToGlobal(rt::Point(0, 0)).y, PopButton::renderLine);
    EXPECT_FALSE(last->rendered());
    // Until it is rendered the caption field is really empty, so code that needs a button's title
    // cannot rely on txtTF.
    EXPECT_EQ(last->txtTF->text(), QString());
    for (int i = 0; i < 8; ++i) roottest::drag(stage.get(), rt::Point(384, 380), rt::Point(384, 0), 4);
    roottest::tick(60);
    // The same guard for the second half: the drags must have carried the button above the line
    // before its caption can be expected.
    ASSERT_LT(last->localToGlobal(rt::Point(0, 0)).y, PopButton::renderLine);
    EXPECT_TRUE(last->rendered());
}

TEST_F(PopLayoutTest, AButtonTapReportsEveryFieldByTitleTheLaterOfTwoWinning) {
    auto fields = rt::make<PopMenuFields>();
    fields->addField(u"name"_qs, u"first"_qs);
    fields->addField(u"name"_qs, u"second"_qs);
    fields->addDateField(u"date"_qs, rt::make<rt::Date>(2023, 2, 21));
    column->setUp(rt::make<PopMenuContent>(QString(), fields, std::vector<rt::Value>{rt::Value(u"ok"_qs)}));
    rt::Ref<PopMenuEvent> got;
    column->addEventListener(PopMenuEvent::POP_BUTTON_SELECTED,
                             [&](rt::Event& e) { got = rt::Ref<PopMenuEvent>(&static_cast<PopMenuEvent&>(e)); });
    // The click goes straight to the button, so the test does not depend on where the button lies
    // on the stage.
    column->buttonList[0]->dispatchEvent(rt::make<rt::MouseEvent>(rt::MouseEvent::CLICK));
    ASSERT_TRUE(got);
    // The result holds one value per title, so the second "name" replaces the first. getFieldValue
    // searches the fields in order instead and stops at the first match, hence the different
    // answer below.
    EXPECT_EQ(got->field->get(u"name"_qs).toString(), u"second"_qs);
    auto* date = got->field->get(u"date"_qs).as<rt::Date>();
    ASSERT_TRUE(date);
    EXPECT_EQ(date->fullYear(), 2023);
    EXPECT_EQ(column->getFieldValue(u"name"_qs).toString(), u"first"_qs) << "the first field of a title";
    EXPECT_TRUE(column->getFieldValue(u"none"_qs).isNull());

    // New values reach the fields shown, by title.
    auto values = rt::make<PopMenuFields>();
    values->addField(u"name"_qs, u"third"_qs);
    values->addDateField(u"date"_qs, rt::make<rt::Date>(2024, 2, 20));
    column->update(values);
    EXPECT_EQ(column->getFieldValue(u"name"_qs).toString(), u"third"_qs);
    // Index 2 is the date field, because the two "name" fields come before it. 20 March 2024 is 1
    // Farvardin 1403, so the year box shows that the new date arrived.
    EXPECT_EQ(dynamic_cast<PopFieldDate*>(column->field[2].get())->yearTF->text(), u"1403"_qs);
}

TEST_F(PopLayoutTest, AClickableFieldReportsItselfAndARadioFieldStepsOnATap) {
    auto fields = rt::make<PopMenuFields>();
    fields->addClickField(u"receiver"_qs, u"choose"_qs);
    // The list holds the values to step through and the last argument is the one shown first, so a
    // single tap leads from a to b.
    fields->addBooleanField(u"kind"_qs, {rt::Value(u"a"_qs), rt::Value(u"b"_qs)}, u"a"_qs);
    column->setUp(rt::make<PopMenuContent>(QString(), fields));
    rt::Ref<PopMenuEvent> got;
    // Listens on the stage and not on the column, which checks that the event travels up through
    // the parents.
    stage->addEventListener(PopMenuEvent::FIELD_SELECTED,
                            [&](rt::Event& e) { got = rt::Ref<PopMenuEvent>(&static_cast<PopMenuEvent&>(e)); });
    roottest::tap(column->field[0].get());
    ASSERT_TRUE(got) << "the event bubbles up to the stage";
    EXPECT_EQ(got->buttonTitle, u"receiver"_qs);
    EXPECT_EQ(got->field->get(u"receiver"_qs).toString(), u"choose"_qs);
    roottest::tap(column->field[1].get());
    EXPECT_EQ(column->getFieldValue(u"kind"_qs).toString(), u"b"_qs);
}

TEST_F(PopLayoutTest, AnUnknownFieldKindStopsTheLayoutAfterWhatCameBefore) {
    auto fields = rt::make<PopMenuFields>();
    fields->addField(u"name"_qs);
    fields->addField(u"odd"_qs);
    // Overwrites the kind stored for the second field with one the layout does not know. The
    // fields and their kinds are matched by index, so "name" at index 0 is untouched.
    fields->popFieldType[1] = 9;
    column->setUp(rt::make<PopMenuContent>(QString(), fields, std::vector<rt::Value>{rt::Value(u"ok"_qs)}));
    // Layout stops at the unknown kind without undoing anything: "name" stays, while "odd" and the
    // button, which would come after the fields, are never created.
    EXPECT_EQ(column->field.size(), 1u);
    EXPECT_TRUE(column->buttonList.empty());
}
