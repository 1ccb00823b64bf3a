#pragma once
// One announcement inside the banner: its picture, title, brief (or body when there is no brief)
// and date. It fades in when set up, fades out and leaves when another takes its place, and a
// tap opens the news page with the whole announcement.
//
// Art: a LightImage as a direct child; title-text clips "title_mc" (or "title2_mc"), "date_mc"
// (or "date2_mc") and a paragraph "content_mc" (or "content2_mc"); optionally "no_picture_mc",
// shown instead of the picture for an announcement without one.
#include "runtime/display/MovieClip.h"

namespace rt {
class MouseEvent;
}
class AnnouncementModel;
class LightImage;
class TextParag;
class TitleText;

class NewsBannerContent : public rt::MovieClip {
    RT_OBJECT("delmora.pages.news::NewsBannerContent")
public:
    NewsBannerContent();
    explicit NewsBannerContent(const rt::Symbol* art);

    void setUp(const rt::Ref<AnnouncementModel>& model);
    /// Stops taking the pointer, fades out and then leaves its parent.
    void kill();
    void deleteMe();
    /// The tap: the news page opens with this announcement.
    void openNew(rt::MouseEvent& e);

    rt::Ref<LightImage> image;
    rt::Ref<TitleText> titleTF;
    rt::Ref<TitleText> dateTF;
    rt::Ref<TextParag> contentTF;
    rt::Ref<rt::DisplayObject> noPictureMC;
    rt::Ref<AnnouncementModel> myNew;
};
