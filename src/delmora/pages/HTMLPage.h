#pragma once
// A page of the page table that shows a web page of the organisation's server: the record's
// content is a path on the server, shown in the native web view over the page's area. The view
// follows the page every frame tick (also while pages animate) and is disposed when the page
// leaves; coming back makes a new one.
#include "contents/interFace/DisplayPageInterface.h"
#include "runtime/display/MovieClip.h"

namespace rt {
class StageWebView;
}

class HTMLPage : public rt::MovieClip, public DisplayPageInterface {
    RT_OBJECT("delmora.pages::HTMLPage")
public:
    HTMLPage();

    /// The address shown: the server's root (scheme, address, port) and the record's path.
    static QString addressOf(const PageData& pageData);

    void setUp(const rt::Ref<PageData>& pageData) override;
    /// Puts the web view over the page's bounds on the stage.
    void poseControll();

    rt::Ref<rt::StageWebView> sw;

protected:
    void unLoad();
};
