/*
 * Shows the links of a page as a scrolling column or row and builds items only as the view gets
 * near them. setUp stores the page, and createLinks makes the container, the scroller and a sensor
 * that marks where the next row starts. From then on controllSensor runs on every frame: it takes
 * far items off, brings near ones back, and adds rows until the sensor leaves the area or the
 * records run out, when it calls requestMore. linksInterfaceStorage keeps items in list order,
 * including those taken off, and the positioning code relies on that order.
 */
#include "Layout/DynamicLinks.h"

#include <algorithm>
#include <cmath>

#include "Layout/DynamicLinksEvent.h"
#include "Layout/DynamicLinksNoList.h"
#include "Layout/LinkItem.h"
#include "Layout/LinkItemButtons.h"
#include "Tolvar/Obj.h"
#include "Tolvar/ScrollQV.h"
#include "contents/LinkData.h"
#include "contents/PageData.h"
#include "runtime/art/ArtLibrary.h"
#include "runtime/art/Symbol.h"
#include "runtime/core/Error.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"

const QString DynamicLinks::UPDATE_LINKS_POSITION = DynamicLinksEvent::UPDATE_LINKS_POSITION;
const QString DynamicLinks::RELOAD_REQUIRED = DynamicLinksEvent::RELOAD_REQUIRED;
// Container offsets by page id. The map is static, so a list built later for the same page, even
// by another instance, can return to the place where the last one was left.
QHash<QString, double> DynamicLinks::scrollPosesObject;
namespace {
constexpr double kStartSpacing = 20;
}
// These spacings are defaults for lists made later: the constructor copies them to myDeltaY and
// myDeltaX, which place the items. The background estimate and the scroll step still read the
// shared values directly.
double DynamicLinks::deltaY = kStartSpacing;
double DynamicLinks::deltaX = kStartSpacing;
double DynamicLinks::maxVisibleDistance = 4000;
// How many spacings come before the first row: with 1 and a spacing of 20, the first item starts
// 20 from the container's origin.
unsigned DynamicLinks::menuFirstPosition = 1;

namespace {
template <class T>
rt::Ref<T> createByName(const QString& className) {
    // An object of another type gives a null reference instead of a bad cast, so callers can test
    // the result.
    rt::Ref<rt::Object> made = rt::ClassRegistry::create(className);
    return rt::Ref<T>(dynamic_cast<T*>(made.get()));
}
}  // namespace

DynamicLinks::DynamicLinks() : DynamicLinks(rt::Symbol::of<DynamicLinks>()) {}

void DynamicLinks::resetSpacing() {
    deltaY = kStartSpacing;
    deltaX = kStartSpacing;
}

// Treats the art as a template. The area, the sample item and the button strip are measured and
// their class names noted while they are still children; removeChildren then empties the list, and
// later items are created from those names.
DynamicLinks::DynamicLinks(const rt::Symbol* art) : rt::MovieClip(art), myDeltaY(deltaY), myDeltaX(deltaX) {
    addEventListener(UPDATE_LINKS_POSITION, this, &DynamicLinks::itemChangedItsHeight);

    noLinksMC = Obj::get<rt::MovieClip>(QStringLiteral("no_link_mc"), this);
    if (!noLinksMC) noLinksMC = Obj::findThisClass<DynamicLinksNoList>(this, true);
    areaRect = getBounds(this);

    LinkItem* sample = Obj::findThisClass<LinkItem>(this, true);
    if (!sample) throw rt::Error(QStringLiteral("Dynamic manu class shouldent be empty of linkItem!"));
    linkClass = rt::ArtLibrary::classNameOf(sample);
    templateWidth = sample->width();
    templateHeight = sample->height();
    rt::trace(QStringLiteral("link class is : ") + linkClass);

    // The strip is optional. Finding one turns swiping on, and its width becomes the distance that
    // a row slides to lie fully open.
    if (auto* strip = Obj::findThisClass<LinkItemButtons>(this, true)) {
        linkItemButtonsWidth = strip->width();
        linkButtonClass = rt::ArtLibrary::classNameOf(strip);
        activeSlideButtons = true;
    }

    // Art drawn above (or left of) its registration point makes a list that grows that way.
    if (horizontalMenu && areaRect.x < -areaRect.width / 2) {
        reverted = true;
        rt::trace(QStringLiteral("*****Reverted menu activated on horizontal mode******"));
    } else if (!horizontalMenu && areaRect.y < -areaRect.height / 2) {
        // Art 400 high that starts at y = -400 is beyond the limit of -200, so its list grows
        // upward; art that starts at -100 is not.
        reverted = true;
        rt::trace(QStringLiteral("*****Reverted menu activated******"));
    }
    removeChildren();
    if (activeSlideButtons) addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &DynamicLinks::controllMouseSlide);
}

DynamicLinks::~DynamicLinks() = default;

// --- sizes -------------------------------------------------------------------------------------

double DynamicLinks::width() const { return areaRect.width; }
// Changes the area only. Items already built keep their size; those created or restored afterwards
// take the new width.
void DynamicLinks::setWidth(double v) { areaRect.width = v; }

double DynamicLinks::height() const {
    if (!dynamicHeight || !linksContainer) return areaRect.height;
    // The sensor reaches half an area beyond the last row: leave it out of the measure.
    const bool sensorIn = linksSensor && linksSensor->parent() == linksContainer.get();
    // The depth is remembered so that the sensor returns to the same place among the children
    // after the measuring.
    const int at = sensorIn ? linksContainer->getChildIndex(linksSensor.get()) : -1;
    if (sensorIn) linksContainer->removeChild(linksSensor.get());
    const double content = linksContainer->height();
    if (sensorIn) linksContainer->addChildAt(linksSensor.get(), at);
    // The area is the lower limit: content of 900 in an area of 600 gives 900, content of 200
    // gives 600.
    return std::max(content, areaRect.height);
}

void DynamicLinks::chageHeight(double linkContainerHiegh) {
    if (reverted) {
        rt::trace(QStringLiteral("**********************Revert added"));
        // The lower edge of a reverted list stays at y = 0, so a height of 500 gives an area from
        // -500 to 0.
        areaRect = rt::Rectangle(areaRect.x, -linkContainerHiegh, areaRect.width, linkContainerHiegh);
    } else {
        areaRect.height = linkContainerHiegh;
    }
}

// The two flags go together because the height can follow the content only when every row has been
// built. createLinks makes no scroller in this mode, so set it before setUp.
void DynamicLinks::set_dynamicHeigh(bool on) { dynamicHeight = loadAllLinksInstantly = on; }

void DynamicLinks::changeDeltaXY(double pageDeltaX, double pageDeltaY) {
    // NaN keeps the present spacing. Rows already placed stay where they are until they are laid
    // out again.
    if (!std::isnan(pageDeltaX)) myDeltaX = pageDeltaX;
    if (!std::isnan(pageDeltaY)) myDeltaY = pageDeltaY;
}

unsigned DynamicLinks::length() const {
    return myPageData && myPageData->links1 ? unsigned(myPageData->links1->length()) : 0;
}

// Makes no check of its own: a page with a link list must be set and the index must be below
// length().
rt::Ref<LinkData> DynamicLinks::record(unsigned index) const { return myPageData->links1->at(int(index)).ref<LinkData>(); }

// --- building ----------------------------------------------------------------------------------

void DynamicLinks::setUp(const rt::Ref<PageData>& page) {
    // Must run before the page and the container are replaced, because it stores the old
    // container's offset under the old page's id.
    saveLastPosition();
    if (!requestPreLoader) requestPreLoader = rt::make<rt::Sprite>();
    // Filled in only when absent, so a callback given to canGetMore before setUp survives, and
    // controllSensor can call it without a test.
    if (!requestMore) requestMore = [] {};
    linksInterfaceStorage.clear();
    draggableLinkItem = nullptr;
    removeChildren();
    myPageData = page;
    linksContainer = rt::make<rt::Sprite>();
    // An empty page without a no-links clip still goes through createLinks, so its sensor exists
    // and the pass can ask for more records.
    if (length() == 0 && noLinksMC) addChild(noLinksMC.get());
    else createLinks();
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &DynamicLinks::saveLastPosition);
}

void DynamicLinks::createLinks() {
    rt::trace(QStringLiteral("Creat links"));
    const int d = MenuDirection();
    lastGeneratedLinkIndes = 0;
    // The origin lies on the edge where the list begins, which is the far edge for a reverted one.
    // Item and sensor positions are counted from there.
    linksContainer->setX(horizontalMenu && reverted ? areaRect.x + areaRect.width : areaRect.x);
    linksContainer->setY(!horizontalMenu && reverted ? areaRect.y + areaRect.height : areaRect.y);

    buttonsContainer = rt::make<rt::Sprite>();
    rt::Graphics* g = linksContainer->graphics();
    // This fill gives the container the extent of the area before it holds any item.
    g->beginFill(0, backAlpha);
    g->drawRect(0, 0, areaRect.width * d, areaRect.height * d);
    g->endFill();
    addChild(linksContainer.get());
    // Added before the items, so the button strips lie beneath the rows and show only where a row
    // has slid away.
    linksContainer->addChild(buttonsContainer.get());

    linksSensor = rt::make<rt::Sprite>();
    // The edge nearest the list's start marks the next row, and the body covers half an area
    // beyond it. linkSensorDebug is the fill's alpha.
    linksSensor->graphics()->beginFill(0xff0000, linkSensorDebug);
    if (horizontalMenu) {
        linksSensor->setX(myDeltaX * d * menuFirstPosition);
        linksSensor->graphics()->drawRect(0, 0, areaRect.width * 0.5 * d, areaRect.height);
    } else {
        linksSensor->setY(myDeltaY * d * menuFirstPosition);
        linksSensor->graphics()->drawRect(0, 0, areaRect.width, areaRect.height * 0.5 * d);
    }
    linksSensor->graphics()->endFill();
    // Keeps the sensor from taking presses meant for what lies under it.
    linksSensor->setMouseEnabled(false);
    linksContainer->addChild(linksSensor.get());
    // A reloader installed for an earlier content moves on to this one.
    if (reloaderMC) addReloadFeature(reloaderMC);

    // The first rows are built at once instead of on the next frame, so the scroller is created
    // around a container that already has content.
    controllSensor();

    if (!dynamicHeight) {
        // In step mode one step is a template item plus the shared spacing, for example 80 + 20 =
        // 100. Otherwise it is 0.
        const double step = !showStepByStep ? 0
                            : horizontalMenu ? templateWidth + deltaX
                                             : templateHeight + deltaY;
        linkScroller = rt::make<ScrollQV>(linksContainer.get(), areaRect, std::nullopt, !horizontalMenu, horizontalMenu,
                                          acceptAnimation && !reverted, reverted, false, step);
        restorePosition();
    }
    addingLinksOver = false;
    // createLinks runs again for each new content, so the listeners are taken off before they are
    // added, leaving one registration of each.
    removeEventListener(rt::Event::ENTER_FRAME, this, &DynamicLinks::controllSensor);
    removeEventListener(rt::Event::REMOVED_FROM_STAGE, this, &DynamicLinks::unLoad);
    addEventListener(rt::Event::ENTER_FRAME, this, &DynamicLinks::controllSensor);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &DynamicLinks::unLoad);
}

void DynamicLinks::restorePosition() {
    if (!myPageData || myPageData->id.isEmpty() || !scrollPosesObject.contains(myPageData->id)) return;
    const double offset = scrollPosesObject.value(myPageData->id);
    const double start = horizontalMenu ? linksContainer->x() : linksContainer->y();
    // The container is moved directly as well as through the scroller, because the sensor pass
    // below measures from the container's position.
    if (horizontalMenu) linksContainer->setX(offset);
    else linksContainer->setY(offset);
    // Scrolled forward before: the content must not glide off from its restored place.
    if ((offset - start) * MenuDirection() < -1) linkScroller->stopFloat();
    if (horizontalMenu) linkScroller->setAbsolutePose(offset, areaRect.y);
    else linkScroller->setAbsolutePose(areaRect.x, offset);
    // Builds the rows that the restored view needs. In a 600-high area at y = 0 with an offset of
    // -1000, rows are added until the next would start at 1600 or later, or the records run out.
    controllSensor();
    linkScroller->lock(true);
    linkScroller->unLock();
}

void DynamicLinks::saveLastPosition() {
    // For an empty page the container may exist without having been added to the list, so its
    // offset means nothing and is not stored. A page without an id has no key to store under.
    if (!linksContainer || linksContainer->parent() != this || !myPageData || myPageData->id.isEmpty()) return;
    scrollPosesObject.insert(myPageData->id, horizontalMenu ? linksContainer->x() : linksContainer->y());
}

void DynamicLinks::unLoad() {
    // This listener sits on the stage, not on the list, so it would outlive the list's removal if
    // it were not taken off here.
    if (stage()) stage()->removeEventListener(rt::MouseEvent::MOUSE_UP, this, &DynamicLinks::reloadRequired);
    removeEventListener(rt::Event::ENTER_FRAME, this, &DynamicLinks::controllSensor);
    removeEventListener(rt::Event::REMOVED_FROM_STAGE, this, &DynamicLinks::unLoad);
}

// --- the pass ----------------------------------------------------------------------------------

void DynamicLinks::controllSensor() {
    if (!linksContainer || !linksSensor) return;
    // Each turn adds a row and so moves the sensor, which ends the loop. In a 600-high area at 0
    // with rows of 80, a spacing of 20 and a first start at 20, six rows are built, the last at
    // 520; the next would start at 620, so the loop stops.
    for (;;) {
        followThePull();
        hideAndRestore();
        if (addingLinksOver) return;
        if (!loadAllLinksInstantly && !nextRowWithinReach()) return;
        rt::trace(QStringLiteral("Request more link"));
        if (creatOneLink()) {
            requestPreLoader->setVisible(false);
            if (linksSensor->parent() != linksContainer.get()) linksContainer->addChild(linksSensor.get());
            continue;
        }
        // Set before the callback runs: if requestMore calls addLink straight away, addLink clears
        // the flag again. Set afterwards, it would undo that and the new records would not be
        // built.
        addingLinksOver = true;
        linksContainer->addChild(requestPreLoader.get());
        if (horizontalMenu) {
            requestPreLoader->setX(linksSensor->x() + requestPreLoader->width() * 0.5);
            requestPreLoader->setY(areaRect.height * 0.5);
        } else {
            requestPreLoader->setY(linksSensor->y());
            requestPreLoader->setX(areaRect.width * 0.5);
        }
        requestPreLoader->setVisible(true);
        auto ask = requestMore;  // the page may replace it while it runs
        ask();
        return;
    }
}

void DynamicLinks::followThePull() {
    if (!reloaderMC || reverted) return;
    const double offset = horizontalMenu ? linksContainer->x() - areaRect.x : linksContainer->y() - areaRect.y;
    const double size = horizontalMenu ? reloaderMC->width() : reloaderMC->height();
    // The pull is the distance dragged past the start, measured in clip sizes and limited to 2. A
    // clip 80 high with the container pulled 40 gives 0.5.
    const double pull = size > 0 ? std::clamp(offset / size, 0.0, 2.0) : 0;
    if (pull <= 0) {
        reloaderMCFrame = 1;
        reloaderMC->gotoAndStop(1);
        return;
    }
    // Moves a quarter of the way to the target frame on each call. With 20 frames and a pull of
    // 0.5 the target is 11, so from 1 it goes to 3.5 and shows frame 3. The fraction is kept so
    // that small steps add up.
    reloaderMCFrame += (std::floor(pull * reloaderMC->totalFrames()) + 1 - reloaderMCFrame) * 0.25;
    reloaderMC->gotoAndStop(std::floor(reloaderMCFrame));
    if (!stage()) return;
    // Listening on the stage catches a release outside the list too. Easing back below a full pull
    // takes the listener off, which cancels the reload.
    if (pull >= 1) stage()->addEventListener(rt::MouseEvent::MOUSE_UP, this, &DynamicLinks::reloadRequired);
    else stage()->removeEventListener(rt::MouseEvent::MOUSE_UP, this, &DynamicLinks::reloadRequired);
}

void DynamicLinks::hideAndRestore() {
    const double L = horizontalMenu ? areaRect.width : areaRect.height;
    const double offset = horizontalMenu ? linksContainer->x() : linksContainer->y();
    for (size_t i = 0; i < linksInterfaceStorage.size(); ++i) {
        LinkItem* item = linksInterfaceStorage[i].get();
        // Adding the container's offset turns the item's own position into one in the list's
        // coordinates, so scrolling is taken into account.
        const double p = (horizontalMenu ? item->x() : item->y()) + offset;
        const double l = horizontalMenu ? item->width() : item->height();
        // The limits for showing and removing differ, so an item near one of them does not flip on
        // every frame. With items of 100, an area of 600 and a distance of 4000, an item is
        // restored for p from -400 up to 900 and removed below -4100 or above 4600. In between it
        // stays as it is.
        if (p + l >= -3 * l && p < L + 3 * l) {
            if (showThempRemovedLink(linksInterfaceStorage[i])) rt::trace(QStringLiteral("Backed link : ") + QString::number(i));
        } else if (p + l < -maxVisibleDistance || p > L + maxVisibleDistance) {
            if (thempRemoveLink(item)) rt::trace(QStringLiteral("RemovedLink : ") + QString::number(i));
        }
    }
}

bool DynamicLinks::nextRowWithinReach() const {
    // The bounds are taken in this list's coordinates and include the scroll offset. The test
    // compares the sensor's leading edge, its far side when reverted, with the edge of the area
    // the list grows towards.
    const rt::Rectangle s = linksSensor->getBounds(this);
    if (horizontalMenu) return reverted ? s.x + s.width > areaRect.x : s.x < areaRect.x + areaRect.width;
    return reverted ? s.y + s.height > areaRect.y : s.y < areaRect.y + areaRect.height;
}

bool DynamicLinks::thempRemoveLink(LinkItem* item) {
    if (!item->visible()) return false;
    // The visible flag doubles as the mark for "taken off". The object stays in storage with its
    // position, size and record, which are needed to rebuild it and to lay out its neighbours.
    item->setVisible(false);
    if (item->myButtons) Obj::remove(item->myButtons.get());
    Obj::remove(item);
    return true;
}

bool DynamicLinks::showThempRemovedLink(const rt::Ref<LinkItem>& item) {
    if (item->visible()) return false;
    // Builds a new item from the stored record instead of putting the old one back on display, so
    // state held only by the old item is lost.
    rt::Ref<LinkItem> fresh = createByName<LinkItem>(linkClass);
    if (!fresh) return false;
    linksContainer->addChild(fresh.get());
    fresh->setSize(areaRect.width, areaRect.height);
    // The index must carry over, because addLintItemButton uses it to find the record for the
    // row's buttons.
    fresh->setIndex(item->myIndex);
    fresh->setX(item->x());
    fresh->setY(item->y());
    fresh->setUp(item->myLinkData);
    const auto at = std::find(linksInterfaceStorage.begin(), linksInterfaceStorage.end(), item);
    // The new item takes over the same slot, which keeps storage in list order. The parameter may
    // refer to that very slot, as it does when called from hideAndRestore, so after this line it
    // names the new item.
    if (at != linksInterfaceStorage.end()) *at = fresh;
    return true;
}

rt::Ref<LinkItem> DynamicLinks::newItem(unsigned index) {
    rt::Ref<LinkItem> item = createByName<LinkItem>(linkClass);
    linksContainer->addChild(item.get());
    item->setSize(areaRect.width, areaRect.height);
    item->setIndex(index);
    item->setUp(record(index));
    return item;
}

bool DynamicLinks::creatOneLink() {
    if (lastGeneratedLinkIndes >= length()) return false;
    // One call builds a whole row: 7 records at 3 per row give 3, 3 and 1, and the fourth call
    // returns false. The minimum of 1 prevents a division by zero in createLinkOn and an endless
    // loop in controllSensor, since an empty row would report success without progress.
    const unsigned perRow = std::max(1u, howManyLinksGenerates());
    rt::trace(QStringLiteral(":::::howManyLinksGenerates : ") + QString::number(perRow));
    for (unsigned n = 0; n < perRow && lastGeneratedLinkIndes < length(); ++n) {
        const unsigned index = lastGeneratedLinkIndes;
        rt::Ref<LinkItem> item = newItem(index);
        createLinkOn(item.get(), linksSensor.get(), index, perRow);
        linksInterfaceStorage.push_back(item);
        ++lastGeneratedLinkIndes;
        // Comes after the counter is raised, because the background counts the records still to be
        // built.
        updateDynamicLinsBackGround();
    }
    return true;
}

void DynamicLinks::createLinkOn(LinkItem* item, rt::Sprite* sensor, unsigned index, unsigned perRow) {
    const unsigned c = index % perRow;
    // The sensor moves only when a row is full. After 7 items at 3 per row it still marks the
    // third row, so records added later fill columns 1 and 2 there before a new row begins.
    const bool closesRow = (index + 1) % perRow == 0;
    const int d = MenuDirection();
    if (horizontalMenu) {
        const double gap = (areaRect.height - perRow * item->height()) / (perRow + 1);
        item->setY((c + 1) * gap + c * item->height());
        item->setX(reverted ? sensor->x() - item->width() : sensor->x());
        if (closesRow) sensor->setX(sensor->x() + (item->width() + myDeltaX) * d);
    } else {
        // The space left over is shared equally between and around the columns. Three items of 100
        // in a width of 320 leave gaps of 5 and stand at x = 5, 110 and 215.
        const double gap = (areaRect.width - perRow * item->width()) / (perRow + 1);
        item->setX((c + 1) * gap + c * item->width());
        item->setY(reverted ? sensor->y() - item->height() : sensor->y());
        if (closesRow) sensor->setY(sensor->y() + (item->height() + myDeltaY) * d);
    }
}

void DynamicLinks::updateDynamicLinsBackGround() {
    // Stretches the background to the expected full length, so the container has that extent
    // before its items exist. With the sensor at 220, ten records left and 80 + 20 for each, it
    // reaches 1220.
    const double r = length() - lastGeneratedLinkIndes;
    const int d = MenuDirection();
    rt::Graphics* g = linksContainer->graphics();
    // Without clearing, an earlier and longer rectangle would remain and keep the container too
    // long.
    g->clear();
    g->beginFill(0, backAlpha);
    // The rows still to come count one item and the class-wide spacing each.
    if (horizontalMenu) g->drawRect(0, 0, linksSensor->x() + d * r * (templateWidth + deltaX), areaRect.height);
    else g->drawRect(0, 0, areaRect.width, linksSensor->y() + d * r * (templateHeight + deltaY));
    g->endFill();
}

void DynamicLinks::itemChangedItsHeight(rt::Event& e) { updateLinksPosition(&e); }

void DynamicLinks::updateLinksPosition(rt::Event* event) {
    // Keeps later listeners, such as those of an enclosing list, from handling the same event. A
    // direct call may pass null.
    if (event) event->stopImmediatePropagation();
    if (!linksSensor) return;
    const size_t n = linksInterfaceStorage.size();
    if (n > 0) {
        LinkItem* first = linksInterfaceStorage.front().get();
        if (reverted) first->setY(-first->height());
        for (size_t i = 1; i < n; ++i) {
            LinkItem* before = linksInterfaceStorage[i - 1].get();
            LinkItem* item = linksInterfaceStorage[i].get();
            // Stacks each item against the one before it, so a change in height moves all that
            // follow. If the first item at y = 20 grows to 130 with a spacing of 20, the second
            // goes to 170. Items taken off are moved too, so they come back in the right place.
            item->setY(reverted ? before->y() - (item->height() + myDeltaY) : before->y() + before->height() + myDeltaY);
        }
        LinkItem* last = linksInterfaceStorage.back().get();
        // The next row to be built has to follow the new end of the list.
        linksSensor->setY(reverted ? last->y() - myDeltaY : last->y() + last->height() + myDeltaY);
    }
    rt::trace(QStringLiteral("linksSensor : ") + QString::number(linksSensor->y()));
    updateDynamicLinsBackGround();
}

// --- paging ------------------------------------------------------------------------------------

void DynamicLinks::canGetMore(std::function<void()> youCanRequestForMore, const rt::Ref<rt::Sprite>& preLoaderObject) {
    // Missing arguments become an empty function and an empty sprite, so the sensor pass needs no
    // null tests.
    requestMore = youCanRequestForMore ? std::move(youCanRequestForMore) : [] {};
    requestPreLoader = preLoaderObject ? preLoaderObject : rt::make<rt::Sprite>();
}

void DynamicLinks::addLink(const rt::Ref<rt::Vector>& listOfLinks) {
    // Lets the sensor pass build again. Nothing is drawn here: the records join the page's own
    // list, and a later frame turns them into items as far as they are within reach.
    addingLinksOver = false;
    const int extra = listOfLinks ? listOfLinks->length() : 0;
    rt::trace(QStringLiteral("extra links are : ") + QString::number(extra));
    if (!myPageData) myPageData = rt::make<PageData>();
    if (!myPageData->links1) myPageData->links1 = rt::make<rt::Vector>(LinkData::staticClassName());
    for (int i = 0; i < extra; ++i) myPageData->links1->push(listOfLinks->at(i));
    // unLoad may have taken these listeners off, so they are put back, again with one registration
    // of each.
    removeEventListener(rt::Event::ENTER_FRAME, this, &DynamicLinks::controllSensor);
    removeEventListener(rt::Event::REMOVED_FROM_STAGE, this, &DynamicLinks::unLoad);
    addEventListener(rt::Event::ENTER_FRAME, this, &DynamicLinks::controllSensor);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &DynamicLinks::unLoad);
}

void DynamicLinks::noMoreLinks() {
    // The old preloader may still be a child of the container, so it is hidden before an empty
    // sprite replaces it. Later passes that run out then show nothing.
    if (requestPreLoader) requestPreLoader->setVisible(false);
    requestMore = [] {};
    requestPreLoader = rt::make<rt::Sprite>();
}

// --- scroller ----------------------------------------------------------------------------------

void DynamicLinks::lockScroll(double x, double y) {
    // The offsets count from the area's corner. This method and scrollReset need a scroller, which
    // createLinks makes only while dynamicHeight is off.
    linksContainer->setX(areaRect.x + x);
    linksContainer->setY(areaRect.y + y);
    linkScroller->setPose(x, y);
    linkScroller->lock(false);
}

void DynamicLinks::scrollReset() { linkScroller->reset(); }

// --- pull to reload ----------------------------------------------------------------------------

void DynamicLinks::addReloadFeature(const rt::Ref<rt::MovieClip>& clip) {
    // The clip is remembered even without a container, and createLinks calls this method again to
    // attach it to each new one.
    reloaderMC = clip;
    if (!linksContainer) return;
    linksContainer->addChild(clip.get());
    clip->stop();
    // Puts a clip drawn around its centre just outside the start of the list: one 80 high goes to
    // y = -40 and comes into view only when the content is pulled.
    const double side = reverted ? 0.5 : -0.5;
    if (horizontalMenu) {
        clip->setY(areaRect.height * 0.5);
        clip->setX(side * clip->width());
    } else {
        clip->setX(areaRect.width * 0.5);
        clip->setY(side * clip->height());
    }
    if (reverted && !horizontalMenu) rt::trace(QStringLiteral("Reloader on non horizontal but reverted menu"));
}

void DynamicLinks::reloadRequired() {
    // Removed first so that one release sends one event. followThePull adds it again while the
    // pull stays full.
    if (stage()) stage()->removeEventListener(rt::MouseEvent::MOUSE_UP, this, &DynamicLinks::reloadRequired);
    dispatchEvent(rt::make<rt::Event>(RELOAD_REQUIRED));
}

// --- swipe to reveal ---------------------------------------------------------------------------

void DynamicLinks::controllMouseSlide(rt::MouseEvent&) {
    if (horizontalMenu || !linksContainer) return;
    rt::trace(QStringLiteral("Mouse clicked"));
    // The mouse is read in the container's coordinates, the same as the items' positions, so
    // scrolling needs no correction.
    const double mx = linksContainer->mouseX();
    const double my = linksContainer->mouseY();
    for (const rt::Ref<LinkItem>& item : linksInterfaceStorage) {
        const bool pressedRow = my > item->y() && my < item->y() + item->height();
        if (!pressedRow) {
            // Only rows that are out slide home; a row at home is left without a frame listener.
            if (item->Xn != item->X0 || std::abs(item->x() - item->X0) >= 1) item->slideHorizontal(0, 0, true);
            continue;
        }
        mouseFirstPose = mx;
        draggableLinkItem = item;
        // An open row has moved aside, so a press on its bare buttons falls outside this range and
        // starts no drag.
        if (mx > item->x() && mx < item->x() + item->width()) {
            rt::trace(QStringLiteral("Item founded"));
            addLintItemButton(item.get(), item->myIndex);
            // The stage is used so that the drag goes on, and its end is noticed, when the pointer
            // leaves the row.
            stage()->addEventListener(rt::MouseEvent::MOUSE_MOVE, this, &DynamicLinks::controllsliding);
            stage()->addEventListener(rt::MouseEvent::MOUSE_UP, this, &DynamicLinks::canselSliding);
        } else {
            rt::trace(QStringLiteral("Item si already open"));
        }
    }
}

void DynamicLinks::addLintItemButton(LinkItem* item, unsigned index) {
    // A row keeps its strip after the first press, until thempRemoveLink takes it off with the
    // row.
    if (item->myButtons) return;
    rt::Ref<LinkItemButtons> strip = createByName<LinkItemButtons>(linkButtonClass);
    if (!strip) return;
    strip->setUp(record(index));
    buttonsContainer->addChild(strip.get());
    strip->setY(item->Y0);
    // Lines the strip up with the right edge of the row at home: a row 320 wide at X0 = 0 and a
    // strip of 90 give x = 230.
    strip->setX(item->X0 + item->width() - linkItemButtonsWidth);
    item->myButtons = strip;
}

void DynamicLinks::controllsliding() {
    if (!draggableLinkItem) return;
    const double dx = linksContainer->mouseX() - mouseFirstPose;
    if (dx < -mouseDeltaToSlide) {
        if (linkScroller && !linkScroller->isInRange()) return;
        // The threshold is taken off the distance, so the row starts from home without a jump.
        // With a threshold of 20 and a strip of 90, a drag of -65 gives -0.5, half open.
        draggableLinkItem->slideHorizontal((dx + mouseDeltaToSlide) / linkItemButtonsWidth, linkItemButtonsWidth, false);
        if (linkScroller) linkScroller->lock(true);
    } else {
        // Going back inside the threshold sends the row home while the button is still down.
        draggableLinkItem->slideHorizontal(0, 0, true);
    }
}

void DynamicLinks::canselSliding() {
    if (stage()) {
        stage()->removeEventListener(rt::MouseEvent::MOUSE_MOVE, this, &DynamicLinks::controllsliding);
        stage()->removeEventListener(rt::MouseEvent::MOUSE_UP, this, &DynamicLinks::canselSliding);
    }
    if (draggableLinkItem) {
        const double dx = linksContainer->mouseX() - mouseFirstPose;
        // Opening takes twice the distance that starts a slide. With a threshold of 20, a release
        // at -45 opens the row fully and one at -35 sends it home.
        if (dx < -2 * mouseDeltaToSlide) draggableLinkItem->slideHorizontal(-1, linkItemButtonsWidth, true);
        else draggableLinkItem->slideHorizontal(0, 0, true);
    }
    mouseFirstPose = NAN;
    // controllsliding does nothing without a dragged item, so clearing it ends the gesture even if
    // a listener is still attached.
    draggableLinkItem = nullptr;
}

RT_REGISTER_CLASS(DynamicLinks, "Layout.DynamicLinks", "rt.display.MovieClip", {DisplayPageInterface::interfaceName})
