/*
 * Checks the shaper's work on marked-up text: correcting the markup, shaping the text between tags
 * into visual order, spreading or stretching a line, cutting it in two, and reading or writing
 * attributes. HTMLUnicode corrects its input first, so a change to htmlCorrect can show up in its
 * rows as well. Expected Persian results are spelled out as presentation forms, which keeps the
 * shaper from being checked against its own output. Tests that need a shaper make their own, so
 * nothing one instance remembers passes from test to test.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "Tolvar/Unicode.h"
#include "TextTestHelpers.h"
#include "runtime/lang/MathUtil.h"

namespace {

const QString kSalam = u16({0x0633, 0x0644, 0x0627, 0x0645});
// In visual order from the left: isolated meem, the final lam-alef ligature, initial seen. Four
// letters become three characters, and meem stands alone because alef does not join forward.
const QString kSalamShaped = u16({0xFEE1, 0xFEFC, 0xFEB3});
// ketab (book): kaf, teh, alef, beh.
const QString kKetab = u16({0x06A9, 0x062A, 0x0627, 0x0628});
// Again from the left: isolated beh, final alef, medial teh, initial kaf.
const QString kKetabShaped = u16({0xFE8F, 0xFE8E, 0xFE98, 0xFB90});

// One line of a field's rich-text XML around the given text run.
QString xmlLine(const QString& run) {
    // The parentheses mark the ends of the run. The spacing test looks for the closing one
    // followed by a tag to see what stands at the end of the line.
    return QStringLiteral("<richtext version=\"1\"><textformat>(") + run
           + QStringLiteral(")</textformat></richtext>");
}

}  // namespace

TEST(UnicodeHtmlTest, EntersCorrectionMakesSingleLineFeeds) {
    Unicode uni;
    struct Case { const char* in; const char* out; };
    // The rows agree with carriage returns becoming line feeds first and each pair of feeds then
    // becoming one. Two CR LF pairs are four feeds and give two; three feeds are one pair and one
    // left over, which also gives two.
    const Case cases[] = {
        {"a\r\nb", "a\nb"}, {"a\rb", "a\nb"}, {"a\n\nb", "a\nb"},
        {"a\n\n\nb", "a\n\nb"}, {"a\n\n\n\nb", "a\n\nb"}, {"a\r\n\r\nb", "a\n\nb"}, {"ab", "ab"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(uni.entersCorrection(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(UnicodeHtmlTest, HtmlCorrectRewritesServerHtmlForTheField) {
    struct Case { const char* why; const char* html; int color; bool keepParagraphs; double size; const char* out; };
    // The link colour is a plain number, 16711680 being 0xff0000, and -1 leaves links without a
    // FONT element. Named sizes are relative to the size passed in: from 20, x-small gives 15,
    // strong 25 and xx-large 30. When paragraphs are kept, opening tags pass through as written
    // and each closing tag becomes a line feed.
    const Case cases[] = {
        {"links in red", R"(<a href="x">t</a>)", 16711680, false, 20,
         R"(<FONT COLOR="#ff0000"><A href="x">t</A></FONT>)"},
        {"links in blue", R"(<a href="x">t</a>)", 255, false, 20, R"(<FONT COLOR="#ff"><A href="x">t</A></FONT>)"},
        {"links without a colour", R"(<a href="x">t</a>)", -1, false, 20, R"(<A href="x">t</A>)"},
        {"strong", "<strong>b</strong>", -1, false, 20, R"(<FONT SIZE="25">b</FONT>)"},
        {"named span sizes", R"(<span style="font-size:x-small">s</span><span style="font-size:xx-large">l</span>)",
         -1, false, 20, R"(<FONT SIZE="15">s</FONT><FONT SIZE="30">l</FONT>)"},
        {"small sizes stop at 1", R"(<span style="font-size:xx-small">s</span>)", -1, false, 8,
         R"(<FONT SIZE="1">s</FONT>)"},
        {"coloured span", R"(<span style="color:#1a2b3c;">c</span>)", -1, false, 20, R"(<FONT COLOR="#1a2b3c">c</FONT>)"},
        {"any other span", R"(<SPAN class="q">x</span>)", -1, false, 20, "<FONT>x</FONT>"},
        {"div and br", "<DIV>a<br/>b<BR></div>", -1, false, 20, "a\nb\n"},
        {"paragraphs dropped", R"(<p dir="rtl">a</p><P>b</P>)", -1, false, 20, "ab"},
        {"paragraphs kept", R"(<p dir="rtl">a</p><P>b</P>)", -1, true, 20, "<p dir=\"rtl\">a\n<P>b\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Unicode::htmlCorrect(QString::fromUtf8(c.html), c.color, c.keepParagraphs, c.size),
                  QString::fromUtf8(c.out))
            << c.why;
}

TEST(UnicodeHtmlTest, HtmlUnicodeShapesEachStretchAndTurnsElementsRound) {
    Unicode uni;
    const QString b = QStringLiteral("<b>"), eb = QStringLiteral("</b>");
    const QString i = QStringLiteral("<i>"), ei = QStringLiteral("</i>");
    struct Case { const char* why; QString html, out; };
    // Stretches and elements swap places, but each opening tag must still come before its closing
    // tag. In the row with the stray closing tag the whole input comes back unshaped, including
    // the word before the tag.
    const Case cases[] = {
        {"one element", b + kSalam + eb, b + kSalamShaped + eb},
        {"text either side of an element", kSalam + QStringLiteral(" ") + b + kKetab + eb,
         b + kKetabShaped + eb + QStringLiteral(" ") + kSalamShaped},
        // Logical A <b> B <i> C </i> D </b> E is drawn E <b> D <i> C </i> B </b> A.
        {"nested elements", kSalam + b + kKetab + i + kSalam + ei + kKetab + eb + kSalam,
         kSalamShaped + b + kKetabShaped + i + kSalamShaped + ei + kKetabShaped + eb + kSalamShaped},
        // beh, then beh inside an element: letters do not join across a tag.
        {"no joining across a tag", u16({0x0628}) + b + u16({0x0628}) + eb,
         b + u16({0xFE8F}) + eb + u16({0xFE8F})},
        {"the HTML is corrected first", QStringLiteral("<div>") + kSalam + QStringLiteral("</div>"), kSalamShaped},
        {"a closing tag that closes nothing gives up", kSalam + eb + kKetab, kSalam + eb + kKetab},
        {"no tags", kSalam, kSalamShaped},
        // Punctuation after an element closes the Persian inside it, whether Persian follows in
        // the same stretch or in another element.
        {"a full stop after an element", b + kSalam + eb + QStringLiteral(". ") + kKetab,
         kKetabShaped + QStringLiteral(" .") + b + kSalamShaped + eb},
        // (Text between two elements is folded into the second one.)
        {"a full stop between two elements", b + kSalam + eb + QStringLiteral(". ") + i + kKetab + ei,
         i + kKetabShaped + QStringLiteral(" .") + ei + b + kSalamShaped + eb},
        {"Latin punctuation between Latin elements stays",
         b + QStringLiteral("a") + eb + QStringLiteral(". ") + i + QStringLiteral("b") + ei,
         i + QStringLiteral("b. ") + ei + b + QStringLiteral("a") + eb},
    };
    for (const Case& c : cases) {
        // Names the row in any failure, since shaped strings are hard to tell apart in the output.
        SCOPED_TRACE(c.why);
        EXPECT_EQ(uni.HTMLUnicode(c.html), c.out);
    }
}

TEST(UnicodeHtmlTest, InsertSpaceInXMLSpreadsSpacesButNeverAfterTheLastWord) {
    Unicode uni;
    // Two spaces for two gaps: each gap grows by one.
    EXPECT_EQ(uni.insertSpaceInXML(xmlLine(QStringLiteral("one two three")), 2),
              xmlLine(QStringLiteral("one  two  three")));
    // Many spaces over three words: all of them are placed, none on the last word.
    const QString line = uni.insertSpaceInXML(xmlLine(QStringLiteral("a b c")), 7);
    // The wrapper has a space of its own in the richtext tag, so the spaces of the unspread line
    // are subtracted: 3 before, 10 after.
    EXPECT_EQ(line.count(u' ') - xmlLine(QStringLiteral("a b c")).count(u' '), 7);
    EXPECT_TRUE(line.contains(QStringLiteral(" c)<")));
    EXPECT_FALSE(line.contains(QStringLiteral("c )<")));

    // A single word has no gap to widen and the second text has no run at all, so both come back
    // as they were.
    for (const QString& unchanged : {xmlLine(QStringLiteral("word")), QStringLiteral("<p>no run</p>")})
        EXPECT_EQ(uni.insertSpaceInXML(unchanged, 3), unchanged);
    // A negative count neither adds nor removes spaces.
    EXPECT_EQ(uni.insertSpaceInXML(xmlLine(QStringLiteral("a b")), -4), xmlLine(QStringLiteral("a b")));
    EXPECT_EQ(uni.randGen(5, 0), 0u);
}

TEST(UnicodeHtmlTest, GetLastSplitFindsTheLastCutOutsideTags) {
    Unicode uni;
    struct Case { const char* text; int index; };
    // The answer is the index of the separator itself: the comma in the first row is at 5. The
    // space inside the tag is passed over in favour of the one at 1. An answer of 0 stands for no
    // cut, which is also what "ab c" gives, where a single character follows the space.
    const Case cases[] = {
        {"ab cd,ef", 5}, {"abcdef", 0}, {"ab c", 0}, {"a b<x y=1>zzz", 1}, {"a:b-c.d)eee", 7},
    };
    for (const Case& c : cases) EXPECT_EQ(uni.getLastSplit(QString::fromUtf8(c.text)), c.index) << c.text;
}

TEST(UnicodeHtmlTest, HtmlSplitMovesTheCutOffTags) {
    Unicode uni;
    struct Case { const char* why; const char* text; int index; const char* head; const char* tail; };
    // A cut inside a tag moves to an edge of it: back to the start for an opening tag or the last
    // tag, on to the end for the closing tag in the last row (12 becomes 15). In the FONT row the
    // opening tag takes 16 characters, so 18 falls after "ab"; the element is closed in the head
    // and opened again in the tail with its size.
    const Case cases[] = {
        {"plain text", "abcdef", 3, "abc", "def"},
        {"inside the last tag", "ab<b>cd</b>", 9, "ab<b>cd", "</b>"},
        {"inside a FONT element", R"(<FONT SIZE="25">abcd</FONT>)", 18,
         R"(<FONT SIZE="25">ab</FONT>)", R"(<FONT SIZE="25">cd</FONT>)"},
        {"inside an opening tag", R"(ab<FONT SIZE="1">cd</FONT>)", 5, "ab", R"(<FONT SIZE="1">cd</FONT>)"},
        {"inside a closing tag", "<FONT>ab</FONT>cd<b>x</b>", 12, "<FONT>ab</FONT>", "cd<b>x</b>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The list needs its own parentheses, because the macro would otherwise split its
        // arguments at the comma between the braces.
        EXPECT_EQ(uni.htmlSplit(QString::fromUtf8(c.text), c.index),
                  (QStringList{QString::fromUtf8(c.head), QString::fromUtf8(c.tail)}));
    }
}

TEST(UnicodeHtmlTest, AttributesAreReadAndWrittenWhateverTheirCase) {
    Unicode uni;
    const QString html = QStringLiteral(
        "<p align=\"right\"><FONT FACE=\"x\" SIZE=\"20\" COLOR=\"#ff0000\">t</FONT></p><P ALIGN=\"LEFT\">u</P>");
    // The first match wins, here the p and not the later P, and the value comes back in upper
    // case.
    EXPECT_EQ(uni.getPorp(html, Unicode::Porp::Align), QStringLiteral("RIGHT"));
    EXPECT_EQ(uni.getPorp(html, Unicode::Porp::Size), QStringLiteral("20"));
    EXPECT_EQ(uni.getPorp(html, Unicode::Porp::Color), QStringLiteral("#FF0000"));
    // Null, and not merely empty, tells that the attribute does not occur.
    EXPECT_TRUE(uni.getPorp(html, Unicode::Porp::Leading).isNull());

    // Unlike reading, writing changes both align attributes. The spelling of their names is kept
    // and the new value goes in as given.
    EXPECT_EQ(uni.setPorp(html, QStringLiteral("CENTER"), Unicode::Porp::Align),
              QStringLiteral("<p align=\"CENTER\"><FONT FACE=\"x\" SIZE=\"20\" COLOR=\"#ff0000\">t</FONT></p>"
                             "<P ALIGN=\"CENTER\">u</P>"));
    // An attribute that does not occur is not added.
    EXPECT_EQ(uni.setPorp(html, QStringLiteral("3"), Unicode::Porp::Leading), html);

    EXPECT_EQ(uni.TagName(QStringLiteral("</FONT>")), QStringLiteral("FONT"));
    EXPECT_EQ(uni.TagName(QStringLiteral("</FONT SIZE=\"2\">")), QStringLiteral("FONT"));
}

TEST(UnicodeHtmlTest, PutJUnicodeStretchesBetweenJoiningLetters) {
    Unicode uni;
    // The place is picked at random; a fixed seed makes the 50 draws the same in each run, so the
    // count of distinct results below cannot fail by chance.
    rt::Math::seed(7);
    const QString tatweel(QChar(0x0640));
    const QString word = u16({0x0628, 0x0633, 0x0645});  // three dual-joining letters
    QSet<QString> seen;
    for (int k = 0; k < 50; ++k) {
        const auto stretched = uni.putJUnicode(word, 0);
        // Stops the test before an empty optional is read.
        ASSERT_TRUE(stretched.has_value());
        // With the tatweels taken out the word must be as before, so stretching changes no letter.
        EXPECT_EQ(QString(*stretched).remove(tatweel), word);
        EXPECT_FALSE(stretched->startsWith(tatweel));
        EXPECT_FALSE(stretched->endsWith(tatweel));
        seen.insert(*stretched);
    }
    EXPECT_EQ(seen.size(), 2);  // both places between the letters are picked

    // From the seed on only; the seed wraps round the length.
    EXPECT_EQ(uni.putJUnicode(word, 1), word.left(2) + tatweel + word.mid(2));
    // The word has three letters and 4 mod 3 is 1, so this is the call above again.
    EXPECT_EQ(uni.putJUnicode(word, 4), word.left(2) + tatweel + word.mid(2));
    // From index 2 only the last letter is left, with nothing after it to join, so there is no
    // result.
    EXPECT_FALSE(uni.putJUnicode(word, 2).has_value());
    // Letters inside tags, Latin text and non-joining neighbours are no places.
    EXPECT_EQ(uni.putJUnicode(QStringLiteral("<b>") + u16({0x0628, 0x0628}) + QStringLiteral("</b>"), 0),
              QStringLiteral("<b>") + u16({0x0628, 0x0640, 0x0628}) + QStringLiteral("</b>"));
    EXPECT_FALSE(uni.putJUnicode(QStringLiteral("abc"), 0).has_value());
    EXPECT_FALSE(uni.putJUnicode(u16({0x0628, 0x20, 0x0628}), 0).has_value());
    // A tatweel already there is not a neighbour to stretch towards.
    EXPECT_FALSE(uni.putJUnicode(u16({0x0628, 0x0640}), 0).has_value());
    EXPECT_FALSE(uni.putJUnicode(QString(), 0).has_value());
}

// Text between tags is shaped as the characters its entities stand for, and they stay entities:
// turned round with the Persian around them, "&lt;" would become text the field cannot read.
TEST(UnicodeHtmlTest, EntitiesAreShapedAsTheirCharactersAndStayEntities) {
    Unicode uni;
    const QString b = QStringLiteral("<b>"), eb = QStringLiteral("</b>");
    const QString out = uni.HTMLUnicode(b + kSalam + QStringLiteral(" &lt; &amp; &gt; ") + kKetab + eb);
    // The two words change ends within the element while the tags stay outside them.
    EXPECT_TRUE(out.startsWith(b + kKetabShaped) && out.endsWith(kSalamShaped + eb)) << out.toStdString();
    for (const char* entity : {"&lt;", "&amp;", "&gt;"})
        EXPECT_TRUE(out.contains(QLatin1String(entity))) << entity << " in " << out.toStdString();
    // This is "&lt;" written backwards, as it would look if the entity were turned round character
    // by character.
    EXPECT_FALSE(out.contains(QLatin1String(";tl&"))) << out.toStdString();
    // A bare "&" or "<" stays text as before.
    EXPECT_EQ(uni.HTMLUnicode(QStringLiteral("a & b")), QStringLiteral("a &amp; b"));
}
