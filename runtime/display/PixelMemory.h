#pragma once
// Memory for the pixels of pictures. A page of memory the system hands out anew costs a fault at
// its first touch, and on this kind of machine the faults of a list row's picture cost as much as
// drawing it: pictures made during a frame (a row drawn into a bitmap, a text's snapshot) would
// pay that inside the frame. So large pictures take memory that another thread has touched
// already, kept ready in the sizes lately asked for, and the memory of pictures that go is kept
// for the next ones of a like size, within a budget.
#include <QImage>

namespace rt {

class PixelMemory {
public:
    /// A picture of that size and format; its pixels are not set. A lasting one (a stage's own
    /// picture, kept from frame to frame) has no more of its size made ready on its account.
    static QImage image(int width, int height, QImage::Format format, bool lasting = false);
    /// Keeps at least `count` pictures of that size and format ready from now on, for pictures a
    /// frame may need at once (the screen's size, when a window comes up over it).
    static void keepReady(int width, int height, QImage::Format format, int count);
    /// Keeps about that much memory ready, in blocks of a fixed size, for pictures of a size
    /// nothing is kept ready for yet: the first opening of a window takes them rather than new
    /// memory, and they are made ready again after.
    static void keepSpares(size_t bytes);
    /// The memory kept ready or for reuse now, in bytes (for tests and figures).
    static size_t keptBytes();
};

}  // namespace rt
