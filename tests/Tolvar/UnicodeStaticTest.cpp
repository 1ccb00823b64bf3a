#include <gtest/gtest.h>

#include "Tolvar/UnicodeStatic.h"
#include "TextTestHelpers.h"

namespace {

class UnicodeStaticTest : public ::testing::Test {
protected:
    void TearDown() override {
        UnicodeStatic::deactiveConvertor = false;
        UnicodeStatic::detectArabicScript = false;
    }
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
