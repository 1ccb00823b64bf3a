#pragma once
// The list widget of every list page: a clip of the page art that shows the link records of a
// page record as rows of link items, scrolled kinetically.
//
// - Rows are made lazily, one row per step, when the start of the next row comes into the
//   visible area; items scrolled more than 4000 px out of sight are dropped and made again from
//   their records once they come back within three item lengths.
// - The content's background is as long as all records would need, so the scroll range is known
//   before the items exist.
// - Paging: when the records run out the list shows the page's busy indicator and calls its
//   request function; the page answers with addLink, or noMoreLinks at the end.
// - The scroll position is remembered per page id while the application runs.
// - Optional pull-to-reload and swipe-to-reveal action buttons.
//
// The art holds a template LinkItem (its class makes every row), optionally a LinkItemButtons
// strip (swipe-to-reveal) and a "no_link_mc" clip shown when there are no records; its bounding
// box is the list area.
//
//   list->setUp(page);                                  // page->links1: one LinkData per row
//   list->canGetMore([this] { fetchNextPage(); }, spinner);
//   ... list->addLink(more);  or  list->noMoreLinks();
#include <QHash>
#include <cmath>
#include <functional>
#include <vector>

#include "contents/interFace/DisplayPageInterface.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Rectangle.h"

namespace rt {
class MouseEvent;
class Sprite;
class Vector;
}  // namespace rt
class LinkData;
class LinkItem;
class LinkItemButtons;
class PageData;
class ScrollQV;

class DynamicLinks : public rt::MovieClip, public DisplayPageInterface {
    RT_OBJECT("Layout::DynamicLinks")
public:
    static const QString UPDATE_LINKS_POSITION;
    static const QString RELOAD_REQUIRED;
    /// Page id → the content's last offset along the scrolling axis, for the application's life.
    static QHash<QString, double> scrollPosesObject;
    static double deltaY;
    static double deltaX;
    static double maxVisibleDistance;
    static unsigned menuFirstPosition;
    /// The spacing between rows and columns back to what the program starts with (lists made from
    /// now on take it; a workbench or positions list made later sets rows close again).
    static void resetSpacing();
    /// For a list whose rows sit close: sets the shared row spacing to 0 before the list being
    /// made reads it, so it and every list made after it have no gap between rows.
    static const rt::Symbol* closeRows(const rt::Symbol* art) {
        deltaY = 0;
        return art;
    }

    DynamicLinks();
    explicit DynamicLinks(const rt::Symbol* art);
    ~DynamicLinks() override;

    /// Builds the list for the record's links1.
    void setUp(const rt::Ref<PageData>& page) override;
    /// The function called (with no arguments) when the records run out, and the indicator
    /// shown at the end of the list meanwhile.
    void canGetMore(std::function<void()> youCanRequestForMore, const rt::Ref<rt::Sprite>& preLoaderObject);
    /// Appends records and goes on making rows as they come into reach.
    void addLink(const rt::Ref<rt::Vector>& listOfLinks);
    /// Ends paging: hides the indicator and drops the request function.
    void noMoreLinks();
    /// Number of records of the page record.
    unsigned length() const;

    /// The list area; the setters change the area the next setUp uses.
    double width() const override;
    void setWidth(double v) override;
    double height() const override;
    void setHeight(double v) override { chageHeight(v); }
    void chageHeight(double linkContainerHiegh);
    /// A list without scroller that makes all rows at once and reports its full height.
    void set_dynamicHeigh(bool on = true);
    /// Row and column spacing of this list; NaN keeps a value.
    void changeDeltaXY(double pageDeltaX = NAN, double pageDeltaY = NAN);
    /// Puts the content at (area x + x, area y + y) and locks the scroller there.
    void lockScroll(double x = 0, double y = 0);
    void scrollReset();
    /// Pull-to-reload: the clip shows the pull on its timeline; a release past one clip length
    /// sends RELOAD_REQUIRED on the list.
    void addReloadFeature(const rt::Ref<rt::MovieClip>& clip);
    /// Stacks the items again in one column; the listener of UPDATE_LINKS_POSITION.
    void updateLinksPosition(rt::Event* event = nullptr);
    /// Makes a hidden item anew (true); a shown item is left alone (false).
    bool showThempRemovedLink(const rt::Ref<LinkItem>& item);

    int MenuDirection() const { return reverted ? -1 : 1; }
    unsigned howManyLinksGenerates() const { return iconsPerLine; }

    // Set by pages before setUp.
    bool showStepByStep = false;
    bool horizontalMenu = false;
    double myDeltaY;
    double myDeltaX;
    bool acceptAnimation = true;
    unsigned iconsPerLine = 1;
    double backAlpha = 0;
    double linkSensorDebug = 0;
    double mouseDeltaToSlide = 50;

    // Read by tests and subclasses.
    rt::Rectangle areaRect;
    rt::Ref<PageData> myPageData;
    rt::Ref<rt::Sprite> linksContainer;
    rt::Ref<rt::Sprite> buttonsContainer;
    rt::Ref<rt::Sprite> linksSensor;
    rt::Ref<ScrollQV> linkScroller;
    std::vector<rt::Ref<LinkItem>> linksInterfaceStorage;
    unsigned lastGeneratedLinkIndes = 0;
    rt::Ref<rt::MovieClip> noLinksMC;
    rt::Ref<rt::MovieClip> reloaderMC;
    rt::Ref<rt::Sprite> requestPreLoader;
    bool reverted = false;
    bool activeSlideButtons = false;
    double linkItemButtonsWidth = NAN;
    bool addingLinksOver = false;
    bool loadAllLinksInstantly = false;
    bool dynamicHeight = false;

protected:
    /// Places one item in its column at the sensor; the item that closes a row moves the sensor on.
    virtual void createLinkOn(LinkItem* item, rt::Sprite* sensor, unsigned index, unsigned perRow);
    void controllMouseSlide(rt::MouseEvent& e);
    void controllsliding();
    void canselSliding();
    void reloadRequired();

private:
    void itemChangedItsHeight(rt::Event& e);
    void saveLastPosition();
    void createLinks();
    void restorePosition();
    void unLoad();
    void controllSensor();
    void followThePull();
    void hideAndRestore();
    bool nextRowWithinReach() const;
    bool thempRemoveLink(LinkItem* item);
    bool creatOneLink();
    rt::Ref<LinkItem> newItem(unsigned index);
    void updateDynamicLinsBackGround();
    void addLintItemButton(LinkItem* item, unsigned index);
    rt::Ref<LinkData> record(unsigned index) const;
    double slideDistance() const;

    QString linkClass;
    QString linkButtonClass;
    double templateWidth = 0;
    double templateHeight = 0;
    double reloaderMCFrame = 1;
    std::function<void()> requestMore;
    rt::Ref<LinkItem> draggableLinkItem;
    double mouseFirstPose = NAN;
};
