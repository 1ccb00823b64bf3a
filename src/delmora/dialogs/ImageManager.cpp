/*
 * Puts an ImageLoader into a ZoomArea holder, starts its download and opens the PopMenu1 window
 * around that holder. The loader and the holder stay in statics, so a later show replaces both,
 * and the failure callback compares against the newest pair before it touches the window. A loaded
 * picture is merely logged, because the loader already sits in the window.
 */
#include "delmora/dialogs/ImageManager.h"

#include "Hints.h"
#include "Lang.h"
#include "PopMenu1.h"
#include "delmora/dialogs/ZoomArea.h"
#include "delmora/displayElements/PreLoaderDM.h"
#include "netManager/ImageLoader.h"
#include "popForm/PopMenuContent.h"
#include "popForm/PopMenuEvent.h"
#include "runtime/system/Log.h"

rt::Ref<rt::MovieClip> ImageManager::imageContainer;
rt::Ref<ImageLoader> ImageManager::imageLoader;
double ImageManager::imageW = 900;
double ImageManager::imageH = 450;

void ImageManager::show(const QString& url, const QString& title) {
    const double width = ZoomArea::fitWidth(imageW);
    imageLoader = rt::make<ImageLoader>(width, imageH, true, [] { return rt::make<PreLoaderDM>(); }, false);
    // Both listeners are attached before load, so an outcome reported early still finds them.
    imageLoader->addEventListener(ImageLoader::IMAGE_LOADED, [](rt::Event& e) { imageLoaded(e); });
    imageLoader->addEventListener(ImageLoader::IMAGE_URL_NOT_FOUNDS, [](rt::Event& e) { noConnectin(e); });
    imageContainer = ZoomArea::hold(imageLoader.get(), width, imageH);
    imageLoader->load(url);
    auto content = rt::make<PopMenuContent>(QStringLiteral(""), nullptr, std::vector<rt::Value>{rt::Value(Lang::t(QStringLiteral("back")))},
                                            imageContainer, std::nullopt, true, false);
    PopMenu1::popUp(title, nullptr, content, 0, [](PopMenuEvent&) { rt::trace(QStringLiteral("image window closed")); });
}

void ImageManager::imageLoaded(rt::Event&) { rt::trace(QStringLiteral("Image loaded")); }

void ImageManager::noConnectin(rt::Event& event) {
    // Only a picture the window still shows may close it.
    rt::Ref<PopMenu1> window = PopMenu1::ME1.lock();
    const bool shown = window && window->cashedContents && imageContainer &&
                       window->cashedContents->displayObject.get() == imageContainer.get();
    // A late failure from an earlier show stops at the first test, since imageLoader then points
    // to the newer clip.
    if (event.currentTarget() != imageLoader.get() || !shown || !PopMenu1::isOpen()) return;
    PopMenu1::close();
    Hints::noInternet();
}
