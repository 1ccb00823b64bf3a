#pragma once
// A video view of a fixed size. A stream address plays through NetStream into a Video fitted and
// centred in the view; an MP4 address plays in the native web view, in a small page whose video
// element has the browser's own controls, kept on the view's place every frame. What happens is
// told with VideoEvents from the view itself.
//
//   auto view = rt::make<VideoClass>(640, 360);
//   view->addEventListener(VideoEvents::VIDEO_LOADED, this, &Owner::ready);
//   view->loadThiwVideo(path, false);           // stream path, paused on its first picture
//   view->setSeek(0.5);                         // once loaded: the middle, in whole seconds
//
// The picture's own box is 320 × 240, so it is a 4:3 box that is fitted into the view whatever
// the video's proportions. One video per view; removing it from the stage ends it.
#include <QString>
#include <cmath>

#include "runtime/display/Sprite.h"

namespace rt {
class NetConnection;
class NetStream;
class StageWebView;
class Value;
class Video;
}  // namespace rt
class VideoClient;

class VideoClass : public rt::Sprite {
    RT_OBJECT("videoShow::VideoClass")
public:
    explicit VideoClass(double W = 0, double H = 0);
    ~VideoClass() override;

    /// Plays the address: in the web view when it names an MP4 file (by its address, in any case,
    /// or by the extension given), otherwise as a stream. With autoPlay false a stream stops on
    /// its first picture as soon as its metadata arrives. A NaN size keeps the view's.
    void loadThiwVideo(const QString& videoURL, bool autoPlay = true, double W = NAN, double H = NAN,
                       const QString& videoExtention = QString(), bool useOnHMLTag = true);
    /// Resume and pause act once the duration is known; both always report the play state.
    void play();
    void pause();
    /// The played fraction, 0 until the duration is known.
    double seek() const;
    /// Goes to the fraction (kept within 0 .. 1) of the duration, in whole seconds.
    void setSeek(double fraction);
    double loadedStreamPercent() const;
    bool isLoaded() const { return videoDuration != 0; }
    bool statusPlay() const { return played; }
    /// Closes the stream, clears the picture and takes the web view off the stage (it stays
    /// undisposed).
    void unLoad();

    static inline const QString STAGE_VIDEO_URL = QStringLiteral("STAGE_VIDEO_URL");

    bool userNativeStageWiew = false;
    double W;
    double H;
    rt::Ref<rt::Video> videoObject;
    rt::Ref<rt::NetStream> netStream;
    rt::Ref<rt::NetConnection> netConnetction;
    rt::Ref<VideoClient> videoClient;
    double videoDuration = 0;
    bool played = false;
    rt::Ref<rt::StageWebView> stageVideo;
    QString videoHTML;

protected:
    void noFileExists();
    void seekUpdated(const rt::Value& info);

private:
    void videoLoaded(const rt::Value& info);
    void getPlayStatus(const rt::Value& info);
    void setseek(double fraction);
    void listenToNetStatus() {}
    void controllVideostage();
    void controllStageVideoPose();
    void paintArea(double alpha);
    void sendStatus();
};
