/*
 * Switches visibility and pointer input together, so a hidden display takes no taps, and keeps the
 * area's size for the displays built on it.
 */
#include "darkBox/DefaultImage.h"

#include "runtime/art/Symbol.h"
#include "runtime/system/ClassRegistry.h"

DefaultImage::DefaultImage() : DefaultImage(rt::Symbol::of<DefaultImage>()) {}

DefaultImage::DefaultImage(const rt::Symbol* art) : rt::MovieClip(art) {}

void DefaultImage::setUp(const rt::Rectangle& area) {
    setX(area.x);
    setY(area.y);
    rect = rt::Rectangle(0, 0, area.width, area.height);
}

// The address is unused here; PictureDisplay calls this first and then loads it.
void DefaultImage::show(const QString&) {
    setMouseChildren(true);
    setMouseEnabled(true);
    setVisible(true);
}

void DefaultImage::hide() {
    setMouseChildren(false);
    setMouseEnabled(false);
    setVisible(false);
}

RT_REGISTER_CLASS(DefaultImage, "darkBox.DefaultImage", "rt.display.MovieClip")
