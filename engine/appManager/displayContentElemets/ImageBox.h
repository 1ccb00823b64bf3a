#pragma once
// A box of page art whose size is the size of the picture to come. After setUp it watches, frame
// by frame, whether it has come into the stage rectangle set for all boxes (anywhere on the stage
// when none is set), and only then has an ImageLoader fetch and show the picture; from then on
// the loader does the rest. A box taken off the stage before it came into view stays unloaded
// until it is set up again. With a preloader set for all boxes, a box shows one in its middle
// while its picture is on its way.
#include <optional>

#include "appManager/displayContentElemets/Image.h"
#include "netManager/ImageLoader.h"
#include "runtime/display/Rectangle.h"

class ImageBox : public Image {
    RT_OBJECT("appManager.displayContentElemets::ImageBox")
public:
    ImageBox();
    explicit ImageBox(const rt::Symbol* art);

    /// Prepares a loader of width × height (0: the box's) that fits (loadInThisArea) or covers,
    /// and starts watching. x, y and keepRatio are not used. A second call replaces the loader.
    void setUp(const QString& address, bool loadInThisArea = true, double width = 0, double height = 0, double x = 0,
               double y = 0, bool keepRatio = true) override;

    /// The stage rectangle in which boxes start loading; none: anywhere on the stage.
    static void setStageRectangle(const std::optional<rt::Rectangle>& rectangle);
    /// What boxes set up from now on show while their picture downloads; none: nothing.
    static void setPreLoader(ImageLoader::PreloaderClass preloader);

    double W;
    double H;
    rt::Ref<ImageLoader> imageLoader;
    static std::optional<rt::Rectangle> stageRect;
    static ImageLoader::PreloaderClass preClass;

private:
    void checkStage();
    void checkPose();
    void unLoad();
    void loadMe();
};
