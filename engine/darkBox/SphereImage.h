#pragma once
// The viewer's display of a 360-degree picture: the picture stretched to a 2:1 texture four times
// the area's larger side wide, mirrored left to right (the sphere is seen from inside), wrapped
// onto a sphere at the area's centre that turns when dragged and can be pinch-zoomed.
#include "darkBox/PictureDisplay.h"

class BitmapSphere;

class SphereImage : public PictureDisplay {
    RT_OBJECT("darkBox::SphereImage")
public:
    SphereImage();
    explicit SphereImage(const rt::Symbol* art);
    ~SphereImage() override;

    /// The sphere of the picture shown last.
    rt::Ref<BitmapSphere> sphere;

protected:
    void imageLoaded(rt::Bitmap* bitmap) override;
};
