#include <gtest/gtest.h>

#include "Tolvar/com/quorvapp/StringFunctions.h"
#include "TextTestHelpers.h"

TEST(StringFunctionsTest, IsPersianLooksAtTheFirstCharactersOnly) {
    QString text(300, QChar(u'a'));
    text[250] = QChar(0x0628);
    EXPECT_FALSE(StringFunctions::isPersian(text));
    EXPECT_TRUE(StringFunctions::isPersian(text, 300));
    EXPECT_FALSE(StringFunctions::isPersian(text, 250));
    EXPECT_TRUE(StringFunctions::isPersian(text, 251));
    EXPECT_TRUE(StringFunctions::isPersian(text, -1));  // a negative count reads as very large
    EXPECT_FALSE(StringFunctions::isPersian(QString()));
    EXPECT_FALSE(StringFunctions::isPersian(QStringLiteral("")));
    EXPECT_TRUE(StringFunctions::isPersian(u16({0x03E9})));  // code 1001
}

TEST(StringFunctionsTest, IsArabicCountsDiacriticsInTheFirstFiftyCharacters) {
    // Twenty letters, ten of them followed by a vowel sign: vowelled Arabic.
    QString vowelled, bare;
    for (int i = 0; i < 20; ++i) {
        vowelled += QChar(0x0628);
        bare += QChar(0x0628);
        if (i % 2 == 0) vowelled += QChar(0x064E);
    }
    EXPECT_TRUE(StringFunctions::isArabic(vowelled));
    EXPECT_FALSE(StringFunctions::isArabic(bare));

    // Of fifty characters, more than 12.5 must be marks; the fiftieth character never counts.
    QString text(60, QChar(0x0628));
    for (int i = 0; i < 12; ++i) text[i] = QChar(0x0651);
    text[49] = QChar(0x0651);
    EXPECT_FALSE(StringFunctions::isArabic(text));
    text[12] = QChar(0x200C);
    EXPECT_TRUE(StringFunctions::isArabic(text));

    EXPECT_FALSE(StringFunctions::isArabic(QString()));
    EXPECT_FALSE(StringFunctions::isArabic(u16({0x064E})));  // a lone mark ends at the end
    EXPECT_TRUE(StringFunctions::isArabic(u16({0x064E, 0x0628})));
}

TEST(StringFunctionsTest, TimeTextsFollowTimeToString) {
    EXPECT_EQ(StringFunctions::timeInString(3600), QStringLiteral("01:00:00"));
    EXPECT_EQ(StringFunctions::numToString(7), QStringLiteral("07"));
}
