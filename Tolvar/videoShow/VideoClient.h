#pragma once
// The object a video view hands its stream as client: it writes every call of the stream to the
// log and passes the ones someone asked for on to that function.
#include <functional>

#include "runtime/core/Object.h"
#include "runtime/media/NetStreamClient.h"

class VideoClient : public rt::Object, public rt::NetStreamClient {
    RT_OBJECT("videoShow::VideoClient")
public:
    using Handler = std::function<void(const rt::Value&)>;

    Handler OnCuePoint;
    Handler OnImageData;
    Handler OnMetaData;
    Handler OnPlayStatus;
    Handler OnSeekPoint;
    Handler OnTextData;
    Handler OnXMPData;

    void onCuePoint(const rt::Value& info) override;
    void onImageData(const rt::Value& info) override;
    void onMetaData(const rt::Value& info) override;
    void onPlayStatus(const rt::Value& info) override;
    void onSeekPoint(const rt::Value& info) override;
    void onTextData(const rt::Value& info) override;
    void onXMPData(const rt::Value& info) override;
};
