// Reading art files: the example library reads cleanly, and mistakes in hand-written files are
// reported with their file and line while the rest of the file still loads.
#include "ArtTestSupport.h"

using namespace arttest;

// Ties the reader to the contents of the example library, so the part count, label order and frame
// numbers here must change together with the Card and Slider examples. loadExamples() comes first
// because the lookups search what it has loaded. The pointers are checked with ASSERT, which ends
// the test before a null one is dereferenced.
TEST(ArtReader, TheExampleLibraryReadsWithoutProblems) {
    loadExamples();
    const rt::Symbol* card = rt::ArtLibrary::find(u"examples.Card"_qs);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->className, u"examples::Card"_qs);
    EXPECT_EQ(card->parts.size(), 6u);
    // Compares pointers, so both spellings have to lead to the same Symbol object and not merely
    // to an equal one.
    EXPECT_EQ(rt::ArtLibrary::find(u"examples::Card"_qs), card) << "either spelling of a class finds it";
    const rt::Symbol* slider = rt::ArtLibrary::find(u"examples.Slider"_qs);
    ASSERT_TRUE(slider);
    EXPECT_EQ(slider->frames, 20) << "the timeline is as long as the last frame it names";
    // Stops the test here if the count differs, since labels[1] below is indexed without a check
    // of its own.
    ASSERT_EQ(slider->labels.size(), 3u);
    EXPECT_EQ(slider->labels[1].name, u"shown"_qs);
    EXPECT_EQ(slider->labels[1].frame, 10);
}

TEST(ArtReader, MistakesAreReportedWithFileAndLine) {
    struct Case {
        const char* what;
        QString body;      // inside <library><symbol name="...">, starting on line 3
        QString expected;  // a piece of the message
        int line;
    };
    // Each body is otherwise well formed, because only the first problem is compared. The misspelt
    // "widht", for example, stands beside a correct width, so that a missing size is not what gets
    // reported.
    const Case cases[] = {
        {"unknown element", u"<rectangle width=\"3\" height=\"3\"/>"_qs, u"<rectangle> is not expected"_qs, 3},
        {"misspelt attribute", u"<rect widht=\"3\" width=\"3\" height=\"3\"/>"_qs, u"unknown attribute \"widht\""_qs, 3},
        {"missing size", u"<rect height=\"3\"/>"_qs, u"<rect> needs width"_qs, 3},
        {"not a number", u"<rect x=\"ten\" width=\"3\" height=\"3\"/>"_qs, u"x=\"ten\">: a number is expected"_qs, 3},
        {"not a colour", u"<circle radius=\"3\" fill=\"red\"/>"_qs, u"fill=\"red\">: a colour like #ff8800"_qs, 3},
        {"not a flag", u"<text bold=\"yes\">a</text>"_qs, u"true or false is expected"_qs, 3},
        {"undeclared label", u"<rect width=\"3\" height=\"3\" frames=\"later-9\"/>"_qs, u"frames=\"later-9\""_qs, 3},
        {"backwards frames", u"<rect width=\"3\" height=\"3\" frames=\"9-2\"/>"_qs, u"runs backwards"_qs, 3},
        {"key outside", u"<rect width=\"3\" height=\"3\" frames=\"1-5\">\n<key frame=\"8\" x=\"1\"/></rect>"_qs,
         u"<key frame=\"8\">: outside the part's frames"_qs, 4},
        {"unknown ease", u"<rect width=\"3\" height=\"3\">\n<key frame=\"8\" x=\"1\" ease=\"bounce\"/></rect>"_qs,
         u"ease=\"bounce\""_qs, 4},
        {"bad key value", u"<rect width=\"3\" height=\"3\">\n<key frame=\"8\" alpha=\"half\"/></rect>"_qs,
         u"<key alpha=\"half\">: a number is expected"_qs, 4},
        {"missing picture", u"<bitmap src=\"pictures/nothing.png\"/>"_qs, u"no picture could be read"_qs, 3},
        {"bad path", u"<path d=\"M0 0 L10\"/>"_qs, u"'L' needs 2 numbers"_qs, 3},
        {"bad action", u"<action frame=\"1\" do=\"jump\"/>"_qs, u"do=\"jump\""_qs, 3},
        {"action without argument", u"<action frame=\"1\" do=\"gotoAndPlay\"/>"_qs, u"needs an argument"_qs, 3},
        {"unknown symbol", u"<use symbol=\"Nowhere\"/>"_qs, u"<use symbol=\"Nowhere\">: no such symbol"_qs, 3},
        {"label twice", u"<label name=\"a\" frame=\"1\"/><label name=\"a\" frame=\"2\"/>"_qs, u"declared twice"_qs, 3},
        {"text in a shape", u"<rect width=\"3\" height=\"3\">hello</rect>"_qs, u"<rect> holds no text"_qs, 3},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The counter gives every case its own symbol name, reader1, reader2 and so on. arg()
        // works on the opening piece alone, before the body is joined on, so a percent sign in a
        // body would stay untouched.
        const QString xml = u"<library>\n<symbol name=\"reader%1\">\n"_qs.arg(++n) + c.body + u"\n</symbol>\n</library>"_qs;
        const QStringList problems = problemsOf(xml);
        // first() below needs a list that is not empty. A case without any problem therefore ends
        // the whole test, while a wrong message or line lets the remaining cases run.
        ASSERT_FALSE(problems.isEmpty()) << c.what;
        EXPECT_TRUE(problems.first().contains(c.expected)) << c.what << ": " << problems.join(u'\n').toStdString();
        EXPECT_TRUE(problems.first().startsWith(u"case.xml:%1:"_qs.arg(c.line))) << c.what << ": " << problems.first().toStdString();
    }

    // Broken XML names its line and column; a file without a library says so.
    EXPECT_TRUE(problemsOf(u"<library>\n<symbol name=\"x\">\n<rect width=\"3\" height=\"3\">\n</library>"_qs)
                    .first()
                    .startsWith(u"case.xml:4:"_qs));
    // This input and the next are well-formed XML, so the complaint has to come from checking the
    // content: first the root element, then a symbol with neither name nor class.
    EXPECT_TRUE(problemsOf(u"<symbols/>"_qs).first().contains(u"not <library>"_qs));
    EXPECT_TRUE(problemsOf(u"<library><symbol/></library>"_qs).first().contains(u"needs a name or a class"_qs));
}

TEST(ArtReader, WhatCanBeReadStillLoads) {
    const QStringList problems = problemsOf(
        u"<library><symbol name=\"partlyWrong\"><rect width=\"3\" height=\"3\" colour=\"#fff\"/>"
        "<circle name=\"fine\" radius=\"4\"/></symbol></library>"_qs);
    // Exactly one problem: the unknown attribute must not set off further reports about the same
    // <rect> or the <circle> after it.
    EXPECT_EQ(problems.size(), 1);
    const rt::Symbol* s = rt::ArtLibrary::find(u"partlyWrong"_qs);
    ASSERT_TRUE(s);
    // Two parts means the <rect> is kept despite its bad attribute, which alone is ignored.
    EXPECT_EQ(s->parts.size(), 2u);
    auto clip = rt::ArtLibrary::instantiate(u"partlyWrong"_qs);
    ASSERT_TRUE(clip);
    // The cast is unchecked and relies on this symbol, which names no class, being instantiated as
    // a MovieClip.
    EXPECT_TRUE(static_cast<rt::MovieClip*>(clip.get())->getChildByName(u"fine"_qs));
}

// Labels may contain hyphens, the same character that separates the ends of a range. "in-out-end"
// has to be read as "in-out" to "end", frames 4 to 9; cutting at the first hyphen would give "in"
// and "out-end", neither of them declared.
TEST(ArtReader, FramesNameNumbersOrLabelsAndRunToTheEnd) {
    ASSERT_TRUE(problemsOf(u"<library><symbol name=\"spans\" length=\"12\">"
                           "<label name=\"in-out\" frame=\"4\"/><label name=\"end\" frame=\"9\"/>"
                           "<rect name=\"a\" width=\"1\" height=\"1\" frames=\"3\"/>"
                           "<rect name=\"b\" width=\"1\" height=\"1\" frames=\"in-out-end\"/>"
                           "<rect name=\"c\" width=\"1\" height=\"1\" frames=\"end-\"/>"
                           "<rect name=\"d\" width=\"1\" height=\"1\" frames=\"2-in-out\"/>"
                           "</symbol></library>"_qs)
                    .isEmpty());
    const rt::Symbol* s = rt::ArtLibrary::find(u"spans"_qs);
    ASSERT_TRUE(s);
    struct Span {
        int first, last;
    };
    // In the order of the parts a to d. A single frame starts and ends on itself, and an open
    // range such as "end-" has INT_MAX as its last frame.
    const Span expected[] = {{3, 3}, {4, 9}, {9, INT_MAX}, {2, 4}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(s->parts[i].firstFrame, expected[i].first) << i;
        EXPECT_EQ(s->parts[i].lastFrame, expected[i].last) << i;
    }
    // The highest frame named is 9, so the given 12 wins. The INT_MAX of the open range must not
    // count towards the length.
    EXPECT_EQ(s->frames, 12) << "a given length stands when it is the longest";
}
