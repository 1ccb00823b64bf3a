/*
 * Builds the page text around a token, swaps the token for an address, and lines a native web view
 * up with a display object. Nothing is kept between calls, so each view holds its own template and
 * web view and calls follow again whenever its place may have changed.
 */
#include "videoShow/VideoWebPage.h"

#include <QStringList>
#include <algorithm>

#include "Tolvar/Obj.h"
#include "runtime/display/Stage.h"
#include "runtime/text/HtmlText.h"
#include "runtime/media/StageWebView.h"

QString VideoWebPage::pageTemplate(const QString& token, bool blackPage) {
    return QStringLiteral("<!DOCTYPE html>\n<html> "
                          "<meta name=\"viewport\" content=\"width=device-width, user-scalable=no, "
                          "target-densitydpi=device-dpi\"/>") +
           (blackPage ? QStringLiteral("<style>* {margin: 0; overflow: hidden;} .showVideo {width: 100%;}</style>"
                                       "<style>body {background-color: black}}</style>")
                      : QStringLiteral("<style>* {margin: 0;} .showVideo {width: 100%;}</style>")) +
           QStringLiteral("<body><video class=\"showVideo\" id=\"showVideo1\" controls><source src=\"") + token +
           QStringLiteral("\" type=\"video/mp4\">Your browser does not support the video tag.</video>"
                          "<script>document.getElementById(\"showVideo1\").style.height = window.innerHeight + \"px\";</script>"
                          "</body>\n</html>");
}

QString VideoWebPage::fill(const QString& pageTemplate, const QString& token, const QString& address) {
    // Only the template is split, so token text inside the address would stay as it is.
    return pageTemplate.split(token).join(rt::HtmlText::escape(address));
}

void VideoWebPage::follow(rt::StageWebView* webView, const rt::DisplayObject* view, bool windowPixels) {
    rt::Stage* stage = view->stage();
    if (!webView || !stage) return;
    rt::Rectangle r = view->getBounds(stage);
    if (windowPixels) {
        const double windowW = stage->fullScreenWidth();
        const double windowH = stage->fullScreenHeight();
        // The stage is scaled to fit and centred. With a 768 × 1024 stage in a 1080 × 1920 window,
        // s is 1.40625, the stage is 1440 pixels high, and 240 are added to every y.
        const double s = std::min(windowW / stage->stageWidth(), windowH / stage->stageHeight());
        r = rt::Rectangle(std::max(0.0, (windowW - stage->stageWidth() * s) * 0.5) + r.x * s,
                          std::max(0.0, (windowH - stage->stageHeight() * s) * 0.5) + r.y * s, r.width * s,
                          r.height * s);
    }
    webView->setViewPort(r);
    rt::Stage* wanted = Obj::isAccesibleByMouse(view) ? stage : nullptr;
    // Set only on a change, so the web view is not attached anew every frame.
    if (webView->stage() != wanted) webView->setStage(wanted);
}
