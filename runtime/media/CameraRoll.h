#pragma once
// The device's photo library: on the desktop, the folder "Pictures" under the storage root.
// browseForImage shows the library's picker (ImagePicker); a picture chosen there arrives as
// MediaEvent.SELECT, a cancelled picker as Event.CANCEL. addBitmapData saves a picture into the
// library as a new JPEG file and sends COMPLETE, or ErrorEvent.ERROR when it cannot be written.
#include "runtime/events/EventDispatcher.h"
#include "runtime/media/CameraRollBrowseOptions.h"

namespace rt {

class BitmapData;

class CameraRoll : public EventDispatcher {
    RT_OBJECT("rt.media::CameraRoll")
public:
    static bool supportsBrowseForImage() { return true; }
    static bool supportsAddBitmapData() { return true; }
    /// The library's folder (made when first needed).
    static QString libraryFolder();

    void browseForImage(const Ref<CameraRollBrowseOptions>& options = {});
    void addBitmapData(BitmapData* bitmapData);

    /// The pictures in the library, by name.
    static QStringList pictures();
};

}  // namespace rt
