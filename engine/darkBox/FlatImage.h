#pragma once
// The viewer's display of an ordinary picture: fitted into the area with its proportions kept,
// centred, and pinch-zoomable up to three times.
#include "darkBox/PictureDisplay.h"

class FlatImage : public PictureDisplay {
    RT_OBJECT("darkBox::FlatImage")
public:
    FlatImage();
    explicit FlatImage(const rt::Symbol* art);

protected:
    void imageLoaded(rt::Bitmap* bitmap) override;
};
