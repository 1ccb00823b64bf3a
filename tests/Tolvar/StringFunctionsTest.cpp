/*
 * Pins down the static text helpers of StringFunctions: script detection, plain and tolerant
 * search, link generation, tag removal, shortening, and repair of JSON quotes and Unicode escapes.
 * The tests share no state, so they can run in any order. Most of them are tables of inputs and
 * exact expected results, with the failing input printed or traced. Persian and Arabic text is
 * written as character codes through u16, which keeps look-alike letters apart.
 */
#include <gtest/gtest.h>

#include "Tolvar/Unicode.h"
#include "Tolvar/com/quorvapp/StringFunctions.h"
#include "TextTestHelpers.h"

TEST(StringFunctionsTest, IsPersianLooksAtTheFirstCharactersOnly) {
    QString text(300, QChar(u'a'));
    // Index 250 is the 251st character, so a count of 250 stops just before it and a count of 251
    // just includes it. The default count does not reach it either.
    text[250] = QChar(0x0628);
    EXPECT_FALSE(StringFunctions::isPersian(text));
    EXPECT_TRUE(StringFunctions::isPersian(text, 300));
    EXPECT_FALSE(StringFunctions::isPersian(text, 250));
    EXPECT_TRUE(StringFunctions::isPersian(text, 251));
    EXPECT_TRUE(StringFunctions::isPersian(text, -1));  // a negative count reads as very large
    EXPECT_FALSE(StringFunctions::isPersian(QString()));
    EXPECT_FALSE(StringFunctions::isPersian(QStringLiteral("")));
    // This is a Coptic letter, so the check accepts more than the Arabic block.
    EXPECT_TRUE(StringFunctions::isPersian(u16({0x03E9})));  // code 1001
}

TEST(StringFunctionsTest, IsArabicCountsDiacriticsInTheFirstFiftyCharacters) {
    // Twenty letters, ten of them followed by a vowel sign: vowelled Arabic.
    QString vowelled, bare;
    // Gives vowelled ten marks among thirty characters, a third of the text, while bare has the
    // same letters and no marks.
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
    // This is the thirteenth mark and would pass 12.5 if it counted, but it sits on the fiftieth
    // character, so the answer stays false.
    text[49] = QChar(0x0651);
    EXPECT_FALSE(StringFunctions::isArabic(text));
    // The zero-width non-joiner counts as a mark too, and at index 12 it brings the counted marks
    // to 13.
    text[12] = QChar(0x200C);
    EXPECT_TRUE(StringFunctions::isArabic(text));

    EXPECT_FALSE(StringFunctions::isArabic(QString()));
    EXPECT_FALSE(StringFunctions::isArabic(u16({0x064E})));  // a lone mark ends at the end
    // With a letter behind it the mark is no longer the last character, so it counts: one of two
    // is above a quarter.
    EXPECT_TRUE(StringFunctions::isArabic(u16({0x064E, 0x0628})));
}

TEST(StringFunctionsTest, TimeTextsFollowTimeToString) {
    EXPECT_EQ(StringFunctions::timeInString(3600), QStringLiteral("01:00:00"));
    EXPECT_EQ(StringFunctions::numToString(7), QStringLiteral("07"));
}

namespace {

using Hits = QList<QPoint>;

}  // namespace

TEST(StringFunctionsTest, PlainSearchFindsEveryHitOverlappingOrOnlyTheFirst) {
    // A hit is a QPoint whose x is the start and whose y is the end, one past the last character.
    // The search goes on one character after each start, which is why the hits overlap.
    EXPECT_EQ(StringFunctions::search(QStringLiteral("aaaa"), QStringLiteral("aa")),
              (Hits{{0, 2}, {1, 3}, {2, 4}}));
    EXPECT_EQ(StringFunctions::search(QStringLiteral("xaaa"), QStringLiteral("aa"), false), (Hits{{1, 3}}));
    EXPECT_EQ(StringFunctions::search(QStringLiteral("abc"), QStringLiteral("d")), Hits{});
    // Search is exact: letter variants and case differ.
    EXPECT_EQ(StringFunctions::search(u16({0x06A9}), u16({0x0643})), Hits{});
    EXPECT_EQ(StringFunctions::search(QStringLiteral("ABC"), QStringLiteral("b")), Hits{});

    // The last text is a single space and equals the query, yet it gives no hit: a text of one
    // space is treated like an empty one.
    for (const QString& blank : {QString(), QStringLiteral(""), QStringLiteral(" ")})
        EXPECT_EQ(StringFunctions::search(blank, QStringLiteral(" ")), Hits{});
    // An empty query gives one empty hit at the start instead of none, and both kinds of search
    // must agree on that.
    for (bool tolerant : {false, true}) {
        EXPECT_EQ(StringFunctions::search(QStringLiteral("abc"), QString(), true, tolerant), (Hits{{0, 0}}));
        EXPECT_EQ(StringFunctions::search(QStringLiteral("abc"), QString(), false, tolerant), (Hits{{0, 0}}));
    }
}

TEST(StringFunctionsTest, TolerantSearchTreatsLetterVariantsAsOneAndSkipsMarks) {
    const QString fatha = u16({0x064E}), tatweel = u16({0x0640}), zwnj = u16({0x200C});
    struct Case { const char* why; QString text, query; bool lettersToo; Hits hits; };
    // In the first case the hit starts at the keheh, index 1, takes in the fatha and ends after
    // the teh, at 4, so skipped marks lie inside the reported range. Matching is not symmetric for
    // digits: an ASCII 1 finds only itself, while the Persian one also finds the ASCII and
    // Arabic-Indic forms.
    const Case cases[] = {
        {"Arabic kaf finds keheh with a fatha before teh", QStringLiteral("x") + u16({0x06A9}) + fatha + u16({0x062A, 0x20}),
         u16({0x0643, 0x062A}), false, {{1, 4}}},
        {"tatweel and the non-joiner between letters", u16({0x0628}) + tatweel + zwnj + u16({0x062A}),
         u16({0x0628, 0x062A}), false, {{0, 4}}},
        {"an ASCII digit finds only itself", u16({0x31, 0x0661, 0x06F1}), QStringLiteral("1"), false, {{0, 1}}},
        {"a Persian digit finds all three", u16({0x31, 0x0661, 0x06F1}), u16({0x06F1}), false, {{0, 1}, {1, 2}, {2, 3}}},
        {"the yeh group", u16({0x064A, 0x06CC, 0x0649, 0x0626}), u16({0x06CC}), false, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}},
        {"alef variants", u16({0x0622, 0x0625}), u16({0x0627}), false, {{0, 1}, {1, 2}}},
        {"waw stands between letters only with lettersToo", u16({0x0628, 0x0648, 0x062A}), u16({0x0628, 0x062A}), false, {}},
        {"waw between letters with lettersToo", u16({0x0628, 0x0648, 0x062A}), u16({0x0628, 0x062A}), true, {{0, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(StringFunctions::search(c.text, c.query, true, true, c.lettersToo), c.hits);
    }
    // With the third argument false the search stops at the first alef variant, although the
    // second would match as well.
    EXPECT_EQ(StringFunctions::search(u16({0x0622, 0x0625}), u16({0x0627}), false, true), (Hits{{0, 1}}));
}

TEST(StringFunctionsTest, TolerantSearchReadsTheQueryAsText) {
    // The user types the query: characters that mean something in a pattern are only characters.
    const QString text = QStringLiteral("a(b)[c]\\*.x{2}^$|+?");
    struct Case { const char* query; Hits hits; };
    // The positions are those of the literal characters: the backslash is index 7 and the star
    // index 8, since the doubled backslash in the source is one character.
    const Case cases[] = {
        {"(", {{1, 2}}}, {"[c]", {{4, 7}}}, {"a)", {}}, {"*", {{8, 9}}}, {".", {{9, 10}}},
        {"\\", {{7, 8}}}, {"x{2}", {{10, 14}}}, {"^$|+", {{14, 18}}}, {"a.c", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringFunctions::search(text, QString::fromLatin1(c.query), true, true), c.hits) << c.query;
    // Read as a pattern, the dot would hit all three letters.
    EXPECT_EQ(StringFunctions::search(QStringLiteral("abc"), QStringLiteral("."), true, true), Hits{});
    // "?" belongs to the alef group and stands between letters, as the tables say.
    EXPECT_EQ(StringFunctions::search(u16({0x0622, 0x3F}), QStringLiteral("?"), true, true), (Hits{{0, 1}, {1, 2}}));
}

TEST(StringFunctionsTest, TolerantSearchFindsAHitAfterAStretchThatAlmostMatches) {
    // Tatweel is both a query letter here and a mark that may stand between letters: a pattern
    // matcher tries every way of sharing a long run of them out before it gives up on a start.
    const QString tatweel = u16({0x0640});
    const QString query = tatweel.repeated(20) + QStringLiteral("x");
    const QString text = tatweel.repeated(500) + QStringLiteral("y") + tatweel.repeated(20) + QStringLiteral("x");
    // No start among the first 500 tatweels can succeed, because y comes before any x. The hit
    // therefore begins after the y, at 501, and ends at 501 + 20 + 1 = 522.
    EXPECT_EQ(StringFunctions::search(text, query, true, true), (Hits{{501, 522}}));
    // The second copy is shifted by the text's length of 522, so its hit is 1023 to 1044. It also
    // shows that the search carries on properly after a hit.
    EXPECT_EQ(StringFunctions::search(text + text, query, true, true), (Hits{{501, 522}, {1023, 1044}}));
    // The marks between letters are taken greedily: the hit ends at the last letter that fits.
    EXPECT_EQ(StringFunctions::search(tatweel.repeated(5), tatweel.repeated(2), false, true), (Hits{{0, 5}}));
}

TEST(StringFunctionsTest, GenerateLinksMarksPhonesAddressesAndMail) {
    struct Case { const char* text; int color; const char* html; };
    const Case cases[] = {
        {"call 09123456789 now", -1, R"(call <a href="tel:09123456789">09123456789</a> now)"},
        {"call 12345678", 0xFF0000, R"(call <font color="#ff0000"><a href="tel:12345678">12345678</a></font>)"},
        {"on 1402-10-11", -1, R"(on <a href="tel:1402-10-11">1402-10-11</a>)"},
        {"code 1234567", -1, "code 1234567"},
        {"see www.example.com today", -1, R"(see <a href="http://www.example.com">www.example.com</a> today)"},
        {"see http://example.com", -1, R"(see <a href="http://example.com">http://example.com</a>)"},
        {"to ali.r@example.com", -1, R"(to <a href="mailto:ali.r@example.com">ali.r@example.com</a>)"},
        {"to ali@example.com", 255, R"(to <font color="#ff"><a href="mailto:ali@example.com">ali@example.com</a></font>)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringFunctions::generateLinks(QString::fromUtf8(c.text), c.color), QString::fromUtf8(c.html)) << c.text;
}

TEST(StringFunctionsTest, GenerateLinksWrapsEachAddressOnceAndWhole) {
    struct Case { const char* text; const char* html; };
    const Case cases[] = {
        {"see www.example.ir/docs/12345678/a.pdf now",
         R"(see <a href="http://www.example.ir/docs/12345678/a.pdf">www.example.ir/docs/12345678/a.pdf</a> now)"},
        {"http://example.ir/?id=0912345678&x=1",
         R"(<a href="http://example.ir/?id=0912345678&x=1">http://example.ir/?id=0912345678&x=1</a>)"},
        {"to ali12345678@example.ir", R"(to <a href="mailto:ali12345678@example.ir">ali12345678@example.ir</a>)"},
        {"www.example.ir/?to=ali@example.ir", R"(<a href="http://www.example.ir/?to=ali@example.ir">www.example.ir/?to=ali@example.ir</a>)"},
        {"a lone @ and a@ and @b are no mail", "a lone @ and a@ and @b are no mail"},
        {"mail a@b.ir.", R"(mail <a href="mailto:a@b.ir">a@b.ir</a>.)"},
        {"www.a.ir or www.a.ir", R"(<a href="http://www.a.ir">www.a.ir</a> or <a href="http://www.a.ir">www.a.ir</a>)"},
        {"<p>www.a.ir</p>", R"(<p><a href="http://www.a.ir">www.a.ir</a></p>)"},
        // Links the text already has are left as they are.
        {R"(<A HREF="http://www.a.ir">www.a.ir</A> 09123456789)",
         R"(<A HREF="http://www.a.ir">www.a.ir</A> <a href="tel:09123456789">09123456789</a>)"},
        {R"(<FONT COLOR="#12345678">text</FONT>)", R"(<FONT COLOR="#12345678">text</FONT>)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringFunctions::generateLinks(QString::fromUtf8(c.text)), QString::fromUtf8(c.html)) << c.text;
    // The path alone would pass for a phone number, so this checks that the colour, like the link,
    // is applied once around the whole address.
    EXPECT_EQ(StringFunctions::generateLinks(QStringLiteral("www.a.ir/12345678"), 0xFF),
              QStringLiteral(R"(<font color="#ff"><a href="http://www.a.ir/12345678">www.a.ir/12345678</a></font>)"));
}

TEST(StringFunctionsTest, RemoveHTMLDropsEveryTag) {
    EXPECT_EQ(StringFunctions::removeHTML(QStringLiteral("<P align=\"right\">a<br/>b</p><FONT>c</FONT>")),
              QStringLiteral("abc"));
    // A < without a closing > is not a tag and must survive.
    EXPECT_EQ(StringFunctions::removeHTML(QStringLiteral("1 < 2")), QStringLiteral("1 < 2"));
    EXPECT_EQ(StringFunctions::removeHTML(QString()), QStringLiteral(""));
    // Qt treats a null and an empty string as equal, so the comparison above cannot tell them
    // apart and the null check is needed.
    EXPECT_FALSE(StringFunctions::removeHTML(QString()).isNull());
}

TEST(StringFunctionsTest, ShortenCutsLongTitlesAtASpaceAndKeepsShortOnes) {
    struct Case { const char* text; uint32_t length; const char* joiner; const char* result; };
    // The cut starts three characters short of the limit, leaving room for the dots, and moves
    // forward to the next space if there is one. "ab cd" with limit 4 starts at 1 and moves to the
    // space at 2, giving "ab...", which is longer than the limit. "hello world" with limit 10
    // starts at 7, finds no further space and is cut there. A \r\n pair gives one joiner, and
    // three \n give two.
    const Case cases[] = {
        {"hello world", 10, "", "hello w..."},
        {"hello world", 8, "", "hello..."},
        {"hello world", 11, "", "hello world"},
        {"ab cd", 5, "", "ab cd"},  // it fits, so nothing is cut
        {"ab cd", 4, "", "ab..."},
        {"abcdefghijkl", 5, "", "ab..."},
        {"abcdef", 2, "", "..."},
        {"line one\r\nline two", 100, " / ", "line one / line two"},
        {"a\n\n\nb", 100, "|", "a||b"},
        {"a\nb", 100, "", "a\nb"},  // without a joiner line breaks stay
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringFunctions::shorten(QString::fromUtf8(c.text), c.length, QString::fromUtf8(c.joiner)),
                  QString::fromUtf8(c.result))
            << c.text << " / " << c.length;
    EXPECT_EQ(StringFunctions::shorten(QString()), QStringLiteral(""));

    // A page title: 120 characters come back as about 50, 30 whole.
    QString title;
    while (title.size() < 120) title += QStringLiteral("word ");
    // The cut starts at 47 and moves to the space at 49, so with the dots the result has 52
    // characters, inside the range checked below.
    const QString cut = StringFunctions::shorten(title.left(120), 50);
    EXPECT_TRUE(cut.endsWith(QStringLiteral("...")));
    EXPECT_GE(cut.size(), 50);
    EXPECT_LE(cut.size(), 55);
    EXPECT_EQ(StringFunctions::shorten(title.left(30), 50), title.left(30));
}

TEST(StringFunctionsTest, InnerQuotesOfJsonValuesAreEscaped) {
    struct Case { const char* in; const char* out; };
    // Quotes that delimit keys and values stay as they are, and those inside a value gain a
    // backslash, even when their number is odd as in q"q. Quotes that are already escaped must not
    // be escaped again, so correct JSON passes through unchanged.
    const Case cases[] = {
        {R"({"a":"say "hi" now"})", R"({"a":"say \"hi\" now"})"},
        {R"([{"a":"x","b":"y"},{"a":"z"}])", R"([{"a":"x","b":"y"},{"a":"z"}])"},
        {R"([{"a":"1 "2" 3","b":"x"},{"c":"q"q"}])", R"([{"a":"1 \"2\" 3","b":"x"},{"c":"q\"q"}])"},
        {R"({"a":"say \"hi\" now"})", R"({"a":"say \"hi\" now"})"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringFunctions::clearDoubleQuartmarksOnJSON(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(StringFunctionsTest, UnicodeEscapesBecomeTheirCharacters) {
    EXPECT_EQ(StringFunctions::utfToUnicode(QStringLiteral("u0633u0644")), u16({0x0633, 0x0644}));
    // The escape is the u with its four hex digits; a backslash in front is not part of it and
    // remains in the result.
    EXPECT_EQ(StringFunctions::utfToUnicode(QStringLiteral("\\u0633!")), u16({0x5C, 0x0633, 0x21}));
    EXPECT_EQ(StringFunctions::utfToUnicode(QStringLiteral("U06cc")), u16({0x06CC}));
    // A u without four hex digits after it is ordinary text, so words such as "menu" come through
    // whole.
    EXPECT_EQ(StringFunctions::utfToUnicode(QStringLiteral("menu u12 u12g4")), QStringLiteral("menu u12 u12g4"));
}

TEST(StringFunctionsTest, HtmlCorrectIsTheShapersCorrection) {
    const QString html = QStringLiteral("<div><a href=\"x\">t</a><strong>b</strong></div>");
    // The expected value comes from Unicode::htmlCorrect itself, so this test notices a difference
    // between the two functions but not a change made to both.
    EXPECT_EQ(StringFunctions::htmlCorrect(html, 0xFF0000, false, 14), Unicode::htmlCorrect(html, 0xFF0000, false, 14));
}
