/*
 * Feeds a DynamicLinks list with a letter's referrals, one page per request. Showing the tab
 * empties the list and gives it a callback; the list calls that for more, requestMore loads the
 * page, and refersLoaded appends the links and either renews the callback or ends the list. The
 * position is kept in loadedRefer, which moves in whole pages. The letter code must be set before
 * the tab is shown.
 */
#include "delmora/pages/MailReffers2.h"

#include <cmath>

#include "Layout/DynamicLinks.h"
#include "Obj.h"
#include "appManager/event/AppEventContent.h"
#include "contents/LinkData.h"
#include "contents/PageData.h"
#include "delmora/displayElements/PreLoaderDM.h"
#include "runtime/art/Symbol.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/events/Parts.h"
#include "webService/types/LetterReferDetailModel.h"
#include "webService/webCallers/GetLetterReferReq.h"

MailReffers2::MailReffers2() : MailReffers2(rt::Symbol::of<MailReffers2>()) {}

MailReffers2::MailReffers2(const rt::Symbol* art) : rt::MovieClip(art) {
    referPerLoad = 100;
    listMC = Obj::findThisClass<DynamicLinks>(this, false);
    refferLoader = rt::makePart<GetLetterReferReq>(this, true, false);
    refferLoader->addEventListener(rt::Event::COMPLETE, this, &MailReffers2::refersLoaded);
    refferLoader->addEventListener(rt::Event::UNLOAD, this, &MailReffers2::noConnection);
    listMC->addEventListener(AppEvent::PAGE_CHANGES, this, &MailReffers2::itemTapped);
    listMC->changeDeltaXY(NAN, 0);
    refersPreLoaderMC = rt::make<PreLoaderDM>();
}

void MailReffers2::setUp(const rt::Rectangle& area) {
    myAreaRect = area;
    listMC->setWidth(area.width);
    listMC->setHeight(area.height);
}

void MailReffers2::setUp2(const QString& letterCode) { myLetterCode = letterCode; }

void MailReffers2::setVisible(bool value) {
    rt::MovieClip::setVisible(value);
    if (value) {
        loadedRefer = 0;
        listMC->setUp(rt::make<PageData>());
        // The tab owns the list and the list holds this callback, so a strong reference would form
        // a cycle and keep the tab alive.
        rt::WeakRef<MailReffers2> self(this);
        listMC->canGetMore(
            [self] {
                if (auto tab = self.lock()) tab->requestMore();
            },
            refersPreLoaderMC);
    } else {
        // A late reply must not fill a hidden tab, nor a repeat ask for one.
        refferLoader->cansel();
        listMC->setUp(rt::make<PageData>());
        listMC->noMoreLinks();
    }
}

// Whole-number division gives a page counted from zero: a loadedRefer of 200 asks for page 2.
void MailReffers2::requestMore() {
    // A hidden tab asks for nothing, even when its list would still ask for more.
    if (visible()) refferLoader->load(myLetterCode, loadedRefer / referPerLoad, referPerLoad);
}

void MailReffers2::refersLoaded() {
    const int received = refferLoader->data ? refferLoader->data->length() : 0;
    listMC->addLink(refferLoader->pageData()->links1);
    // Advances by the page size rather than by the number received, so the next division lands on
    // the following page.
    loadedRefer += referPerLoad;
    // A short page is the last one: 37 referrals end the list. Exactly 100 lead to one more
    // request, and its empty reply ends it.
    if (received < int(referPerLoad)) {
        listMC->noMoreLinks();
        return;
    }
    rt::WeakRef<MailReffers2> self(this);
    listMC->canGetMore(
        [self] {
            if (auto tab = self.lock()) tab->requestMore();
        },
        refersPreLoaderMC);
}

void MailReffers2::noConnection() {
    if (visible()) refferLoader->reLoad(20000);
}

void MailReffers2::itemTapped(rt::Event& event) {
    // The list reports a tap as a page change; stopping it here keeps it from listeners further
    // up, which could take it for navigation.
    event.stopImmediatePropagation();
    auto* tap = dynamic_cast<AppEventContent*>(&event);
    if (!tap || !tap->linkData) return;
    auto refer = tap->linkData->dynamicData.ref<LetterReferDetailModel>();
    // Referrals without a pen drawing have a null image, and tapping them does nothing.
    if (!refer || refer->penImage().isNull()) return;
    if (openImage) openImage(refer->penImage(), refer->LetterReferTypeName);
}

RT_REGISTER_CLASS(MailReffers2, "delmora.pages.MailReffers2", "rt.display.MovieClip")
