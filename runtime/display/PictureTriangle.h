#pragma once
// Fills a triangle of a 32-bit raster target with a picture under an affine map, unsmoothed,
// straight into the target's pixels: many times faster than the painter's general textured fill,
// which is what a picture cut into mapped triangles (a textured sphere, a distorted quadrilateral)
// spends a frame on.
//
//   const QPointF corners[3] = {t0, t1, t2};
//   if (!fillPictureTriangle(painter, corners, tile, fillMatrix)) painter.fillPath(path, brush);
//
// A pixel is filled when its centre lies inside the triangle, with the right and bottom edges
// left out, so triangles that share an edge meet without a gap or an overlap. The picture's
// pixel under each centre is taken as it is (the nearest one); a centre just past the picture
// takes its edge pixel.
#include <QPointF>

class QImage;
class QPainter;
class QTransform;

namespace rt {

/// Draws the triangle with `corners` (the painter's current coordinates) filled with `picture`,
/// placed by `pictureToLocal`. False, and nothing drawn, when the painter asks for more than a
/// plain source-over copy onto a 32-bit image: a clip, an opacity, another composition mode, a
/// perspective transform, smoothing, or a picture or target of another pixel format.
bool fillPictureTriangle(QPainter& painter, const QPointF (&corners)[3], const QImage& picture,
                         const QTransform& pictureToLocal);

}  // namespace rt
