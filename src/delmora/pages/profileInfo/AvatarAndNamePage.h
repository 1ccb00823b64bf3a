#pragma once
// The header with the selected position's name: the holder's name in "name2_txt" and the title
// of the position in "semat_txt" (the two parts of the position's full name, split at "-"). It
// follows every change of position, weakly, for as long as it exists; made after a position was
// chosen it shows that one at once.
#include "runtime/display/MovieClip.h"

class TitleText;
class TextParag;

class AvatarAndNamePage : public rt::MovieClip {
    RT_OBJECT("delmora.pages.profileInfo::AvatarAndNamePage")
public:
    AvatarAndNamePage();
    explicit AvatarAndNamePage(const rt::Symbol* art);

    void updateUserName();

    rt::Ref<TitleText> name2TF;
    rt::Ref<TitleText> sematTF;
};
