#pragma once
// The viewer's display of a panorama: the picture at the area's full height, its left edge at
// the area's left edge, dragged sideways between its two ends and never vertically.
#include "darkBox/PictureDisplay.h"

class PanoramaImage : public PictureDisplay {
    RT_OBJECT("darkBox::PanoramaImage")
public:
    PanoramaImage();
    explicit PanoramaImage(const rt::Symbol* art);

    void show(const QString& target = QString()) override;

    /// The holder that moves, inside imageMC.
    rt::Ref<rt::MovieClip> dragableImage;

protected:
    void imageLoaded(rt::Bitmap* bitmap) override;

private:
    void startImageDrag();
    void stopImageDrag();
};
