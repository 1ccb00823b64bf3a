#pragma once
// The image viewer: a picture from an address, with a title, in the large window, where the user
// pinches and drags to zoom and pan. The window opens at once with the busy indicator and the
// picture arrives into it. While the picture cannot be fetched the busy indicator stays and the
// download is tried again every ten seconds; a picture that arrives but cannot be decoded closes
// the window with the no-connection hint. The back button or the back key closes it. Pen drawings of referrals open here.
//
//   ImageManager::show(Constants::createImage(refer->PenImageUrl), refer->LetterReferTypeName);
#include <QString>

#include "runtime/display/MovieClip.h"

class ImageLoader;

class ImageManager {
public:
    static void show(const QString& url, const QString& title);

    /// The holder of the picture shown last; null before the first show.
    static rt::Ref<rt::MovieClip> imageContainer;
    /// The picture clip shown last.
    static rt::Ref<ImageLoader> imageLoader;
    /// The picture area; narrowed to the window's column where that is narrower.
    static double imageW;
    static double imageH;

private:
    static void imageLoaded(rt::Event& event);
    static void noConnectin(rt::Event& event);
};
