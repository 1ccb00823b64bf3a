/*
 * Each callback hands its own log label and its own handler field to one shared helper, which does
 * the rest.
 */
#include "videoShow/VideoClient.h"

#include "runtime/system/Log.h"

namespace {
// The log line is written even when nobody listens. Calling an empty std::function throws, so an
// unset handler is tested first.
void forward(const char* label, const VideoClient::Handler& to, const rt::Value& info) {
    rt::trace(QLatin1String(label) + info.toString());
    if (to) to(info);
}
}  // namespace

void VideoClient::onCuePoint(const rt::Value& info) { forward("onCuePoint : ", OnCuePoint, info); }
void VideoClient::onImageData(const rt::Value& info) { forward("onImageData : ", OnImageData, info); }
void VideoClient::onMetaData(const rt::Value& info) { forward("onMetaData : ", OnMetaData, info); }
void VideoClient::onPlayStatus(const rt::Value& info) { forward("onPlayStatus : ", OnPlayStatus, info); }
void VideoClient::onSeekPoint(const rt::Value& info) { forward("onSeekPoint : ", OnSeekPoint, info); }
void VideoClient::onTextData(const rt::Value& info) { forward("onTextData : ", OnTextData, info); }
void VideoClient::onXMPData(const rt::Value& info) { forward("onXMPData : ", OnXMPData, info); }
