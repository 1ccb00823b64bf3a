#pragma once
// Draws a rectangular bitmap distorted onto any quadrilateral: the bitmap is cut into a grid of
// cells, every grid vertex is moved into the quadrilateral by bilinear interpolation between its
// four corners, and each cell is filled as two triangles, each with the bitmap under the affine
// transform that carries the source triangle onto the target one. The finer the grid, the closer
// the result comes to a perspective or curved mapping.
//
//   BitmapTransformer mapper(tile->width(), tile->height(), 1, 1);
//   mapper.mapBitmapData(tile, topLeft, topRight, bottomRight, bottomLeft, shape->graphics());
//
// Nothing is cleared first: each call adds 2 × hDiv × vDiv filled triangles to the graphics.
#include <vector>

#include "runtime/display/Point.h"

namespace rt {
class BitmapData;
class Graphics;
}  // namespace rt

class BitmapTransformer {
public:
    BitmapTransformer(double width, double height, int hDiv = 5, int vDiv = 5);

    /// Draws the bitmap with its top-left corner on p0, top-right on p1, bottom-right on p2 and
    /// bottom-left on p3. The corner order alone decides the orientation (a mirror included).
    void mapBitmapData(const rt::BitmapData* bitmap, const rt::Point& p0, const rt::Point& p1, const rt::Point& p2,
                       const rt::Point& p3, rt::Graphics* graphics);

    using Grid = std::vector<std::vector<rt::Point>>;

    double dataWidth;
    double dataHeight;
    int hDiv;
    int vDiv;
    bool smoothOn = false;
    /// The source grid: row i, column j at (dataWidth / hDiv × j, dataHeight / vDiv × i).
    Grid vertsArray;
    /// The grid moved into the last target quadrilateral.
    Grid newVertsArray;

private:
    void setVertices();
    void calcNewVerts(const rt::Point& p0, const rt::Point& p1, const rt::Point& p2, const rt::Point& p3);
};
