#pragma once
// The organisation's logo as its server names it: the client configuration's CompanyLogoUrl,
// downloaded through the download cache, decoded as a picture and shown fitted and centred in
// the box the art gives the clip. Until a logo has been decoded the art's placeholder shows; a
// download or a file that does not decode leaves what shows. It refreshes itself after every
// sign-in and every update of the client configuration; pages may ask for a refresh too.
//
//   logo->updateImage(nullptr);   // fetch the logo the stored configuration names
#include <QString>

#include "runtime/display/MovieClip.h"

namespace rt {
class Bitmap;
class Event;
class Loader;
}  // namespace rt
class URLSaver;
class URLSaverEvent;

class DynamicLogo : public rt::MovieClip {
    RT_OBJECT("delmora.displayElements::DynamicLogo")
public:
    DynamicLogo();
    explicit DynamicLogo(const rt::Symbol* art);

    /// Fetches the logo of the stored client configuration; nothing without one. The event may
    /// be null.
    void updateImage(rt::Event* event = nullptr);
    /// Downloads one address, never taking a copy stored before now (the logo may have changed);
    /// offline, the download cache hands over its stored copy of any age.
    void loadImage(const QString& url);

    /// The download finished: the stored file is decoded as a picture.
    void imageReady(URLSaverEvent& event);

    /// The logo box in the clip's own coordinates.
    double W = 0;
    double H = 0;
    rt::Ref<URLSaver> mySaver;
    rt::Ref<rt::Loader> localImageLoader;
    /// The logo shown; null while the placeholder shows.
    rt::Ref<rt::Bitmap> lastBitmap;

private:
    void onConfiguration();
    void imageLoadedAgain();
    void fileIsWrong();
    void dropLoader();
};
