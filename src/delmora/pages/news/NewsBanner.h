#pragma once
// The announcements on the workbench: a busy indicator while they load, then one announcement
// at a time with a row of dots under it (NewsSlider), cross-fading whenever the row chooses
// another. A failed request is asked again every 20 seconds, the indicator turning meanwhile;
// leaving the stage stops the request. NewsBanner1 and NewsBanner2 are two looks.
//
// Art: "container_mc" (where the announcement shows) and a NewsSlider as a direct child.
#include "runtime/display/MovieClip.h"

class GetAnnouncement;
class NewsBannerContent;
class NewsSlider;
class NewsSliderEvent;
class PreLoaderDM;

class NewsBanner : public rt::MovieClip {
    RT_OBJECT("delmora.pages.news::NewsBanner")
public:
    /// lastItem while no announcement shows.
    static constexpr unsigned none = 4294967295u;

    NewsBanner();
    explicit NewsBanner(const rt::Symbol* art);

    void newsLoaded();
    void noNet();
    void unLoad();
    /// Shows the chosen announcement unless it shows already.
    void newSelected(NewsSliderEvent& e);

    rt::Ref<rt::MovieClip> containerMC;
    rt::Ref<NewsSlider> newSlider;
    rt::Ref<GetAnnouncement> service_getAnonce;
    rt::Ref<NewsBannerContent> lastNew;
    unsigned lastItem = none;
    rt::Ref<PreLoaderDM> preLoaderMC;
};
