/*
 * Turns a configuration event or a direct call into a logo address, downloads it through mySaver
 * and decodes the stored file with a temporary Loader. The shown children are replaced at the very
 * end, once a bitmap with a real size is in hand, so a failure at an earlier step leaves the
 * display alone. One decode runs at a time, and dropLoader ends it on success, on failure and when
 * a newer download arrives.
 */
#include "DynamicLogo.h"

#include <algorithm>

#include "Constants.h"
#include "netManager/urlSaver/URLSaver.h"
#include "netManager/urlSaver/URLSaverEvent.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Loader.h"
#include "runtime/display/LoaderInfo.h"
#include "runtime/events/Parts.h"
#include "runtime/events/IOErrorEvent.h"
#include "runtime/lang/Date.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"
#include "webService/types/ClientConfigurationModel.h"
#include "webService/webCallers/GetClientConfigurationReq.h"
#include "webServiceManager/WebManager.h"
#include "webServiceManager/WebManagerDispatcher.h"
#include "webServiceManager/WebManagerEvent.h"

DynamicLogo::DynamicLogo() : DynamicLogo(rt::Symbol::of<DynamicLogo>()) {}

DynamicLogo::DynamicLogo(const rt::Symbol* art) : rt::MovieClip(art) {
    // Dividing by the clip's own scale gives the box in inner coordinates: a clip 100 wide at
    // scale 0.5 has W = 200. A scale of 0 is replaced by 1 to avoid dividing by zero. The box is
    // measured here, while the art's placeholder still defines the size.
    W = width() / (scaleX() ? scaleX() : 1);
    H = height() / (scaleY() ? scaleY() : 1);
    // Heard weakly: a logo nobody shows any more is freed although it listens for the whole run.
    auto& manager = WebManager::webDispatcher();
    manager.addEventListener(WebManagerEvent::CLIENT_CONFIG_UPDATED, this, &DynamicLogo::onConfiguration, false, 0, true);
    manager.addEventListener(WebManagerEvent::LOGED_IN, this, &DynamicLogo::onConfiguration, false, 0, true);
    mySaver = rt::makePart<URLSaver>(this, true);
}

void DynamicLogo::onConfiguration() { updateImage(nullptr); }

void DynamicLogo::updateImage(rt::Event*) {
    // The configuration the server delivered last: the one in hand, else the stored one. Right
    // after a sign-in the reply is in hand before the store has it.
    rt::Ref<ClientConfigurationModel> config = WebManager::data_confoguration ? WebManager::data_confoguration->data : nullptr;
    if (!config) config = WebManager::clientConfigData();
    // Without a configuration or a logo address nothing is fetched, and the logo on show stays.
    if (!config || config->CompanyLogoUrl.isEmpty()) return;
    loadImage(Constants::serverRoot() + config->CompanyLogoUrl);
}

void DynamicLogo::loadImage(const QString& url) {
    // Removing before adding keeps a single registration, however often a refresh is asked for.
    mySaver->removeEventListener(URLSaverEvent::LOAD_COMPLETE, this, &DynamicLogo::imageReady);
    mySaver->addEventListener(URLSaverEvent::LOAD_COMPLETE, this, &DynamicLogo::imageReady);
    const auto now = rt::make<rt::Date>();
    mySaver->load(url, now.get());
}

void DynamicLogo::imageReady(URLSaverEvent& event) {
    // An older decode still under way is dropped first, so it cannot finish later and cover the
    // newer logo.
    dropLoader();
    if (event.offlineTarget.isEmpty()) return;
    // The file is only ever decoded as a picture: whatever else it holds is refused, never run.
    localImageLoader = rt::make<rt::Loader>();
    localImageLoader->contentLoaderInfo()->addEventListener(rt::Event::COMPLETE, this, &DynamicLogo::imageLoadedAgain);
    localImageLoader->contentLoaderInfo()->addEventListener(rt::IOErrorEvent::IO_ERROR, this, &DynamicLogo::fileIsWrong);
    localImageLoader->load(event.offlineTarget);
}

void DynamicLogo::imageLoadedAgain() {
    // The bitmap is held by its own reference before dropLoader closes and releases the loader it
    // came from.
    rt::Ref<rt::Bitmap> bitmap(dynamic_cast<rt::Bitmap*>(localImageLoader ? localImageLoader->content() : nullptr));
    dropLoader();
    if (!bitmap || bitmap->width() <= 0 || bitmap->height() <= 0) return;
    removeChildren();
    // Stretching to the box first yields the scale of each axis, and the smaller one then serves
    // both. A 400 x 100 picture in a 200 x 100 box gets 0.5 and 1, so 0.5 is used: it becomes 200
    // x 50 and sits at y 25.
    bitmap->setWidth(W);
    bitmap->setHeight(H);
    const double scale = std::min(bitmap->scaleX(), bitmap->scaleY());
    bitmap->setScaleX(scale);
    bitmap->setScaleY(scale);
    bitmap->setX((W - bitmap->width()) * 0.5);
    bitmap->setY((H - bitmap->height()) * 0.5);
    bitmap->setSmoothing(true);
    addChild(bitmap.get());
    lastBitmap = bitmap;
}

void DynamicLogo::fileIsWrong() {
    rt::trace(QStringLiteral("DynamicLogo: the logo file is no picture; the shown one stays"));
    dropLoader();
}

// Listeners go before close, so the dropped loader can no longer call back into the logo. The null
// test lets callers use this when no decode is running.
void DynamicLogo::dropLoader() {
    if (!localImageLoader) return;
    localImageLoader->contentLoaderInfo()->removeEventListener(rt::Event::COMPLETE, this, &DynamicLogo::imageLoadedAgain);
    localImageLoader->contentLoaderInfo()->removeEventListener(rt::IOErrorEvent::IO_ERROR, this, &DynamicLogo::fileIsWrong);
    localImageLoader->close();
    localImageLoader = nullptr;
}

RT_REGISTER_CLASS(DynamicLogo, "delmora.displayElements.DynamicLogo", "rt.display.MovieClip")
