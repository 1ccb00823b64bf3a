#pragma once
// The announcement being opened, for the news page to show, and the id of that page.
#include <QString>

#include "runtime/core/Ref.h"

class AnnouncementModel;

class NewsConstant {
public:
    static inline const QString news_page_id = QStringLiteral("news_page_id");

    static rt::Ref<AnnouncementModel> currentNew();
    /// With Constants::update_news_title the news page's title becomes the announcement's.
    static void setCurrentNew(const rt::Ref<AnnouncementModel>& model);

    static rt::Ref<AnnouncementModel> _currentNew;
};
