/*
 * Shows a texture on the inside of a sphere built from a mesh of tiles, which the mouse can drag
 * round. The constructor computes the fixed corner points and cuts the texture into matching
 * pieces, both indexed by the same i and j. renderView turns and projects the corners for two
 * angles in degrees and draws the far tiles into spBall. Dragging only changes curTheta and
 * curPhi, and each picture is drawn afresh from them, so no rounding builds up in the corners.
 */
#include "bitmapMapping/BitmapSphere.h"

#include <QImage>
#include <algorithm>

#include "bitmapMapping/BitmapTransformer.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Shape.h"

BitmapSphere::BitmapSphere(rt::BitmapData* texture, double, double) : bdPic(texture) {
    picWidth = texture->width();
    picHeight = texture->height();
    // Makes the equator about as long as the texture is wide: a width of 1000 gives 159, and a
    // backSize of 527.
    rad = std::floor(picWidth / (2 * M_PI));
    backSize = rad * 3 + 50;
    spBoard = rt::make<rt::Sprite>();
    addChild(spBoard.get());
    shBack = rt::make<rt::Shape>();
    spBoard->addChild(shBack.get());
    spBall = rt::make<rt::Sprite>();
    spBoard->addChild(spBall.get());
    pieceWidth = picWidth / nMesh;
    pieceHeight = picHeight / nMesh;
    btTransform = std::make_unique<BitmapTransformer>(pieceWidth, pieceHeight, 1, 1);
    drawBack();
    setTilesArray();
    setPicsArray();
    renderView(curTheta, curPhi);
    setUpListeners();
}

// Defined here, where BitmapTransformer is a complete type, as its unique_ptr needs to delete it.
BitmapSphere::~BitmapSphere() = default;

// i runs round the sphere and j from the +z pole to the -z pole. The last i repeats the points of
// the first, so tile i can use corner i + 1 without wrapping. At the poles sin(phi) is 0 and a
// whole row of corners meets in one point.
void BitmapSphere::setTilesArray() {
    tilesArray.assign(size_t(nMesh + 1), {});
    for (int i = 0; i <= nMesh; ++i) {
        const double theta = i * 2 * M_PI / nMesh;
        for (int j = 0; j <= nMesh; ++j) {
            const double phi = j * M_PI / nMesh;
            tilesArray[i].push_back({rad * std::cos(theta) * std::sin(phi), rad * std::sin(theta) * std::sin(phi),
                                     rad * std::cos(phi)});
        }
    }
}

namespace {

// The part of a picture as a picture of its own, without a copy of its pixels: it holds the
// whole picture's pixels, and a later change to either one leaves the other as it was.
QImage partOf(const QImage& whole, const QRect& part) {
    // This copy shares the pixels and keeps them alive until the clean-up function deletes it with
    // the last user of the part.
    auto* held = new QImage(whole);
    // constScanLine matters: the non-const call would detach and copy the whole picture. The
    // offset counts whole bytes per pixel, so x = 10 at 32 bits is 40 bytes.
    const uchar* first = held->constScanLine(part.y()) + part.x() * (held->depth() / 8);
    return QImage(
        first, part.width(), part.height(), held->bytesPerLine(), held->format(),
        [](void* info) { delete static_cast<QImage*>(info); }, held);
}

}  // namespace

void BitmapSphere::setPicsArray() {
    // A tile is its part of the texture, cut to whole pixels; for a tablet the texture holds tens
    // of millions of pixels, so the tiles share them rather than copy them.
    piecesArray.assign(size_t(nMesh), {});
    const QImage& texture = bdPic->image();
    const QRect all = texture.rect();
    for (int i = 0; i < nMesh; ++i)
        for (int j = 0; j < nMesh; ++j) {
            // Start and size are both cut down: with pieceWidth 33.3, tile 2 starts at 66 and is
            // 33 wide. The intersection keeps it inside the texture.
            const QRect part = QRect(int(i * pieceWidth), int(j * pieceHeight), int(pieceWidth), int(pieceHeight)) & all;
            piecesArray[i].push_back(rt::make<rt::BitmapData>(partOf(texture, part), bdPic->transparent()));
        }
}

// Gives p in axes turned towards the viewer: first depth, positive towards the eye, then sideways,
// then up. Angles are in radians; theta 0 with phi at a right angle leaves p unchanged. Lengths
// are kept.
BitmapSphere::Vec3 BitmapSphere::pointNewView(const Vec3& p, double theta, double phi) {
    const double ct = std::cos(theta), st = std::sin(theta), cp = std::cos(phi), sp = std::sin(phi);
    return {ct * sp * p[0] + st * sp * p[1] + cp * p[2], -st * p[0] + ct * p[1],
            -ct * cp * p[0] - st * cp * p[1] + sp * p[2]};
}

void BitmapSphere::renderView(double theta, double phi) {
    spBall->graphics()->clear();
    drawnTiles.clear();
    std::vector<std::vector<Vec3>> turned(size_t(nMesh + 1));
    std::vector<std::vector<rt::Point>> shown(size_t(nMesh + 1));
    for (int i = 0; i <= nMesh; ++i)
        for (int j = 0; j <= nMesh; ++j) {
            const Vec3 q = pointNewView(tilesArray[i][j], theta * PI_180, phi * PI_180);
            turned[i].push_back(q);
            // Perspective for an eye at fLen on the depth axis, so q[0] must stay below fLen. The
            // sphere's centre has factor 1, and a point fLen / 2 behind it has 2/3.
            const double f = fLen / (fLen - q[0]);
            shown[i].emplace_back(f * q[1], -f * q[2]);
        }
    struct Far {
        double d;
        int i;
        int j;
    };
    std::vector<Far> order;
    order.reserve(size_t(nMesh * nMesh));
    for (int i = 0; i < nMesh; ++i)
        for (int j = 0; j < nMesh; ++j) {
            // The tile's centre, the mean of its four corners, stands for the whole tile in the
            // sorting.
            Vec3 m{0, 0, 0};
            for (const Vec3* c : {&turned[i][j], &turned[i + 1][j], &turned[i][j + 1], &turned[i + 1][j + 1]})
                for (int k = 0; k < 3; ++k) m[k] += (*c)[k] * 0.25;
            order.push_back({std::sqrt((fLen - m[0]) * (fLen - m[0]) + m[1] * m[1] + m[2] * m[2]), i, j});
        }
    // Farthest first, so the first tile nearer than the sphere's centre, which lies at distance
    // fLen, ends the drawing loop. Equal distances keep their mesh order.
    std::stable_sort(order.begin(), order.end(), [](const Far& a, const Far& b) { return a.d > b.d; });
    for (const Far& t : order) {
        if (t.d < fLen) break;  // the near half stays undrawn
        // The corners go round the tile's edge, not row by row.
        btTransform->mapBitmapData(piecesArray[t.i][t.j].get(), shown[t.i][t.j], shown[t.i + 1][t.j],
                                   shown[t.i + 1][t.j + 1], shown[t.i][t.j + 1], spBall->graphics());
        drawnTiles.push_back({t.i, t.j});
    }
}

// Turning is done on each frame rather than on mouse moves, so there is at most one redraw per
// frame. destroy must remove the same four pairs.
void BitmapSphere::setUpListeners() {
    spBoard->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &BitmapSphere::boardDown);
    spBoard->addEventListener(rt::MouseEvent::MOUSE_UP, this, &BitmapSphere::boardUp);
    spBoard->addEventListener(rt::MouseEvent::ROLL_OUT, this, &BitmapSphere::boardOut);
    spBoard->addEventListener(rt::Event::ENTER_FRAME, this, &BitmapSphere::boardMove);
}

void BitmapSphere::destroy() {
    spBoard->removeEventListener(rt::MouseEvent::MOUSE_DOWN, this, &BitmapSphere::boardDown);
    spBoard->removeEventListener(rt::MouseEvent::MOUSE_UP, this, &BitmapSphere::boardUp);
    spBoard->removeEventListener(rt::MouseEvent::ROLL_OUT, this, &BitmapSphere::boardOut);
    spBoard->removeEventListener(rt::Event::ENTER_FRAME, this, &BitmapSphere::boardMove);
    spBall->graphics()->clear();
    shBack->graphics()->clear();
}

// Centres the ball without redrawing it; a NaN height means a square. Size 400 puts it at 200,
// 200, and with height 300 at 200, 150.
void BitmapSphere::changeBackSize(double size, double height) {
    backSize = size;
    spBall->setX(size * 0.5);
    spBall->setY((std::isnan(height) ? size : height) * 0.5);
}

void BitmapSphere::boardDown() {
    prevX = spBoard->mouseX();
    prevY = spBoard->mouseY();
    // The lock is looked at only on the press, so setting it later does not stop a drag under way.
    doRotate = !isLock;
}

void BitmapSphere::boardUp() { doRotate = false; }
void BitmapSphere::boardOut() { doRotate = false; }

void BitmapSphere::boardMove() {
    if (!doRotate) return;
    const double x = spBoard->mouseX();
    const double y = spBoard->mouseY();
    curTheta += (x - prevX) * 0.5;
    // Half a degree per pixel: 40 pixels turn it by 20 degrees. The clamp stops the view at the
    // poles, where it would tip over; theta may grow freely, as it repeats every 360 degrees.
    curPhi = std::clamp(curPhi + (y - prevY) * 0.5, 0.0, 180.0);
    prevX = x;
    prevY = y;
    renderView(curTheta, curPhi);
}
