#include "darkBox/SphereImage.h"

#include <algorithm>

#include "Tolvar/BitmapEffects.h"
#include "bitmapMapping/BitmapSphere.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Matrix.h"
#include "runtime/system/ClassRegistry.h"

SphereImage::SphereImage() : SphereImage(rt::Symbol::of<SphereImage>()) {}

SphereImage::SphereImage(const rt::Symbol* art) : PictureDisplay(art) {}

void SphereImage::imageLoaded(rt::Bitmap* bitmap) {
    const double m = std::max(rect.width, rect.height);
    rt::Ref<rt::BitmapData> texture = BitmapEffects::changeSize(bitmap->bitmapData(), 4 * m, 2 * m, false, false, true);
    auto mirrored = rt::make<rt::BitmapData>(texture->width(), texture->height(), false, 0xFFFFFFFF);
    mirrored->draw(texture.get(), rt::Matrix(-1, 0, 0, 1, texture->width(), 0));
    sphere = rt::make<BitmapSphere>(mirrored.get(), 0, 0);
    sphere->setX(rect.width * 0.5);
    sphere->setY(rect.height * 0.5);
    imageMC->addChild(sphere.get());
    zoomPicture();
}

SphereImage::~SphereImage() = default;

RT_REGISTER_CLASS(SphereImage, "darkBox.SphereImage", "darkBox.DefaultImage")
