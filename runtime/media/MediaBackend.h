#pragma once
// What the media classes share about the desktop they run on: the decoders behind Qt Multimedia,
// whether there is a loudspeaker, and where an address points.
#include <QString>

namespace rt {

class MediaBackend {
public:
    /// Picks the decoder backend before Qt Multimedia's first use. Debian's build brings two; the
    /// FFmpeg one decodes without further plugins, so it is taken unless QT_MEDIA_BACKEND says
    /// otherwise.
    static void prepare();
    /// Whether an audio output device exists. The first time there is none the log says once that
    /// sound plays silently; sounds and streams then keep their timing and events all the same.
    static bool hasAudioOutput();
    /// Tests and the benchmark may pretend there is no device, so that nothing is heard.
    static void setAudioOutputAllowed(bool allowed);
    /// Looks for a device again at the next use (one may have been plugged in).
    static void recheckAudioOutput();

    /// The native path of a local address (a path, a file URL, app:/ or app-storage:/); empty for
    /// a web address or one that names no file.
    static QString localPath(const QString& url);
    static bool isWebAddress(const QString& url);
};

}  // namespace rt
