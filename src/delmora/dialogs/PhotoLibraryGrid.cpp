/*
 * Lays out empty tiles in the constructor and fills them later from the Pictures callback, a few
 * per frame. Being on the stage drives the filling: arrival starts the frame listener, while
 * leaving or finishing removes it. The counter next_ survives a removal, so a grid that comes back
 * carries on where it stopped. Taps are matched to an index through tiles_, whose order is that of
 * the pictures.
 */
#include "delmora/dialogs/PhotoLibraryGrid.h"

#include <cmath>

#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/system/ClassRegistry.h"

namespace {
// Pictures are read at twice their size on the stage, sharp on the tablet's denser screen.
constexpr double kPixelsPerUnit = 2;
constexpr double kCorner = 16;
}  // namespace

PhotoLibraryGrid::PhotoLibraryGrid(int count, double width, Pictures pictures) : pictures_(std::move(pictures)) {
    // Whole units per tile: a width of 640 gives (640 - 24) / 3, floored to 205. The row is then
    // 639 wide and starts at -319.5.
    side_ = std::floor((width - gap * (columns - 1)) / columns);
    const double left = -(side_ * columns + gap * (columns - 1)) / 2;
    for (int i = 0; i < count; ++i) {
        auto tile = rt::make<rt::Sprite>();
        // With side 205, index 0 lands at x 114.5 and index 2 at -319.5; index 3 opens the next
        // row at y 217.
        tile->setX(left + (columns - 1 - i % columns) * (side_ + gap));  // the first picture on the right
        tile->setY((i / columns) * (side_ + gap));
        if (auto place = rt::ClassRegistry::create(QStringLiteral("PhotoLibraryTile")).cast<rt::DisplayObject>()) {
            place->setWidth(side_);
            place->setHeight(side_);
            tile->addChild(place.get());
        }
        tile->setButtonMode(true);
        tile->setMouseChildren(false);
        tile->addEventListener(rt::MouseEvent::CLICK, this, &PhotoLibraryGrid::tapped);
        addChild(tile.get());
        tiles_.push_back(tile);
    }
    addEventListener(rt::Event::ADDED_TO_STAGE, this, &PhotoLibraryGrid::startFilling);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &PhotoLibraryGrid::stopFilling);
}

double PhotoLibraryGrid::height() const {
    // Rounds up to full rows: 7 tiles make 3 rows, 639 high at side 205. An empty grid is 0 high,
    // without a negative gap.
    const int rows = (int(tiles_.size()) + columns - 1) / columns;
    return rows > 0 ? rows * side_ + (rows - 1) * gap : 0;
}

rt::Sprite* PhotoLibraryGrid::tile(int index) const {
    return index >= 0 && index < int(tiles_.size()) ? tiles_[size_t(index)].get() : nullptr;
}

void PhotoLibraryGrid::startFilling() {
    if (!complete()) addEventListener(rt::Event::ENTER_FRAME, this, &PhotoLibraryGrid::fillIn);
}

void PhotoLibraryGrid::stopFilling() { removeEventListener(rt::Event::ENTER_FRAME, this, &PhotoLibraryGrid::fillIn); }

void PhotoLibraryGrid::fillIn() {
    for (int n = 0; n < picturesPerFrame && !complete(); ++n, ++next_) {
        const rt::Ref<rt::BitmapData> picture = pictures_ ? pictures_(next_, int(side_ * kPixelsPerUnit)) : nullptr;
        // A picture that cannot be read still uses up its turn in this frame and is not asked for
        // again.
        if (!picture) continue;  // the tile keeps its empty place
        auto bitmap = rt::make<rt::Bitmap>(picture.get(), QStringLiteral("auto"), true);
        bitmap->setScaleX(side_ / picture->width());
        bitmap->setScaleY(side_ / picture->height());
        auto corners = rt::make<rt::Shape>();
        corners->graphics()->beginFill(0x000000, 1);
        corners->graphics()->drawRoundRect(0, 0, side_, side_, kCorner, kCorner);
        corners->graphics()->endFill();
        rt::Sprite* tile = tiles_[size_t(next_)].get();
        tile->addChild(bitmap.get());
        tile->addChild(corners.get());
        // The rounded shape is a child of the same tile, so mask and picture share coordinates and
        // move together.
        bitmap->setMask(corners.get());
    }
    if (complete()) stopFilling();
}

void PhotoLibraryGrid::tapped(rt::MouseEvent& e) {
    for (size_t i = 0; i < tiles_.size(); ++i)
        if (tiles_[i].get() == e.currentTarget()) {
            if (onTap) onTap(int(i));
            return;
        }
}

