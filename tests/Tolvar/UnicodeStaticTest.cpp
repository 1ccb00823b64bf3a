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
    EXPECT_EQ(UnicodeStatic::convert(kSalam + QStringLiteral(" 12"), false, true),
              u16({0x20, 0x06F1, 0x06F2}) + kSalamShaped);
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
    EXPECT_EQ(UnicodeStatic::convert(year, true), QStringLiteral(" 1403") + kSalamShaped);
    EXPECT_EQ(UnicodeStatic::convert(year, true, true), u16({0x20, 0x06F1, 0x06F4, 0x06F0, 0x06F3}) + kSalamShaped);
    EXPECT_EQ(UnicodeStatic::convert(year, true), QStringLiteral(" 1403") + kSalamShaped);
}

TEST_F(UnicodeStaticTest, ACachedTextIsAnsweredWithoutShapingUntilTheCacheIsEmptied) {
    EXPECT_EQ(UnicodeStatic::convert(QStringLiteral("a/b"), true), QStringLiteral("b/a"));

    // A shaper that reads the slash as left to right would now answer "a/b"; the cache still
    // holds the earlier result, calls without the cache shape anew.
    Unicode::estesna = QStringLiteral("-[]");
    UnicodeStatic::uni = std::make_unique<Unicode>(true);
    EXPECT_EQ(UnicodeStatic::convert(QStringLiteral("a/b"), true), QStringLiteral("b/a"));
    EXPECT_EQ(UnicodeStatic::convert(QStringLiteral("a/b")), QStringLiteral("a/b"));

    UnicodeStatic::resetTemp();
    EXPECT_EQ(UnicodeStatic::convert(QStringLiteral("a/b"), true), QStringLiteral("a/b"));

    // Clearing the store by name empties it too, and the next call starts with a new shaper.
    Unicode::estesna = QStringLiteral("-[]/");
    UnicodeStatic::clearMyTemp();
    EXPECT_EQ(UnicodeStatic::convert(QStringLiteral("a/b"), true), QStringLiteral("b/a"));
    // Clearing another store leaves this one alone.
    Unicode::estesna = QStringLiteral("-[]");
    UnicodeStatic::uni = std::make_unique<Unicode>(true);
    UnicodeStatic::clearMyTemp(QStringLiteral("another"));
    EXPECT_EQ(UnicodeStatic::convert(QStringLiteral("a/b"), true), QStringLiteral("b/a"));

    // Another store starts empty, with a new shaper.
    UnicodeStatic::setID(QStringLiteral("otherTexts"));
    EXPECT_EQ(UnicodeStatic::tempID, QStringLiteral("otherTexts"));
    EXPECT_EQ(UnicodeStatic::convert(QStringLiteral("a/b"), true), QStringLiteral("a/b"));
}
