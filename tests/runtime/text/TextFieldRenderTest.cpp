// What a text field looks like on the stage: visual-order text drawn exactly left to right, the
// presentation forms joined, the fallback faces, and the box's border, background and clipping.
#include <QDir>
#include <QImage>

#include "../display/DisplayTestSupport.h"
#include "TextTestSupport.h"
#include "runtime/display/Stage.h"
#include "runtime/text/FontFace.h"
#include "runtime/text/Font.h"
#include "runtime/text/FontMap.h"
#include "runtime/system/ClassRegistry.h"

using namespace texttest;
using displaytest::makeStage;
using displaytest::pixel;
using rt::make;
using rt::Ref;
using rt::TextField;

namespace {

// How many pixels of a region are darker than mid-grey.
int ink(const QImage& image, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128) ++n;
    return n;
}

QImage render(const std::vector<Ref<rt::DisplayObject>>& objects, int w = 400, int h = 80) {
    auto stage = makeStage(w, h);
    for (const auto& o : objects) stage->addChild(o.get());
    return stage->renderImage().convertToFormat(QImage::Format_RGB32);
}

// An embedded font class as the system declares them: no members of its own.
class Font1 : public rt::Font {
    RT_OBJECT("test.fonts::Font1")
};

/// Writes a picture next to the build for a person to look at, when DELMORA_KEEP_PICTURES is set.
void keep(const QImage& image, const char* name) {
    if (qEnvironmentVariableIsEmpty("DELMORA_KEEP_PICTURES")) return;
    image.save(QDir::temp().filePath(QString::fromUtf8(name) + QStringLiteral(".png")));
}

}  // namespace

RT_REGISTER_CLASS(Font1, "test.fonts.Font1", "rt.text.Font")

TEST(TextFieldRender, VisualOrderTextIsDrawnExactlyLeftToRightOneGlyphPerCharacter) {
    // Each character drawn alone at its own box gives the same picture as the whole string: the
    // field neither reorders (a bidi pass would mirror the Persian run) nor reshapes (contextual
    // shaping would change the glyphs of letters that meet).
    const QString text = SALAM + u' ' + BESM + u" ab "_qs + KETAB;
    auto whole = field(text, 400);
    const QImage expected = render({whole});

    std::vector<Ref<rt::DisplayObject>> singles;
    for (int i = 0; i < text.size(); ++i) {
        auto one = field(QString(text[i]), 100);
        one->setX(whole->getCharBoundaries(i)->x - 2);
        singles.push_back(one);
    }
    const QImage pieces = render(singles);
    keep(expected, "text-left-to-right");

    int differing = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (!displaytest::near(pixel(expected, x, y), pixel(pieces, x, y), 40)) ++differing;
    EXPECT_LT(differing, 12) << "the whole string is not the sum of its characters";
    EXPECT_GT(ink(expected, expected.rect()), 200) << "nothing was drawn";

    // Reversing the string draws the characters in the other order: the first character of the
    // string is always at the left.
    auto firstOnly = field(QString(text[0]), 100);
    const QImage first = render({firstOnly});
    const auto box = whole->getCharBoundaries(0);
    const QRect area(int(box->x), 0, int(box->width), 80);
    EXPECT_GT(ink(first, area), 20);
    EXPECT_EQ(ink(expected, area), ink(first, area));
}

TEST(TextFieldRender, PresentationFormsJoinIntoOneConnectedWord) {
    // بسم in visual order: meem (final), seen (medial), beh (initial); the connecting strokes meet
    // at the characters' shared edges on the baseline.
    auto f = field(BESM, 200, false, 40);
    const QImage image = render({f}, 200, 80);
    keep(image, "text-joined");
    for (int i = 1; i < BESM.size(); ++i) {
        const int edge = int(std::lround(f->getCharBoundaries(i)->x));
        int dark = 0;
        for (int y = 0; y < 80; ++y)
            if (qGray(image.pixel(edge, y)) < 128 && qGray(image.pixel(edge - 1, y)) < 128) ++dark;
        EXPECT_GT(dark, 0) << "no stroke crosses from character " << i - 1 << " into " << i;
    }
}

TEST(TextFieldRender, FontNamesOfTheArtDrawWithTheInstalledPersianFace) {
    struct Case {
        QString name;
        bool bold;
    };
    const Case cases[] = {
        {u"B Yekan Regular"_qs, false}, {u"B Yekan Bold Bold"_qs, true}, {u"b  yekan   regular"_qs, false},
        {u"Font1"_qs, false},           {u"Some Unknown Bold"_qs, true}, {u"Times Roman"_qs, false},
    };
    for (const Case& c : cases) {
        const rt::FontMap::Entry e = rt::FontMap::resolve(c.name);
        EXPECT_EQ(e.family, rt::FontMap::persianFamily()) << c.name.toStdString();
        EXPECT_EQ(e.bold, c.bold) << c.name.toStdString();
    }
    const rt::FontFace& face = rt::FontFace::get(u"B Yekan Regular"_qs, false, false, 20);
    ASSERT_TRUE(face.installed()) << "fonts-noto-core is missing (scripts/setup installs it)";
    for (char16_t c : {u'\uFE8D', u'\uFEFC', u'\uFB90', u'\u06F4'}) {
        const rt::FontFace::Glyph g = face.glyph(c);
        EXPECT_EQ(g.source, 0) << std::hex << int(c);
        EXPECT_NE(g.index, 0u) << std::hex << int(c);
    }
    EXPECT_EQ(face.glyph(u'A').source, 1) << "Latin letters come from the Latin face";
    EXPECT_NE(face.glyph(u'A').index, 0u);
    // The shaper's private-use dammatan draws as the face's dammatan.
    EXPECT_EQ(face.glyph(0xE824).index, face.glyph(0x064C).index);
    EXPECT_EQ(face.glyph(0x200F).advance, 0) << "a right-to-left mark takes no room";
    EXPECT_EQ(face.glyph(0x2069).advance, 0) << "nor does a format character neither face has";
    EXPECT_NE(rt::FontFace::get(u"B Yekan Bold Bold"_qs, false, false, 20).glyph(u'\uFE8D').advance,
              face.glyph(u'\uFE8D').advance)
        << "the bold name draws the bold face";
}

TEST(TextFieldRender, BoxDrawsBackgroundAndBorderAndClipsItsText) {
    auto f = field(KETAB + KETAB + KETAB + KETAB, 60, false, 30);
    f->setX(10);
    f->setY(10);
    f->setHeight(50);
    f->setBackground(true);
    f->setBackgroundColor(0x00FF00);
    f->setBorder(true);
    f->setBorderColor(0x0000FF);
    auto colour = rt::make<rt::TextFormat>();
    colour->color = 0xFF0000;
    f->setTextFormat(colour.get());
    const QImage image = render({f}, 120, 80);
    keep(image, "text-box");
    EXPECT_PIXEL(image, 10, 30, 0xFF0000FF);   // left border
    EXPECT_PIXEL(image, 69, 30, 0xFF0000FF);   // right border
    EXPECT_PIXEL(image, 40, 58, 0xFF00FF00);   // background below the text
    EXPECT_PIXEL(image, 100, 30, 0xFFFFFFFF);  // the long text is cut at the box
    int red = 0;
    for (int y = 10; y < 60; ++y)
        for (int x = 10; x < 70; ++x)
            if (qRed(image.pixel(x, y)) > 200 && qGreen(image.pixel(x, y)) < 80) ++red;
    EXPECT_GT(red, 30) << "the text takes its format's colour";
}

TEST(TextFieldRender, EmbeddedFontClassesRegisterAndCoverPersian) {
    rt::Font::registerFont(u"test.fonts.Font1"_qs);
    rt::Font::registerFont(u"test.fonts.NoSuchFont"_qs);
    const auto fonts = rt::Font::enumerateFonts();
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(fonts[0]->className(), u"test.fonts::Font1"_qs);
    EXPECT_EQ(fonts[0]->fontName(), rt::FontMap::persianFamily());
    EXPECT_TRUE(fonts[0]->hasGlyphs(SALAM + KETAB + u"abc \u06F1\uE824"_qs));
    EXPECT_FALSE(fonts[0]->hasGlyphs(u"\u4E2D"_qs)) << "no face here draws Chinese";
}
