#pragma once
// What a stream calls on its client (NetStream::setClient). A client written in C++ derives from
// this and overrides the calls it wants; a plain object may instead hold functions under these
// names. Calls a client does not answer are ignored.
#include "runtime/core/Value.h"

namespace rt {

class NetStreamClient {
public:
    virtual ~NetStreamClient() = default;
    /// `info` holds duration (seconds), width, height and framerate.
    virtual void onMetaData(const Value& info) {}
    /// `info.code` is "NetStream.Play.Complete" when the stream played to its end.
    virtual void onPlayStatus(const Value& info) {}
    virtual void onCuePoint(const Value& info) {}
    virtual void onImageData(const Value& info) {}
    virtual void onSeekPoint(const Value& info) {}
    virtual void onTextData(const Value& info) {}
    virtual void onXMPData(const Value& info) {}
};

}  // namespace rt
