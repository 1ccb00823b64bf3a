/*
 * Loads the announcements as soon as it is built and shows them one at a time. The loaded list
 * stays in the service; the slider receives only its length and answers with ITEM_SELECTED, whose
 * index newSelected looks up in that list. The slider therefore decides what shows and when, and
 * the banner only swaps the content clips.
 */
#include "NewsBanner.h"

#include "NewsBannerContent.h"
#include "NewsSlider.h"
#include "NewsSliderEvent.h"
#include "Tolvar/Obj.h"
#include "delmora/displayElements/PreLoaderDM.h"
#include "runtime/art/Symbol.h"
#include "runtime/core/Array.h"
#include "runtime/events/Parts.h"
#include "runtime/system/ClassRegistry.h"
#include "webService/types/AnnouncementModel.h"
#include "webService/webCallers/GetAnnouncement.h"

NewsBanner::NewsBanner() : NewsBanner(rt::Symbol::of<NewsBanner>()) {}

NewsBanner::NewsBanner(const rt::Symbol* art) : rt::MovieClip(art) {
    preLoaderMC = rt::make<PreLoaderDM>();
    addChild(preLoaderMC.get());
    // The centre is measured before container_mc is emptied below, while its placeholder art still
    // counts towards the banner's size.
    preLoaderMC->setX(width() * 0.5);
    preLoaderMC->setY(height() * 0.5);
    containerMC = Obj::get<rt::MovieClip>(QStringLiteral("container_mc"), this);
    if (containerMC) containerMC->removeChildren();
    newSlider = Obj::findThisClass<NewsSlider>(this);
    if (newSlider) newSlider->addEventListener(NewsSliderEvent::ITEM_SELECTED, this, &NewsBanner::newSelected);
    // The listeners are attached before load(), so that even an immediate answer is heard.
    service_getAnonce = rt::makePart<GetAnnouncement>(this, true, false);
    service_getAnonce->addEventListener(rt::Event::COMPLETE, this, &NewsBanner::newsLoaded);
    service_getAnonce->addEventListener(rt::Event::UNLOAD, this, &NewsBanner::noNet);
    service_getAnonce->load();
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &NewsBanner::unLoad);
}

void NewsBanner::newsLoaded() {
    if (preLoaderMC) {
        preLoaderMC->setVisible(false);
        Obj::remove(preLoaderMC.get());
    }
    // A missing list counts as zero announcements, which keeps the row hidden.
    if (newSlider) newSlider->setUp(service_getAnonce->data ? unsigned(service_getAnonce->data->length()) : 0);
}

void NewsBanner::noNet() { service_getAnonce->reLoad(20000); }

void NewsBanner::unLoad() {
    removeEventListener(rt::Event::REMOVED_FROM_STAGE, this, &NewsBanner::unLoad);
    service_getAnonce->cansel();
}

void NewsBanner::newSelected(NewsSliderEvent& e) {
    // The same index can come again and again, from a finger moving over one dot or from the
    // rotation of a single announcement. Without this test the clip would be rebuilt and fade each
    // time.
    if (e.itemIndex == lastItem) return;
    const rt::Ref<rt::Vector> news = service_getAnonce->data;
    if (!news || !containerMC || e.itemIndex >= unsigned(news->length())) return;
    // Recorded only after the checks, so an index refused while the list was missing can still be
    // chosen later.
    lastItem = e.itemIndex;
    // The outgoing clip stays in the container until its fade ends, with the new one added above
    // it; that overlap makes the cross-fade.
    if (lastNew) lastNew->kill();
    lastNew = rt::make<NewsBannerContent>();
    containerMC->addChild(lastNew.get());
    lastNew->setUp(news->at(int(e.itemIndex)).ref<AnnouncementModel>());
}

RT_REGISTER_CLASS(NewsBanner, "delmora.pages.news.NewsBanner", "rt.display.MovieClip")
