#pragma once
// Pictures brought in from the device's files: read, decoded and, when larger than the box asked
// for (1024 x 768 when none is), downsized with their proportion kept and re-encoded as JPEG.
// One operation at a time; the callback reads the results from the static fields:
//
//   DeviceImage::loadFile([] { use(DeviceImage::imageBitmapData); }, file);
#include <cmath>
#include <functional>

#include "runtime/core/Ref.h"

namespace rt {
class BitmapData;
class ByteArray;
class File;
class Loader;
}  // namespace rt

class DeviceImage {
public:
    using Done = std::function<void()>;

    /// Reads the picture file and decodes it, downsized to fit width × height (NaN: the default
    /// box), then calls onDone. A file that cannot be read or decoded is logged and never called back.
    static void loadFile(Done onDone, const rt::Ref<rt::File>& file, double width = NAN, double height = NAN);
    /// Decodes picture bytes (or those read last) into imageBitmapData, downsized to fit the box.
    static void resizeLoadedImage(Done onDone, double width = NAN, double height = NAN,
                                  const rt::Ref<rt::ByteArray>& bytes = nullptr, bool useDefaultBox = true);

    /// Decodes and downsizes every loaded picture, even without a box asked for.
    static bool autoResize;
    /// The picture's file bytes: JPEG when downsized, else as read.
    static rt::Ref<rt::ByteArray> imageBytes;
    /// The picture decoded last.
    static rt::Ref<rt::BitmapData> imageBitmapData;

private:
    static void fileLoaderToResize();
};
