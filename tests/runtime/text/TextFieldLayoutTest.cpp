// How a text field lays its characters out: left to right in string order, line breaks, word
// wrap, the gutter, the line and character metrics the Persian layout code measures with, and
// auto-size and scrolling.
#include "TextTestSupport.h"
#include "runtime/core/Error.h"
#include "runtime/text/TextConstants.h"

using namespace texttest;
using rt::Ref;
using rt::TextField;

// The running right edge starts at the left gutter and moves to each box's own right side, so a
// gap, an overlap or a pair of swapped characters fails at the index where it happens. The string
// holds 3 + 1 + 3 + 1 + 4 = 12 characters.
TEST(TextFieldLayout, CharactersStandLeftToRightInStringOrderAfterTheGutter) {
    const QString text = SALAM + u' ' + BESM + u' ' + KETAB;
    auto f = field(text);
    ASSERT_EQ(f->numLines(), 1);
    double right = 2;  // the gutter
    for (int i = 0; i < text.size(); ++i) {
        const auto box = f->getCharBoundaries(i);
        // The box is optional and is dereferenced below, so a missing one must end the test here.
        ASSERT_TRUE(box) << i;
        EXPECT_DOUBLE_EQ(box->x, right) << "character " << i << " does not follow the one before it";
        EXPECT_GT(box->width, 0) << i;
        right = box->right();
    }
    // The last right edge still includes the left gutter of 2, which textWidth() leaves out.
    EXPECT_DOUBLE_EQ(f->textWidth(), right - 2);
    // Each character keeps its own advance wherever it stands: no shaping, no reordering.
    EXPECT_DOUBLE_EQ(f->textWidth(), measure(SALAM) + measure(u" "_qs) * 2 + measure(BESM) + measure(KETAB));
}

TEST(TextFieldLayout, LineBreaksReadBackAsCrAndEveryBreakStartsALine) {
    // All three spellings of a break are in the input. The pair \r\n must collapse into one
    // character, or the offsets after it would shift: the stored text is 7 characters long and "d"
    // stands at index 6.
    auto f = field(u"a\nb\r\nc\rd"_qs);
    EXPECT_EQ(f->text(), u"a\rb\rc\rd"_qs);
    EXPECT_EQ(lineTexts(*f), (QStringList{u"a\r"_qs, u"b\r"_qs, u"c\r"_qs, u"d"_qs}));
    EXPECT_EQ(f->getLineOffset(3), 6);
    // The break belongs to the line it ends, so "a" and its \r make a length of 2.
    EXPECT_EQ(f->getLineLength(0), 2);
    EXPECT_FALSE(f->getCharBoundaries(1)) << "a line break has no box";

    struct Case {
        QString text;
        int lines;
        int lastOffset;
    };
    const Case cases[] = {
        {u""_qs, 1, 0},           // an empty field still has its one line
        {u"x"_qs, 1, 0},
        {u"x\r"_qs, 2, 2},        // a final break opens an empty last line
        {u"x\r\r"_qs, 3, 3},
        {u"\r"_qs, 2, 1},
    };
    for (const Case& c : cases) {
        auto g = field(c.text);
        EXPECT_EQ(g->numLines(), c.lines) << c.text.toStdString();
        // An empty last line starts at the text's length: in "x\r" the break is character 1 and
        // the new line's offset is 2, where no character stands.
        EXPECT_EQ(g->getLineOffset(g->numLines() - 1), c.lastOffset) << c.text.toStdString();
    }
}

TEST(TextFieldLayout, WordWrapBreaksAfterTheLastSpaceThatFitsAndKeepsIt) {
    const QString a = SALAM, b = BESM, c = KETAB;
    const double space = measure(u" "_qs);
    // The width of two words with their space, against which the cases are set. Adding 4 for the
    // two gutters makes a field that just holds them, and taking 0.25 off that pushes the second
    // word down.
    const double ab = measure(a + u' ' + b);
    struct Case {
        const char* name;
        QString text;
        double width;  // of the field, gutters included
        QStringList lines;
    };
    // Expected lines keep the spaces and breaks they end with, so joined together they give back
    // the whole text. In the case with three spaces only the first word and half a pixel fit, yet
    // the spaces stay on its line and the next line opens with a letter.
    const Case cases[] = {
        {"exactly fits", a + u' ' + b, ab + 4, {a + u' ' + b}},
        {"a hair too narrow", a + u' ' + b, ab + 4 - 0.25, {a + u' ', b}},
        {"three words, two fit", a + u' ' + b + u' ' + c, ab + 4 + space, {a + u' ' + b + u' ', c}},
        {"spaces hang past the edge", a + u"   "_qs + b, measure(a) + 4 + 0.5, {a + u"   "_qs, b}},
        {"a break inside a paragraph only", a + u' ' + b + u'\r' + c, ab + 4 - 0.25, {a + u' ', b + u'\r', c}},
    };
    for (const Case& k : cases) {
        auto f = field(k.text, k.width, true);
        EXPECT_EQ(lineTexts(*f), k.lines) << k.name;
        // A wrapped line's width leaves out the space it broke at.
        EXPECT_LE(f->getLineMetrics(0).width, k.width - 4) << k.name;
    }
}

TEST(TextFieldLayout, AWordLongerThanTheLineBreaksBetweenCharacters) {
    const QString word = u"abcdefghijklmnop"_qs;
    // Room for exactly these five letters. The half pixel keeps rounding in the sum of advances
    // from deciding the break.
    const double avail = measure(u"abcde"_qs) + 0.5;
    auto f = field(word, avail + 4, true);
    // With fewer lines the comparison of a line with its successor would hardly run.
    ASSERT_GT(f->numLines(), 2);
    QString joined;
    for (int i = 0; i < f->numLines(); ++i) {
        const QString line = f->getLineText(i);
        joined += line;
        EXPECT_LE(f->getLineMetrics(i).width, avail) << i;
        if (i + 1 < f->numLines()) {
            // The character that did not fit opens the next line.
            const QString next = f->getLineText(i + 1);
            // Together with the width check above, this pins each line as the longest run that
            // fits: it is within the limit, and one more character would exceed it.
            EXPECT_GT(measure(line + next.left(1)), avail) << i;
        }
    }
    // No character may be lost or doubled at a break inside a word.
    EXPECT_EQ(joined, word);

    // A character wider than the whole line still gets a line of its own rather than vanishing.
    auto narrow = field(u"MM"_qs, 5, true);
    // A field 5 wide leaves 1 pixel between the gutters, less than an M needs.
    EXPECT_EQ(lineTexts(*narrow), (QStringList{u"M"_qs, u"M"_qs}));
}

TEST(TextFieldLayout, LineMetricsStackDownwardAndMakeTheTextHeight) {
    auto f = field(SALAM + u'\r' + BESM + u'\r' + KETAB);
    auto leading = rt::make<rt::TextFormat>();
    leading->leading = 6;
    // The format is applied after the text is set, so it has to restyle the characters already
    // there and lay them out again.
    f->setTextFormat(leading.get());
    ASSERT_EQ(f->numLines(), 3);
    double expectedTop = 2;
    double total = 0;
    for (int i = 0; i < 3; ++i) {
        const rt::TextLineMetrics m = f->getLineMetrics(i);
        EXPECT_DOUBLE_EQ(m.height, m.ascent + m.descent + 6);
        // The box of a line's first character gives the line's top. With lines of 30 plus a
        // leading of 6 the tops are 2, 38 and 74.
        EXPECT_DOUBLE_EQ(f->getCharBoundaries(f->getLineOffset(i))->y, expectedTop) << i;
        expectedTop += m.height;
        total += m.height;
    }
    // The last line's leading lies below the text and does not count.
    EXPECT_DOUBLE_EQ(f->textHeight(), total - 6);
    // The Persian face sets lines 1.5 em tall.
    EXPECT_DOUBLE_EQ(f->getLineMetrics(0).ascent + f->getLineMetrics(0).descent, 30);
    // An empty field counts one line but measures zero both ways, so a line count above zero does
    // not imply a height.
    EXPECT_EQ(field(u""_qs)->textHeight(), 0);
    EXPECT_EQ(field(u""_qs)->textWidth(), 0);
}

TEST(TextFieldLayout, AlignmentPlacesEachLineInsideTheGutterAndMargins) {
    const double w = measure(BESM);
    struct Case {
        QString align;
        double left, right;  // margins
        double expectedX;
    };
    // The field is 300 wide, which leaves 296 between the gutters. A right margin of 7 moves the
    // right edge of the text from 298 to 291, so the line starts at 291 - w.
    const Case cases[] = {
        {u"left"_qs, 0, 0, 2},
        {u"left"_qs, 10, 0, 12},
        {u"right"_qs, 0, 0, 300 - 2 - w},
        {u"right"_qs, 0, 7, 300 - 2 - 7 - w},
        {u"center"_qs, 0, 0, 2 + (296 - w) / 2},
    };
    for (const Case& c : cases) {
        auto f = field(BESM, 300);
        auto fmt = rt::make<rt::TextFormat>();
        fmt->align = c.align;
        fmt->leftMargin = c.left;
        fmt->rightMargin = c.right;
        f->setTextFormat(fmt.get());
        EXPECT_NEAR(f->getCharBoundaries(0)->x, c.expectedX, 1e-9) << c.align.toStdString() << c.left << c.right;
        // The line's x is measured from the field's edge, gutter and margin included, just like a
        // character's box.
        EXPECT_NEAR(f->getLineMetrics(0).x, c.expectedX, 1e-9);
    }
}

TEST(TextFieldLayout, JustifiedLinesReachTheRightEdgeExceptAParagraphsLast) {
    const QString text = SALAM + u' ' + BESM + u' ' + KETAB + u' ' + SALAM + u' ' + BESM;
    // The width holds three words and 30 more. The gutters take 4 of that, which leaves 26 pixels
    // to be spread over the first line, while the fourth word has to wrap.
    auto f = field(text, measure(SALAM + u' ' + BESM + u' ' + KETAB) + 30, true);
    auto fmt = rt::make<rt::TextFormat>();
    fmt->align = rt::TextFormatAlign::JUSTIFY;
    f->setTextFormat(fmt.get());
    ASSERT_EQ(f->numLines(), 2);
    // The character just before the next line's offset is the space, so the last visible letter is
    // two before it.
    const int lastOfFirst = f->getLineOffset(1) - 2;  // before the space it broke at
    EXPECT_NEAR(f->getCharBoundaries(lastOfFirst)->right(), f->width() - 2, 1e-6);
    const int end = f->length() - 1;
    // A stretched line would end 2 pixels from the field's edge. Ending more than 20 short shows
    // that the paragraph's last line keeps its natural spacing.
    EXPECT_LT(f->getCharBoundaries(end)->right(), f->width() - 20);
}

TEST(TextFieldLayout, CharIndexAtPointFindsTheCharacterWhoseBoxHoldsThePoint) {
    auto f = field(SALAM + u'\r' + BESM, 200);
    for (int i = 0; i < f->length(); ++i) {
        const auto box = f->getCharBoundaries(i);
        // The line break between the words has no box to aim at.
        if (!box) continue;
        // The middle of the box is used because neighbouring boxes share an edge, where a point
        // could belong to either.
        EXPECT_EQ(f->getCharIndexAtPoint(box->x + box->width / 2, box->y + box->height / 2), i);
        EXPECT_EQ(f->getLineIndexAtPoint(box->x + 1, box->y + 1), f->getLineIndexOfChar(i));
    }
    EXPECT_EQ(f->getCharIndexAtPoint(190, 5), -1) << "right of the text";
    EXPECT_EQ(f->getCharIndexAtPoint(10, 90), -1) << "below the text";
}

TEST(TextFieldLayout, AutoSizeFitsTheBoxToTheTextAndKeepsTheChosenEdge) {
    const double w = measure(KETAB) + 4;
    struct Case {
        QString mode;
        double expectedX;
    };
    // The box starts as 200 wide at x = 50, so its edges are 50 and 250 and its middle 150. Each
    // mode holds one of these still while the width shrinks to w.
    const Case cases[] = {
        {rt::TextFieldAutoSize::LEFT, 50},
        {rt::TextFieldAutoSize::RIGHT, 50 + 200 - w},
        {rt::TextFieldAutoSize::CENTER, 50 + (200 - w) / 2},
    };
    for (const Case& c : cases) {
        auto f = field(KETAB, 200);
        // Position, width and text must be in place before auto-size is turned on, because the
        // edge to keep is taken from the box as it stands then.
        f->setX(50);
        f->setAutoSize(c.mode);
        EXPECT_NEAR(f->width(), w, 1e-9) << c.mode.toStdString();
        EXPECT_NEAR(f->x(), c.expectedX, 1e-9) << c.mode.toStdString();
        EXPECT_DOUBLE_EQ(f->height(), f->textHeight() + 4);
        // Later text keeps following the same edge.
        const double right = f->x() + f->width();
        f->setText(KETAB + KETAB);
        if (c.mode == rt::TextFieldAutoSize::RIGHT) EXPECT_NEAR(f->x() + f->width(), right, 1e-9);
        if (c.mode == rt::TextFieldAutoSize::LEFT) EXPECT_DOUBLE_EQ(f->x(), 50);
        f->setText(u""_qs);
        EXPECT_DOUBLE_EQ(f->height(), 4) << "an empty auto-sized field keeps only its gutter";
    }

    // With word wrap the width stays and the height follows the lines.
    auto wrapped = field(u""_qs, measure(BESM) + 10, true);
    wrapped->setAutoSize(rt::TextFieldAutoSize::LEFT);
    wrapped->setText(BESM + u' ' + BESM + u' ' + BESM);
    EXPECT_DOUBLE_EQ(wrapped->width(), measure(BESM) + 10);
    // Between the gutters there is room for one word and 6 pixels, so each of the three words
    // takes a line.
    EXPECT_EQ(wrapped->numLines(), 3);
    EXPECT_DOUBLE_EQ(wrapped->height(), wrapped->textHeight() + 4);
}

TEST(TextFieldLayout, WidthAndHeightResizeTheBoxAndScaleStillApplies) {
    auto f = field(BESM + u' ' + BESM, 400, true);
    f->setScaleX(2);
    // Scale comes first: the width assigned is the one shown, and dividing it by the scale of 2
    // gives the box.
    f->setWidth(200);  // a box of 100 shown twice as wide
    EXPECT_DOUBLE_EQ(f->width(), 200);
    EXPECT_DOUBLE_EQ(f->scaleX(), 2);
    const double oneLine = measure(BESM + u' ' + BESM);
    // A box of 100 leaves 96 for text. Whether both words fit depends on the face's advances, so
    // the expected count is worked out from a measurement.
    EXPECT_EQ(f->numLines(), oneLine + 4 <= 100 ? 1 : 2) << "the layout follows the box, not the scaled width";
    f->setHeight(60);
    EXPECT_DOUBLE_EQ(f->height(), 60);
}

TEST(TextFieldLayout, ScrollingShowsLaterLinesAndMovesTheBoxes) {
    QString text;
    // Breaks go between the words only, since a final one would add an eleventh, empty line. The
    // helper leaves multiline off here, and breaks in assigned text still start lines.
    for (int i = 0; i < 10; ++i) text += (i ? u"\r"_qs : u""_qs) + BESM;
    auto f = field(text, 200);
    const double lineHeight = f->getLineMetrics(0).height;
    f->setHeight(3 * lineHeight + 4);
    // Scroll positions count from 1, so with 10 lines and 3 visible the last useful one is 10 - 3
    // + 1 = 8.
    EXPECT_EQ(f->maxScrollV(), 8);
    EXPECT_EQ(f->bottomScrollV(), 3);
    f->setScrollV(99);
    EXPECT_EQ(f->scrollV(), 8);
    EXPECT_EQ(f->bottomScrollV(), 10);
    EXPECT_DOUBLE_EQ(f->getCharBoundaries(f->getLineOffset(7))->y, 2) << "line 8 is now at the top";
    // Points and boxes share the scrolled coordinates, so a box read after scrolling can be used
    // directly for a hit test.
    EXPECT_EQ(f->getCharIndexAtPoint(f->getCharBoundaries(f->getLineOffset(7))->x + 1, 3), f->getLineOffset(7));

    auto wide = field(KETAB + KETAB + KETAB, 60);
    // A field 60 wide shows 56 pixels of text between its gutters; the rest is what can be
    // scrolled.
    EXPECT_DOUBLE_EQ(wide->maxScrollH(), wide->textWidth() - 56);
    wide->setScrollH(1e6);
    EXPECT_DOUBLE_EQ(wide->scrollH(), wide->maxScrollH());
    EXPECT_DOUBLE_EQ(wide->getCharBoundaries(0)->x, 2 - wide->maxScrollH());
}

TEST(TextFieldLayout, APasswordIsLaidOutAsAsterisksButReadsAsTyped) {
    auto f = field(KETAB + u"ab"_qs);
    f->setDisplayAsPassword(true);
    EXPECT_EQ(f->text(), KETAB + u"ab"_qs);
    const double star = measure(u"*"_qs);
    // One asterisk stands for each character, so indexes into the typed text still match the
    // boxes.
    for (int i = 0; i < f->length(); ++i) EXPECT_DOUBLE_EQ(f->getCharBoundaries(i)->width, star) << i;
}

TEST(TextFieldLayout, LineQueriesOutOfRangeThrowRangeErrorAndBoxesAnswerNone) {
    auto f = field(u"ab"_qs);
    // The only valid line is 0, so 1 is the first index past the end.
    for (int bad : {-1, 1, 5}) {
        EXPECT_THROW(f->getLineText(bad), rt::Error) << bad;
        EXPECT_THROW(f->getLineOffset(bad), rt::Error) << bad;
        EXPECT_THROW(f->getLineMetrics(bad), rt::Error) << bad;
    }
    EXPECT_FALSE(f->getCharBoundaries(-1));
    // Character indexes stop at length - 1 = 1. Unlike the line getters, a character query out of
    // range answers with an empty box or -1 and does not throw.
    EXPECT_FALSE(f->getCharBoundaries(2));
    EXPECT_EQ(f->getLineIndexOfChar(2), -1);
}
