// The kept picture of the stage: after any change, drawing only what changed gives the same
// picture as drawing the whole screen anew, and a change draws no more than the area it touches.
// Also the kept bounds of subtrees, measured anew after a change anywhere below.
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <random>

#include "DisplayTestSupport.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/BlurFilter.h"
#include "runtime/display/DisplayConstants.h"
#include "runtime/display/RenderContext.h"
#include "runtime/display/StageFrame.h"
#include "runtime/display/StageOverlay.h"
#include "runtime/text/TextConstants.h"
#include "runtime/text/TextField.h"
#include "runtime/text/TextFormat.h"

using namespace displaytest;
using rt::make;
using rt::Ref;

namespace {

// A badge drawn over the stage by a native view: its colour and place change like an editor's.
struct Badge : rt::StageOverlay {
    // Place and size in the stage's design units, not screen pixels: at 1.5 the badge covers 75 by
    // 30 pixels from (345, 15). Painting and overlayArea() both read this one field, so the area
    // reported is the area painted.
    QRectF area{230, 10, 50, 20};
    QColor colour = Qt::darkGreen;
    void paintOverlay(QPainter& p) override { p.fillRect(area, colour); }
    rt::Rectangle overlayArea() const override { return rt::Rectangle(area.x(), area.y(), area.width(), area.height()); }
    // The new place and colour are set before the repaint is asked for, and the old place is not
    // passed on. The kept picture stays right only if the stage also draws anew the spot the badge
    // has left.
    void change(const QRectF& to, const QColor& c) {
        area = to;
        colour = c;
        repaintOverlay();
    }
};

// Red grows to the right and green downwards over a fixed blue, so a picture drawn at a wrong
// offset shows up as differing pixels. The division is whole and stops short of 255: for a width
// of 40 the last column has red 39 * 255 / 40 = 248.
Ref<rt::BitmapData> gradient(int w, int h) {
    auto bd = make<rt::BitmapData>(w, h, true, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bd->setPixel32(x, y, 0xFF000000u | uint32_t(x * 255 / w) << 16 | uint32_t(y * 255 / h) << 8 | 0x40);
    return bd;
}

// A screen with one of each kind of thing the stage draws, at a scale of 1.5 so that edges fall
// between pixels: shapes, a picture, a text, a masked list, a blurred badge, a turned card and an
// overlay.
struct Scene {
    Scene() {
        stage = makeStage(450, 360);
        // 300 by 240 design units on 450 by 360 pixels give the scale of 1.5; the positions below
        // are in design units.
        stage->setDesignSize(300, 240);
        stage->setColor(0xF3F5F7);
        stage->addChild(box(0, 0, 300, 24, 0x2060C0).get());

        row = make<rt::Sprite>();
        // 10.3 units land on pixel 15.45 and 30.6 on 45.9, so the row's edges are blended with
        // what lies behind them. An area rounded inwards would leave part of such an edge undrawn.
        row->setX(10.3);
        row->setY(30.6);
        stage->addChild(row.get());
        card = box(0, 0, 120, 50, 0xFFFFFF);
        card->graphics()->lineStyle(1, 0x999999);
        card->graphics()->drawRoundRect(0, 0, 120, 50, 12);
        row->addChild(card.get());
        picture = make<rt::Bitmap>(gradient(40, 30).get(), QStringLiteral("auto"), true);
        picture->setX(75);
        picture->setY(10);
        row->addChild(picture.get());
        title = make<rt::TextField>();
        title->setDefaultTextFormat(make<rt::TextFormat>(QStringLiteral("B Yekan Regular"), 14, 0x202020).get());
        title->setText(QStringLiteral("Letter 12"));
        title->setX(4);
        title->setY(12);
        title->setWidth(70);
        title->setHeight(24);
        row->addChild(title.get());

        list = make<rt::Sprite>();
        list->setX(150);
        list->setY(30);
        // Eight rows, 22 apart, reach down to 7 * 22 + 20 = 174 in the list, which is 30 to 204 on
        // the stage. The mask shows 40 to 130 of that, so scrolling brings hidden rows into view.
        for (int i = 0; i < 8; ++i) list->addChild(box(0, i * 22, 130, 20, i % 2 ? 0xE0E0E0 : 0xC0D0F0).get());
        stage->addChild(list.get());
        window = make<rt::Shape>();
        window->graphics()->beginFill(0);
        window->graphics()->drawRect(150, 40, 130, 90);
        // The mask is a child of the stage and not of the list, so it stays in place while the
        // list scrolls beneath it.
        stage->addChild(window.get());
        list->setMask(window.get());

        badge = box(40, 150, 40, 40, 0xD02020);
        // The blur spreads colour beyond the 40 by 40 box, so the area drawn for a change to the
        // badge has to be wider than the box itself.
        badge->setFilters({make<rt::BlurFilter>(6, 6, 1)});
        stage->addChild(badge.get());

        turned = box(0, 0, 50, 30, 0x30A050);
        turned->setX(220);
        turned->setY(170);
        turned->setRotation(30);
        // A child inside a turned parent: its own upright rectangle has to be carried through the
        // parent's rotation to find the pixels it touches.
        turned->addChild(box(5, 5, 10, 10, 0xFFFF00).get());
        stage->addChild(turned.get());

        stage->addOverlay(&overlay);
        // The first frame draws the whole screen. Getting it over with here means that
        // lastDrawnAreas() after a test's own change tells of that change alone.
        stage->drawFrame();
    }
    // The stage was given the address of a member. Members go in reverse order, the overlay before
    // the stage, so it is taken off here in the body, while both still live.
    ~Scene() { stage->removeOverlay(&overlay); }

    Ref<rt::Stage> stage;
    Ref<rt::Sprite> row, card, list, badge, turned;
    Ref<rt::Bitmap> picture;
    Ref<rt::TextField> title;
    Ref<rt::Shape> window;
    Badge overlay;
};

// How many pixels of the kept picture differ from a whole new drawing of the screen.
int differsFromFullRedraw(rt::Stage& stage) {
    // The kept picture is as old as the last drawFrame(), while renderImage() draws the scene as
    // it stands now. Callers therefore draw a frame after a change and before asking for the
    // difference.
    const QImage kept = stage.frameImage();
    const QImage whole = stage.renderImage();
    // Pixels of pictures of two sizes cannot be paired, so the whole kept picture counts as
    // differing.
    if (kept.size() != whole.size()) return kept.width() * kept.height();
    int differing = 0;
    for (int y = 0; y < kept.height(); ++y) {
        // Rows are compared as raw 32-bit words, alpha included, which needs both pictures to be
        // in the same 32-bit format.
        const auto* a = reinterpret_cast<const QRgb*>(kept.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(whole.constScanLine(y));
        for (int x = 0; x < kept.width(); ++x) differing += a[x] != b[x];
    }
    return differing;
}

// The largest difference of one colour channel between two pictures of the same size.
int largestChannelStep(const QImage& a, const QImage& b) {
    // 255 is the largest step a channel can take, so a wrong size fails whatever limit below that
    // a test sets.
    if (a.size() != b.size()) return 255;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // The shifts pick blue, green, red and alpha in turn. The casts to int come before the
            // subtraction, as an unsigned difference below zero would wrap round. For 0xFF203040
            // against 0xFF203142 green differs by 1 and blue by 2, so the result is 2.
            for (int shift : {0, 8, 16, 24}) largest = std::max(largest, std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)));
        }
    return largest;
}

// Adds up the areas of the last frame, in pixels of the kept picture. Where two areas overlap, the
// shared pixels count twice, so the sum may be more than the pixels touched but not less.
qint64 pixelsDrawn(const rt::Stage& stage) {
    qint64 n = 0;
    for (const QRect& r : stage.lastDrawnAreas()) n += qint64(r.width()) * r.height();
    return n;
}

struct FrameCase {
    const char* name;
    // Changes the scene without drawing it; the test draws the frame and looks at what was drawn.
    std::function<void(Scene&)> change;
    bool local;  // touches a small part of the screen
};

// Adds nothing to DisplayTest; it gives the tests below a suite name of their own.
struct KeptFrame : DisplayTest {};

// Two frames follow each change. The first must draw something, match a full redraw and, for a
// local change, stay small; the second must draw nothing, which shows that the change was settled
// and is not drawn again and again.
TEST_F(KeptFrame, EachKindOfChangeDrawsOnlyItsAreaAndLeavesTheFullPicture) {
    const std::vector<FrameCase> cases = {
        {"a row moved", [](Scene& s) { s.row->setX(s.row->x() + 7.25); }, true},
        {"a row scaled", [](Scene& s) { s.row->setScaleY(1.3); }, true},
        {"a card turned", [](Scene& s) { s.turned->setRotation(-15); }, true},
        {"a row faded", [](Scene& s) { s.row->setAlpha(0.4); }, true},
        {"a row hidden", [](Scene& s) { s.row->setVisible(false); }, true},
        {"a row tinted", [](Scene& s) {
             rt::ColorTransform red;
             red.setColor(0xC02020);
             s.card->setColorTransform(red);
         }, true},
        {"a shape redrawn larger", [](Scene& s) {
             s.card->graphics()->clear();
             s.card->graphics()->beginFill(0x88CC88);
             // Reaches 5 units out to the left and top and 15 to the right and bottom of the old
             // 120 by 50 card, so the area has to follow the new outline as well as the old one.
             s.card->graphics()->drawRect(-5, -5, 140, 70);
         }, true},
        {"a text changed", [](Scene& s) { s.title->setText(QStringLiteral("Letter 1234")); }, true},
        {"a text recoloured", [](Scene& s) { s.title->setTextColor(0xC00000); }, true},
        {"a text box shrunk", [](Scene& s) { s.title->setWidth(30); }, true},
        {"pixels of a shown picture", [](Scene& s) { s.picture->bitmapData()->fillRect(rt::Rectangle(5, 5, 10, 10), 0xFF0000FF); }, true},
        {"another picture shown", [](Scene& s) { s.picture->setBitmapData(gradient(60, 20).get()); }, true},
        {"a shown picture disposed", [](Scene& s) { s.picture->bitmapData()->dispose(); }, true},
        {"a child added", [](Scene& s) { s.row->addChild(box(100, 40, 30, 30, 0x8040C0).get()); }, true},
        {"a child removed", [](Scene& s) { s.row->removeChild(s.picture.get()); }, true},
        {"children swapped", [](Scene& s) { s.row->swapChildren(s.card.get(), s.picture.get()); }, true},
        {"a masked list scrolled", [](Scene& s) { s.list->setY(s.list->y() - 17.5); }, true},
        {"a row of a masked list recoloured", [](Scene& s) {
             // Index 2 is the third row, at 2 * 22 = 44 in the list and 74 on the stage. That is
             // inside the mask's 40 to 130, so the new colour shows. The cast holds because box()
             // makes sprites.
             auto* first = static_cast<rt::Sprite*>(s.list->getChildAt(2));
             first->graphics()->clear();
             first->graphics()->beginFill(0x000080);
             first->graphics()->drawRect(0, 0, 130, 20);
         }, true},
        {"a mask moved", [](Scene& s) { s.window->setY(25); }, true},
        {"a mask taken off", [](Scene& s) { s.list->setMask(nullptr); }, true},
        {"a blurred badge moved", [](Scene& s) { s.badge->setX(55); }, true},
        {"a filter taken off", [](Scene& s) { s.badge->setFilters({}); }, true},
        {"a part of a turned card moved", [](Scene& s) { s.turned->getChildAt(0)->setX(30); }, true},
        {"an overlay repainted and moved", [](Scene& s) { s.overlay.change(QRectF(200, 60, 40, 40), Qt::magenta); }, true},
        {"the stage's colour", [](Scene& s) { s.stage->setColor(0xFFFFE0); }, false},
        {"a blend mode", [](Scene& s) { s.card->setBlendMode(rt::BlendMode::MULTIPLY); }, true},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, so no change rests on what an earlier one left behind.
        Scene scene;
        EXPECT_EQ(differsFromFullRedraw(*scene.stage), 0) << "the first frame";
        c.change(scene);
        scene.stage->drawFrame();
        EXPECT_FALSE(scene.stage->lastDrawnAreas().empty()) << "the change is drawn";
        EXPECT_EQ(differsFromFullRedraw(*scene.stage), 0);
        // A third of the screen is 54000 of its 162000 pixels. The stage's colour shows
        // everywhere, so that case is excused from the limit.
        if (c.local) EXPECT_LT(pixelsDrawn(*scene.stage), 450 * 360 / 3) << "only around the change";
        scene.stage->drawFrame();
        EXPECT_TRUE(scene.stage->lastDrawnAreas().empty()) << "nothing more to draw";
    }
}

// Many changes of every kind, several in a frame, in an order no one would write by hand.
TEST_F(KeptFrame, AnyRunOfChangesKeepsThePictureOfAFullRedraw) {
    Scene scene;
    // A fixed seed gives the same run of changes each time, so a frame number in a failure can be
    // reached again. Adding or reordering calls to pick() changes the whole run after that point.
    std::mt19937 random(39);
    // Gives 0 to n - 1. n must be above zero, which is why the cases below check for children and
    // spares before they pick one.
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    // Holds a reference to each box made, so a box taken off the stage lives on and can be put
    // back later. Nothing is taken out of this list.
    std::vector<Ref<rt::Sprite>> spares;
    for (int frame = 0; frame < 150; ++frame) {
        for (int n = 1 + pick(4); n > 0; --n) {
            // One plain parent, one masked, one turned and one blurred, so the same change is
            // tried beneath each kind of drawing.
            rt::Sprite* parents[] = {scene.row.get(), scene.list.get(), scene.turned.get(), scene.badge.get()};
            rt::Sprite* parent = parents[pick(4)];
            switch (pick(9)) {
            // Moves by -9.5 to 10.5 units in whole steps; the half unit keeps shifting the edges
            // between pixels.
            case 0: parent->setX(parent->x() + pick(21) - 10 + 0.5); break;
            case 1: parent->setAlpha(0.3 + pick(8) / 10.0); break;
            case 2:
                if (parent->numChildren() > 0) parent->getChildAt(pick(parent->numChildren()))->setY(pick(60) - 10);
                break;
            case 3: {
                // The factor goes up to 14, giving greys from 0x000000 to 0xE0E0E0 with no carry
                // from one channel into the next.
                auto b = box(pick(80), pick(40), 10 + pick(30), 10 + pick(20), 0x101010u * unsigned(pick(15)));
                parent->addChild(b.get());
                spares.push_back(b);
                break;
            }
            case 4:
                if (!spares.empty()) {
                    auto b = spares[size_t(pick(int(spares.size())))];
                    // A box on the stage is taken off, and one that is off goes to a parent picked
                    // afresh, so boxes wander between the four parents.
                    if (b->parent()) b->parent()->removeChild(b.get());
                    else parents[pick(4)]->addChild(b.get());
                }
                break;
            case 5: parent->setVisible(!parent->visible()); break;
            case 6: scene.window->setY(30 + pick(30)); break;
            case 7: scene.title->setText(QStringLiteral("Letter %1").arg(pick(100000))); break;
            case 8: scene.turned->setRotation(pick(90) - 45); break;
            }
        }
        scene.stage->drawFrame();
        // Stops at the first frame that differs: the picture is carried on from frame to frame, so
        // later differences could be mere leftovers of this one.
        ASSERT_EQ(differsFromFullRedraw(*scene.stage), 0) << "frame " << frame;
    }
}

// A window smaller than the screen has the picture kept at its own size: every change still
// draws only its area, in the smaller picture's pixels, and leaves the picture a full redraw at
// that size would make.
TEST_F(KeptFrame, APictureKeptSmallerThanTheScreenMatchesAFullRedrawAtItsSize) {
    Scene scene;
    const QSize small(301, 241);  // about two thirds, so that edges fall between pixels anew
    scene.stage->setPictureSize(small);
    // The new size takes hold with the next frame, which has to draw the whole picture since
    // nothing of the old size can be reused.
    scene.stage->drawFrame();
    ASSERT_EQ(scene.stage->frameImage().size(), small);
    EXPECT_EQ(scene.stage->lastDrawnAreas(), std::vector<QRect>{QRect(QPoint(0, 0), small)}) << "drawn anew at the new size";
    const std::vector<FrameCase> changes = {
        {"a row moved", [](Scene& s) { s.row->setX(s.row->x() + 7.25); }, true},
        {"a text changed", [](Scene& s) { s.title->setText(QStringLiteral("Letter 1234")); }, true},
        {"a masked list scrolled", [](Scene& s) { s.list->setY(s.list->y() - 17.5); }, true},
        {"a blurred badge moved", [](Scene& s) { s.badge->setX(55); }, true},
        {"a card turned", [](Scene& s) { s.turned->setRotation(-15); }, true},
        {"an overlay repainted and moved", [](Scene& s) { s.overlay.change(QRectF(200, 60, 40, 40), Qt::magenta); }, true},
    };
    // Unlike the test of each kind of change, these pile up on one scene, each starting from the
    // picture the one before it left.
    for (const FrameCase& c : changes) {
        SCOPED_TRACE(c.name);
        c.change(scene);
        scene.stage->drawFrame();
        EXPECT_FALSE(scene.stage->lastDrawnAreas().empty()) << "the change is drawn";
        EXPECT_LT(pixelsDrawn(*scene.stage), small.width() * small.height() / 3) << "only around the change";
        // A deep copy, taken before the kept picture is drawn over by the full redraw it is
        // compared with.
        const QImage kept = scene.stage->frameImage().copy();
        // Marks the whole picture as changed, so the next frame is a full redraw through the same
        // path and at the same small size.
        rt::StageFrame::damageEverywhere();
        scene.stage->drawFrame();
        // A smoothed picture whose drawing starts at another pixel may round a step differently;
        // anything left undrawn differs by far more.
        EXPECT_LE(largestChannelStep(kept, scene.stage->frameImage()), 1);
    }
    // A size larger than the screen keeps the screen's.
    scene.stage->setPictureSize(QSize(900, 720));
    scene.stage->drawFrame();
    EXPECT_EQ(scene.stage->frameImage().size(), QSize(450, 360));
    EXPECT_EQ(differsFromFullRedraw(*scene.stage), 0);
}

// Covers the three ways to have nothing to show: no frame drawn yet, no change since the last
// frame, and a change to an object that has no place on the stage.
TEST_F(KeptFrame, AFrameWithoutChangesDrawsNothingAndAnOffscreenStageKeepsNoPictureUntilAsked) {
    auto stage = makeStage(100, 80);
    stage->addChild(box(10, 10, 20, 20).get());
    EXPECT_TRUE(stage->frameImage().isNull());
    stage->drawFrame();
    EXPECT_EQ(stage->lastDrawnAreas(), std::vector<QRect>{QRect(0, 0, 100, 80)}) << "all of it the first time";
    stage->drawFrame();
    EXPECT_TRUE(stage->lastDrawnAreas().empty());
    // A change to an object off the display list draws nothing.
    auto loose = box(0, 0, 50, 50);
    loose->setX(30);
    stage->drawFrame();
    EXPECT_TRUE(stage->lastDrawnAreas().empty());
}

// ---- a window over the whole screen ----------------------------------------------------------------

// A sprite that counts how often it is drawn.
struct CountedBox : rt::Sprite {
    CountedBox() {
        graphics()->beginFill(0x406080);
        graphics()->drawRect(0, 0, 60, 40);
    }
    // Counts and then draws as usual. Any drawing counts, renderImage() included, so a test must
    // read the counter around drawFrame() alone.
    void render(rt::RenderContext& context) const override {
        ++draws;
        rt::Sprite::render(context);
    }
    // Mutable because render() is const.
    mutable int draws = 0;
};

// A modal window as the application's pop-ups are: a faded picture of the whole screen, a shade
// and a panel, inside a holder that is not the stage itself, with a badge drawn after it.
struct WindowOver {
    explicit WindowOver(Scene& scene) {
        holder = make<rt::Sprite>();
        // Added last, the holder is drawn over the whole scene. Inside it the order is below,
        // window, later, so the picture kept for the window must take in both the scene and the
        // holder's first child.
        scene.stage->addChild(holder.get());
        below = make<CountedBox>();
        below->setX(20.5);
        below->setY(200);
        holder->addChild(below.get());
        window = make<rt::Sprite>();
        window->setVisible(false);
        holder->addChild(window.get());
        backdrop = make<rt::Bitmap>(gradient(300, 240).get(), QStringLiteral("auto"), false);
        window->addChild(backdrop.get());
        window->addChild(box(0, 0, 300, 240, 0x1E2A32, 0.45).get());
        panel = box(60, 50, 180, 120, 0xFFFFFF);
        window->addChild(panel.get());
        later = box(250, 200, 30, 20, 0x20A020);
        later->setVisible(false);
        holder->addChild(later.get());
        // Puts the scene on screen with the window and the later badge still hidden.
        scene.stage->drawFrame();
    }
    void open(rt::Stage& stage) {
        // Asked for before the window shows, so what is on screen at that moment has no window in
        // it. The case of a window that already showed tries the other order.
        stage.keepPictureBelow(window.get());
        window->setVisible(true);
        window->setAlpha(0.2);
    }
    Ref<rt::Sprite> holder, window, panel, later;
    Ref<CountedBox> below;
    Ref<rt::Bitmap> backdrop;
};

struct WindowCase {
    const char* name;
    std::function<void(Scene&, WindowOver&)> before;        // before the window opens
    std::function<void(Scene&, WindowOver&, int)> inFrame;  // in each frame while it is open
    // False only lifts the check on the count; the picture must still match in that case.
    bool keptBelow;  // what lies below is drawn only while it changes
};

TEST_F(KeptFrame, AWindowOverTheWholeScreenIsDrawnOverThePictureKeptBelowIt) {
    const auto nothing = [](Scene&, WindowOver&) {};
    const std::vector<WindowCase> cases = {
        {"only the window changes", nothing, [](Scene&, WindowOver& w, int) {}, true},
        {"something below moves", nothing, [](Scene& s, WindowOver&, int f) { s.row->setX(10 + f * 3.5); }, false},
        {"the overlay changes", nothing, [](Scene& s, WindowOver&, int f) { s.overlay.change(QRectF(200, 60 + f, 40, 40), Qt::magenta); }, true},
        {"something drawn after it shows and moves", nothing, [](Scene&, WindowOver& w, int f) {
             w.later->setVisible(true);
             w.later->setX(250 - f * 4);
         }, true},
        {"something drawn after it already showed", [](Scene&, WindowOver& w) { w.later->setVisible(true); },
         [](Scene&, WindowOver&, int) {}, true},
        {"something changed below just before it opened", [](Scene& s, WindowOver&) { s.row->setY(60); },
         [](Scene&, WindowOver&, int) {}, true},
        {"it already showed", [](Scene&, WindowOver& w) { w.window->setVisible(true); },
         [](Scene&, WindowOver&, int) {}, true},
        {"its holder is blurred halfway", nothing, [](Scene&, WindowOver& w, int f) {
             // The blur applies to the holder as a whole, with the window and what lies below it
             // together, so from this frame on the box below may be drawn again.
             if (f == 3) w.holder->setFilters({make<rt::BlurFilter>(2, 2, 1)});
         }, false},
        {"the screen's picture in it is redrawn", nothing, [](Scene&, WindowOver& w, int f) {
             // The strip belongs to the backdrop inside the window, so redrawing it must not reach
             // what lies below. At frame 11 it starts at 110 and its colour is 220, still within
             // the blue byte.
             w.backdrop->bitmapData()->fillRect(rt::Rectangle(f * 10, 0, 10, 240), 0xFF000000u | uint32_t(f * 20));
         }, true},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        WindowOver w(scene);
        c.before(scene, w);
        // Brings the case's preparation on screen before the window opens.
        scene.stage->drawFrame();
        w.open(*scene.stage);
        EXPECT_TRUE(scene.stage->keepsPictureBelow());
        int drawnBelow = 0;
        // It fades in and slides up, stays a few frames, and goes.
        for (int f = 0; f < 12; ++f) {
            // Eight frames take the alpha from 0.2 to 0.9 and the panel from 50 up to 32.5. The
            // last four leave both alone, so a frame may have nothing of the window to draw.
            if (f < 8) {
                w.window->setAlpha(0.2 + f * 0.1);
                w.panel->setY(50 - f * 2.5);
            }
            c.inFrame(scene, w, f);
            // Read just before the frame and again just after it, because the comparison further
            // down redraws the scene and raises the count too.
            const int before = w.below->draws;
            scene.stage->drawFrame();
            // The first frame is left out, as the picture below may have to be drawn once to be
            // kept.
            if (f > 0) drawnBelow += w.below->draws - before;
            ASSERT_EQ(differsFromFullRedraw(*scene.stage), 0) << "frame " << f;
        }
        if (c.keptBelow) EXPECT_EQ(drawnBelow, 0) << "what lies below is not drawn again";
        w.window->setVisible(false);
        // The kept picture is let go by the frame that finds the window hidden, so the check for
        // it comes after this call.
        scene.stage->drawFrame();
        EXPECT_EQ(differsFromFullRedraw(*scene.stage), 0) << "closed";
        EXPECT_FALSE(scene.stage->keepsPictureBelow()) << "nothing is kept once it no longer shows";
        // Opened again over what changed meanwhile, it keeps the picture below anew.
        scene.row->setX(40);
        scene.stage->drawFrame();
        w.open(*scene.stage);
        for (int f = 0; f < 3; ++f) {
            w.window->setAlpha(0.3 + f * 0.3);
            scene.stage->drawFrame();
            ASSERT_EQ(differsFromFullRedraw(*scene.stage), 0) << "opened again, frame " << f;
        }
    }
}

// A second window asked to keep the picture below before any frame drew the first one (two
// windows opened by one tap) keeps what the screen shows, not a picture not yet drawn.
TEST_F(KeptFrame, TwoWindowsOpenedInOneFrameKeepThePictureOfAFullRedraw) {
    Scene scene;
    WindowOver w(scene);
    auto second = box(100, 120, 120, 60, 0xF0C040);
    second->setVisible(false);
    w.holder->addChild(second.get());
    scene.stage->drawFrame();
    // No frame is drawn between the two requests, so the first window is already visible but not
    // yet on screen when the second one asks.
    scene.stage->keepPictureBelow(w.later.get());
    w.later->setVisible(true);
    scene.stage->keepPictureBelow(second.get());
    second->setVisible(true);
    for (int f = 0; f < 4; ++f) {
        second->setAlpha(0.4 + f * 0.2);
        scene.stage->drawFrame();
        ASSERT_EQ(differsFromFullRedraw(*scene.stage), 0) << "frame " << f;
    }
}

// A window over a picture kept smaller than the screen keeps the picture below at that size, and
// every frame still matches a full redraw at it.
TEST_F(KeptFrame, AWindowOverAPictureKeptSmallerThanTheScreenMatchesAFullRedrawAtItsSize) {
    Scene scene;
    // Set before the window is built, whose constructor draws the first frame, so the small size
    // is in force when the window opens.
    scene.stage->setPictureSize(QSize(301, 241));
    WindowOver w(scene);
    w.open(*scene.stage);
    for (int f = 0; f < 8; ++f) {
        w.window->setAlpha(0.2 + f * 0.1);
        w.panel->setY(50 - f * 2.5);
        if (f == 4) scene.row->setX(31.5);  // something below changes while it opens
        scene.stage->drawFrame();
        // Must hold in the frame where the row below moves, and also after the full redraw that
        // ended the round before: neither may end the keeping.
        ASSERT_TRUE(scene.stage->keepsPictureBelow());
        const QImage kept = scene.stage->frameImage().copy();
        ASSERT_EQ(kept.size(), QSize(301, 241));
        rt::StageFrame::damageEverywhere();
        scene.stage->drawFrame();
        ASSERT_LE(largestChannelStep(kept, scene.stage->frameImage()), 1) << "frame " << f;
    }
}

// ---- kept bounds ----------------------------------------------------------------------------------

struct BoundsCase {
    const char* name;
    std::function<void(rt::Sprite& top, rt::Sprite& child, rt::Sprite& grandchild)> change;
    // In the top's own coordinates. They start from a top of 20 by 40, a child of 10 by 10 at its
    // corner and a grandchild of 20 by 20 at (10, 10) in the child.
    rt::Rectangle expected;  // the top's bounds afterwards
};

TEST_F(KeptFrame, KeptBoundsFollowEveryChangeBelow) {
    const std::vector<BoundsCase> cases = {
        {"a grandchild drawn larger", [](rt::Sprite&, rt::Sprite&, rt::Sprite& g) {
             g.graphics()->beginFill(0);
             g.graphics()->drawRect(0, 0, 100, 10);
         }, rt::Rectangle(0, 0, 110, 40)},
        {"a grandchild moved", [](rt::Sprite&, rt::Sprite&, rt::Sprite& g) { g.setX(50); }, rt::Rectangle(0, 0, 70, 40)},
        {"a child scaled", [](rt::Sprite&, rt::Sprite& c, rt::Sprite&) { c.setScaleX(3); }, rt::Rectangle(0, 0, 90, 40)},
        {"a child turned", [](rt::Sprite&, rt::Sprite& c, rt::Sprite&) { c.setRotation(90); },
         rt::Rectangle(-30, 0, 50, 40)},
        {"a grandchild of a turned child moved", [](rt::Sprite&, rt::Sprite& c, rt::Sprite& g) {
             c.setRotation(90);
             // Measures the turned child first so that its bounds are already kept when the
             // grandchild moves; the move then has to undo them. At y = 100 the grandchild reaches
             // 120 down, which the turn makes -120 across.
             rt::Rectangle unused = c.getBounds(c.parent());
             (void)unused;
             g.setY(100);
         }, rt::Rectangle(-120, 0, 140, 40)},
        {"a grandchild removed", [](rt::Sprite&, rt::Sprite& c, rt::Sprite& g) { c.removeChild(&g); },
         rt::Rectangle(0, 0, 20, 40)},
        {"a child added", [](rt::Sprite& t, rt::Sprite&, rt::Sprite&) { t.addChild(box(0, 50, 5, 5).get()); },
         rt::Rectangle(0, 0, 30, 55)},
    };
    for (const BoundsCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto top = make<rt::Sprite>();
        top->graphics()->beginFill(0);
        top->graphics()->drawRect(0, 0, 20, 40);
        auto child = box(0, 0, 10, 10);
        auto grandchild = box(10, 10, 20, 20);
        child->addChild(grandchild.get());
        top->addChild(child.get());
        // Measured before the change on purpose: without bounds already kept, the second
        // measurement would be a first one and prove nothing.
        const rt::Rectangle before = top->getBounds(top.get());
        EXPECT_EQ(before.width, 30);
        c.change(*top, *child, *grandchild);
        const rt::Rectangle after = top->getBounds(top.get());
        // A small tolerance, since the sine and cosine of a quarter turn need not come out as
        // exact whole numbers.
        EXPECT_NEAR(after.x, c.expected.x, 1e-9);
        EXPECT_NEAR(after.y, c.expected.y, 1e-9);
        EXPECT_NEAR(after.width, c.expected.width, 1e-9);
        EXPECT_NEAR(after.height, c.expected.height, 1e-9);
        // The top has no parent and no scale, so its width must equal that of its own bounds.
        EXPECT_NEAR(top->width(), c.expected.width, 1e-9);
    }
}

TEST_F(KeptFrame, ATextsAndAPicturesBoundsFollowTheirContent) {
    auto top = make<rt::Sprite>();
    auto field = make<rt::TextField>();
    // Lets the field's width follow its text, so a longer text has to widen the parent too.
    field->setAutoSize(rt::TextFieldAutoSize::LEFT);
    field->setText(QStringLiteral("ab"));
    top->addChild(field.get());
    // Also makes the parent's bounds kept, so the longer text must reach up and undo them.
    const double narrow = top->width();
    field->setText(QStringLiteral("abcdefghijkl"));
    EXPECT_GT(top->width(), narrow * 2);

    auto picture = make<rt::Bitmap>(make<rt::BitmapData>(30, 20).get());
    top->addChild(picture.get());
    // Both children sit at the top's corner, so the taller of the two sets the height.
    EXPECT_EQ(top->height(), std::max(20.0, field->height()));
    picture->setBitmapData(make<rt::BitmapData>(30, 200).get());
    EXPECT_EQ(top->height(), 200);
    picture->bitmapData()->dispose();
    // A disposed picture takes up no room, which leaves the field alone to set the height.
    EXPECT_EQ(top->height(), field->height());
}

}  // namespace
