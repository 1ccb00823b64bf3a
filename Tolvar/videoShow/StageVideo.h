#pragma once
// An in-place video view that always plays through the native web view: a small black page whose
// video element, with the browser's own controls, plays the address; the web view is kept on the
// view's place every frame and taken off the stage while something covers the view. On Android a
// local file is not played in place: the view becomes a black area that hands the file to the
// system's own player when pressed.
//
//   auto video = rt::make<StageVideo>(area.width, area.height);
//   addChild(video.get());
//   video->loadThiwVideo(address);
//   ...
//   video->unLoad();                            // also on removal from the stage
//
// Not the platform's stage-video plane of the same short name.
#include <QString>
#include <cmath>

#include "runtime/display/Sprite.h"

namespace rt {
class MouseEvent;
class StageWebView;
}  // namespace rt

class StageVideo : public rt::Sprite {
    RT_OBJECT("videoShow::StageVideo")
public:
    explicit StageVideo(double W = 0, double H = 0);
    ~StageVideo() override;

    /// Shows the video; autoPlay and videoExtention are accepted and not used. A NaN size keeps
    /// the view's.
    void loadThiwVideo(const QString& videoURL, bool autoPlay = true, double W = NAN, double H = NAN,
                       const QString& videoExtention = QString());
    /// Stops following the screen and disposes of the web view; harmless when repeated.
    void unLoad();

    static inline const QString STAGE_VIDEO_URL = QStringLiteral("STAGE_VIDEO_URL");

    bool userNativeStageWiew = false;
    double W;
    double H;
    rt::Ref<rt::StageWebView> stageVideo;
    QString videoHTML;
    QString correctedURL;

protected:
    void openVideoFile(rt::MouseEvent& event);

private:
    void controllVideostage();
    void controllStageVideoPose();
    void paintArea(double alpha);
};
