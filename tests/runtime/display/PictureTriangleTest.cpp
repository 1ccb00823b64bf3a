// A picture-filled triangle written straight into a raster target: triangles sharing an edge
// meet with neither a gap nor a pixel drawn twice, the result agrees with the painter's own
// textured fill, and anything beyond a plain copy is left to the painter.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <functional>

#include "runtime/display/PictureTriangle.h"

namespace {

// Distinct pixels: red rises to the right, green downwards, blue is a checker.
QImage pattern(int w, int h, QImage::Format format = QImage::Format_RGB32) {
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, (x + y) % 2 ? 255 : 0));
    return image.convertToFormat(format);
}

// Where the picture's corners land: turned by 23 degrees, stretched 1.7 across and 2.3 down,
// moved by a fraction of a pixel.
QTransform placed() {
    QTransform t;
    t.translate(60.3, 20.7);
    t.rotate(23);
    t.scale(1.7, 2.3);
    return t;
}

// The picture's two triangles (top-left, bottom-left, top-right and bottom-right, top-right,
// bottom-left) as the painter's coordinates.
struct Halves {
    QPointF first[3];
    QPointF second[3];
    explicit Halves(const QTransform& t, double w, double h) {
        const QPointF tl = t.map(QPointF(0, 0)), tr = t.map(QPointF(w, 0)), br = t.map(QPointF(w, h)),
                      bl = t.map(QPointF(0, h));
        first[0] = tl, first[1] = bl, first[2] = tr;
        second[0] = br, second[1] = tr, second[2] = bl;
    }
};

QPainterPath triangle(const QPointF (&c)[3]) {
    QPainterPath path;
    path.moveTo(c[0]);
    path.lineTo(c[1]);
    path.lineTo(c[2]);
    path.lineTo(c[0]);
    return path;
}

}  // namespace

TEST(PictureTriangleTest, TwoHalvesOfAPictureMeetWithNoGapAndNoPixelDrawnTwice) {
    // A grey at half alpha over black: a pixel drawn twice comes out lighter, a missed one black.
    QImage picture(40, 30, QImage::Format_ARGB32_Premultiplied);
    picture.fill(qRgba(100, 100, 100, 128));
    for (double turn : {0.0, 23.0, 90.0, 141.5}) {
        QImage target(240, 240, QImage::Format_ARGB32_Premultiplied);
        target.fill(Qt::black);
        QTransform t;
        t.translate(120.25, 120.5);
        t.rotate(turn);
        t.scale(2.1, 1.9);
        t.translate(-20, -15);
        const Halves halves(t, 40, 30);
        QPainter p(&target);
        ASSERT_TRUE(rt::fillPictureTriangle(p, halves.first, picture, t));
        ASSERT_TRUE(rt::fillPictureTriangle(p, halves.second, picture, t));
        p.end();

        const QRgb once = target.pixel(120, 120);
        EXPECT_GT(qRed(once), 0) << "turned " << turn;
        QPainterPath whole = triangle(halves.first).united(triangle(halves.second));
        int inside = 0;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 240; ++x) {
                // Pixels well inside the picture's outline: exactly one coat each.
                QRectF around(x - 1, y - 1, 3, 3);
                if (!whole.contains(around)) continue;
                ++inside;
                ASSERT_EQ(target.pixel(x, y), once) << "turned " << turn << " at " << x << "," << y;
            }
        EXPECT_GT(inside, 3000);
    }
}

TEST(PictureTriangleTest, TheFillAgreesWithThePaintersOwn) {
    struct Case {
        const char* name;
        QImage::Format picture;
        QImage::Format target;
    };
    const Case cases[] = {
        {"opaque onto the screen", QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied},
        {"transparent onto the screen", QImage::Format_ARGB32_Premultiplied, QImage::Format_ARGB32_Premultiplied},
        {"transparent onto an opaque picture", QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32},
    };
    QImage picture = pattern(50, 40, QImage::Format_ARGB32_Premultiplied);
    // A see-through band across the middle, so that blending is compared too.
    for (int y = 15; y < 25; ++y)
        for (int x = 0; x < 50; ++x) picture.setPixel(x, y, qPremultiply(qRgba(200, 40, 90, 100)));
    for (const Case& c : cases) {
        const QImage source = picture.convertToFormat(c.picture);
        const QTransform t = placed();
        const Halves halves(t, 50, 40);
        QImage direct(200, 180, c.target), painted(200, 180, c.target);
        direct.fill(QColor(30, 160, 60));
        painted.fill(QColor(30, 160, 60));
        {
            QPainter p(&direct);
            ASSERT_TRUE(rt::fillPictureTriangle(p, halves.first, source, t)) << c.name;
            ASSERT_TRUE(rt::fillPictureTriangle(p, halves.second, source, t)) << c.name;
        }
        {
            QPainter p(&painted);
            QBrush brush(source);
            brush.setTransform(t);
            p.fillPath(triangle(halves.first), brush);
            p.fillPath(triangle(halves.second), brush);
        }
        int differing = 0, covered = 0;
        for (int y = 0; y < 180; ++y)
            for (int x = 0; x < 200; ++x) {
                const QRgb a = direct.pixel(x, y), b = painted.pixel(x, y);
                if (b != qRgb(30, 160, 60)) ++covered;
                const int most = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                           std::abs(qBlue(a) - qBlue(b))});
                if (most > 2) ++differing;
            }
        EXPECT_GT(covered, 5000) << c.name;
        // Only pixels on the outline may go the other way.
        EXPECT_LT(differing, covered / 40) << c.name;
    }
}

TEST(PictureTriangleTest, WhatIsMoreThanAPlainCopyIsLeftToThePainter) {
    const QImage picture = pattern(20, 20);
    const QPointF corners[3] = {{0, 0}, {0, 20}, {20, 0}};
    struct Case {
        const char* name;
        QImage::Format target;
        std::function<void(QPainter&)> set;
    };
    const Case cases[] = {
        {"a clip", QImage::Format_ARGB32_Premultiplied, [](QPainter& p) { p.setClipRect(0, 0, 10, 10); }},
        {"half opacity", QImage::Format_ARGB32_Premultiplied, [](QPainter& p) { p.setOpacity(0.5); }},
        {"smoothing", QImage::Format_ARGB32_Premultiplied,
         [](QPainter& p) { p.setRenderHint(QPainter::SmoothPixmapTransform); }},
        {"another composition", QImage::Format_ARGB32_Premultiplied,
         [](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Multiply); }},
        {"perspective", QImage::Format_ARGB32_Premultiplied,
         [](QPainter& p) { p.setTransform(QTransform(1, 0, 0.001, 0, 1, 0, 0, 0, 1)); }},
        {"a 24-bit target", QImage::Format_RGB888, [](QPainter&) {}},
    };
    for (const Case& c : cases) {
        QImage target(20, 20, c.target);
        target.fill(Qt::white);
        QPainter p(&target);
        c.set(p);
        EXPECT_FALSE(rt::fillPictureTriangle(p, corners, picture, QTransform())) << c.name;
        p.end();
        EXPECT_EQ(target.pixel(2, 2), qRgb(255, 255, 255)) << c.name << ": nothing drawn";
    }
    // A picture in another format too.
    QImage target(20, 20, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&target);
    EXPECT_FALSE(rt::fillPictureTriangle(p, corners, picture.convertToFormat(QImage::Format_RGB16), QTransform()));
}
