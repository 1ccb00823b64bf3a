#pragma once
// The referral-history tab of an opened letter: every referral of the letter, paged from the
// server 100 at a time as the list's end comes into view. Tapping a referral drawn with the pen
// opens the drawing in the image viewer. Showing the tab starts from the first page each time;
// hiding it cancels the request and empties the list. A request that cannot reach the server is
// repeated after 20 seconds while the tab is shown.
//
//   history->setUp(area);
//   history->setUp2(mail->letterGlobalCode());
//   history->setVisible(true);
#include <functional>

#include "runtime/display/MovieClip.h"
#include "runtime/display/Rectangle.h"

namespace rt {
class Event;
}
class DynamicLinks;
class GetLetterReferReq;
class PreLoaderDM;

class MailReffers2 : public rt::MovieClip {
    RT_OBJECT("delmora.pages::MailReffers2")
public:
    /// Opens a pen drawing (its address and a title) zoomable in the image viewer; the main class
    /// points it at the viewer when it starts. Until then a tap on a drawing opens nothing.
    static inline std::function<void(const QString& url, const QString& title)> openImage;

    MailReffers2();
    explicit MailReffers2(const rt::Symbol* art);

    void setUp(const rt::Rectangle& area);
    void setUp2(const QString& letterCode);
    void setVisible(bool value) override;

    rt::Rectangle myAreaRect;
    rt::Ref<DynamicLinks> listMC;
    rt::Ref<GetLetterReferReq> refferLoader;
    unsigned loadedRefer = 0;
    unsigned referPerLoad = 100;
    QString myLetterCode;
    rt::Ref<PreLoaderDM> refersPreLoaderMC;

private:
    void requestMore();
    void refersLoaded();
    void noConnection();
    void itemTapped(rt::Event& event);
};
