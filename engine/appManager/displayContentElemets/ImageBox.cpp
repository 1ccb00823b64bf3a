/*
 * Shows a picture in the area of its art but puts off the loading until the box comes into view.
 * setUp creates the loader and stores the address, checkStage waits for the stage, and checkPose
 * then tests the position on each frame. Once it has called loadMe, unLoad takes the listeners
 * off, so one setUp leads to one load.
 */
#include "appManager/displayContentElemets/ImageBox.h"

#include "runtime/art/Symbol.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/Stage.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"

// Both values are shared by all boxes. stageRect is read on each check and so affects boxes
// already waiting, while preClass is read in setUp and affects only loaders made later.
std::optional<rt::Rectangle> ImageBox::stageRect;
ImageLoader::PreloaderClass ImageBox::preClass;

ImageBox::ImageBox() : ImageBox(rt::Symbol::of<ImageBox>()) {}

// The size is taken before the body resets the scale and removes the children, after which the art
// could no longer be measured.
ImageBox::ImageBox(const rt::Symbol* art) : Image(art), W(rt::MovieClip::width()), H(rt::MovieClip::height()) {
    setScaleX(1);
    setScaleY(1);
    removeChildren();
    // The whole area takes taps, the placeholder art gone.
    graphics()->beginFill(0, 0);
    graphics()->drawRect(0, 0, W, H);
    graphics()->endFill();
}

void ImageBox::setStageRectangle(const std::optional<rt::Rectangle>& rectangle) { stageRect = rectangle; }

void ImageBox::setPreLoader(ImageLoader::PreloaderClass preloader) { preClass = std::move(preloader); }

void ImageBox::setUp(const QString& address, bool loadInThisArea, double width, double height, double, double, bool) {
    rt::trace(QStringLiteral("Image box calls"));
    rt::trace(QStringLiteral("load this image : ") + address + QStringLiteral(" > loadInThisArea: ") +
              (loadInThisArea ? QStringLiteral("true") : QStringLiteral("false")));
    // A 0 stands for the box's own size: in a box of 300 by 200, a width of 150 and a height of 0
    // give 150 by 200.
    if (width == 0) width = W;
    if (height == 0) height = H;
    // Only a loader still inside this box is removed as a child; one that was moved elsewhere just
    // loses this reference.
    if (imageLoader && imageLoader->parent() == this) removeChild(imageLoader.get());
    imageLoader = rt::make<ImageLoader>(width, height, loadInThisArea, preClass, false);
    addChild(imageLoader.get());
    URL = address;
    checkStage();
}

void ImageBox::checkStage() {
    // Runs both as a direct call and as a listener; taking itself off first keeps it to one wait
    // for the stage at a time.
    removeEventListener(rt::Event::ADDED_TO_STAGE, this, &ImageBox::checkStage);
    if (stage()) {
        addEventListener(rt::Event::ENTER_FRAME, this, &ImageBox::checkPose);
        addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &ImageBox::unLoad);
    } else {
        addEventListener(rt::Event::ADDED_TO_STAGE, this, &ImageBox::checkStage);
    }
}

void ImageBox::checkPose() {
    if (!stage()) return;
    // Without a rectangle the first frame on stage loads. With one of 800 by 600 at the origin, a
    // box at y 900 goes on waiting until it is moved into that area.
    if (stageRect && !getBounds(stage()).intersects(*stageRect)) return;
    loadMe();
    unLoad();
}

void ImageBox::loadMe() { imageLoader->load(URL); }

void ImageBox::unLoad() {
    removeEventListener(rt::Event::ENTER_FRAME, this, &ImageBox::checkPose);
    removeEventListener(rt::Event::REMOVED_FROM_STAGE, this, &ImageBox::unLoad);
}

RT_REGISTER_CLASS(ImageBox, "appManager.displayContentElemets.ImageBox", "appManager.displayContentElemets.Image")
