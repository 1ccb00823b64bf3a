// Formats of a text field: the default format, ranges of formats, the HTML the system writes
// and reads back, and the rich-text XML that the Persian layout cuts lines from.
#include "TextTestSupport.h"
#include "runtime/core/Error.h"
#include "runtime/text/TextConstants.h"

using namespace texttest;
using rt::make;
using rt::Ref;
using rt::TextField;
using rt::TextFormat;

namespace {

// A field whose default font, size and colour are known, which the expected values in these tests
// rely on. The format is set before any text so that text set later takes it.
Ref<TextField> plain(double size = 20) {
    auto f = make<TextField>();
    f->setDefaultTextFormat(make<TextFormat>(u"B Yekan Regular"_qs, size, 0x333333).get());
    return f;
}

// One character's format as "font/size/#color/bold italic underline/url/align/leading", for
// comparing fields character by character.
QString look(const TextField& f, int i) {
    // The end of a range is not included, so this covers one character. A single character can't
    // mix values, so no property reads null for that reason.
    const Ref<TextFormat> t = f.getTextFormat(i, i + 1);
    const QString flags = QString(t->bold.toBoolean() ? u'b' : u'-') + (t->italic.toBoolean() ? u'i' : u'-') +
                          (t->underline.toBoolean() ? u'u' : u'-');
    // The colour is written as six lower-case hex digits padded with zeros, so COLOR="#FF0000" in
    // the markup is expected as "#ff0000".
    return t->font.toString() + u'/' + t->size.toString() + u'/' +
           QStringLiteral("#%1").arg(t->color.toUint(), 6, 16, QLatin1Char('0')) + u'/' + flags + u'/' +
           t->url.toString() + u'/' + t->align.toString() + u'/' + t->leading.toString();
}

// Compares two fields by text first, then character by character. The ASSERT leaves this helper,
// not the calling test, when the texts differ, so the loop never compares fields of different
// lengths.
void expectSameLooks(const TextField& a, const TextField& b) {
    ASSERT_EQ(a.text(), b.text());
    for (int i = 0; i < a.length(); ++i) EXPECT_EQ(look(a, i), look(b, i)) << "character " << i;
}

}  // namespace

// Each case reads its markup into a new field, so no format carries over from one case to the
// next. The whole text is compared, but the look of just one character.
TEST(TextFieldFormat, HtmlReadsTheSubsetTheSystemWrites) {
    struct Case {
        const char* name;
        QString html;
        QString text;
        int at;            // a character whose look is checked
        QString expected;  // its look, see look()
    };
    // The look of a character that no markup has changed, for the cases where the tags or entities
    // must leave the format alone.
    const QString base = u"B Yekan Regular/20/#333333/---//left/0"_qs;
    // Relative sizes count from the size in force: "+5" on 20 gives 25. In the nested fonts,
    // character 2 is "c": closing the inner FONT brings the size back to 20 while the outer colour
    // still holds. An empty paragraph gives an empty line of its own, hence the two breaks in
    // "a\r\rb".
    const Case cases[] = {
        {"paragraph and font", u"<P ALIGN=\"RIGHT\"><FONT FACE=\"B Yekan Bold Bold\" SIZE=\"25\" COLOR=\"#FF0000\">abc</FONT></P>"_qs,
         u"abc"_qs, 1, u"B Yekan Bold Bold/25/#ff0000/---//right/0"_qs},
        {"tags in lower case", u"<b>x</b><i>y</i><u>z</u>"_qs, u"xyz"_qs, 2, u"B Yekan Regular/20/#333333/--u//left/0"_qs},
        {"bold", u"<b>x</b><i>y</i>"_qs, u"xy"_qs, 0, u"B Yekan Regular/20/#333333/b--//left/0"_qs},
        {"line breaks", u"a<BR>b<br/>c\nd\r\ne"_qs, u"a\rb\rc\rd\re"_qs, 4, base},
        {"paragraphs", u"<P>a</P><p></p><P>b</P>"_qs, u"a\r\rb"_qs, 0, base},
        {"text before a paragraph", u"a<P ALIGN='center'>b</P>"_qs, u"a\rb"_qs, 2, u"B Yekan Regular/20/#333333/---//center/0"_qs},
        {"entities", u"&amp;&lt;&gt;&quot;&#1587;&#x633;&nbsp;&bogus;"_qs, u"&<>\"\u0633\u0633\u00A0&bogus;"_qs, 0, base},
        {"link", u"<A HREF=\"tel:0912\" TARGET=\"_blank\">call</A>"_qs, u"call"_qs, 0, u"B Yekan Regular/20/#333333/---/tel:0912/left/0"_qs},
        {"leading", u"<TEXTFORMAT LEADING=\"4\"><P>x</P></TEXTFORMAT>"_qs, u"x"_qs, 0, u"B Yekan Regular/20/#333333/---//left/4"_qs},
        {"relative size", u"<FONT SIZE=\"+5\">big</FONT><FONT SIZE=\"-30\">tiny</FONT>"_qs, u"bigtiny"_qs, 0,
         u"B Yekan Regular/25/#333333/---//left/0"_qs},
        {"nested fonts close in order", u"<FONT COLOR=\"#00ff00\">a<FONT SIZE=\"30\">b</FONT>c</FONT>d"_qs, u"abcd"_qs, 2,
         u"B Yekan Regular/20/#00ff00/---//left/0"_qs},
        {"unknown tags give no text", u"<SPAN CLASS=\"x\">a</SPAN><IMG SRC=\"y.png\">b<!-- note -->"_qs, u"ab"_qs, 1, base},
        {"a lone angle bracket is text", u"a < b"_qs, u"a < b"_qs, 2, base},
        {"unquoted attribute", u"<FONT COLOR=#0000ff>q</FONT>"_qs, u"q"_qs, 0, u"B Yekan Regular/20/#0000ff/---//left/0"_qs},
    };
    for (const Case& c : cases) {
        auto f = plain();
        f->setHtmlText(c.html);
        EXPECT_EQ(f->text(), c.text) << c.name;
        // If the markup gave too short a text, the index could lie past its end, where
        // getTextFormat() throws. The text check above has then already failed the case.
        if (c.at < f->length()) EXPECT_EQ(look(*f, c.at).toStdString(), c.expected.toStdString()) << c.name;
    }
}

TEST(TextFieldFormat, HtmlTextIsTheFieldsOwnUpperCaseMarkupOneParagraphPerLine) {
    auto f = plain();
    auto right = make<TextFormat>();
    right->align = rt::TextFormatAlign::RIGHT;
    // Only the alignment is set in this format, so the font, size and colour from plain() stay the
    // default.
    f->setDefaultTextFormat(right.get());
    f->setText(u"a<b\rc"_qs);
    auto bold = make<TextFormat>();
    bold->bold = true;
    // One index without an end means one character, here the "b" after the angle bracket.
    f->setTextFormat(bold.get(), 2);
    // The break is not written as a character but ends one P and starts the next. The bold letter
    // gets a FONT of its own, with B inside it, and the bracket is written as an entity.
    EXPECT_EQ(f->htmlText(),
              u"<P ALIGN=\"RIGHT\"><FONT FACE=\"B Yekan Regular\" SIZE=\"20\" COLOR=\"#333333\">a&lt;</FONT>"
              "<FONT FACE=\"B Yekan Regular\" SIZE=\"20\" COLOR=\"#333333\"><B>b</B></FONT></P>"
              "<P ALIGN=\"RIGHT\"><FONT FACE=\"B Yekan Regular\" SIZE=\"20\" COLOR=\"#333333\">c</FONT></P>"_qs);

    // A probe text stands alone inside the wrapper, so the wrapper can be reused around other text.
    f->setText(u"Tavrinok"_qs);
    const QStringList parts = f->htmlText().split(u"Tavrinok"_qs);
    // Two parts mean that the probe occurs once and unbroken, with everything before and after it
    // being the wrapper.
    ASSERT_EQ(parts.size(), 2);
    EXPECT_TRUE(parts[0].contains(u"ALIGN=\"RIGHT\""_qs));

    auto leading = make<TextFormat>();
    leading->leading = 3;
    f->setTextFormat(leading.get());
    EXPECT_TRUE(f->htmlText().startsWith(u"<TEXTFORMAT LEADING=\"3\"><P ALIGN=\"RIGHT\">"_qs)) << f->htmlText().toStdString();

    // An empty text still writes one paragraph in the default format. The leading is gone because
    // it was set on the old characters and not on the default.
    f->setText(u""_qs);
    EXPECT_EQ(f->htmlText(), u"<P ALIGN=\"RIGHT\"><FONT FACE=\"B Yekan Regular\" SIZE=\"20\" COLOR=\"#333333\"></FONT></P>"_qs);
}

TEST(TextFieldFormat, HtmlWrittenByAFieldReadsBackToTheSameTextAndLooks) {
    auto a = plain();
    a->setHtmlText(u"<P ALIGN=\"CENTER\"><FONT SIZE=\"24\" COLOR=\"#102030\">one <B>two</B> <A HREF=\"http://x/?a=1&amp;b=2\">"
                   "three</A></FONT></P><TEXTFORMAT LEADING=\"5\" INDENT=\"8\"><P ALIGN=\"RIGHT\"><I>four</I> &amp; "
                   "<U>five</U></P></TEXTFORMAT><P></P>"_qs);
    auto b = plain();
    b->setHtmlText(a->htmlText());
    expectSameLooks(*a, *b);
    // look() leaves out some properties, the indent among them, so the markup is compared as well;
    // it covers whatever htmlText() writes.
    EXPECT_EQ(b->htmlText(), a->htmlText());
    // The empty paragraph at the end counts as a line, after the two with text.
    EXPECT_EQ(b->numLines(), 3);
}

TEST(TextFieldFormat, RangesOfFormatsMixedPropertiesReadNull) {
    auto f = plain();
    f->setText(u"abcdef"_qs);
    auto red = make<TextFormat>();
    red->color = 0xFF0000;
    red->bold = true;
    // Covers "b" and "c", since index 3 is not included.
    f->setTextFormat(red.get(), 1, 3);
    // The null font is left unset and so doesn't touch the font of the character. This is why the
    // font below is still shared by the whole text.
    f->setTextFormat(make<TextFormat>(nullptr, 30).get(), 5);  // one character

    const Ref<TextFormat> whole = f->getTextFormat();
    // Null stands for "not the same everywhere": two characters are red and bold, and the last one
    // alone has the size 30.
    EXPECT_TRUE(whole->color.isNull());
    EXPECT_TRUE(whole->bold.isNull());
    EXPECT_TRUE(whole->size.isNull());
    EXPECT_EQ(whole->font.toString(), u"B Yekan Regular"_qs) << "what every character shares stays";
    EXPECT_EQ(f->getTextFormat(1, 3)->color.toUint(), 0xFF0000u);
    EXPECT_EQ(f->getTextFormat(4)->size.toNumber(), 20);
    EXPECT_EQ(f->getTextFormat(5)->size.toNumber(), 30);
    // The text has six characters, so an end of 9 is out of range, as is the index 7 below. Both
    // throw instead of being cut to the text.
    EXPECT_THROW(f->getTextFormat(2, 9), rt::Error);
    EXPECT_THROW(f->setTextFormat(red.get(), 7), rt::Error);

    // Paragraph properties reach every character of the paragraphs a range touches.
    f->setText(u"ab\rcd\ref"_qs);
    auto centre = make<TextFormat>();
    centre->align = rt::TextFormatAlign::CENTER;
    // The range is just the "d", yet the alignment reaches 3 to 5: "c", "d" and the break that
    // ends their paragraph. The paragraphs on both sides stay as they were.
    f->setTextFormat(centre.get(), 4, 5);
    EXPECT_EQ(f->getTextFormat(3, 6)->align.toString(), u"center"_qs);
    EXPECT_EQ(f->getTextFormat(0, 3)->align.toString(), u"left"_qs);
    EXPECT_EQ(f->getTextFormat(6, 8)->align.toString(), u"left"_qs);
    EXPECT_TRUE(f->getTextFormat(4, 5)->color.toUint() == 0x333333) << "character properties stay in the range";
}

TEST(TextFieldFormat, NewTextTakesTheDefaultFormatWhichIsHandedOutAsACopy) {
    auto f = plain();
    f->setHtmlText(u"<B>bold</B>"_qs);
    f->setText(u"plain"_qs);
    EXPECT_FALSE(f->getTextFormat()->bold.toBoolean()) << "setting text drops the old formats";
    f->appendText(u" more"_qs);
    EXPECT_EQ(f->getTextFormat()->font.toString(), u"B Yekan Regular"_qs);

    Ref<TextFormat> copy = f->defaultTextFormat();
    // Changing the copy must not reach the field; a new default has to be handed in through
    // setDefaultTextFormat().
    copy->size = 99;
    EXPECT_EQ(f->defaultTextFormat()->size.toNumber(), 20);
    // Setting a default takes only the properties that are set.
    f->setDefaultTextFormat(make<TextFormat>(nullptr, nullptr, 0x00AA00).get());
    EXPECT_EQ(f->defaultTextFormat()->size.toNumber(), 20);
    EXPECT_EQ(f->defaultTextFormat()->color.toUint(), 0x00AA00u);

    // Setting the colour recolours the text that is there and also changes the default, so text
    // set later takes it too.
    f->setTextColor(0x123456);
    EXPECT_EQ(f->getTextFormat()->color.toUint(), 0x123456u);
    EXPECT_EQ(f->textColor(), 0x123456u);
    EXPECT_EQ(f->defaultTextFormat()->color.toUint(), 0x123456u);

    // The thirteen properties copy by name, as the multi-language module copies them.
    auto by = make<TextFormat>();
    // This works only if keys() names every property that get() and set() know; one left out would
    // be lost in the copy without an error.
    for (const QString& key : f->getTextFormat()->keys()) by->set(key, f->getTextFormat()->get(key));
    EXPECT_EQ(by->color.toUint(), 0x123456u);
    EXPECT_EQ(by->font.toString(), u"B Yekan Regular"_qs);
}

TEST(TextFieldFormat, RichXmlRunsStandBetweenParenthesesAndReadBackUnchanged) {
    auto a = plain();
    // The text has parentheses and an angle bracket of its own to test the marks around the runs.
    // "(y)" follows a space and not ">", and the bracket is escaped, so neither can pass for a
    // mark.
    a->setHtmlText(u"<P ALIGN=\"RIGHT\">x (y) <B>a&lt;b</B> <FONT FACE=\"B Yekan Bold Bold\" SIZE=\"26\">z</FONT></P><P>w</P>"_qs);
    const QString xml = a->getXMLText();
    EXPECT_TRUE(xml.startsWith(u"<richtext version=\"1\">"_qs));
    // The text of the runs is exactly what stands between ">(" and ")<", in order.
    QString runs;
    for (int at = xml.indexOf(u">("_qs); at >= 0; at = xml.indexOf(u">("_qs, at + 1)) {
        const int close = xml.indexOf(u")<"_qs, at);
        // Skips the two characters of ">(" and stops before ")<".
        runs += xml.mid(at + 2, close - at - 2);
    }
    // The runs are still in XML form: the bracket is an entity, and the break is "\n" where text()
    // gives "\r".
    EXPECT_EQ(runs, u"x (y) a&lt;b z\nw"_qs);

    auto b = plain();
    ASSERT_TRUE(b->insertXMLText(0, 0, xml));
    expectSameLooks(*a, *b);

    // A part of the text, from its first index up to its last (not included).
    auto c = plain();
    c->insertXMLText(0, 0, a->getXMLText(2, 9));
    EXPECT_EQ(c->text(), a->text().mid(2, 7));
    // The part starts at index 2, so its character 4 is character 6 of the source, the bold "a".
    // Formats must move along with the text.
    EXPECT_EQ(look(*c, 4), look(*a, 6));
}

TEST(TextFieldFormat, AddingSpacesToTheRichXmlAsTextOnlyWidensTheTextsSpaces) {
    // The Persian layout justifies a line by splitting the document between its first ">(" and
    // last ")<" on spaces and adding spaces to the words; no markup may contain a space.
    auto a = plain();
    a->setHtmlText(u"<FONT FACE=\"B Yekan Bold Bold\">one two</FONT> <B>three</B> four"_qs);
    const QString xml = a->getXMLText();
    // Between these two marks lies the markup of the inner runs as well as their text. A space in
    // one of those tags would be split like a word and widened, which would break the document.
    const int from = xml.indexOf(u">("_qs) + 2;
    const int to = xml.lastIndexOf(u")<"_qs);
    QStringList words = xml.mid(from, to - from).split(u' ');
    ASSERT_EQ(words.size(), 4) << "only the text's three spaces split the document";
    // Each word gets a space at its end and the join puts the old one back, so every gap becomes
    // two spaces and the text ends with one.
    for (QString& w : words) w += u' ';
    const QString widened = xml.left(from) + words.join(u' ') + xml.mid(to);

    auto b = plain();
    ASSERT_TRUE(b->insertXMLText(0, 0, widened));
    EXPECT_EQ(b->text(), u"one  two  three  four "_qs);
    EXPECT_EQ(b->getTextFormat(0)->font.toString(), u"B Yekan Bold Bold"_qs);
    // In the widened text "three" starts at 10, after "one" and "two" with two spaces each. The
    // index from the end below is the "r" of "four", just before the last space.
    EXPECT_TRUE(b->getTextFormat(10)->bold.toBoolean());
    EXPECT_EQ(b->getTextFormat(b->length() - 2)->font.toString(), u"B Yekan Regular"_qs);
}

TEST(TextFieldFormat, InsertXmlBuildsAFieldLineByLineAndRejectsBrokenDocuments) {
    // Lines cut from one field and put into another, joined by the newline fragment.
    const QString newline = u"<richtext version=\"1\"><textformat>(\n)</textformat></richtext>"_qs;
    auto source = plain();
    source->setHtmlText(u"<B>abc</B> def"_qs);
    auto f = plain();
    // A range that is empty and lies at the length appends. The lines are taken in reverse, "def"
    // from 4 to 7 and then "abc" from 0 to 3, so the order can only come from the calls.
    f->insertXMLText(f->length(), f->length(), source->getXMLText(4, 7));
    f->insertXMLText(f->length(), f->length(), newline);
    f->insertXMLText(f->length(), f->length(), source->getXMLText(0, 3));
    EXPECT_EQ(f->text(), u"def\rabc"_qs);
    EXPECT_EQ(f->numLines(), 2);
    EXPECT_TRUE(f->getTextFormat(4, 7)->bold.toBoolean());
    EXPECT_EQ(f->getTextFormat(3)->size.toNumber(), 20) << "the break takes the default format";

    // Replacing a range.
    f->insertXMLText(0, 3, u"<richtext version=\"1\"><textformat size=\"9\">(XY)</textformat></richtext>"_qs);
    EXPECT_EQ(f->text(), u"XY\rabc"_qs);
    EXPECT_EQ(f->getTextFormat(0)->size.toNumber(), 9);

    const QString before = f->htmlText();
    // The textformat tag is not closed. The call must report this and leave nothing behind, not
    // even the text that stands before the fault.
    EXPECT_FALSE(f->insertXMLText(0, 0, u"<richtext><textformat>(oops)</richtext>"_qs));
    EXPECT_EQ(f->htmlText(), before) << "a broken document changes nothing";

    // Pasted rich text respects the typing limit.
    f->setMaxChars(8);
    // The last argument asks for the typing limit. Six characters are there and the limit is 8, so
    // two of the source's seven go in.
    f->insertXMLText(0, 0, source->getXMLText(), true);
    EXPECT_EQ(f->length(), 8);
}
