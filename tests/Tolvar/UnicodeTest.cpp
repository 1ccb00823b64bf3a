#include <gtest/gtest.h>

#include "Tolvar/Unicode.h"
#include "PersianForms.h"
#include "PersianLines.h"
#include "TextTestHelpers.h"

namespace {

// The class-wide settings are shared by every shaper; each test starts from the defaults and
// leaves them as it found them.
class UnicodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = {Unicode::estesna, Unicode::forceToEnglish, Unicode::adad, Unicode::floatingChars};
        savedSmart_ = Unicode::smartTextAlign;
    }
    void TearDown() override {
        Unicode::estesna = saved_[0];
        Unicode::forceToEnglish = saved_[1];
        Unicode::adad = saved_[2];
        Unicode::floatingChars = saved_[3];
        Unicode::smartTextAlign = savedSmart_;
    }

    // The six characters the application shell puts in place of the default exception list.
    static QString shellEstesna() { return u16({0x2D, 0x5B, 0x5D, 0xFFFD, 0xFFFD, 0x22}); }

    Unicode uni;

private:
    std::array<QString, 4> saved_;
    bool savedSmart_ = false;
};

const QString kSalam = u16({0x0633, 0x0644, 0x0627, 0x0645});
const QString kSalamShaped = u16({0xFEE1, 0xFEFC, 0xFEB3});

}  // namespace

TEST_F(UnicodeTest, EveryLetterTakesTheFormItsNeighboursAsk) {
    // The edges argument stands in for a joining neighbour: 1 before, 2 after, 3 on both sides.
    for (const LetterCase& c : kLetterCases) {
        SCOPED_TRACE(QString::number(c.key, 16).toStdString());
        const QString letter(QChar(c.key));
        EXPECT_EQ(uni.toUnicode(letter, 0), QString(QChar(c.isolated)));
        EXPECT_EQ(uni.toUnicode(letter, 1), QString(QChar(c.final)));
        if (c.dual) {
            EXPECT_EQ(uni.toUnicode(letter, 2), QString(QChar(c.initial)));
            EXPECT_EQ(uni.toUnicode(letter, 3), QString(QChar(c.medial)));
        } else {
            // A right-joining letter never joins what follows it.
            EXPECT_EQ(uni.toUnicode(letter, 2), QString(QChar(c.isolated)));
            EXPECT_EQ(uni.toUnicode(letter, 3), QString(QChar(c.final)));
        }
    }
}

TEST_F(UnicodeTest, WordsJoinAndReverse) {
    struct Case { const char* name; QString in, out; };
    const Case cases[] = {
        {"salam: initial, medial lam-alef final, isolated meem", kSalam, kSalamShaped},
        // Dal, alef and reh join nothing after them, so every letter of dard stands alone.
        {"non-joining letters", u16({0x062F, 0x0627, 0x0631, 0x062F}), u16({0xFEA9, 0xFEAD, 0xFE8D, 0xFEA9})},
        {"beh joins a following dal", u16({0x0628, 0x062F}), u16({0xFEAA, 0xFE91})},
        {"dal does not join a following beh", u16({0x062F, 0x0628}), u16({0xFE8F, 0xFEA9})},
        // Harakat keep their place and do not break the join; dammatan becomes the font's glyph.
        {"fatha between two behs", u16({0x0628, 0x064E, 0x0628}), u16({0xFE90, 0x064E, 0xFE91})},
        {"dammatan", u16({0x0628, 0x064C, 0x0628}), u16({0xFE90, 0xE824, 0xFE91})},
        {"tatweel joins both ways", u16({0x0628, 0x0640, 0x0628}), u16({0xFE90, 0x0640, 0xFE91})},
        {"teh marbuta after beh", u16({0x0628, 0x0629}), u16({0xFE94, 0xFE91})},
        {"yeh with hamza above alone is hamza", u16({0x0626}), u16({0x0621})},
        {"question mark stays", u16({0x0628, 0x061F}), u16({0x061F, 0xFE8F})},
        {"guillemets mirror", u16({0x00AB, 0x0628, 0x00BB}), u16({0x00AB, 0xFE8F, 0x00BB})},
        {"lone comma becomes the Arabic comma", QStringLiteral(","), u16({0x060C})},
        {"Arabic percent sign alone", u16({0x066A}), QStringLiteral("%")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(uni.toUnicode(c.in), c.out);
    }
}

TEST_F(UnicodeTest, LamAlefFusesIntoItsLigatures) {
    const char16_t beh = 0x0628, lam = 0x0644;
    struct Case { char16_t alef, isolatedLigature, finalLigature; };
    const Case cases[] = {
        {0x0627, 0xFEFB, 0xFEFC},  // alef
        {0x0623, 0xFEF7, 0xFEF8},  // alef with hamza above
        {0x0625, 0xFEF9, 0xFEFA},  // alef with hamza below
        {0x0622, 0xFEF5, 0xFEF6},  // alef with madda
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::number(c.alef, 16).toStdString());
        EXPECT_EQ(uni.toUnicode(u16({lam, c.alef})), u16({c.isolatedLigature}));
        EXPECT_EQ(uni.toUnicode(u16({beh, lam, c.alef})), u16({c.finalLigature, 0xFE91}));
    }
    // Alef followed by madda above is first made alef with madda, then fused.
    EXPECT_EQ(uni.toUnicode(u16({lam, 0x0627, 0x0653})), u16({0xFEF5}));
}

TEST_F(UnicodeTest, LeftToRightRunsMoveAsBlocks) {
    struct Case { const char* name; QString in, out; };
    const Case cases[] = {
        {"Latin alone is unchanged", QStringLiteral("abc def"), QStringLiteral("abc def")},
        // The space between a Latin and a Persian word stays between them, whichever comes first.
        {"Latin before Persian", QStringLiteral("abc ") + kSalam, kSalamShaped + QStringLiteral(" abc")},
        {"Persian before Latin", kSalam + QStringLiteral(" abc"), QStringLiteral("abc ") + kSalamShaped},
        // sal 2024 ast: the digits and the spaces around them stay one block in their own order.
        {"ASCII digits inside Persian",
         u16({0x0633, 0x0627, 0x0644}) + QStringLiteral(" 2024 ") + u16({0x0627, 0x0633, 0x062A}),
         u16({0xFE96, 0xFEB3, 0xFE8D}) + QStringLiteral(" 2024 ") + u16({0xFEDD, 0xFE8E, 0xFEB3})},
        {"parentheses around a word are mirrored with it",
         QStringLiteral("(") + kSalam + QStringLiteral(")"),
         QStringLiteral("(") + kSalamShaped + QStringLiteral(")")},
        // Persian digits keep their glyphs, alone or in a run; Arabic-Indic ones are written as
        // Persian digits.
        {"a lone Persian digit stays", u16({0x06F5}), u16({0x06F5})},
        {"a run of Persian digits stays", u16({0x06F1, 0x06F2}), u16({0x06F1, 0x06F2})},
        {"a lone Arabic-Indic digit becomes Persian", u16({0x0663}), u16({0x06F3})},
        {"Arabic-Indic digits become Persian", u16({0x0661, 0x0669}), u16({0x06F1, 0x06F9})},
        {"no-break spaces disappear", u16({0x61, 0xA0, 0x62}), QStringLiteral("ab")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(uni.toUnicode(c.in), c.out);
    }
}

TEST_F(UnicodeTest, ZeroWidthControlsTakeNoRoomAndDoTheirWork) {
    const char16_t noon = 0x0646, alef = 0x0627, meem = 0x0645, heh = 0x0647, beh = 0x0628;
    struct Case { const char* name; QString in, out; };
    const Case cases[] = {
        // name-ha, "letters": heh before the non-joiner ends its word (final), the heh after it
        // starts the next (initial); nothing stands between them.
        {"a non-joiner parts the letters either side",
         u16({noon, alef, meem, heh, 0x200C, heh, alef}),
         u16({0xFE8E, 0xFEEB, 0xFEEA, 0xFEE3, 0xFE8E, 0xFEE7})},
        {"a non-joiner after a letter that joins nothing forward", u16({alef, 0x200C, beh}),
         u16({0xFE8F, 0xFE8D})},
        // A joiner after a lone heh draws it as if a letter followed.
        {"a joiner joins a letter to nothing", u16({heh, 0x200D}), u16({0xFEEB})},
        {"a joiner between two letters", u16({beh, 0x200D, beh}), u16({0xFE90, 0xFE91})},
        {"the direction marks and other controls vanish",
         u16({0x200F, beh, 0x200E, 0x200B, beh, 0xFEFF, 0x2066, 0x2069, 0x061C}), u16({0xFE90, 0xFE91})},
        {"a non-joiner inside Latin keeps the run whole", u16({u'a', 0x200C, u'b'}), QStringLiteral("ab")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(uni.toUnicode(c.in), c.out);
    }
}

TEST_F(UnicodeTest, PunctuationAfterPersianStaysWithIt) {
    const QString jomle = u16({0x062C, 0x0645, 0x0644, 0x0647});  // "sentence"
    const QString shaped = uni.toUnicode(jomle);
    struct Case { const char* name; QString in, out; };
    const Case cases[] = {
        // Two sentences: the first one's full stop stays at the left end of its last word, and
        // the space after it separates it from the second sentence.
        {"a full stop between two sentences", jomle + QStringLiteral(". ") + jomle,
         shaped + QStringLiteral(" .") + shaped},
        {"an exclamation and a colon", jomle + QStringLiteral("! ") + jomle + QStringLiteral(": ") + jomle,
         shaped + QStringLiteral(" :") + shaped + QStringLiteral(" !") + shaped},
        {"a full stop after a number in Persian text", jomle + QStringLiteral(" 1403. ") + jomle,
         shaped + QStringLiteral(" .1403 ") + shaped},
        {"a numbered item", QStringLiteral("1. ") + jomle, shaped + QStringLiteral(" .1")},
        {"punctuation that opens a stretch of Persian", QStringLiteral(". ") + jomle, shaped + QStringLiteral(" .")},
        {"a colon before Latin", jomle + QStringLiteral(": PDF"), QStringLiteral("PDF :") + shaped},
        {"the right-to-left mark carries a full stop after Latin",
         jomle + QStringLiteral(" PDF") + u16({0x200F}) + QStringLiteral("."), QStringLiteral(".PDF ") + shaped},
        // Without Persian nothing moves; punctuation between Latin and Persian reads as typed in
        // the right-to-left line.
        {"Latin alone", QStringLiteral("Hi. 1. x; y!"), QStringLiteral("Hi. 1. x; y!")},
        {"a full stop after Latin", QStringLiteral("PDF. ") + jomle, shaped + QStringLiteral(" .PDF")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(uni.toUnicode(c.in), c.out);
    }
}

TEST_F(UnicodeTest, NumbersKeepTheirOrderAcrossTheirSeparators) {
    const QString tarikh = u16({0x062A, 0x0627, 0x0631, 0x06CC, 0x062E});  // "date"
    const QString shaped = uni.toUnicode(tarikh);
    const QString digits = u16({0x06F2, 0x06F5});
    struct Case { const char* name; QString in, out; };
    const Case cases[] = {
        // With the default exception list the slash and the colon are right to left.
        {"a date", tarikh + QStringLiteral(" 1403/05/20"), QStringLiteral("1403/05/20 ") + shaped},
        {"a time", tarikh + QStringLiteral(" 10:30"), QStringLiteral("10:30 ") + shaped},
        {"thousands", tarikh + u' ' + digits + QStringLiteral(",000"), digits + QStringLiteral(",000 ") + shaped},
        {"a number with a dash", tarikh + QStringLiteral(" 1402-117"), QStringLiteral("1402-117 ") + shaped},
        {"a Persian date", tarikh + u' ' + digits + u'/' + digits, digits + u'/' + digits + u' ' + shaped},
        // A separator between a digit and a letter is no part of a number.
        {"a slash after a number", tarikh + QStringLiteral("/1"), QStringLiteral("1/") + shaped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(uni.toUnicode(c.in), c.out);
    }
}

TEST_F(UnicodeTest, NullAndEmptyGiveEmpty) {
    EXPECT_EQ(uni.toUnicode(QString()), QStringLiteral(""));
    EXPECT_FALSE(uni.toUnicode(QString()).isNull());
    EXPECT_EQ(uni.toUnicode(QStringLiteral("")), QStringLiteral(""));
}

TEST_F(UnicodeTest, WithoutDigitMappingDigitsKeepTheirGlyphs) {
    Unicode plain(false);
    EXPECT_EQ(plain.toUnicode(u16({0x06F5})), u16({0x06F5}));
    EXPECT_EQ(plain.toUnicode(u16({0x0665})), u16({0x0665}));
    EXPECT_EQ(plain.toUnicode(QStringLiteral(",")), u16({0x060C}));  // the comma is always mapped
}

TEST_F(UnicodeTest, ExceptionCharactersTakeTheDirectionOfTheTextAroundThem) {
    // The exception list makes low punctuation right to left beside Persian; inside Latin or
    // between numbers it stays where it was typed, with either list.
    for (const QString& list : {Unicode::estesna, shellEstesna()}) {
        Unicode::estesna = list;
        Unicode shaper;
        for (const char* latin : {"a/b", "a:b", "a-b", "Test-XJ", "f(x)", "[a]", "a, b"})
            EXPECT_EQ(shaper.toUnicode(QString::fromLatin1(latin)), QString::fromLatin1(latin)) << latin;
        // Brackets around Persian are mirrored with it.
        EXPECT_EQ(shaper.toUnicode(QStringLiteral("[") + kSalam + QStringLiteral("]")),
                  QStringLiteral("[") + kSalamShaped + QStringLiteral("]"));
    }

    // A shaper remembers how it classified a character: a later change of the lists does not
    // reclassify it. A slash forced left to right stays in the Latin run before Persian.
    Unicode plain;
    EXPECT_EQ(plain.toUnicode(QStringLiteral("a/") + kSalam), kSalamShaped + QStringLiteral("/a"));
    Unicode::forceToEnglish = QStringLiteral("/");
    Unicode forced;
    EXPECT_EQ(forced.toUnicode(QStringLiteral("a/") + kSalam), kSalamShaped + QStringLiteral("a/"));
    EXPECT_EQ(plain.toUnicode(QStringLiteral("a/") + kSalam), kSalamShaped + QStringLiteral("/a"));
}

TEST_F(UnicodeTest, MixedLinesReadAsTyped) {
    // Each Persian word shaped alone: the expected lines are put together from them in visual
    // order, right to left.
    auto w = [this](const char16_t* word) { return uni.toUnicode(QString::fromUtf16(word)); };
    Unicode::estesna = shellEstesna();  // as the application runs
    Unicode shaper;
    struct Case { const char* name; QString in, out; };
    const Case cases[] = {
        {"a Latin word inside a Persian line has one space on each side",
         QString::fromUtf16(u"فایل PDF پیوست شد"), w(u"شد") + u' ' + w(u"پیوست") + QStringLiteral(" PDF ") + w(u"فایل")},
        {"a hyphenated Latin name keeps its order", QString::fromUtf16(u"کد Test-XJ ثبت شد"),
         w(u"شد") + u' ' + w(u"ثبت") + QStringLiteral(" Test-XJ ") + w(u"کد")},
        {"two Latin words stay one run", QString::fromUtf16(u"سامانه Core i7 نصب شد"),
         w(u"شد") + u' ' + w(u"نصب") + QStringLiteral(" Core i7 ") + w(u"سامانه")},
        {"a number keeps its order and its spaces", QString::fromUtf16(u"تعداد 120 نسخه"),
         w(u"نسخه") + QStringLiteral(" 120 ") + w(u"تعداد")},
        {"a Latin word at the start of a Persian line", QString::fromUtf16(u"PDF پیوست شد"),
         w(u"شد") + u' ' + w(u"پیوست") + QStringLiteral(" PDF")},
        {"a Latin word at the end, before the full stop", QString::fromUtf16(u"نسخه PDF."),
         QStringLiteral(".PDF ") + w(u"نسخه")},
        {"a Latin word in parentheses", QString::fromUtf16(u"فایل (PDF) است"),
         w(u"است") + QStringLiteral(" (PDF) ") + w(u"فایل")},
        {"a dash between Persian and Latin", QString::fromUtf16(u"سمت-Admin"), QStringLiteral("Admin-") + w(u"سمت")},
        {"Latin alone is left as typed", QStringLiteral("Test-XJ (v2), final"), QStringLiteral("Test-XJ (v2), final")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shaper.toUnicode(c.in), c.out);
    }
}

TEST_F(UnicodeTest, ForcedLeftToRightParenthesesKeepTheirGlyphInsideLatin) {
    Unicode::forceToEnglish = QStringLiteral("()");
    Unicode forced;
    EXPECT_EQ(forced.toUnicode(QStringLiteral("f(x)")), QStringLiteral("f(x)"));
    EXPECT_EQ(forced.toUnicode(QStringLiteral("(abc)")), QStringLiteral("(abc)"));
    // One that opens right-to-left text is mirrored although it is left to right (alone in its
    // run, it is then written as the forms table says); the space goes with the Persian line.
    EXPECT_EQ(forced.toUnicode(QStringLiteral("( ") + u16({0x0633})), u16({0xFEB1}) + QStringLiteral(" ("));
    EXPECT_EQ(forced.toUnicode(QStringLiteral("(") + u16({0x0633})), u16({0xFEB1}) + QStringLiteral("("));
}

TEST_F(UnicodeTest, SmartAlignmentReadsMixedLinesAsThePlainShaperDoes) {
    // Floating characters take the direction of what follows them; beside Persian that is the
    // direction the line gives them anyway, so mixed lines come out the same.
    QStringList lines = persianLines();
    lines << kSalam + QStringLiteral("- a") << kSalam + QStringLiteral(" .") << QStringLiteral("a-b")
          << QStringLiteral("Test-XJ ") + kSalam << kSalam + QStringLiteral(" 12/5 = x+1");
    Unicode smart;
    for (const QString& line : lines) {
        const QString plain = uni.toUnicode(line);
        Unicode::smartTextAlign = true;
        EXPECT_EQ(smart.toUnicode(line), plain) << line.toStdString();
        Unicode::smartTextAlign = false;
    }
}

TEST_F(UnicodeTest, LongTextsShapeInOnePass) {
    // Long enough that a shaper which rebuilt its output per character would not finish.
    const int words = 100000;
    QString text, expected;
    for (int i = 0; i < words; ++i) {
        text += kSalam + u' ';
        expected += u' ' + kSalamShaped;
    }
    EXPECT_EQ(uni.toUnicode(text), expected);

    // A long run of harakat between two letters: the letters still join across it.
    const QString harakat(200000, QChar(0x064E));
    EXPECT_EQ(uni.toUnicode(QChar(0x0628) + harakat + QChar(0x0628)),
              QChar(0xFE90) + harakat + QChar(0xFE91));

    // A long run of floating characters with smart alignment on.
    Unicode::smartTextAlign = true;
    Unicode smart;
    const QString spaces(200000, QChar(u' '));
    EXPECT_EQ(smart.toUnicode(QStringLiteral("a") + spaces + QStringLiteral("b")),
              QStringLiteral("a") + spaces + QStringLiteral("b"));
}

TEST_F(UnicodeTest, CharacterNormalisations) {
    // The non-joiner and the right-to-left mark are kept for shaping to use.
    EXPECT_EQ(uni.farsiCorrection(u16({0x0627, 0x0653, 0x06CC, 0x200C, 0x200F, 0x00AC})),
              u16({0x0622, 0x064A, 0x200C, 0x200F, 0x20}));
    EXPECT_EQ(uni.numCorrection(u16({0x06F0, 0x06F9, 0x0660, 0x0669, 0x61})), QStringLiteral("0909a"));
    EXPECT_EQ(uni.NumberChange(QStringLiteral("a2024")), u16({0x61, 0x06F2, 0x06F0, 0x06F2, 0x06F4}));
    EXPECT_EQ(uni.NumberChange(QStringLiteral("19"), QStringLiteral("0")), u16({0x06F1, 0x06F9}));
    EXPECT_EQ(uni.NumberChange(u16({0x0661, 0x0669, 0x06F5})), u16({0x06F1, 0x06F9, 0x06F5}));
}

TEST_F(UnicodeTest, GetCharsReportsPositionsAfterTheFirst) {
    EXPECT_EQ(uni.getChars(QStringLiteral(" a b c")), (QList<int>{2, 4}));
    EXPECT_EQ(uni.getChars(QStringLiteral("a,b,,c"), QStringLiteral(",")), (QList<int>{1, 3, 4}));
    EXPECT_EQ(uni.getChars(QStringLiteral("abc")), QList<int>{});
    EXPECT_EQ(uni.getChars(QString(500, QChar(u' '))).size(), 101);
}
