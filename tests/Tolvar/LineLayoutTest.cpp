#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

#include "Tolvar/Unicode.h"
#include "Tolvar/UnicodeStatic.h"
#include "PersianParagraphs.h"
#include "TextTestHelpers.h"
#include "runtime/core/Ref.h"
#include "runtime/text/TextConstants.h"
#include "runtime/text/TextField.h"
#include "runtime/text/TextFormat.h"

using rt::make;
using rt::Ref;
using rt::TextField;
using rt::TextFormat;

namespace {

// "In the name of God" and a few everyday words, repeated into a paragraph several lines long.
const QString kWords[] = {
    u16({0x0628, 0x0647}), u16({0x0646, 0x0627, 0x0645}), u16({0x062E, 0x062F, 0x0627}),
    u16({0x0646, 0x0627, 0x0645, 0x0647}), u16({0x0627, 0x062F, 0x0627, 0x0631, 0x0647}),
    u16({0x0633, 0x0644, 0x0627, 0x0645}), u16({0x0645, 0x06CC, 0x200C, 0x0634, 0x0648, 0x062F}),
    u16({0x0028, 0x067E, 0x06CC, 0x0648, 0x0633, 0x062A, 0x0029}), QStringLiteral("report"),
    u16({0x06F1, 0x06F4, 0x06F0, 0x06F3}),
};

QString paragraph(int words) {
    QStringList out;
    for (int i = 0; i < words; ++i) out << kWords[i % std::size(kWords)];
    return out.join(QChar(u' '));
}

Ref<TextField> narrowField(double width) {
    auto f = make<TextField>();
    f->setDefaultTextFormat(make<TextFormat>(QStringLiteral("B Yekan Regular"), 16, 0x000000).get());
    f->setEmbedFonts(true);
    f->setWidth(width);
    f->setHeight(400);
    f->setMultiline(true);
    f->setWordWrap(true);
    return f;
}

// The lines the field shows, read from its text (breaks are stored as CR).
QStringList shownLines(const TextField& f) { return f.text().split(QChar(u'\r')); }

// From the left edge of a line's first character to the right edge of its last.
double lineExtent(const TextField& f, int line) {
    const int first = f.getLineOffset(line);
    const int n = f.getLineLength(line);
    double left = 1e9, right = -1e9;
    for (int k = first; k < first + n; ++k)
        if (auto box = f.getCharBoundaries(k)) {
            left = std::min(left, box->left());
            right = std::max(right, box->right());
        }
    return right > left ? right - left : 0;
}

// Words of wide letters (seen, sad, shin with their teeth) and of narrow ones (alef, reh, waw,
// dal), for paragraphs whose lines hold very different numbers of characters.
QString wideWords(int count) {
    const QString w[] = {u16({0x0634, 0x0645, 0x0633}), u16({0x0635, 0x0628, 0x062D}), u16({0x0636, 0x0645, 0x0634}),
                         u16({0x0633, 0x0639, 0x0634})};
    QStringList out;
    for (int i = 0; i < count; ++i) out << w[i % std::size(w)];
    return out.join(QChar(u' '));
}
QString narrowWords(int count) {
    const QString w[] = {u16({0x0627, 0x0631}), u16({0x0648, 0x0627}), u16({0x062F, 0x0631}), u16({0x0627, 0x0632})};
    QStringList out;
    for (int i = 0; i < count; ++i) out << w[i % std::size(w)];
    return out.join(QChar(u' '));
}

bool isBlank(const QString& s) { return s.trimmed().isEmpty(); }

// Where the last cut of a line stands, if moving the piece from there onto the line after it
// would leave something besides spaces behind; -1 otherwise. A cut is at a cut character, with the
// parentheses as shaping draws them ("(" closes), but not after an opening parenthesis, not before
// a closing mark and not inside a number or a Latin word.
int lastCutLeavingText(const QString& line) {
    auto latin = [](QChar c) { return c.unicode() < 0x80 && c.isLetterOrNumber(); };
    for (int c = int(line.size()) - 1; c > 0; --c) {
        const QChar ch = line[c] == u'(' ? QChar(u')') : line[c] == u')' ? QChar(u'(') : line[c];
        if (!Unicode::splitters.contains(QString(ch))) continue;
        if (ch != u' ' && (QStringLiteral(u".,:;!?\u060C\u061B\u061F(").contains(line[c - 1]) ||
                           (c + 1 < line.size() && latin(line[c - 1]) && latin(line[c + 1]))))
            continue;
        return isBlank(line.left(c)) ? -1 : c;
    }
    return -1;
}

class LineLayoutTest : public ::testing::Test {
protected:
    void TearDown() override {
        UnicodeStatic::deactiveConvertor = false;
        UnicodeStatic::detectArabicScript = false;
        UnicodeStatic::resetTemp();
    }
    Unicode uni{true};
};

}  // namespace

TEST_F(LineLayoutTest, PlainLayoutPutsTheLogicalBeginningFirstAndLosesNothing) {
    const QString text = paragraph(40);
    auto f = narrowField(160);
    uni.fastUnicodeOnLines(*f, text);

    const QStringList lines = shownLines(*f);
    ASSERT_GT(lines.size(), 3);
    // Every line fits: the field wraps none of them again.
    EXPECT_EQ(f->numLines(), lines.size());
    // Read from the last line up, the lines are the shaped paragraph, so the first line holds its
    // logical beginning (the visual end of the shaped string) and no character is lost.
    QString rebuilt;
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) rebuilt += *it;
    const QString shaped = uni.toUnicode(text, 0);
    EXPECT_EQ(rebuilt, shaped);
    EXPECT_TRUE(shaped.endsWith(lines.first()));
    // Each cut is made at a cut character (a space, a bracket, ...), so every line but the last
    // starts with one: no word is split.
    for (int i = 1; i < lines.size(); ++i) {
        const QString first = lines[i - 1].left(1);
        EXPECT_TRUE(Unicode::splitters.contains(first)) << i;
    }
}

TEST_F(LineLayoutTest, PlainLayoutKeepsParagraphsInOrderAndFoldsDoubleBreaks) {
    struct Case {
        const char* name;
        QString text;
        QStringList lines;
    };
    const QString a = kWords[0], b = kWords[1], c = kWords[2];
    const Case cases[] = {
        {"one short paragraph", a, {uni.toUnicode(a)}},
        {"three paragraphs", a + "\n" + b + "\n" + c, {uni.toUnicode(a), uni.toUnicode(b), uni.toUnicode(c)}},
        {"CR LF ends", a + "\r\n" + b, {uni.toUnicode(a), uni.toUnicode(b)}},
        {"blank line disappears", a + "\n\n" + b, {uni.toUnicode(a), uni.toUnicode(b)}},
        {"three breaks give two", a + "\n\n\n" + b, {uni.toUnicode(a), QString(), uni.toUnicode(b)}},
    };
    for (const Case& k : cases) {
        auto f = narrowField(300);
        uni.fastUnicodeOnLines(*f, k.text);
        EXPECT_EQ(shownLines(*f), k.lines) << k.name;
    }
}

TEST_F(LineLayoutTest, ALineWithoutACutCharacterIsTakenWhole) {
    // One long word: the field breaks it between characters and the layout keeps every piece.
    QString word;
    for (int i = 0; i < 30; ++i) word += kWords[3];
    auto f = narrowField(120);
    uni.fastUnicodeOnLines(*f, word);
    const QStringList lines = shownLines(*f);
    ASSERT_GT(lines.size(), 1);
    EXPECT_EQ(f->numLines(), lines.size());
    QString rebuilt;
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) rebuilt += *it;
    EXPECT_EQ(rebuilt, uni.toUnicode(word, 0));
}

TEST_F(LineLayoutTest, PlainLayoutFillsEachLineToWithinOneWord) {
    // The field wraps at spaces only, so a line may take one more piece of the paragraph (up to the
    // next cut character) only when that piece no longer fits.
    for (const QString& text : persianParagraphs()) {
        for (double width : {160.0, 220.0, 330.0}) {
            auto f = narrowField(width);
            uni.fastUnicodeOnLines(*f, text);
            const QStringList lines = shownLines(*f);
            for (int i = 0; i + 1 < lines.size(); ++i) {
                const QString& next = lines[i + 1];
                const int c = lastCutLeavingText(next);
                if (c < 0) continue;
                auto probe = narrowField(width);
                probe->setText(next.mid(c) + lines[i]);
                EXPECT_GT(probe->numLines(), 1) << "line " << i << " of " << lines.size() << " at " << width << " px";
            }
        }
    }
}

TEST_F(LineLayoutTest, LayoutsOfRealParagraphsLeaveNoBlankLineAndLoseNothing) {
    const QStringList corpus = persianParagraphs();
    for (int p = 0; p < corpus.size(); ++p) {
        const QString& text = corpus[p];
        for (double width = 160; width <= 600; width += 40) {
            SCOPED_TRACE("paragraph " + std::to_string(p) + " at " + std::to_string(int(width)) + " px");
            // Plain: every line holds more than spaces and fits, and the lines read from the last up
            // are the shaped paragraph, character for character.
            auto plain = narrowField(width);
            uni.fastUnicodeOnLines(*plain, text);
            const QStringList lines = shownLines(*plain);
            EXPECT_EQ(plain->numLines(), lines.size());
            QString rebuilt;
            for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
                EXPECT_FALSE(isBlank(*it)) << "plain line " << lines.size() - 1 - (it - lines.crbegin());
                rebuilt += *it;
            }
            EXPECT_EQ(rebuilt, uni.toUnicode(text, 0));

            // Rich: every line holds more than spaces and fits; only the spaces at the cuts are gone.
            auto rich = narrowField(width);
            uni.HTMLfastUnicodeOnLines(*rich, text, false);
            const QStringList richLines = shownLines(*rich);
            QString richText;
            for (int i = 0; i < richLines.size(); ++i) {
                EXPECT_FALSE(isBlank(richLines[i])) << "rich line " << i;
                EXPECT_LE(lineExtent(*rich, i), width - 7 + 1) << "rich line " << i;
            }
            for (auto it = richLines.crbegin(); it != richLines.crend(); ++it) richText += *it;
            auto whole = narrowField(width);
            whole->setHtmlText(uni.HTMLUnicode(text));
            EXPECT_EQ(richText.remove(QChar(u' ')), whole->text().remove(QChar(u' ')));
        }
    }
}

TEST_F(LineLayoutTest, RichLayoutFitsEveryLineAndJustifiesAllButTheLast) {
    // After each cut the layout jumps back by most of the cut line's length without measuring:
    // where narrow words follow wide ones, or wide ones narrow ones, the jump lands elsewhere than
    // on a line of the same width. (At this width a justified line once ended inside "report".)
    const QString wide = wideWords(12), narrow = narrowWords(40);
    const struct {
        const char* name;
        QString html;
    } cases[] = {
        {"even widths", QStringLiteral("<b>") + paragraph(8) + QStringLiteral("</b> ") + paragraph(40)},
        {"wide, then narrow", wide + QStringLiteral(" ") + narrow},
        {"narrow, then wide", narrow + QStringLiteral(" ") + wide},
        {"alternating", narrowWords(12) + " " + wideWords(4) + " " + narrowWords(12) + " " + wideWords(4) + " " + narrowWords(12)},
    };
    for (const auto& c : cases) {
        for (bool justify : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (justify ? ", justified" : ", ragged"));
            auto f = narrowField(220);
            uni.HTMLfastUnicodeOnLines(*f, c.html, justify);
            EXPECT_FALSE(f->wordWrap());
            const QStringList lines = shownLines(*f);
            ASSERT_GT(lines.size(), 3);
            // No line is wider than the field's usable width.
            for (int i = 0; i < lines.size(); ++i) EXPECT_LE(lineExtent(*f, i), f->width() - 7 + 1) << "line " << i;
            // Lines break between words only, and every word is there in order, the logical
            // beginning on the first line.
            QStringList words;
            for (auto it = lines.crbegin(); it != lines.crend(); ++it)
                words << it->split(QChar(u' '), Qt::SkipEmptyParts);
            auto probe = narrowField(220);
            probe->setHtmlText(uni.HTMLUnicode(c.html));
            EXPECT_EQ(words, probe->text().split(QChar(u' '), Qt::SkipEmptyParts));
            if (justify) {
                // Filled lines carry the extra spaces that fill them; the last line stays ragged.
                int widened = 0;
                for (int i = 0; i + 1 < lines.size(); ++i) widened += lines[i].contains(QStringLiteral("  "));
                EXPECT_GT(widened, 0);
                EXPECT_FALSE(lines.last().contains(QStringLiteral("  ")));
            }
        }
    }
}

TEST_F(LineLayoutTest, PunctuationStaysWithTheWordItCloses) {
    // Sentences that end in the punctuation of Persian text, run together into paragraphs and laid
    // out in fields of many widths. In a shaped line the reading order runs from right to left:
    // its rightmost character opens it, and a closing parenthesis is drawn as "(". No line may be
    // opened by the punctuation that closes the word before it, none may end with an opening
    // parenthesis, and each closing mark stands at the left end of its own word.
    const QString khabar = u16({0x062E, 0x0628, 0x0631}), nameh = u16({0x0646, 0x0627, 0x0645, 0x0647});
    const QString closers[] = {QStringLiteral("."), u16({0x060C}), u16({0x061B}), u16({0x061F}), QStringLiteral("!"),
                               QStringLiteral(":")};
    QStringList sentences;
    for (int i = 0; i < 24; ++i) {
        QString sentence = nameh + u' ' + khabar;
        if (i % 4 == 1) sentence += QStringLiteral(" (") + nameh + u' ' + khabar + u')';
        if (i % 5 == 2) sentence += QStringLiteral(" 1403");
        sentences << sentence + closers[i % std::size(closers)];
    }
    const QString text = sentences.join(u' ');
    const QString closing = QStringLiteral(u".\u060C\u061B\u061F!:(");

    auto check = [&](const QStringList& lines) {
        ASSERT_GT(lines.size(), 2);
        for (int i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE("line " + std::to_string(i));
            const QString line = lines[i].trimmed();
            ASSERT_FALSE(line.isEmpty());
            EXPECT_FALSE(closing.contains(line.back())) << ::testing::PrintToString(lines[i]);
            EXPECT_NE(line.front(), QChar(u')')) << ::testing::PrintToString(lines[i]);
            for (int k = 0; k + 1 < line.size(); ++k) {
                if (closing.contains(line[k])) {
                    EXPECT_NE(line[k + 1], QChar(u' ')) << ::testing::PrintToString(lines[i]);
                }
            }
        }
    };
    for (double width = 100; width <= 400; width += 20) {
        SCOPED_TRACE(std::to_string(int(width)) + " px");
        auto plain = narrowField(width);
        uni.fastUnicodeOnLines(*plain, text);
        {
            SCOPED_TRACE("plain");
            check(shownLines(*plain));
        }
        auto rich = narrowField(width);
        uni.HTMLfastUnicodeOnLines(*rich, text, false);
        {
            SCOPED_TRACE("rich");
            check(shownLines(*rich));
        }
    }
    // A mark after a tag closes the text inside the element.
    auto rich = narrowField(400);
    uni.HTMLfastUnicodeOnLines(*rich, QStringLiteral("<b>") + nameh + QStringLiteral("</b>. ") + khabar, false);
    EXPECT_EQ(rich->text(), uni.toUnicode(khabar) + QStringLiteral(" .") + uni.toUnicode(nameh));
}

TEST_F(LineLayoutTest, PlainLayoutNeverCutsInsideANumber) {
    // Times, amounts and references between Persian words, in fields so narrow that every cut
    // character is tried: each number comes out whole on one line.
    const QString rooz = u16({0x0631, 0x0648, 0x0632});
    const QStringList numbers = {QStringLiteral("10:30"), QStringLiteral("25,000"), QStringLiteral("1402-117"),
                                 QStringLiteral("3.75")};
    QStringList words;
    for (int i = 0; i < 16; ++i) words << rooz << numbers[i % numbers.size()];
    for (double width = 80; width <= 200; width += 10) {
        SCOPED_TRACE(std::to_string(int(width)) + " px");
        auto f = narrowField(width);
        uni.fastUnicodeOnLines(*f, words.join(u' '));
        const QString shown = f->text();
        for (const QString& n : numbers) EXPECT_EQ(shown.count(n), 4) << n.toStdString();
    }
}

TEST_F(LineLayoutTest, RichLayoutBreaksAWordLongerThanTheField) {
    QString word;
    for (int i = 0; i < 20; ++i) word += kWords[4];
    auto f = narrowField(100);
    uni.HTMLfastUnicodeOnLines(*f, word, false);
    const QStringList lines = shownLines(*f);
    ASSERT_GT(lines.size(), 1);
    QString rebuilt;
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) rebuilt += *it;
    EXPECT_EQ(rebuilt, uni.toUnicode(word, 0));
}

TEST_F(LineLayoutTest, FacadeHtmlTextIsCachedPerTextAndFieldSettings) {
    const QString html = paragraph(25);
    auto first = narrowField(200);
    UnicodeStatic::htmlText(*first, html);
    const QString laidOut = first->htmlText();

    // A second field with the same settings gets the same HTML from the cache.
    auto again = narrowField(200);
    UnicodeStatic::htmlText(*again, html);
    EXPECT_EQ(again->htmlText(), laidOut);
    EXPECT_TRUE(again->wordWrap());  // set straight from the cache, never laid out again

    // Another width is another entry, laid out for that width.
    auto wider = narrowField(320);
    UnicodeStatic::htmlText(*wider, html);
    EXPECT_LT(shownLines(*wider).size(), shownLines(*first).size());

    // Server HTML written with [[ and ]] is read as tags.
    auto bracketed = narrowField(200);
    UnicodeStatic::htmlText(*bracketed, QStringLiteral("[[b]]") + kWords[5] + QStringLiteral("[[/b]]"), false);
    EXPECT_EQ(bracketed->text(), uni.toUnicode(kWords[5], 0));
    EXPECT_TRUE(bracketed->getTextFormat(0, 1)->bold.toBoolean());
}

TEST_F(LineLayoutTest, FacadeWithShapingOffWritesLatinUnshapedInTheFieldsOwnFormat) {
    UnicodeStatic::deactiveConvertor = true;
    struct Case {
        QString align;
        bool justify;
        QString expected;
    };
    const Case cases[] = {
        {rt::TextFormatAlign::RIGHT, false, rt::TextFormatAlign::LEFT},
        {rt::TextFormatAlign::RIGHT, true, rt::TextFormatAlign::JUSTIFY},
        {rt::TextFormatAlign::CENTER, true, rt::TextFormatAlign::CENTER},
    };
    for (const Case& k : cases) {
        auto f = narrowField(200);
        auto format = make<TextFormat>(QStringLiteral("B Yekan Regular"), 16, 0x112233);
        format->align = k.align;
        f->setDefaultTextFormat(format.get());
        UnicodeStatic::htmlText(*f, QStringLiteral("Hello <b>world</b>"), true, false, k.justify);
        EXPECT_EQ(f->text(), QStringLiteral("Hello world"));
        auto whole = f->getTextFormat(0, 5);
        EXPECT_EQ(whole->color.toNumber(), double(0x112233));
        EXPECT_EQ(whole->align.toStringOrNull(), k.expected) << k.align.toStdString() << k.justify;
        EXPECT_TRUE(f->getTextFormat(6, 7)->bold.toBoolean());
    }

    auto plain = narrowField(200);
    UnicodeStatic::fastUnicodeOnLines(*plain, QStringLiteral("Hello world"), true);
    EXPECT_EQ(plain->text(), QStringLiteral("Hello world"));
    EXPECT_DOUBLE_EQ(plain->height(), plain->textHeight() + 10);
}

TEST_F(LineLayoutTest, OlderLayoutGivesEachLineItsOwnParagraphInTheFieldsAlignment) {
    auto f = narrowField(200);
    auto format = make<TextFormat>(QStringLiteral("B Yekan Regular"), 16, 0x000000);
    format->align = rt::TextFormatAlign::RIGHT;
    f->setDefaultTextFormat(format.get());
    const QString text = paragraph(20);
    uni.UnicodeSet(*f, text, false, false);

    const QStringList lines = shownLines(*f);
    ASSERT_GT(lines.size(), 2);
    EXPECT_EQ(f->numLines(), lines.size()) << "no line wraps";
    EXPECT_EQ(f->getTextFormat(0, 1)->align.toStringOrNull(), rt::TextFormatAlign::RIGHT);
    // Nothing lost: every word of the shaped text is on some line, the first words first.
    QStringList words;
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) words << it->split(QChar(u' '), Qt::SkipEmptyParts);
    EXPECT_EQ(words.join(QString()).size(), uni.toUnicode(text, 0).remove(QChar(u' ')).size());
    EXPECT_TRUE(lines.first().contains(uni.toUnicode(kWords[0], 0)));

    uni.UnicodeSet(*f, QString());
    EXPECT_EQ(f->text(), QString());
}

TEST_F(LineLayoutTest, JustifyingWithTatweelsStopsBeforeTheLineWraps) {
    const QString line = kWords[3] + QStringLiteral(" ") + kWords[4];
    auto wide = narrowField(160);
    const QString stretched = uni.justifyUnicode(*wide, line);
    const int added = int(stretched.count(QChar(0x0640)));
    EXPECT_GE(added, 1);
    EXPECT_EQ(QString(stretched).remove(QChar(0x0640)), line);
    wide->setHtmlText(uni.HTMLUnicode(stretched));
    EXPECT_EQ(wide->numLines(), 1);

    // A line that already fills its field, or one with nothing to join: the line as given.
    auto probe = narrowField(1000);
    probe->setWordWrap(false);
    probe->setText(uni.toUnicode(line));
    auto tight = narrowField(probe->textWidth() + 5);
    tight->setText(uni.toUnicode(line));
    ASSERT_EQ(tight->numLines(), 1);
    EXPECT_EQ(uni.justifyUnicode(*tight, line), line);
    auto any = narrowField(300);
    EXPECT_EQ(uni.justifyUnicode(*any, QStringLiteral("plain words")), QStringLiteral("plain words"));
}
