#pragma once
// The picture of a person in the art. By default it shows the holder of the selected position
// and follows every change of position; given an address of its own (a position row, a letter's
// sender) it shows that picture and follows nothing. The art holds one picture element
// (LightImage) as a direct child; the variants UserImage1 to UserImage3 only change its look.
#include <QString>

#include "runtime/display/MovieClip.h"

class LightImage;

class UserImage : public rt::MovieClip {
    RT_OBJECT("delmora.displayElements::UserImage")
public:
    UserImage();
    explicit UserImage(const rt::Symbol* art);

    /// Follows the selected position (weakly: an element nobody holds is freed) until it leaves
    /// the stage or is given an address.
    void loadUserImage();
    void loadCurrentImage();
    /// Stops following and shows the picture at the address; the address shown already changes
    /// nothing.
    void load(const QString& url);

    rt::Ref<LightImage> lighImage;

protected:
    void loadURL(const QString& url);
    void unLoad();
};
