#pragma once
// The page change made from a link: it carries a copy of the link and the page record of the
// link's id, and whether the change is left out of the back-navigation history.
#include "AppEvent.h"
#include "contents/LinkData.h"
#include "contents/PageData.h"

class AppEventContent : public AppEvent {
    RT_OBJECT("appManager.event::AppEventContent")
public:
    /// Without a link: an empty link and page record, and the history is skipped.
    explicit AppEventContent(const rt::Ref<LinkData>& link, bool skipHistory = false, bool reload = false);

    rt::Ref<LinkData> linkData;
    rt::Ref<PageData> pageData;
    bool SkipHistory = false;
    /// Made by History::lastPage: a step back, taken on the stack already. A page that holds the
    /// change has the step undone until it lets the change go.
    bool backStep = false;

    /// The copy made by the latest construction, whatever its purpose.
    static rt::Ref<LinkData> currentLink;
    /// The id of currentLink; the home id before any.
    static QString currentPage();
    /// Older entry points of History.
    static bool backAvailable();
    static rt::Ref<AppEventContent> lastPage();

private:
    AppEventContent(const rt::Ref<LinkData>& link, const rt::Ref<PageData>& page, bool skipHistory, bool reload);
};
