/*
 * Fills the art with one announcement and carries it from fade-in to removal. The constructor
 * finds the parts and makes the clip transparent, setUp fills them and fades it in, and kill fades
 * it out and ends in deleteMe. A tap leaves the model in NewsConstant and asks for the news page
 * by an event. Each part is tested before use, so art may leave some out.
 */
#include "NewsBannerContent.h"

#include "Constants.h"
#include "NewsConstant.h"
#include "Tolvar/AnimData.h"
#include "Tolvar/Obj.h"
#include "Tolvar/UnicodeStatic.h"
#include "appManager/displayContentElemets/LightImage.h"
#include "appManager/displayContentElemets/TextParag.h"
#include "appManager/displayContentElemets/TitleText.h"
#include "appManager/event/AppEventContent.h"
#include "contents/LinkData.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/system/ClassRegistry.h"
#include "webService/types/AnnouncementModel.h"

namespace {
// Looks for the part under its first name, then under the fallback, and gives null when neither is
// there: "title_mc" is tried before "title2_mc".
template <class T>
T* partOr(const rt::DisplayObjectContainer* clip, const char* name, const char* fallback) {
    if (T* part = Obj::get<T>(QString::fromLatin1(name), clip)) return part;
    return Obj::get<T>(QString::fromLatin1(fallback), clip);
}
}  // namespace

NewsBannerContent::NewsBannerContent() : NewsBannerContent(rt::Symbol::of<NewsBannerContent>()) {}

NewsBannerContent::NewsBannerContent(const rt::Symbol* art) : rt::MovieClip(art) {
    image = Obj::findThisClass<LightImage>(this);
    titleTF = partOr<TitleText>(this, "title_mc", "title2_mc");
    dateTF = partOr<TitleText>(this, "date_mc", "date2_mc");
    contentTF = partOr<TextParag>(this, "content_mc", "content2_mc");
    noPictureMC = Obj::get(QStringLiteral("no_picture_mc"), this);
    // setUp fades in from this. A null model returns before the fade, so such a clip stays
    // transparent.
    setAlpha(0);
    setButtonMode(true);
    addEventListener(rt::MouseEvent::CLICK, this, &NewsBannerContent::openNew);
}

void NewsBannerContent::setUp(const rt::Ref<AnnouncementModel>& model) {
    myNew = model;
    if (!model) return;
    if (titleTF) titleTF->setUp(model->Title);
    if (contentTF)
        contentTF->setUp(model->Brief.isEmpty() ? model->Body : model->Brief, true, false, true, false, false, true, false,
                         true, true, false, false);
    if (dateTF) dateTF->setUp(UnicodeStatic::arabicNumber(model->StartDateStandard));
    // The picture and no_picture_mc are always set to opposite states. Without a picture no
    // address is built, since the server root alone names no image.
    const bool hasPicture = !model->ImageUrl.isEmpty();
    if (image) {
        image->setVisible(hasPicture);
        if (hasPicture) image->setUp(Constants::serverRoot() + model->ImageUrl, false, 0, 0, 0, 0, Constants::news_keep_image_ratio);
    }
    if (noPictureMC) noPictureMC->setVisible(!hasPicture);
    AnimData::fadeIn(this);
}

void NewsBannerContent::kill() {
    // Both switches are needed, one for the clip itself and one for its children; otherwise a tap
    // during the fade could still open the outgoing announcement.
    setMouseEnabled(false);
    setMouseChildren(false);
    // The fade's callback holds the clip weakly, so it does nothing if the clip has gone before
    // the fade ends.
    rt::WeakRef<NewsBannerContent> weak(this);
    AnimData::fadeOut(this, [weak] {
        if (auto self = weak.lock()) self->deleteMe();
    });
}

void NewsBannerContent::deleteMe() { Obj::remove(this); }

void NewsBannerContent::openNew(rt::MouseEvent&) {
    // Stored before the event goes out, because the news page reads the current announcement in
    // its setUp, which may run during the dispatch.
    NewsConstant::setCurrentNew(myNew);
    auto link = rt::make<LinkData>();
    link->id = NewsConstant::news_page_id;
    dispatchEvent(rt::make<AppEventContent>(link, false, false));
}

RT_REGISTER_CLASS(NewsBannerContent, "delmora.pages.news.NewsBannerContent", "rt.display.MovieClip")
