#pragma once
// What the viewer's three picture displays share: each show empties the display, makes a new
// container for the picture (registered for pinch zoom once the picture is in) and loads the
// address with a new loader; a load still running for the previous item is abandoned. Each kind
// places the loaded picture its own way in `imageLoaded`.
#include "darkBox/DefaultImage.h"

namespace rt {
class Bitmap;
class Event;
class Loader;
}  // namespace rt

class PictureDisplay : public DefaultImage {
    RT_OBJECT("darkBox::PictureDisplay")
public:
    explicit PictureDisplay(const rt::Symbol* art);
    ~PictureDisplay() override;

    void show(const QString& target = QString()) override;
    /// Hides the display and stops a load in flight; the picture stays until the next show.
    void hide() override;

    rt::Ref<rt::Loader> imageLoader;
    rt::Ref<rt::MovieClip> imageMC;

protected:
    virtual void imageLoaded(rt::Bitmap* bitmap) = 0;
    /// Lets the user pinch and pan the picture inside the area.
    void zoomPicture();

private:
    void loaded(rt::Event& event);
    void imageNotLoaded(rt::Event& event);
    void forgetLoader();
};
