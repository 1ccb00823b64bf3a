#pragma once
// The photo library's pictures as a grid of square tiles, three to a row, for the large window's
// column (centred on x = 0, as the window lays its content). Each tile shows its place at once
// and its picture as soon as it is read: a few pictures a frame while the grid is on the stage,
// so a large library opens without a wait and scrolls while the rest come in. A tap on a tile
// reports its index.
//
//   auto grid = rt::make<PhotoLibraryGrid>(picker.files().size(), columnWidth,
//                                           [&](int i, int px) { return picker.thumbnail(i, px); });
//   grid->onTap = [](int index) { ... };
#include <functional>
#include <vector>

#include "runtime/display/MovieClip.h"

namespace rt {
class BitmapData;
class MouseEvent;
class Sprite;
}  // namespace rt

class PhotoLibraryGrid : public rt::MovieClip {
    RT_OBJECT("delmora.dialogs::PhotoLibraryGrid")
public:
    static constexpr int columns = 3;
    static constexpr double gap = 12;
    /// Pictures read per frame.
    static constexpr int picturesPerFrame = 3;

    /// A picture filled into a square of that many pixels; null once there is none to read.
    using Pictures = std::function<rt::Ref<rt::BitmapData>(int index, int pixels)>;

    PhotoLibraryGrid(int count, double width, Pictures pictures);

    /// The whole grid's height (the window stacks its buttons under it).
    double height() const override;
    /// The side of a tile, in stage units.
    double tileSide() const { return side_; }
    /// The tile of that index, for taps; null outside the grid.
    rt::Sprite* tile(int index) const;
    /// Whether every picture has been read and shown.
    bool complete() const { return next_ >= int(tiles_.size()); }

    /// Called with the index of a tapped tile.
    std::function<void(int index)> onTap;

private:
    void startFilling();
    void fillIn();
    void stopFilling();
    void tapped(rt::MouseEvent& e);

    Pictures pictures_;
    std::vector<rt::Ref<rt::Sprite>> tiles_;
    double side_ = 0;
    int next_ = 0;
};
