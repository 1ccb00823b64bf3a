/*
 * Turns a loaded bitmap into a texture, wraps that onto a sphere and puts the sphere into the
 * container the base class made for this show.
 */
#include "darkBox/SphereImage.h"

#include <algorithm>

#include "bitmapMapping/BitmapSphere.h"
#include "darkBox/SphereTexture.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/system/ClassRegistry.h"

SphereImage::SphereImage() : SphereImage(rt::Symbol::of<SphereImage>()) {}

SphereImage::SphereImage(const rt::Symbol* art) : PictureDisplay(art) {}

void SphereImage::imageLoaded(rt::Bitmap* bitmap) {
    // The larger side sets the texture size: an 800 by 600 area gives m = 800 and a texture of
    // 3200 by 1600.
    const double m = std::max(rect.width, rect.height);
    sphere = rt::make<BitmapSphere>(sphereTexture(*bitmap->bitmapData(), 4 * m, 2 * m).get(), 0, 0);
    sphere->setX(rect.width * 0.5);
    sphere->setY(rect.height * 0.5);
    imageMC->addChild(sphere.get());
    zoomPicture();
}

SphereImage::~SphereImage() = default;

RT_REGISTER_CLASS(SphereImage, "darkBox.SphereImage", "darkBox.DefaultImage")
