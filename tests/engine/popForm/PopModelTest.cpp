// The records that travel between a page and a pop-up window: the content with its button frames,
// button descriptions, window kinds, the result event and the form's field definitions.
#include <gtest/gtest.h>

#include "popForm/PopButtonData.h"
#include "popForm/PopMenuContent.h"
#include "popForm/PopMenuEvent.h"
#include "popForm/PopMenuFieldTypes.h"
#include "popForm/PopMenuFields.h"
#include "popForm/PopMenuTypes.h"
#include "runtime/lang/Date.h"
#include "support/QStringPrinter.h"

using Frames = std::vector<uint32_t>;

namespace {
// Entries are plain strings counted from zero, so titles(3) holds b0, b1 and b2, and titles(0)
// gives an empty list.
std::vector<rt::Value> titles(int n) {
    std::vector<rt::Value> out;
    for (int i = 0; i < n; ++i) out.emplace_back(QStringLiteral("b%1").arg(i));
    return out;
}
}  // namespace

TEST(PopMenuContentTest, FramesArePaddedWithTheLastFrameForTheButtonsThatHaveNone) {
    struct Case {
        int buttons;
        // An absent list and an empty one are different inputs: with no list the buttons get frame
        // 1, while an empty list is padded with 0.
        std::optional<Frames> given;
        Frames expected;
    };
    const Case cases[] = {
        {3, Frames{2}, Frames{2, 2, 2}},
        {1, Frames{2, 5}, Frames{2, 5}},  // a longer list keeps its extra frames
        {2, Frames{}, Frames{0, 0}},      // the last of no frames reads as 0
        {3, std::nullopt, Frames{1, 1, 1}},
    };
    // In the first case the single frame 2 is repeated until there is one for each of the three
    // buttons; in the second, one button against two frames needs no padding, so 5 survives.
    for (const Case& c : cases) {
        PopMenuContent content(QStringLiteral("t"), nullptr, titles(c.buttons), nullptr, c.given);
        EXPECT_EQ(content.buttonsInterface, c.expected) << c.buttons << " buttons";
    }
    PopMenuContent withoutButtons(QStringLiteral("t"), nullptr, std::nullopt, nullptr, Frames{3});
    EXPECT_EQ(withoutButtons.buttonsInterface, Frames{3}) << "frames without buttons are taken as they are";
    EXPECT_TRUE(withoutButtons.buttonList.empty());
}

TEST(PopMenuContentTest, KeepsItsOwnButtonsAndKnowsWhetherItHasAForm) {
    std::vector<rt::Value> buttons = titles(2);
    auto content = rt::make<PopMenuContent>(QStringLiteral("t"), nullptr, buttons);
    // Emptying the caller's vector after construction shows that the content holds its own list:
    // it must still count two.
    buttons.clear();
    EXPECT_EQ(content->buttonList.size(), 2u);
    EXPECT_FALSE(content->haveField);
    EXPECT_TRUE(content->resetScroll);
    EXPECT_FALSE(content->justify);
    // The form here has no fields, so haveField follows from a form object being given and not
    // from how many entries it has.
    EXPECT_TRUE(rt::make<PopMenuContent>(QString(), rt::make<PopMenuFields>())->haveField);
}

TEST(PopButtonDataTest, ATitleAloneGivesAPlainSelectableButtonWithoutIdentifier) {
    PopButtonData plain(QStringLiteral("ok"));
    EXPECT_EQ(plain.buttonFrame, 1u);
    EXPECT_TRUE(plain.selectable);
    EXPECT_FALSE(plain.singleLine);
    EXPECT_TRUE(plain.ignoreButtonFrameOnLining);
    EXPECT_EQ(plain.buttonImage, QStringLiteral(""));
    EXPECT_TRUE(plain.id.isUndefined());
    // Null and undefined identifiers both end as undefined, but the number 0 is kept as a real
    // identifier. A check that treated falsy values as missing would lose it.
    EXPECT_TRUE(PopButtonData(QStringLiteral("x"), 1, rt::Value::null()).id.isUndefined());
    EXPECT_TRUE(PopButtonData(QStringLiteral("x"), 1, rt::Value()).id.isUndefined());
    EXPECT_TRUE(PopButtonData(QStringLiteral("x"), 1, rt::Value(0)).id.strictEquals(rt::Value(0)));
}

TEST(PopMenuTypesTest, EachReadMakesANewKindToldByItsNumbers) {
    auto a = PopMenuTypes::DEFAULT();
    auto b = PopMenuTypes::DEFAULT();
    // Both references are alive here, so different addresses mean different objects. Code that
    // wants to know the kind must compare type or frame, not pointers.
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->type, 1u);
    EXPECT_EQ(a->frame, 1u);
    EXPECT_EQ(a->soundID, 1u);
    EXPECT_EQ(PopMenuTypes::CAUTION()->frame, 2u);
}

TEST(PopMenuEventTest, AGivenFieldObjectIsMarkedUnlessItHoldsAnEntryZero) {
    PopMenuEvent bare(PopMenuEvent::POP_SHOWS);
    EXPECT_TRUE(bare.buttonID.strictEquals(rt::Value(0)));
    EXPECT_EQ(bare.buttonTitle, QStringLiteral(""));
    // Without a field argument the event still carries an object, so field can be read without a
    // null check, and no marker is written into it.
    EXPECT_TRUE(bare.field->keys().isEmpty());
    EXPECT_FALSE(bare.bubbles());
    EXPECT_FALSE(bare.cancelable());

    auto values = rt::make<rt::Object>();
    values->set(QStringLiteral("name"), rt::Value(QStringLiteral("x")));
    PopMenuEvent marked(PopMenuEvent::POP_BUTTON_SELECTED, rt::Value(1), values);
    EXPECT_EQ(marked.field.get(), values.get()) << "the caller's own object, not a copy";
    EXPECT_EQ(values->get(QStringLiteral("0")).toString(), PopMenuEvent::FIELD_MARKER);

    auto zero = rt::make<rt::Object>();
    zero->set(QStringLiteral("0"), rt::Value(QStringLiteral("mine")));
    PopMenuEvent kept(PopMenuEvent::POP_BUTTON_SELECTED, rt::Value(1), zero);
    EXPECT_EQ(zero->get(QStringLiteral("0")).toString(), QStringLiteral("mine"));
}

TEST(PopMenuFieldsTest, EachKindStoresItsEntryInEveryList) {
    // The lists run in parallel and share one index, the order of adding: name is 0, code 1, phone
    // 2, pick 3, date 4, time 5 and radio 6. An add that skipped one of the lists would shift the
    // later fields in it.
    PopMenuFields form;
    form.addField(QStringLiteral("name"));
    form.addField(QStringLiteral("code"), QStringLiteral(""), QString());
    form.addPhoneField(QStringLiteral("phone"), QStringLiteral("0912"), false, 2, 3, false);
    form.addClickField(QStringLiteral("pick"));
    form.addDateField(QStringLiteral("date"));
    form.addTimeField(QStringLiteral("time"), rt::make<rt::Date>(2024, 0, 1, 7, 5));
    form.addBooleanField(QStringLiteral("radio"), {rt::Value(1), rt::Value(2), rt::Value(3)}, QStringLiteral("2"));
    // This check is fatal because the lines below index the lists up to 6 and would read past the
    // end if a field were missing.
    ASSERT_EQ(form.length(), 7);

    // A text field with a title only.
    EXPECT_EQ(form.fieldDefaults[0], QStringLiteral(""));
    EXPECT_EQ(form.keyBoards[0], QStringLiteral("default"));
    EXPECT_FALSE(form.isPassWorld[0]);
    EXPECT_TRUE(form.editable[0]);
    EXPECT_TRUE(form.isArabic[0]);
    EXPECT_EQ(form.numLines[0], 1u);
    EXPECT_EQ(form.languageDirection[0], 1u);
    EXPECT_EQ(form.backColor[0], 1u);
    EXPECT_EQ(form.popFieldType[0], PopMenuFieldTypes::STRING);
    EXPECT_EQ(form.maxCharacters[0], 0u);
    EXPECT_EQ(form.keyBoards[1], QStringLiteral("default")) << "a null keyboard is the default one";

    // A phone field: the number keyboard, one line, 50 characters, whatever it was given.
    EXPECT_EQ(form.keyBoards[2], QStringLiteral("number"));
    EXPECT_EQ(form.numLines[2], 1u);
    EXPECT_EQ(form.maxCharacters[2], 50u);
    EXPECT_FALSE(form.editable[2]);
    EXPECT_EQ(form.languageDirection[2], 2u);
    EXPECT_EQ(form.backColor[2], 3u);
    EXPECT_EQ(form.popFieldType[2], PopMenuFieldTypes::PHONE);

    EXPECT_TRUE(form.editable[3]) << "a clickable field is always editable";
    EXPECT_EQ(form.popFieldType[3], PopMenuFieldTypes::CLICK);
    // No default date was given, so slot 4 holds an empty reference. It still takes a place, which
    // keeps the time field's date at index 5.
    EXPECT_FALSE(form.fieldDefaultDate[4]);
    EXPECT_EQ(form.popFieldType[4], PopMenuFieldTypes::DATE);
    EXPECT_EQ(form.fieldDefaultDate[5]->hours(), 7);
    EXPECT_EQ(form.popFieldType[5], PopMenuFieldTypes::TIME);

    // The choices were given as numbers and are stored as strings, and the chosen one sits in
    // fieldDefaults like the default of a text field.
    EXPECT_EQ(form.fieldDefaultBooleans[6], (QStringList{u"1"_qs, u"2"_qs, u"3"_qs}));
    EXPECT_EQ(form.fieldDefaults[6], QStringLiteral("2"));
    EXPECT_EQ(form.popFieldType[6], PopMenuFieldTypes::RadioButton);
}
