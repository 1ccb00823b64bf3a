#pragma once
// Pictures brought in from the device: a photograph from the camera, a picture from the photo
// library or from a file, read, decoded and, when larger than the box asked for (1024 x 768 when
// none is), downsized with their proportion kept and re-encoded as JPEG; and a picture saved into
// the photo library. One operation at a time; the callback reads the results from the static
// fields:
//
//   DeviceImage::loadImageFromGallery([] { attach(DeviceImage::imageBytes); });   // null: cancelled
//                                                                                 // or loadFailed
//   DeviceImage::loadFile([] { use(DeviceImage::imageBitmapData); }, file);
#include <QString>
#include <cmath>
#include <functional>
#include <optional>

#include "runtime/core/Ref.h"
#include "runtime/display/Rectangle.h"

namespace rt {
class BitmapData;
class ByteArray;
class File;
class Loader;
class MediaPromise;
}  // namespace rt

class DeviceImage {
public:
    using Done = std::function<void()>;

    /// Whether the device has a camera (the desktop profiles have none).
    static bool isSupported();
    /// A photograph from the camera, downsized to fit width × height. Without a camera the
    /// picture file at `path` stands in for it. Cancelling (or no picture at all) calls back with
    /// imageBytes null.
    static void getCameraImage(Done onDone, double width = NAN, double height = NAN, const QString& path = QString());
    /// A picture the user picks in the photo library, whose picker points at `origin` when one is
    /// given; downsized to fit width × height. Where the library cannot be browsed the picture
    /// file at `path` stands in. Cancelling (or no picture at all) calls back with imageBytes null.
    static void loadImageFromGallery(Done onDone, std::optional<rt::Rectangle> origin = std::nullopt,
                                     double width = NAN, double height = NAN, const QString& path = QString());
    /// Reads the picture file and decodes it, downsized to fit width × height (NaN: the default
    /// box), then calls onDone. A file that cannot be read or decoded calls back with nothing
    /// loaded and loadFailed set.
    static void loadFile(Done onDone, const rt::Ref<rt::File>& file, double width = NAN, double height = NAN);
    /// Decodes picture bytes (or those read last) into imageBitmapData, downsized to fit the box.
    static void resizeLoadedImage(Done onDone, double width = NAN, double height = NAN,
                                  const rt::Ref<rt::ByteArray>& bytes = nullptr, bool useDefaultBox = true);
    /// Decodes the picture bytes and adds the picture to the photo library, then calls onDone;
    /// savedToGallery tells whether it is there. Bytes that are not a picture save nothing.
    static void saveImageToGallery(const rt::Ref<rt::ByteArray>& bytes, Done onDone);

    /// A video recorded with the camera: its file's bytes into videoBytes (no decoding), then
    /// onDone. Without a camera onDone is called at once; a cancelled recording calls back with
    /// videoBytes null.
    static void getVideoCamera(Done onDone);
    /// Reads a video file's bytes into videoBytes (no decoding), then calls onDone.
    static void loadVideo(Done onDone, const rt::Ref<rt::File>& file);
    /// A still of the video (videoBytes, or the bytes given) into imageBitmapData and imageBytes
    /// (JPEG, quality 100), then onDone. On iOS a 200 × 200 dark grey placeholder, the video left
    /// alone; elsewhere the frame at the middle of the video, in whole seconds, stretched to 320 × 240.
    static void captureVideoDemo(Done onDone, const rt::Ref<rt::ByteArray>& bytes = nullptr);

    /// Decodes and downsizes every loaded picture, even without a box asked for.
    static bool autoResize;
    /// The picture's file bytes: JPEG when downsized, else as read; null when nothing was loaded.
    static rt::Ref<rt::ByteArray> imageBytes;
    /// The picture decoded last.
    static rt::Ref<rt::BitmapData> imageBitmapData;
    /// Whether the last save to the photo library wrote the picture.
    static bool savedToGallery;
    /// Whether the last load ended because its file could not be read or its picture decoded
    /// (imageBytes, imageBitmapData and videoBytes are then null); false after a cancel.
    static bool loadFailed;
    /// A video file's bytes.
    static rt::Ref<rt::ByteArray> videoBytes;

private:
    static void startPictureLoad(Done onDone, double width, double height);
    static void startVideoLoad(Done onDone);
    static void launchCamera(const QString& mediaType);
    static void takeMedium(const rt::Ref<rt::MediaPromise>& medium);
    static void loadStandIn(const QString& path);
    static void loadThisImageToSend(const rt::Ref<rt::File>& file);
    static void mediaLoadingCanseled();
    static void fileLoaderError();
    static void fileLoaderToResize();
    static void saveToGall();
    static void saveEnds(bool saved);
    static void onVideoSavedToHard();
    static void videoDemoIsLoaded();
    static void videoGosToSelectedFrame();
    static void captureVideo();
};
