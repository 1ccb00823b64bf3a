#pragma once
// The reminder list page: the position's open reminders, then the done ones, twenty at a time,
// in one list of RemindItem rows; a tap on a row opens the letter the reminder is about, the add
// button opens the form for a reminder of no letter, and once one is sent the page is built anew.
// Building the page also reloads the open reminders, so their notifications are up to date.
//
// Art: "menu_mc" (the bar across the top), "add_mc" (the add button, drawn left of its origin),
// "preLoader_mc" (the busy indicator of the first page) and a DynamicLinks whose sample row is a
// RemindItem.
#include "contents/displayPages/PageContentBaseClass.h"

namespace rt {
class MouseEvent;
}
class AppEventContent;
class DynamicLinks;
class GetEmployeePositionReminder;
class LinkData;

class ReminderList : public PageContentBaseClass {
    RT_OBJECT("delmora.pages.remind::ReminderList")
public:
    ReminderList();
    explicit ReminderList(const rt::Symbol* art);

    void setUp(const rt::Ref<PageData>& pageData) override;
    /// Asks for the next page of the kind being loaded.
    void loadMore();

    unsigned pageIndex = 0;
    unsigned pageSize = 20;
    int total = 100000;
    /// False while open reminders are loaded, true for the done ones.
    bool isFinalLoading = false;
    bool linkNotStarted = true;
    /// The letter page a reminder about a letter opens.
    rt::Ref<LinkData> singleMailLink;
    rt::Ref<rt::MovieClip> menuBackMC;
    rt::Ref<rt::MovieClip> addButtomMC;
    rt::Ref<rt::MovieClip> myPreLoader;
    rt::Ref<DynamicLinks> myList;
    rt::Ref<GetEmployeePositionReminder> service_getReminds;

private:
    void remindListLoaded();
    void noNet();
    void unLoad();
    void controllSelectedNotify(AppEventContent& event);
    void addNewRemind(rt::MouseEvent& event);
    void onRemindSent();
};
