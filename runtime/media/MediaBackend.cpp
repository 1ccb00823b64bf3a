/*
 * Answers two questions for media code: whether sound can be heard, and whether an address is on
 * the web or a local file. The sound answer is cached in one static state shared by the whole
 * process, and a ban set there wins over the cached result.
 */
#include "runtime/media/MediaBackend.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QUrl>

#include "runtime/core/Error.h"
#include "runtime/storage/File.h"
#include "runtime/system/Log.h"

namespace rt {

namespace {
struct AudioState {
    bool checked = false;
    bool present = false;
    bool allowed = true;
};
AudioState& audio() {
    static AudioState s;
    return s;
}
}  // namespace

void MediaBackend::prepare() {
    static const bool done = [] {
        if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
        return true;
    }();
    (void)done;
}

bool MediaBackend::hasAudioOutput() {
    AudioState& s = audio();
    if (!s.allowed) return false;
    if (!s.checked) {
        // Has to come before the device query, which may be the first use of Qt Multimedia; a
        // backend chosen after that would come too late.
        prepare();
        s.checked = true;
        s.present = !QMediaDevices::defaultAudioOutput().isNull();
        if (!s.present) trace(QStringLiteral("no audio output device: sounds and videos play silently"));
    }
    return s.present;
}

void MediaBackend::setAudioOutputAllowed(bool allowed) { audio().allowed = allowed; }

// Drops only the cached result; the next hasAudioOutput asks again and, if there is still no
// device, logs it again.
void MediaBackend::recheckAudioOutput() { audio().checked = false; }

bool MediaBackend::isWebAddress(const QString& url) {
    return url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

QString MediaBackend::localPath(const QString& url) {
    if (url.isEmpty() || isWebAddress(url)) return QString();
    try {
        return File(url).nativePath();
    } catch (const Error&) {
        return QString();
    }
}

}  // namespace rt
