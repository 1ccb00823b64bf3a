/*
 * Holds the announcement being opened in one static reference shared by the banner and the news
 * page.
 */
#include "NewsConstant.h"

#include "Constants.h"
#include "contents/Contents.h"
#include "contents/PageData.h"
#include "webService/types/AnnouncementModel.h"

rt::Ref<AnnouncementModel> NewsConstant::_currentNew;

rt::Ref<AnnouncementModel> NewsConstant::currentNew() { return _currentNew; }

void NewsConstant::setCurrentNew(const rt::Ref<AnnouncementModel>& model) {
    if (Constants::update_news_title && model) {
        // Without a page record only the retitling is skipped; the announcement is still stored
        // below.
        if (rt::Ref<PageData> page = Contents::getPage(news_page_id, false)) {
            page->title = model->Title;
            Contents::addSinglePageData(page);
        }
    }
    _currentNew = model;
}
