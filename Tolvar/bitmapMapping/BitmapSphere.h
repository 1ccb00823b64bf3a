#pragma once
// A picture wrapped onto a sphere in perspective, turned by dragging. The picture is cut into a
// 10 × 10 grid of tiles; each tile is mapped onto the projection of its patch of the sphere, and
// only the half of the sphere that faces away from the eye is drawn, back to front, so the viewer
// looks at the inside of the far half. The texture's width is the equator's circumference; the
// sprite's origin is the sphere's centre.
//
//   auto sphere = rt::make<BitmapSphere>(texture.get());
//   sphere->setX(area.width / 2);
//   addChild(sphere.get());                   // drag on it to turn it; lock() to stop that
//
// One pixel of drag turns the view by half a degree; the polar angle stays within 0 .. 180 and
// there is no inertia: the sphere stops when the finger lifts or leaves it.
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "runtime/display/Sprite.h"

namespace rt {
class BitmapData;
class Shape;
}  // namespace rt
class BitmapTransformer;

class BitmapSphere : public rt::Sprite {
    RT_OBJECT("bitmapMapping::BitmapSphere")
public:
    /// The view starts at longitude 180 and polar angle 60; theta and phi are not used.
    explicit BitmapSphere(rt::BitmapData* texture, double theta = 0, double phi = 0);
    ~BitmapSphere() override;

    void lock() { isLock = true; }
    void unLock() { isLock = false; }
    void changeBackSize(double size, double height = NAN);
    void changeBackColor(double colour) { backColor = colour; }
    /// Stops listening and clears the drawing.
    void destroy();

    using Vec3 = std::array<double, 3>;

    rt::Ref<rt::BitmapData> bdPic;
    double picWidth;
    double picHeight;
    static constexpr double PI_180 = 0.017453292519943295;
    double rad;
    double fLen = 2000;
    int nMesh = 10;
    double pieceWidth;
    double pieceHeight;
    double curTheta = 180;
    double curPhi = 60;
    double prevX = 0;
    double prevY = 0;
    bool doRotate = false;
    bool isLock = false;
    /// tilesArray[i][j]: the sphere point of longitude index i and latitude index j (0 .. 10).
    std::vector<std::vector<Vec3>> tilesArray;
    /// piecesArray[i][j]: the texture tile of column i and row j (0 .. 9).
    std::vector<std::vector<rt::Ref<rt::BitmapData>>> piecesArray;
    std::unique_ptr<BitmapTransformer> btTransform;
    rt::Ref<rt::Sprite> spBoard;
    rt::Ref<rt::Shape> shBack;
    rt::Ref<rt::Sprite> spBall;
    double backSize;
    double backColor = 0;
    /// The tiles the last drawing filled, farthest first, as (column, row).
    std::vector<std::array<int, 2>> drawnTiles;

private:
    void setTilesArray();
    void setPicsArray();
    void drawBack() {}
    void renderView(double theta, double phi);
    static Vec3 pointNewView(const Vec3& p, double theta, double phi);
    void setUpListeners();
    void boardDown();
    void boardUp();
    void boardOut();
    void boardMove();
};
