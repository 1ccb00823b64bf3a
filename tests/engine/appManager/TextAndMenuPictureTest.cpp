// How labels, paragraphs and the open side menu look on both device profiles: a top bar with its
// title, a card with a heading and a long paragraph, list rows, and the menu slid in from the
// right. The pictures are written to <temp>/delmora-shots for a look; the test checks that the
// Persian text is drawn, right-aligned and whole in every box.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "Tolvar/ScrollTestSupport.h"
#include "Tolvar/UnicodeStatic.h"
#include "appManager/displayContentElemets/TextParag.h"
#include "appManager/displayContentElemets/TitleText.h"
#include "runtime/art/ArtLibrary.h"
#include "runtime/display/Matrix.h"
#include "runtime/display/Sprite.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/text/TextField.h"
#include "sliderMenu/SliderButtonSwitcher.h"
#include "sliderMenu/SliderManager.h"

using rt::make;
using rt::Ref;

namespace {

// Long enough to wrap to the three or more lines that the paragraph check asks for.
const QString kParagraph = QString::fromUtf16(
    u"نامهٔ شمارهٔ ۱۲۴۵ دربارهٔ برگزاری جلسهٔ هماهنگی واحدهای استانی در روز دوشنبه ساعت ده صبح در "
    u"سالن اجتماعات ساختمان مرکزی است. از همهٔ مدیران درخواست می‌شود گزارش عملکرد سه ماه گذشته را "
    u"همراه خود بیاورند و پیش از جلسه پیشنهادهای خود را برای دبیرخانه بفرستند.");

// A device screen in pixels. The name also ends up in the picture files and in the names of the
// test cases.
struct Profile {
    const char* name;
    int width, height;
};

// The finished scene. Labels of the page and of the side menu share one list, and the tests tell
// them apart by their parent.
struct Shot {
    Ref<rt::Stage> stage;
    Ref<rt::MovieClip> root;
    std::vector<Ref<TitleText>> labels;
    Ref<TextParag> paragraph;
    Ref<rt::MovieClip> panel;
};

// Makes an element by its library name and puts it at x, y in the parent's own units. If the
// object is not a T the result is null and nothing is added.
template <class T>
Ref<T> add(rt::DisplayObjectContainer* parent, const QString& className, double x, double y) {
    Ref<rt::Object> o = rt::ClassRegistry::create(className);
    Ref<T> element(dynamic_cast<T*>(o.get()));
    if (!element) return element;
    element->setX(x);
    element->setY(y);
    parent->addChild(element.get());
    return element;
}

// The radius is doubled for drawRoundRect, which takes the corner's diameter: a card with radius
// 12 passes 24. A radius of 0 gives a plain rectangle.
Ref<rt::Sprite> rect(rt::DisplayObjectContainer* parent, double x, double y, double w, double h, uint32_t color,
                     double radius = 0) {
    auto s = make<rt::Sprite>();
    s->graphics()->beginFill(color);
    if (radius > 0) s->graphics()->drawRoundRect(0, 0, w, h, radius * 2);
    else s->graphics()->drawRect(0, 0, w, h);
    s->graphics()->endFill();
    s->setX(x);
    s->setY(y);
    parent->addChild(s.get());
    return s;
}

/// A screen at the design width 768, as tall as the profile's proportions make it.
Shot build(const Profile& p) {
    rt::ArtLibrary::loadDefault();
    Shot s;
    s.stage = make<rt::Stage>();
    s.stage->setScreenSize(p.width, p.height);
    // The width stays at 768 and the height follows the screen: 768 * 1334 / 750 rounds to 1366
    // for the iphone, and 768 * 2048 / 1536 is 1024 for the ipad.
    s.stage->setDesignSize(768, int(std::lround(768.0 * p.height / p.width)));
    s.root = make<rt::MovieClip>();
    s.stage->addChild(s.root.get());
    rt::MovieClip* r = s.root.get();
    const double h = s.stage->designHeight();

    rect(r, 0, 0, 768, h, 0xf3f5f7);
    rect(r, 0, 0, 768, 112, 0x1f5c7a);
    // Half of what 520 leaves of the page width, 124, centres the title box in the bar. The
    // picture test relies on this label being centred.
    s.labels.push_back(add<TitleText>(r, QStringLiteral("TitleText31"), (768 - 520) / 2.0, 30));
    s.labels.back()->setUp(QString::fromUtf16(u"کارتابل نامه‌ها"));
    add<SliderButtonSwitcher>(r, QStringLiteral("sliderMenu.SliderButtonSwitcher"), 768 - 24 - 88, 12);

    rect(r, 24, 136, 720, 336, 0xffffff, 12);
    // The card ends at 744. Starting a 640 wide box at 80 makes it end at 720, 24 inside the card,
    // and the paragraph below shares that edge.
    s.labels.push_back(add<TitleText>(r, QStringLiteral("TitleText30"), 720 - 640, 160));
    s.labels.back()->setUp(QString::fromUtf16(u"جلسهٔ هماهنگی واحدهای استانی"));
    s.paragraph = add<TextParag>(r, QStringLiteral("appManager.displayContentElemets.TextParag"), 720 - 640, 224);
    // The last argument turns the scroller off; at three lines or more the paragraph would
    // otherwise get one.
    s.paragraph->setUp(kParagraph, true, true, false, false, false, false);

    const QString rows[][3] = {
        {QString::fromUtf16(u"درخواست مرخصی استحقاقی"), QString::fromUtf16(u"از: مریم احمدی — واحد منابع انسانی"),
         QString::fromUtf16(u"۱۴۰۲/۵/۱۲")},
        {QString::fromUtf16(u"گزارش بودجهٔ فصل دوم"), QString::fromUtf16(u"از: علی رضایی — معاونت مالی"),
         QString::fromUtf16(u"۱۴۰۲/۵/۹")},
    };
    // Rows start at 496 and 616: a card of 104 and a gap of 16 make the step of 120.
    double y = 496;
    for (const auto& row : rows) {
        rect(r, 24, y, 720, 104, 0xffffff, 12);
        // Title and sender are 560 wide and end at 720 like the card above, while the date stands
        // at the left end of the row.
        s.labels.push_back(add<TitleText>(r, QStringLiteral("rowTitltetext"), 720 - 560, y + 12));
        s.labels.back()->setUp(row[0]);
        s.labels.push_back(add<TitleText>(r, QStringLiteral("TitleText_2"), 720 - 560, y + 56));
        s.labels.back()->setUp(row[1]);
        s.labels.push_back(add<TitleText>(r, QStringLiteral("dateTitleText"), 48, y + 16));
        s.labels.back()->setUp(row[2]);
        y += 120;
    }

    // The side menu, resting just off the right edge.
    Ref<rt::DisplayObject> panel = rt::ArtLibrary::instantiate(QStringLiteral("SliderMenuPanel"));
    s.panel = Ref<rt::MovieClip>(dynamic_cast<rt::MovieClip*>(panel.get()));
    // At 768 the panel's left edge meets the page's right edge, so nothing of it shows until the
    // menu is opened.
    s.panel->setX(768);
    r->addChild(s.panel.get());
    // Positions are now in the panel's units: 600 - 24 - 480 puts the box at 96, so it ends 24
    // short of the panel's width of 600.
    s.labels.push_back(add<TitleText>(s.panel.get(), QStringLiteral("TitleText21"), 600 - 24 - 480, 96));
    s.labels.back()->setUp(QString::fromUtf16(u"مریم احمدی — کارشناس دبیرخانه"));
    const char16_t* entries[] = {u"میز کار", u"نامه‌های رسیده", u"نامهٔ جدید", u"یادآورها", u"جستجو", u"خروج"};
    // Six entries 88 apart run from 184 to 624, with a thin rule 64 below the top of each.
    double ey = 184;
    for (const char16_t* e : entries) {
        s.labels.push_back(add<TitleText>(s.panel.get(), QStringLiteral("TitleText20"), 600 - 24 - 560, ey));
        s.labels.back()->setUp(QString::fromUtf16(e));
        rect(s.panel.get(), 24, ey + 64, 552, 1, 0xdce2e6);
        ey += 88;
    }
    // SliderManager keeps the panel in static state, with the same 600 as its width, so TearDown
    // has to reset it before the next profile builds its own.
    SliderManager::setMenu(s.panel.get(), 600, SliderManager::RIGHT_MENU, true, false);
    return s;
}

/// The pixels of a design-unit box on the screen picture.
QRect onScreen(const rt::Stage& stage, double x, double y, double w, double h) {
    // Rounds inwards so that a pixel partly outside the box is left out: edges at 78.1 and 703.1
    // give pixels 79 to 702. The 1 is taken off because QRect's two corner points both belong to
    // the rectangle.
    const rt::Matrix m = stage.screenMatrix();
    const rt::Point a = m.transformPoint(rt::Point(x, y));
    const rt::Point b = m.transformPoint(rt::Point(x + w, y + h));
    return QRect(QPoint(int(std::ceil(a.x)), int(std::ceil(a.y))), QPoint(int(b.x) - 1, int(b.y) - 1));
}

/// The smallest rectangle holding every pixel of `box` that differs from its corner pixel.
QRect ink(const QImage& image, const QRect& box) {
    // The top left pixel stands for the background, so the box must lie inside the image and begin
    // on a spot free of text. With no other colour found the result is a null rectangle, which
    // callers check with isEmpty.
    const QRgb ground = image.pixel(box.topLeft());
    QRect found;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (image.pixel(x, y) != ground) found |= QRect(x, y, 1, 1);
    return found;
}

// A picture that cannot be written fails the test. The names begin with the profile, so the two
// runs do not overwrite each other's files.
void save(rt::Stage& stage, const QString& name) {
    const QString dir = QDir::tempPath() + QStringLiteral("/delmora-shots");
    QDir().mkpath(dir);
    EXPECT_TRUE(stage.writePNG(dir + u'/' + name + QStringLiteral(".png")));
}

// Runs the same checks once per profile. The menu and the text helper hold static state, which is
// cleared after each case.
struct TextAndMenuPictureTest : ::testing::TestWithParam<Profile> {
    void TearDown() override {
        SliderManager::reset();
        UnicodeStatic::resetTemp();
    }
};

}  // namespace

// Compares the ink found in the rendered picture with the box of each field, so it needs no
// reference image.
TEST_P(TextAndMenuPictureTest, LabelsAndParagraphsAreDrawnRightAlignedAndWhole) {
    const Profile p = GetParam();
    Shot s = build(p);
    utilstest::frames(1);
    const QImage image = s.stage->renderImage();
    save(*s.stage, QString::fromUtf8(p.name) + QStringLiteral("-text"));

    for (const auto& label : s.labels) {
        if (label->parent() == s.panel.get()) continue;  // off screen for now
        const QString cls = rt::ArtLibrary::classNameOf(label.get());
        SCOPED_TRACE(cls.toStdString());
        const rt::Point at = label->localToGlobal(rt::Point(0, 0));
        // The scale is included because a long text may be fitted by shrinking its field; the box
        // must have the width that is shown.
        const double w = label->myText->width() * label->myText->scaleX();
        const double h = label->myText->height() * label->myText->scaleY();
        const QRect box = onScreen(*s.stage, at.x, at.y, w, label->myText->height());
        // The search area is 2 pixels wider on all sides, so text that runs over an edge is seen,
        // and the background sample is taken outside the field.
        const QRect drawn = ink(image, box.adjusted(-2, -2, 2, 2));
        ASSERT_FALSE(drawn.isEmpty());
        // Nothing touches the box's edges: the text is whole.
        EXPECT_GT(drawn.top(), box.top() - 2);
        // Above and below, the ink may spill one pixel over the box but not reach the outermost
        // row searched. At the sides it has to stay inside.
        EXPECT_LT(drawn.bottom(), box.bottom() + 2);
        EXPECT_GE(drawn.left(), box.left());
        EXPECT_LE(drawn.right(), box.right());
        EXPECT_LE(h, label->myText->height() + 0.5);
        // Right-aligned labels end near the right of their box, centred ones in its middle.
        const double unit = double(box.width()) / w;
        // The unit is the number of screen pixels per design unit, about 2 on the ipad, so the
        // limits of 4 and 12 units become about 8 and 24 pixels there. The date label's alignment
        // is not checked.
        if (cls == QStringLiteral("TitleText31")) EXPECT_NEAR(drawn.center().x(), box.center().x(), 4 * unit);
        else if (cls != QStringLiteral("dateTitleText")) EXPECT_GT(drawn.right(), box.right() - 12 * unit);
    }

    // The paragraph: several right-aligned lines inside its box.
    const rt::Point at = s.paragraph->localToGlobal(rt::Point(0, 0));
    // W and H are the size the paragraph itself reports, so this also ties its reported box to
    // what is drawn.
    const QRect box = onScreen(*s.stage, at.x, at.y, s.paragraph->W, s.paragraph->H);
    const QRect drawn = ink(image, box);
    EXPECT_GE(s.paragraph->myTextTF->numLines(), 3);
    ASSERT_FALSE(drawn.isEmpty());
    EXPECT_GT(drawn.right(), box.right() - int(12 * double(box.width()) / s.paragraph->W));
    // Strictly less: the last pixel row of the box must be empty, so a line cut off at the lower
    // edge fails.
    EXPECT_LT(drawn.bottom(), box.bottom());
}

TEST_P(TextAndMenuPictureTest, TheOpenSideMenuCoversTheRightOfThePage) {
    const Profile p = GetParam();
    Shot s = build(p);
    SliderManager::openMenu();
    // Thirty frames have to be enough for both the slide and the panel's own timeline, since the
    // next checks want the panel at 168 and on its last frame.
    utilstest::frames(30);
    EXPECT_NEAR(s.panel->x(), 768 - 600, 0.01);
    EXPECT_EQ(s.panel->currentFrame(), s.panel->totalFrames());
    save(*s.stage, QString::fromUtf8(p.name) + QStringLiteral("-menu"));

    const QImage image = s.stage->renderImage();
    for (const auto& label : s.labels) {
        // The reverse of the filter in the other test: the panel now lies over part of the page,
        // so its own labels are the ones to look at.
        if (label->parent() != s.panel.get()) continue;
        const rt::Point at = label->localToGlobal(rt::Point(0, 0));
        const QRect box = onScreen(*s.stage, at.x, at.y, label->myText->width(), label->myText->height());
        const QRect drawn = ink(image, box);
        ASSERT_FALSE(drawn.isEmpty());
        EXPECT_GT(drawn.right(), box.right() - int(12 * double(box.width()) / label->myText->width()));
    }
}

// The profiles differ in proportions as well as in pixel density, giving design heights of 1366
// and 1024. The lambda puts the profile's name in place of a number in the test name.
INSTANTIATE_TEST_SUITE_P(Profiles, TextAndMenuPictureTest,
                         ::testing::Values(Profile{"iphone", 750, 1334}, Profile{"ipad", 1536, 2048}),
                         [](const auto& info) { return std::string(info.param.name); });
