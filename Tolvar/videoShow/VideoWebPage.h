#pragma once
// What the two web-view video views share: the page they load, made from a template by putting
// the video's address in place of a token, and keeping the native view on the view's place.
//
//   webView->loadString(VideoWebPage::fill(videoHTML, STAGE_VIDEO_URL, address));
//   VideoWebPage::follow(webView.get(), this, userNativeStageWiew);   // every frame
#include <QString>

namespace rt {
class DisplayObject;
class StageWebView;
}  // namespace rt

class VideoWebPage {
public:
    /// The page of a video element with the browser's own controls, the token standing for the
    /// video's address. A black page also keeps everything from scrolling.
    static QString pageTemplate(const QString& token, bool blackPage);
    /// The template with every occurrence of the token replaced by the address. The address is
    /// escaped as an attribute value first: whatever it holds stays the one address of the page.
    static QString fill(const QString& pageTemplate, const QString& token, const QString& address);
    /// Puts the web view over the view's bounds on the stage (converted to window pixels when
    /// windowPixels), on the stage while nothing covers the view's centre, off it otherwise, so
    /// a pop-up opened over the view is not hidden behind the native view.
    static void follow(rt::StageWebView* webView, const rt::DisplayObject* view, bool windowPixels);
};
