#pragma once
// A clip of a fixed logical size that shows one picture given by its address. The picture comes
// through the download cache (downloaded first when needed) and is decoded from the local copy;
// it is scaled to fit inside or to cover the clip, or redrawn into a bitmap of exactly its size.
// A preloader can show in the middle while a first download runs; without a connection it stays
// while the cache tries again every ten seconds. A click reports the picture's address with an
// ImageEvent. Loading runs only while the clip is on the stage.
#include <QString>
#include <functional>

#include "runtime/display/MovieClip.h"

namespace rt {
class Loader;
}
class URLSaver;

class ImageLoader : public rt::MovieClip {
    RT_OBJECT("netManager::ImageLoader")
public:
    static inline const QString IMAGE_LOADED = QStringLiteral("IMAGE_LOADED");
    static inline const QString IMAGE_URL_NOT_FOUNDS = QStringLiteral("IMAGE_URL_NOT_FOUNDS");

    /// Makes one preloader.
    using PreloaderClass = std::function<rt::Ref<rt::DisplayObject>()>;

    /// A width or height of 0 takes the picture's own. loadIn fits the picture inside the size,
    /// otherwise it covers it; resizeBitmap redraws it into a bitmap of exactly the size.
    explicit ImageLoader(double width = 0, double height = 0, bool loadIn = false, PreloaderClass preLoaderClass = nullptr,
                         bool resizeBitmap = false);
    ~ImageLoader() override;

    /// Shows the picture at the address, starting once the clip is on the stage.
    void load(const QString& url);
    /// Removes what the clip shows and stops its loading; runs when the clip leaves the stage.
    void unLoad();
    /// Deletes the stored copy of the requested address from the download cache.
    void deleteImageIfItsCashed();

    /// The logical size, not the drawn one.
    double width() const override { return myWidth; }
    double height() const override { return myHeight; }

    /// The address shown: the requested one, then the local copy's file URL.
    QString imageURL;
    QString onlineURL;
    double myWidth;
    double myHeight;
    bool loadIn;
    bool resizeBitmapFlag;

private:
    void stageTest();
    void loadImage();
    void showPreLoader();
    void imageLoadingStarted(rt::Event& e);
    void imageURLChagedToLocal(rt::Event& e);
    void imageLoaded();
    void urlProblem();
    void imSelected();

    rt::Ref<rt::Loader> loader;
    rt::Ref<URLSaver> myURLSaver;
    rt::Ref<rt::DisplayObject> myPreLoader;
    PreloaderClass preLoaderClass;
};
