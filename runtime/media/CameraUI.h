#pragma once
// The device's camera application. The desktop profiles have no camera, so isSupported is false
// and launch() reports an error. A profile that claims a camera (tests of code that takes
// photographs) gets a pretend camera: launch() completes with the picture named by setCapture,
// or is cancelled when none was named, as a user would.
#include "runtime/events/EventDispatcher.h"

namespace rt {

class CameraUI : public EventDispatcher {
    RT_OBJECT("rt.media::CameraUI")
public:
    /// Whether the device profile has a camera.
    static bool isSupported();
    /// Opens the camera for a photograph or a video (MediaType). Results arrive after the call:
    /// MediaEvent.COMPLETE, Event.CANCEL, or ErrorEvent.ERROR without a camera.
    void launch(const QString& requestedMediaType);

    /// The file the pretend camera hands over at its next launch; empty: the user cancels.
    static void setCapture(const QString& path);
};

}  // namespace rt
