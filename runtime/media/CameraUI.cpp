/*
 * Stands in for a camera: launch() answers with a preset file, a cancel or an error, depending on
 * the device profile and the preset path. Each answer goes through the clock and a weak reference,
 * so it comes after the call and is dropped if the object has gone.
 */
#include "runtime/media/CameraUI.h"

#include <QFileInfo>

#include "runtime/media/ErrorEvent.h"
#include "runtime/media/MediaEvent.h"
#include "runtime/storage/File.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/DeviceProfile.h"
#include "runtime/system/Log.h"
#include "runtime/time/Clock.h"

namespace rt {

namespace {
QString& capture() {
    static QString path;
    return path;
}
}  // namespace

bool CameraUI::isSupported() { return DeviceProfile::current().camera; }

void CameraUI::setCapture(const QString& path) { capture() = path; }

void CameraUI::launch(const QString& requestedMediaType) {
    WeakRef<CameraUI> weak(this);
    if (!isSupported()) {
        trace(QStringLiteral("this device has no camera"));
        Clock::schedule(0, [weak] {
            if (Ref<CameraUI> c = weak.lock())
                c->dispatchEvent(make<ErrorEvent>(ErrorEvent::ERROR, false, false, QStringLiteral("this device has no camera"), 2044));
        });
        return;
    }
    // The path is copied now, so a later setCapture() does not alter this launch. It is not
    // cleared either and serves further launches until replaced.
    const QString path = capture();
    Clock::schedule(0, [weak, path, requestedMediaType] {
        Ref<CameraUI> c = weak.lock();
        if (!c) return;
        // A path that names no existing file counts as a cancel, checked at delivery time.
        if (path.isEmpty() || !QFileInfo(path).isFile()) c->dispatchEvent(make<Event>(Event::CANCEL));
        else c->dispatchEvent(make<MediaEvent>(MediaEvent::COMPLETE, false, false,
                                               make<MediaPromise>(make<File>(path), requestedMediaType)));
    });
}

RT_REGISTER_CLASS(CameraUI, "rt.media::CameraUI", "rt.events::EventDispatcher")

}  // namespace rt
