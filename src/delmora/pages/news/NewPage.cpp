#include "NewPage.h"

#include <algorithm>

#include "Constants.h"
#include "NewsConstant.h"
#include "Tolvar/Obj.h"
#include "Tolvar/UnicodeStatic.h"
#include "appManager/displayContentElemets/LightImage.h"
#include "appManager/displayContentElemets/TextParag.h"
#include "appManager/displayContentElemets/TitleText.h"
#include "runtime/art/Symbol.h"
#include "runtime/system/ClassRegistry.h"
#include "webService/types/AnnouncementModel.h"

NewPage::NewPage() : NewPage(rt::Symbol::of<NewPage>()) {}

NewPage::NewPage(const rt::Symbol* art) : rt::MovieClip(art) {
    title = Obj::get<TitleText>(QStringLiteral("title_mc"), this);
    date = Obj::get<TitleText>(QStringLiteral("date_mc"), this);
    parag = Obj::findThisClass<TextParag>(this);
    image = Obj::findThisClass<LightImage>(this);
}

void NewPage::setUp(const rt::Ref<PageData>&) {
    const rt::Ref<AnnouncementModel> news = NewsConstant::currentNew();
    if (!title || !date || !parag || !image) return;
    const rt::Rectangle area = Constants::pagesSize();
    const double W = area.width, H = area.height;
    const double margin = title->x();
    title->setWidth(W - 2 * margin);
    date->setWidth(W - 2 * margin);
    date->setY(H - date->height() - margin / 2);
    // The text runs from its own top down to the date, never under it.
    parag->setHeight(date->y() - parag->y());
    const bool hasPicture = news && !news->ImageUrl.isEmpty();
    image->setVisible(hasPicture);
    if (!hasPicture) {
        parag->setX(margin);
        parag->setWidth(W - 2 * margin);
    } else {
        parag->setX(W / 2);
        parag->setWidth(W / 2 - margin);
        // The picture fitted in the left half, beside the top of the text: its box is at most
        // three quarters as tall as wide, so a photograph stands at the top, never below the date.
        const double w = W / 2 - image->x() - margin / 2;
        const double h = std::min(date->y() - image->y() - margin / 2, w * 3 / 4);
        image->setUp(Constants::serverRoot() + news->ImageUrl, true, w, h, 0, 0, Constants::news_keep_image_ratio);
    }
    if (!news) return;
    title->setUp(news->Title);
    parag->setUp(news->Body, true, false, true, true, false, true, false, true, true, false, false);
    date->setUp(UnicodeStatic::arabicNumber(news->StartDateStandard));
}

RT_REGISTER_CLASS(NewPage, "delmora.pages.news.NewPage", "rt.display.MovieClip", {DisplayPageInterface::interfaceName})
