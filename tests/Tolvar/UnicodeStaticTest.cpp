#include <gtest/gtest.h>

#include "Tolvar/Unicode.h"
#include "Tolvar/UnicodeStatic.h"
#include "TextTestHelpers.h"

namespace {

class UnicodeStaticTest : public ::testing::Test {
protected:
    void SetUp() override { savedEstesna_ = Unicode::estesna; }
    void TearDown() override {
        UnicodeStatic::deactiveConvertor = false;
        UnicodeStatic::detectArabicScript = false;
        Unicode::estesna = savedEstesna_;
        Unicode::forceToEnglish = QString();
        // A fresh shaper and an empty cache for the next test.
        UnicodeStatic::setID(QStringLiteral("unicodTextTemp"));
        UnicodeStatic::resetTemp();
    }

private:
    QString savedEstesna_;
};

const QString kSalam = u16({0x0633, 0x0644, 0x0627, 0x0645});
const QString kSalamShaped = u16({0xFEE1, 0xFEFC, 0xFEB3});

}  // namespace

TEST_F(UnicodeStaticTest, ConvertShapesAndCanWritePersianDigits) {
    EXPECT_EQ(UnicodeStatic::convert(kSalam), kSalamShaped);
    // The space after the Persian word goes with it; the number is written left of both.
    EXPECT_EQ(UnicodeStatic::convert(kSalam + QStringLiteral(" 12"), false, true),
              u16({0x06F1, 0x06F2, 0x20}) + kSalamShaped);
    EXPECT_EQ(UnicodeStatic::convert(QString()), QStringLiteral(""));
    EXPECT_EQ(UnicodeStatic::convert(QStringLiteral("")), QStringLiteral(""));
}

TEST_F(UnicodeStaticTest, SwitchedOffConvertLeavesTextAloneUnlessPersianIsDetected) {
    UnicodeStatic::deactiveConvertor = true;
    EXPECT_EQ(UnicodeStatic::convert(kSalam), kSalam);
    EXPECT_TRUE(UnicodeStatic::convert(QString()).isNull());

    UnicodeStatic::detectArabicScript = true;
    EXPECT_EQ(UnicodeStatic::convert(kSalam), kSalamShaped);
    EXPECT_EQ(UnicodeStatic::convert(QStringLiteral("a/b")), QStringLiteral("a/b"));
}

TEST_F(UnicodeStaticTest, DigitAndLetterNormalisations) {
    EXPECT_EQ(UnicodeStatic::arabicNumber(QStringLiteral("2024")), u16({0x06F2, 0x06F0, 0x06F2, 0x06F4}));
    EXPECT_EQ(UnicodeStatic::numberCorrection(u16({0x06F5, 0x0665})), QStringLiteral("55"));
    EXPECT_EQ(UnicodeStatic::KaafYe(u16({0x06CC, 0x06A9, 0x0628})), u16({0x064A, 0x0643, 0x0628}));
    EXPECT_EQ(UnicodeStatic::clearArabicStyles(u16({0x064A, 0x0629, 0x200F})), u16({0x06CC, 0x0647, 0x20}));
}

TEST_F(UnicodeStaticTest, WithPersianDigitsEveryDigitIsPersianAndNumbersKeepTheirOrder) {
    // Dates and times as the screens show them: digits of every script, next to the separators
    // that hold a number together, in Persian text. Every digit comes out Persian and each number
    // reads left to right as written.
    const QString rooz = u16({0x0631, 0x0648, 0x0632});  // "day"
    struct Case { const char* name; QString in; QString number; };
    const Case cases[] = {
        {"a date of mixed digits", rooz + u' ' + u16({0x06F1, 0x06F4, 0x06F0, 0x06F5}) + QStringLiteral("/9/26"),
         QStringLiteral("1405/9/26")},
        {"a lone Persian digit between slashes", rooz + u' ' + QStringLiteral("1405/") + u16({0x06F9}) + QStringLiteral("/26"),
         QStringLiteral("1405/9/26")},
        {"a time with a colon", rooz + u' ' + u16({0x06F9}) + QStringLiteral(":05"), QStringLiteral("9:05")},
        {"Arabic-Indic digits", rooz + u' ' + u16({0x0661, 0x0664, 0x0660, 0x0665, 0x2F, 0x0669}),
         QStringLiteral("1405/9")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString shown = UnicodeStatic::convert(c.in, false, true);
        EXPECT_EQ(shown, UnicodeStatic::arabicNumber(c.number) + u' ' + UnicodeStatic::convert(rooz));
        for (QChar ch : shown) EXPECT_FALSE((ch >= u'0' && ch <= u'9') || (ch >= QChar(0x0660) && ch <= QChar(0x0669)));
    }
    EXPECT_EQ(UnicodeStatic::arabicNumber(u16({0x0660, 0x0669, 0x06F5}) + QStringLiteral("7")),
              u16({0x06F0, 0x06F9, 0x06F5, 0x06F7}));
}

TEST_F(UnicodeStaticTest, IsArabicMeansAnyCharacterAbove1000) {
    EXPECT_FALSE(UnicodeStatic::isArabic(QStringLiteral("plain ASCII text")));
    EXPECT_FALSE(UnicodeStatic::isArabic(u16({0x03E8})));  // code 1000 itself
    EXPECT_TRUE(UnicodeStatic::isArabic(QStringLiteral("abc") + u16({0x0628})));
}

TEST_F(UnicodeStaticTest, CachedConvertNeverShowsOneTextForAnother) {
    // Equal length, equal first and last five characters, equal code-unit sums of both halves:
    // only the order of two letters in each half differs.
    const QString head = u16({0x0633, 0x0644, 0x0627, 0x0645, 0x20});
    const QString tail = u16({0x20, 0x06A9, 0x062A, 0x0627, 0x0628});
    const QString first = head + u16({0x0628, 0x062F, 0x0631, 0x0646}) + tail;
    const QString second = head + u16({0x062F, 0x0628, 0x0646, 0x0631}) + tail;
    ASSERT_NE(UnicodeStatic::convert(first), UnicodeStatic::convert(second));

    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(UnicodeStatic::convert(first, true), UnicodeStatic::convert(first));
        EXPECT_EQ(UnicodeStatic::convert(second, true), UnicodeStatic::convert(second));
    }
    // Persian digits are part of what is cached.
    const QString year = kSalam + QStringLiteral(" 1403");
    EXPECT_EQ(UnicodeStatic::convert(year, true), QStringLiteral("1403 ") + kSalamShaped);
    EXPECT_EQ(UnicodeStatic::convert(year, true, true), u16({0x06F1, 0x06F4, 0x06F0, 0x06F3, 0x20}) + kSalamShaped);
    EXPECT_EQ(UnicodeStatic::convert(year, true), QStringLiteral("1403 ") + kSalamShaped);
}

TEST_F(UnicodeStaticTest, ACachedTextIsAnsweredWithoutShapingUntilTheCacheIsEmptied) {
    // A slash between Latin and Persian goes with the Persian line, unless the slash is forced to
    // be left to right: then it stays in the Latin run.
    const QString text = QStringLiteral("a/") + u16({0x0633});
    const QString withTheLine = u16({0xFEB1}) + QStringLiteral("/a");
    const QString inTheRun = u16({0xFEB1}) + QStringLiteral("a/");
    EXPECT_EQ(UnicodeStatic::convert(text, true), withTheLine);

    // A shaper that reads the slash as left to right would now answer otherwise; the cache still
    // holds the earlier result, calls without the cache shape anew.
    Unicode::forceToEnglish = QStringLiteral("/");
    UnicodeStatic::uni = std::make_unique<Unicode>(true);
    EXPECT_EQ(UnicodeStatic::convert(text, true), withTheLine);
    EXPECT_EQ(UnicodeStatic::convert(text), inTheRun);

    UnicodeStatic::resetTemp();
    EXPECT_EQ(UnicodeStatic::convert(text, true), inTheRun);

    // Clearing the store by name empties it too, and the next call starts with a new shaper.
    Unicode::forceToEnglish = QString();
    UnicodeStatic::clearMyTemp();
    EXPECT_EQ(UnicodeStatic::convert(text, true), withTheLine);
    // Clearing another store leaves this one alone.
    Unicode::forceToEnglish = QStringLiteral("/");
    UnicodeStatic::uni = std::make_unique<Unicode>(true);
    UnicodeStatic::clearMyTemp(QStringLiteral("another"));
    EXPECT_EQ(UnicodeStatic::convert(text, true), withTheLine);

    // Another store starts empty, with a new shaper.
    UnicodeStatic::setID(QStringLiteral("otherTexts"));
    EXPECT_EQ(UnicodeStatic::tempID, QStringLiteral("otherTexts"));
    EXPECT_EQ(UnicodeStatic::convert(text, true), inTheRun);
}
