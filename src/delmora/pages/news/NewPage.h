#pragma once
// The page of one announcement (page "news_page_id"): its title at the top, its whole text, its
// picture in the left half beside the text when it has one (the text then takes the right half,
// otherwise the whole width), and its date at the bottom. It shows the announcement the banner
// last opened (NewsConstant); the page record is not read.
//
// Art: title-text clips "title_mc" and "date_mc", a TextParag and a LightImage as direct
// children. The art's left margin of the title is kept on both sides of the page.
#include "contents/interFace/DisplayPageInterface.h"
#include "runtime/display/MovieClip.h"

class LightImage;
class TextParag;
class TitleText;

class NewPage : public rt::MovieClip, public DisplayPageInterface {
    RT_OBJECT("delmora.pages.news::NewPage")
public:
    NewPage();
    explicit NewPage(const rt::Symbol* art);

    void setUp(const rt::Ref<PageData>& pageData) override;

    rt::Ref<TitleText> title;
    rt::Ref<TitleText> date;
    rt::Ref<TextParag> parag;
    rt::Ref<LightImage> image;
};
