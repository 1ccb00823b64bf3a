// Drawing frames: a phone-sized stage holding 200 display objects, and a textured sphere made
// of bitmap-filled triangles redrawn as it turns.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/RenderContext.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/system/DeviceProfile.h"

namespace {

// With DELMORA_BENCH_PICTURES set to a folder, each benchmark leaves its last frame there, to
// look at.
void keepPicture(rt::Stage& stage, const char* name) {
    // An unset or empty variable writes nothing. The callers reach this after their timed loop, so
    // the write is not measured. The library may run a benchmark function several times to settle
    // its iteration count, and each run then writes the same file name again.
    const QString folder = qEnvironmentVariable("DELMORA_BENCH_PICTURES");
    if (!folder.isEmpty()) stage.writePNG(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

// Stands in for a text field until the text fields come: a line of text in a box.
class TextPlaceholder : public rt::DisplayObject {
public:
    explicit TextPlaceholder(QString text) : text_(std::move(text)) {}
    void render(rt::RenderContext& ctx) const override {
        ctx.painter->setPen(ctx.color(0x202020));
        ctx.painter->drawText(QRectF(0, 0, 300, 30), Qt::AlignRight | Qt::AlignVCenter, text_);
    }
    bool contentBounds(rt::Rectangle& out, bool) const override {
        // Must stay the same 300 by 30 box that render() lays the text out in, or the reported
        // bounds and the drawing disagree.
        out = rt::Rectangle(0, 0, 300, 30);
        return true;
    }

private:
    QString text_;
};

rt::Ref<rt::BitmapData> photo(int w, int h) {
    auto bd = rt::make<rt::BitmapData>(w, h, false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bd->setPixel(x, y, uint32_t(x * 255 / w) << 16 | uint32_t(y * 255 / h) << 8 | 0x60);
    return bd;
}

// A list screen: rows of an icon, a title, a subtitle and a divider, with a few badges.
void BM_FrameOf200Objects(benchmark::State& state) {
    rt::DeviceProfile::setCurrent(rt::DeviceProfile::iphone());
    auto stage = rt::make<rt::Stage>();
    // One bitmap serves all the rows, so the frame measures drawing it many times, not holding
    // many pictures.
    auto icon = photo(96, 96);
    auto list = rt::make<rt::Sprite>();
    stage->addChild(list.get());
    int objects = 0;
    for (int row = 0; objects < 200; ++row) {
        auto item = rt::make<rt::Sprite>();
        item->setY(row * 120);
        item->graphics()->beginFill(row % 2 ? 0xF4F4F4 : 0xFFFFFF);
        item->graphics()->drawRect(0, 0, 750, 118);
        auto picture = rt::make<rt::Bitmap>(icon.get(), QStringLiteral("auto"), true);
        picture->setX(630);
        picture->setY(11);
        picture->setWidth(96 * 0.9);
        picture->setHeight(96 * 0.9);
        auto title = rt::make<TextPlaceholder>(QStringLiteral("Letter number %1 about the budget").arg(row));
        title->setX(300);
        title->setY(20);
        auto divider = rt::make<rt::Shape>();
        divider->graphics()->lineStyle(1, 0xDDDDDD);
        divider->graphics()->moveTo(20, 118);
        divider->graphics()->lineTo(730, 118);
        auto badge = rt::make<rt::Shape>();
        badge->graphics()->beginFill(0xE02020);
        badge->graphics()->drawRoundRect(20, 40, 60, 36, 18);
        for (rt::DisplayObject* o : std::initializer_list<rt::DisplayObject*>{picture.get(), title.get(), divider.get(), badge.get()})
            item->addChild(o);
        list->addChild(item.get());
        // The row's sprite and its four children. The loop therefore stops after 40 rows at
        // exactly 200; the stage and the list itself are not counted.
        objects += 5;
    }
    double y = 0;
    for (auto _ : state) {
        // Moves 3 units a frame from -3 down to -300, then starts again at 0, a cycle of 101
        // positions.
        list->setY(y = y > -300 ? y - 3 : 0);  // scrolling, so every frame is new
        QImage image = stage->renderImage();
        benchmark::DoNotOptimize(image.constBits());
    }
    keepPicture(*stage, "frame-of-200-objects");
    state.counters["objects"] = objects;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameOf200Objects)->Unit(benchmark::kMillisecond);

// A picture wrapped onto the far half of a sphere, seen from inside: 10 × 10 tiles, each drawn
// as two triangles with the affine bitmap fill that carries the tile onto its projected corners.
class Sphere {
public:
    // Cuts the texture into tiles once, so that draw() only has to turn and project the corners.
    // The radius makes the equator about as long as the texture is wide: 3072 / (2 * pi) is
    // rounded down to 488.
    explicit Sphere(rt::BitmapData& texture) {
        const double w = texture.width(), h = texture.height();
        rad_ = std::floor(w / (2 * M_PI));
        tileW_ = w / 10;
        tileH_ = h / 10;
        for (int i = 0; i <= 10; ++i)
            for (int j = 0; j <= 10; ++j) {
                // t runs once around the axis and p from pole to pole. Ten tiles need eleven
                // corners each way; i = 10 repeats the place of i = 0, which gives the last column
                // its right-hand edge. At j = 0 and j = 10 all corners of a ring fall together on
                // the pole.
                const double t = i * 2 * M_PI / 10, p = j * M_PI / 10;
                points_[i][j] = {rad_ * std::cos(t) * std::sin(p), rad_ * std::sin(t) * std::sin(p), rad_ * std::cos(p)};
            }
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 10; ++j) {
                tiles_[i][j] = rt::make<rt::BitmapData>(tileW_, tileH_, true, 0xFFFFFFFF);
                tiles_[i][j]->copyPixels(&texture, rt::Rectangle(i * tileW_, j * tileH_, tileW_, tileH_), rt::Point());
            }
    }

    // Draws the view at (theta, phi) degrees; answers the triangles drawn.
    int draw(rt::Graphics& g, double theta, double phi) {
        // Drops the triangles of the previous angle, which would otherwise pile up frame after
        // frame.
        g.clear();
        const double th = theta * M_PI / 180, ph = phi * M_PI / 180;
        std::array<std::array<std::array<double, 3>, 11>, 11> r;
        for (int i = 0; i <= 10; ++i)
            for (int j = 0; j <= 10; ++j) {
                const auto& [x, y, z] = points_[i][j];
                // Turns each corner into view axes: the first value is the depth towards the eye,
                // the second points right and the third up.
                r[i][j] = {std::cos(th) * std::sin(ph) * x + std::sin(th) * std::sin(ph) * y + std::cos(ph) * z,
                           -std::sin(th) * x + std::cos(th) * y,
                           -std::cos(th) * std::cos(ph) * x - std::sin(th) * std::cos(ph) * y + std::sin(ph) * z};
            }
        std::vector<std::tuple<double, int, int>> order;
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 10; ++j) {
                double m[3] = {0, 0, 0};
                for (auto [a, b] : {std::pair{i, j}, {i + 1, j}, {i, j + 1}, {i + 1, j + 1}})
                    for (int k = 0; k < 3; ++k) m[k] += 0.25 * r[a][b][k];
                // Sorts by the distance from the eye, at depth fLen on the first axis, to the mean
                // of the tile's four corners.
                order.emplace_back(std::hypot(fLen - m[0], m[1], m[2]), i, j);
            }
        // Farthest first, so that nearer tiles paint over farther ones and the loop below can stop
        // at the first tile that is too near.
        std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return std::get<0>(a) > std::get<0>(b); });
        auto project = [&](int i, int j) {
            const auto& p = r[i][j];
            // Perspective scale: 1 at the sphere's centre depth, and 2000 / 2488, about 0.80, at
            // the far side for a radius of 488. The minus turns the upward axis into the stage's
            // downward y.
            return rt::Point(fLen / (fLen - p[0]) * p[1], -fLen / (fLen - p[0]) * p[2]);
        };
        int triangles = 0;
        for (const auto& [d, i, j] : order) {
            if (d < fLen) break;  // the near half is never drawn
            triangles += mapTile(g, *tiles_[i][j], project(i, j), project(i + 1, j), project(i + 1, j + 1), project(i, j + 1));
        }
        return triangles;
    }

private:
    // Corners go round the tile from its top left: p0, p1 top right, p2 bottom right, p3 bottom
    // left. The answer is always 2, also for tiles at a pole, where one of the triangles has no
    // area.
    int mapTile(rt::Graphics& g, rt::BitmapData& tile, rt::Point p0, rt::Point p1, rt::Point p2, rt::Point p3) {
        const double w = tileW_, h = tileH_;
        auto triangle = [&](rt::Point s0, rt::Point s1, rt::Point s2, rt::Point t0, rt::Point t1, rt::Point t2) {
            // Carries (0, 0), (w, 0) and (0, h) onto s0, s1 and s2. This holds only when s1
            // differs from s0 in y alone and s2 in x alone, as in both calls below; another corner
            // order would need the full matrix.
            rt::Matrix m(0, (s1.y - s0.y) / w, (s2.x - s0.x) / h, 0, s0.x, s0.y);
            m.invert();
            // After the inversion s0, s1 and s2 lie at (0, 0), (w, 0) and (0, h); this second step
            // takes those onto t0, t1 and t2, so the fill's corners meet the outline's.
            m.concat(rt::Matrix((t1.x - t0.x) / w, (t1.y - t0.y) / w, (t2.x - t0.x) / h, (t2.y - t0.y) / h, t0.x, t0.y));
            g.beginBitmapFill(&tile, m, false, false);
            g.moveTo(t0.x, t0.y);
            g.lineTo(t1.x, t1.y);
            g.lineTo(t2.x, t2.y);
            g.lineTo(t0.x, t0.y);
            g.endFill();
        };
        // The two halves share the diagonal from p1 to p3. Each starts at a right-angled corner of
        // the tile, as the matrix above requires.
        triangle({0, 0}, {0, h}, {w, 0}, p0, p3, p1);
        triangle({w, h}, {w, 0}, {0, h}, p2, p1, p3);
        return 2;
    }

    // Both the eye's distance from the sphere's centre and the cut-off in draw(). It must stay
    // larger than the radius, or the divisor in the projection could reach zero.
    static constexpr double fLen = 2000;
    double rad_ = 0, tileW_ = 0, tileH_ = 0;
    std::array<std::array<std::array<double, 3>, 11>, 11> points_{};
    rt::Ref<rt::BitmapData> tiles_[10][10];
};

void BM_TexturedSphere(benchmark::State& state) {
    rt::DeviceProfile::setCurrent(rt::DeviceProfile::iphone());
    auto stage = rt::make<rt::Stage>();
    auto texture = photo(3072, 1536);
    Sphere sphere(*texture);
    auto ball = rt::make<rt::Sprite>();
    // The projection is centred on (0, 0), so the sprite's position is where the sphere's centre
    // appears.
    ball->setX(375);
    ball->setY(667);
    stage->addChild(ball.get());
    double theta = 180;
    int triangles = 0;
    for (auto _ : state) {
        // Grows without a limit, which is harmless as only its sine and cosine are used; 720
        // frames make a full turn.
        theta += 0.5;  // a drag of one pixel
        triangles = sphere.draw(*ball->graphics(), theta, 60);
        QImage image = stage->renderImage();
        benchmark::DoNotOptimize(image.constBits());
    }
    keepPicture(*stage, "textured-sphere");
    // The count of the last frame only, since the number of far tiles can change with the angle.
    state.counters["triangles"] = triangles;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TexturedSphere)->Unit(benchmark::kMillisecond);

}  // namespace
