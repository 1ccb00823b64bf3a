#pragma once
// The scrolling list of a letter box. Its owner hands it the letters a page at a time, with the
// number of all of them and the function that fetches the next page; the list builds one swipe
// row per letter only as far as the screen needs, asks for the next page (once) when its last row
// comes into view, offers pull-to-refresh, and lets the rows' letter events bubble on.
//
//   list->addMailList(letters, total, [this] { startToLoad(); });
//
// An empty first page hides the list and dispatches MAIL_SELECTED with no letter.
//
// Pulled down, the rows follow the finger and uncover the sign above the first one; let go with
// the sign wholly in view, the list holds it there with a busy mark and dispatches
// REFRESH_NEEDED once: its owner reloads the box. Under the last row the list keeps room for the
// busy mark of the next page only while letters are still to come.
#include <functional>

#include "runtime/display/MovieClip.h"

namespace rt {
class Event;
class TextField;
class Vector;
}  // namespace rt
class InboxModel;
class MailEvent;
class PreLoaderDM;
class ScrollQV;
class SingleMailInterFace;

class MailsList : public rt::MovieClip {
    RT_OBJECT("delmora.pages::MailsList")
public:
    MailsList();
    explicit MailsList(const rt::Symbol* art);

    /// Shows or hides the pull-to-refresh sign; rows built from now on offer their swipe buttons
    /// or not.
    void setUp(bool refresherVisible = true, bool slideOptions = true);
    /// Empties the list and rebuilds its frame for a width and a visible height. The total and a
    /// pending next-page function stay.
    void reset(double width = 0, double height = 0);
    /// Appends a page of letters (a Vector of InboxModel, null for none).
    void addMailList(const rt::Ref<rt::Vector>& letters, double total, std::function<void()> askForMore = nullptr);
    void mailSelects(int index, bool dispatch = false);
    /// Shows the rows scrolled to `rowsY` (where `mailsList->y()` stood), building the rows
    /// that brings into sight.
    void scrollTo(double rowsY);

    rt::Ref<rt::MovieClip> refresher_mc;
    std::vector<rt::Ref<InboxModel>> myMails;
    rt::Ref<SingleMailInterFace> singleMailInterface;
    rt::Ref<rt::MovieClip> mailsList;
    rt::Ref<ScrollQV> scroll;
    rt::Ref<rt::MovieClip> areaDetector;
    double pageHeight = 0;
    unsigned shownMail = 0;
    double totalMails = 0;
    std::function<void()> askForMore;
    int lastSelectedMail = -1;
    rt::Ref<PreLoaderDM> preLoaderMC;
    rt::Ref<rt::MovieClip> refresherMC;
    double myY0 = 0;
    bool activeSlideOptions = true;
    double listWidth = 0;

    /// Room under the last row for the next page's busy mark.
    static constexpr double detectorRoom = 136;

private:
    void controllDetector();
    /// Gives the end detector its room while letters are still to come, none once all are shown.
    void sizeDetector();
    void pointerPressed();
    void listenForRelease();
    void pointerReleased();
    /// Holds the sign in view with its busy mark and asks the owner to reload.
    void startRefresh();
    void showRefreshing(bool busy);
    void addOtherMailToList();
    void manageY0();
    void somMailSelects(MailEvent& event);
    void unLoad();

    rt::Ref<PreLoaderDM> refreshBusy_;
    rt::TextField* refreshText_ = nullptr;
    rt::MovieClip* refreshArrow_ = nullptr;
    double detectorHeight_ = -1;
    bool pressed_ = false;
    bool refreshArmed_ = false;
    bool refreshing_ = false;
};
