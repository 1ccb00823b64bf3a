/*
 * Lays out a grid of source vertices once, at construction; each draw then derives the moved grid
 * from it and walks the two side by side, cell by cell, to emit triangles. Both grids are indexed
 * row first and hold one more row and column than there are cells. The source grid is not rebuilt
 * later, so the size and division fields must keep their constructor values.
 */
#include "bitmapMapping/BitmapTransformer.h"

#include "runtime/display/BitmapData.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/Matrix.h"

BitmapTransformer::BitmapTransformer(double width, double height, int hDiv, int vDiv)
    : dataWidth(width), dataHeight(height), hDiv(hDiv), vDiv(vDiv) {
    setVertices();
}

void BitmapTransformer::setVertices() {
    vertsArray.assign(size_t(vDiv + 1), {});
    // Both bounds are inclusive because n cells need n + 1 vertices: width 100 with hDiv 5 gives
    // columns at 0, 20, 40, 60, 80 and 100.
    for (int i = 0; i <= vDiv; ++i)
        for (int j = 0; j <= hDiv; ++j) vertsArray[i].emplace_back(dataWidth / hDiv * j, dataHeight / vDiv * i);
}

void BitmapTransformer::calcNewVerts(const rt::Point& p0, const rt::Point& p1, const rt::Point& p2,
                                     const rt::Point& p3) {
    const rt::Point left(p3.x - p0.x, p3.y - p0.y);
    const rt::Point right(p2.x - p1.x, p2.y - p1.y);
    newVertsArray.assign(size_t(vDiv + 1), {});
    for (int i = 0; i <= vDiv; ++i) {
        for (int j = 0; j <= hDiv; ++j) {
            const rt::Point& v = vertsArray[i][j];
            const double t = v.y / dataHeight;
            const double s = v.x / dataWidth;
            // Slide down the left and right edges by t, then across between them by s. For corners
            // (0,0), (10,0), (20,10), (0,10) and the centre vertex, a is (0,5), b is (15,5) and
            // the result is (7.5,5).
            const rt::Point a(p0.x + t * left.x, p0.y + t * left.y);
            const rt::Point b(p1.x + t * right.x, p1.y + t * right.y);
            newVertsArray[i].emplace_back(a.x + s * (b.x - a.x), a.y + s * (b.y - a.y));
        }
    }
}

void BitmapTransformer::mapBitmapData(const rt::BitmapData* bitmap, const rt::Point& p0, const rt::Point& p1,
                                      const rt::Point& p2, const rt::Point& p3, rt::Graphics* graphics) {
    calcNewVerts(p0, p1, p2, p3);
    rt::Matrix source;
    rt::Matrix target;
    auto triangle = [&](const rt::Point& s0, const rt::Point& s1, const rt::Point& s2, const rt::Point& t0,
                        const rt::Point& t1, const rt::Point& t2) {
        // The source legs are axis-aligned (s1 − s0 vertical, s2 − s0 horizontal): the fill maps
        // s0, s1, s2 onto t0, t1, t2, and the divisions of both matrices cancel out.
        source.setTo(0, (s1.y - s0.y) / dataWidth, (s2.x - s0.x) / dataHeight, 0, s0.x, s0.y);
        target.setTo((t1.x - t0.x) / dataWidth, (t1.y - t0.y) / dataWidth, (t2.x - t0.x) / dataHeight,
                     (t2.y - t0.y) / dataHeight, t0.x, t0.y);
        rt::Matrix fill = source;
        // The inverse must come first: it takes bitmap pixels back to the frame both matrices
        // share, from which target places them.
        fill.invert();
        fill.concat(target);
        graphics->beginBitmapFill(const_cast<rt::BitmapData*>(bitmap), fill, false, smoothOn);
        graphics->moveTo(t0.x, t0.y);
        graphics->lineTo(t1.x, t1.y);
        graphics->lineTo(t2.x, t2.y);
        graphics->lineTo(t0.x, t0.y);
        graphics->endFill();
    };
    for (int i = 0; i < vDiv; ++i) {
        for (int j = 0; j < hDiv; ++j) {
            triangle(vertsArray[i][j], vertsArray[i + 1][j], vertsArray[i][j + 1], newVertsArray[i][j],
                     newVertsArray[i + 1][j], newVertsArray[i][j + 1]);
            // The other half of the cell starts from the opposite corner, so its legs run up and
            // left. The vertical neighbour must still come second: swapping the last two would
            // make the source matrix all zeros and not invertible.
            triangle(vertsArray[i + 1][j + 1], vertsArray[i][j + 1], vertsArray[i + 1][j], newVertsArray[i + 1][j + 1],
                     newVertsArray[i][j + 1], newVertsArray[i + 1][j]);
        }
    }
}
