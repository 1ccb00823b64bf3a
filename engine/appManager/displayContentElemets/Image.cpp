/*
 * Registers the click listener in the constructor, so derived elements report clicks without one
 * of their own, and leaves setUp empty for them to override.
 */
#include "appManager/displayContentElemets/Image.h"

#include "appManager/displayContentElemets/ImageEvent.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/system/ClassRegistry.h"

Image::Image() : Image(rt::Symbol::of<Image>()) {}

Image::Image(const rt::Symbol* art) : rt::MovieClip(art) {
    addEventListener(rt::MouseEvent::CLICK, this, &Image::openMe);
}

void Image::setUp(const QString&, bool, double, double, double, double, bool) {}

// URL is read at the click, so the report carries the address last set.
void Image::openMe() { dispatchEvent(rt::make<ImageEvent>(ImageEvent::IMAGE_SELECTED, URL)); }

RT_REGISTER_CLASS(Image, "appManager.displayContentElemets.Image", "rt.display.MovieClip")
